// Loading a model file into the space: the choice of reader, and for Rose files the
// building of the objects, rows, attachments and relations from the document.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace talmo {

class IProgressView;
class Space;
class StringList;

struct LoadResult {
    enum Reader { Rose, Xmi };
    Reader reader = Rose;
    // 0, or the reader's code of the first problem (the model was read in part).
    int code = 0;
    // The file could not be opened or read at all; the space is left as it was.
    bool fileMissing = false;
    enum Missing { DoesNotExist, Folder, Unreadable };
    Missing missing = DoesNotExist; // why, when fileMissing is set
    // The file was read but holds no model: empty or only blanks, binary, or text that is
    // neither Rose petal nor XML (no petal header and no record, or no XML element). The
    // space is left as it was (but for running out of memory, which empties it).
    bool notAModel = false;
    enum NoModel { Empty, Binary, NeitherPetalNorXml, NotARegularFile, TooLarge, OutOfMemory, Xmi2, NotPetal };
    NoModel noModel = Empty; // why, when notAModel is set
    // For NotPetal: petal text whose first object is of this kind, and which holds no model.
    std::string firstObjectKind;
    // What the document named but the space could not join: relations with an end missing
    // (Rose relations, XMI generalization and dependency elements), views whose classifier
    // has no object, lifelines without a participant (Rose).
    int unresolvedRelations = 0;
    int unresolvedViews = 0;
    int unresolvedLifelines = 0;
    // Diagrams made for a model that shows its classes on no diagram.
    int generatedDiagrams = 0;
    // The controlled units of a Rose model: how many were read, and the file names (as the
    // model writes them) of those that could not be found or read and were skipped.
    int unitsRead = 0;
    std::vector<std::string> missingUnits;
    // The model's appearances reached the bounds on nesting or number (IUObject::mayMakeBelow)
    // and the rest were not made: the model is shown in part.
    bool instancesCut = false;

    // Nothing was loaded: the file is missing or holds no model.
    bool failed() const { return fileMissing || notAModel; }
};

// Creates the progress a load reports to (the loading dialog, or a headless one).
using ProgressFactory = std::function<std::unique_ptr<IProgressView>()>;

// Whether the XMI reader reads the file: a path containing ".xml", ending in .xml or .xmi
// in any letter case, or a file whose content starts with "<".
bool isXmiPath(const std::string& path);

// The one-line message of the command-line tools for a load that failed ("talmo: FILE: ..."),
// or an empty text when the model was read (in whole or in part).
std::string loadFailureText(const std::string& path, const LoadResult& result);
// "Model read only in part: <why>." for a model read with a problem (a non-zero reader code)
// or with appearances cut; empty for a whole model or a failed load.
std::string readInPartText(const LoadResult& result);
// What the window's status bar says after a load that left something out: the text above,
// then the controlled units that could not be found or read (the first few by file name);
// empty when nothing was left out.
std::string loadNote(const LoadResult& result);
// The text of the window's "File load error" box for a load that failed, or an empty text:
// "File not found." for a missing file, one naming the file and the reason for a file that
// holds no model.
std::string loadErrorMessage(const std::string& path, const LoadResult& result);

// What can be told of the file before it is read: missing, a folder, not a regular file,
// too large, empty, binary, or XMI 2 give a failed result; otherwise it is read.
LoadResult checkModelFile(const std::string& path);

// Loads the file into the space, interning its texts in the pool. beforeBuild, when given,
// is called once the file is known to hold a model, before the space is changed: the caller
// empties the space there, so that a file that fails leaves the model shown as it was.
// Without it the space must be empty.
LoadResult loadModel(const std::string& path, Space& space, StringList& strings,
                     const ProgressFactory& progress = {}, const std::function<void()>& beforeBuild = {});

} // namespace talmo
