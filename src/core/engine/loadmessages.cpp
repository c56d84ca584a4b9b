/*
 * Puts the outcome of a load into words. The helpers turn the codes of a LoadResult into phrases
 * without a capital or full stop, and the public functions set these into whole messages for the
 * command line, the error box and the status bar. A file that could not be opened is dealt with
 * before one that holds no model, and a text stays empty when it has nothing to report.
 */
#include "engine/loadmessages.h"

#include <algorithm>
#include <vector>

#include "reader/petalscanner.h"
#include "reader/rosedatasub/irosedata.h"
#include "reader/rosemdl.h"
#include "reader/xmi/xmireader.h"
#include "uml/iuobject.h"

namespace talmo {

namespace {

// Why a file holds no model, as the messages say it.
std::string noModelReason(const LoadResult& result)
{
    // NeitherPetalNorXml leaves the switch for the return at the end, which also covers a value
    // without a case.
    switch (result.noModel) {
    case LoadResult::Empty: return "the file is empty";
    case LoadResult::Binary: return "the file is binary";
    case LoadResult::NotARegularFile: return "it is not a regular file (a pipe or a device)";
    case LoadResult::TooLarge: return "the file is larger than 2 GiB";
    case LoadResult::OutOfMemory: return "there is not enough memory to read it";
    case LoadResult::NotPetal: return "its first object is " + result.firstObjectKind + ", not a Petal";
    case LoadResult::NotAnArchive: return "it is not a zip archive";
    case LoadResult::NoModelInProject: return "the project holds no XMI model";
    case LoadResult::ProjectTooLarge: return "its members unpack to more than 2 GiB";
    case LoadResult::NeitherPetalNorXml: break;
    }
    return "the file is neither Rose petal text nor XML";
}

// The reader's first problem in a file read in part.
std::string readerProblem(const LoadResult& result)
{
    // The codes are read by the reader that set them: XmiReader's constants here, those of
    // IRoseData and RoseMdl below. A code without a phrase is shown as its number.
    if (result.reader != LoadResult::Rose) {
        switch (result.code) {
        case XmiReader::Truncated: return "the file ends with elements still open";
        case XmiReader::TagNotClosed: return "the file ends inside a tag";
        default: break;
        }
        return "the reader's code " + std::to_string(result.code);
    }
    switch (result.code) {
    case IRoseData::ViewWithoutLocation: return "a view without a location was skipped";
    case IRoseData::ViewWithoutLabel: return "a view without a label was skipped";
    case IRoseData::RelationEndsNotOnDiagram: return "a relation whose ends are not on its diagram was skipped";
    case IRoseData::ViewClassifierMissing: return "a view whose element is missing was skipped";
    case RoseMdl::NestingTooDeep:
        return "the file nests deeper than " + std::to_string(PetalScanner::maxNesting) + " levels";
    case RoseMdl::Unfinished: return "the file ends inside an open object or list";
    default: break;
    }
    return "the reader's code " + std::to_string(result.code);
}

// Why a model was read in part: the reader's first problem, and the bounds on appearances.
std::string readInPartReason(const LoadResult& result)
{
    // Either cause can stand alone: with code 0 the text starts at the bounds, and with both they
    // are joined by "; ". The total named is the larger of the fixed bound and the result's own
    // limit.
    std::string reason = result.code != 0 ? readerProblem(result) : "";
    if (result.instancesCut)
        reason += (reason.empty() ? "" : "; ") + std::string("its elements appear on sub-diagrams past the bounds (") +
                  std::to_string(IUObject::maxDiagramDepth) + " nested levels, " +
                  std::to_string(IUObject::maxInstancesOfOne) + " appearances of one element, " +
                  std::to_string(std::max(IUObject::maxInstances, result.instanceLimit)) +
                  " in all); those appearances are left out";
    return reason;
}

// Why a file could not be opened, after its name.
const char* missingReason(LoadResult::Missing missing)
{
    // Each phrase continues a sentence whose subject is the file, as in "it is a folder".
    switch (missing) {
    case LoadResult::Folder: return "is a folder";
    case LoadResult::Unreadable: return "cannot be read";
    case LoadResult::DoesNotExist: break;
    }
    return "does not exist";
}

} // namespace

std::string loadFailureText(const std::string& path, const LoadResult& result)
{
    if (result.fileMissing)
        return "talmo: " + path + ": cannot open the file: it " + missingReason(result.missing);
    if (result.notAModel)
        return "talmo: " + path + ": not a Rose or XMI model (" + noModelReason(result) + ")";
    return {};
}

std::string readInPartText(const LoadResult& result)
{
    // A failed load has its own messages, so it gives nothing here even with a code set.
    if (result.failed() || (result.code == 0 && !result.instancesCut))
        return {};
    return "Model read only in part: " + readInPartReason(result) + ".";
}

std::string loadNote(const LoadResult& result)
{
    std::string note = readInPartText(result);
    const std::vector<std::string>& missing = result.missingUnits;
    if (missing.empty())
        return note;
    // Names at most three units. Five missing ones read "5 units of the model were not found:
    // a.cat, b.cat, c.cat and 2 more. The rest of the model is shown."
    constexpr std::size_t named = 3;
    if (!note.empty())
        note += " ";
    note += missing.size() == 1 ? "1 unit of the model was not found: "
                                : std::to_string(missing.size()) + " units of the model were not found: ";
    for (std::size_t i = 0; i < std::min(missing.size(), named); ++i) {
        const std::string& unit = missing[i];
        // Both kinds of slash end a folder name. Without one, find_last_of gives npos, and npos +
        // 1 wraps to 0, which keeps the whole name.
        note += (i > 0 ? ", " : "") + unit.substr(unit.find_last_of("\\/") + 1);
    }
    if (missing.size() > named)
        note += " and " + std::to_string(missing.size() - named) + " more";
    return note + ". The rest of the model is shown.";
}

std::string loadErrorMessage(const std::string& path, const LoadResult& result)
{
    // The heading is the same for a folder or an unreadable file; the second line tells which it
    // was.
    if (result.fileMissing)
        return "File not found.\n" + path + " " + missingReason(result.missing) + ".";
    if (result.notAModel)
        return path + " is not a Rose or XMI model: " + noModelReason(result) + ".";
    return {};
}

} // namespace talmo
