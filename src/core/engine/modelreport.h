// What the command-line tools print about a loaded space: a readable summary (--info) and
// the whole built space as JSON (--dump).
#pragma once

#include <string>

#include "engine/modelloader.h"

namespace talmo {

class Space;

// Counts per object type, the diagrams with their element counts, what stayed unresolved,
// and the load time.
std::string infoReport(const std::string& file, const Space& space, const LoadResult& result, double loadMilliseconds);
// The space in the "talmo-space/1" JSON format, right after the load.
std::string dumpReport(const std::string& file, const Space& space, const LoadResult& result);

} // namespace talmo
