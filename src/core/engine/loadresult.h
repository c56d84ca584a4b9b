// What a load of a model file came to: which reader, whether and why it failed, what it
// read only in part or could not join.
#pragma once

#include <string>
#include <vector>

namespace talmo {

struct LoadResult {
    enum Reader { Rose, Xmi, Argo }; // Argo: an ArgoUML or Poseidon project, read as XMI
    Reader reader = Rose;
    // XMI: the file is XMI 2; the format as people name it ("XMI 2.1 (Enterprise
    // Architect)"); references into other files, which are not read.
    bool xmi2 = false;
    std::string format;
    int outsideReferences = 0;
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
    enum NoModel { Empty, Binary, NeitherPetalNorXml, NotARegularFile, TooLarge, OutOfMemory, NotPetal, NotAnArchive, NoModelInProject,
                   ProjectTooLarge };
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
    // The bound on their number in all (at least IUObject::maxInstances).
    std::size_t instanceLimit = 0;

    // Nothing was loaded: the file is missing or holds no model.
    bool failed() const { return fileMissing || notAModel; }
};

} // namespace talmo
