// Loading a model file into the space: the checks before reading, the choice of reader, and
// what every load does after it (generated diagrams, fitted diagrams, wrapped rows).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/loadmessages.h"
#include "engine/loadresult.h"

namespace talmo {

class IProgressView;
class Space;
class StringList;

// Creates the progress a load reports to (the loading dialog, or a headless one).
using ProgressFactory = std::function<std::unique_ptr<IProgressView>()>;

// Whether the XMI reader reads the file: a path containing ".xml", ending in .xml or .xmi
// in any letter case, or a file whose content starts with "<".
bool isXmiPath(const std::string& path);

// What can be told of the file before it is read: missing, a folder, not a regular file,
// too large, empty or binary give a failed result; otherwise it is read.
LoadResult checkModelFile(const std::string& path);

// Loads the file into the space, interning its texts in the pool. beforeBuild, when given,
// is called once the file is known to hold a model, before the space is changed: the caller
// empties the space there, so that a file that fails leaves the model shown as it was.
// Without it the space must be empty.
LoadResult loadModel(const std::string& path, Space& space, StringList& strings,
                     const ProgressFactory& progress = {}, const std::function<void()>& beforeBuild = {});

} // namespace talmo
