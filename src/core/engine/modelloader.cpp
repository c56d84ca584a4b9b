#include "engine/modelloader.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <optional>

#include "engine/diagramgenerator.h"
#include "engine/modelfile.h"
#include "engine/rosebuilder.h"
#include "uml/iuobject.h"
#include "platform/filecontents.h"
#include "reader/headlessprogressview.h"
#include "reader/rosemdl.h"
#include "reader/stringlist.h"
#include "reader/xmi/argoproject.h"
#include "reader/xmi/xmireader.h"
#include "space/space.h"

namespace talmo {

namespace {

// Diagrams for a model whose classes stand on no diagram, so that they can be seen.
void generateDiagrams(Space& space, StringList& strings, const DiagramGenerator::PackageOf& packageOf,
                      const std::string& modelName, LoadResult& result,
                      const std::unordered_set<const IUObject*>& shownElsewhere = {})
{
    if (DiagramGenerator::needed(space))
        result.generatedDiagrams =
            static_cast<int>(DiagramGenerator(space, strings).generate(packageOf, modelName, shownElsewhere));
}

} // namespace

bool isXmiPath(const std::string& path)
{
    return XmiReader::isXmiFile(path);
}

LoadResult checkModelFile(const std::string& path)
{
    LoadResult result;
    result.reader = isXmiPath(path) ? LoadResult::Xmi : LoadResult::Rose;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found || status.type() == std::filesystem::file_type::none) {
        result.fileMissing = true;
        result.missing = status.type() == std::filesystem::file_type::not_found ? LoadResult::DoesNotExist
                                                                                : LoadResult::Unreadable;
        return result;
    }
    if (std::filesystem::is_directory(status)) {
        result.fileMissing = true;
        result.missing = LoadResult::Folder;
        return result;
    }
    if (!std::filesystem::is_regular_file(status)) {
        result.notAModel = true;
        result.noModel = LoadResult::NotARegularFile;
        return result;
    }
    if (std::filesystem::file_size(path, error) > platform::maxModelFileSize && !error) {
        result.notAModel = true;
        result.noModel = LoadResult::TooLarge;
        return result;
    }
    // A project archive is binary; the archive reader tells what it holds.
    if (ArgoProject::isProjectPath(path)) {
        result.reader = LoadResult::Argo;
        return result;
    }
    const std::optional<FileStart> start = readFileStart(path);
    if (!start) {
        result.fileMissing = true;
        result.missing = LoadResult::Unreadable;
        return result;
    }
    if (const std::optional<LoadResult::NoModel> noModel = noModelAtStart(*start)) {
        result.notAModel = true;
        result.noModel = *noModel;
        return result;
    }
    return result;
}

namespace {

LoadResult loadRegularFile(const std::string& path, Space& space, StringList& strings, const ProgressFactory& progress,
                           const std::function<void()>& beforeBuild);

} // namespace

LoadResult loadModel(const std::string& path, Space& space, StringList& strings, const ProgressFactory& progress,
                     const std::function<void()>& beforeBuild)
{
    // Only regular files are opened at all (a pipe blocked the window in the first read), up
    // to the size limit; running out of memory is a failed load, not the end of the program.
    LoadResult checked = checkModelFile(path);
    if (checked.failed())
        return checked;
    try {
        return loadRegularFile(path, space, strings, progress, beforeBuild);
    } catch (const std::bad_alloc&) {
        space.clear();
        strings.clear();
        checked.notAModel = true;
        checked.noModel = LoadResult::OutOfMemory;
        return checked;
    }
}

namespace {

LoadResult loadRegularFile(const std::string& path, Space& space, StringList& strings, const ProgressFactory& progress,
                           const std::function<void()>& beforeBuild)
{
    LoadResult result;
    const ProgressFactory makeProgress =
        progress ? progress : ProgressFactory([] { return std::make_unique<HeadlessProgressView>(); });
    result.reader = ArgoProject::isProjectPath(path) ? LoadResult::Argo
                    : isXmiPath(path)                ? LoadResult::Xmi
                                                     : LoadResult::Rose;
    // One loading dialog for the reading and the building; its log ends with what was left out.
    const std::unique_ptr<IProgressView> view = makeProgress();
    const auto noteReadInPart = [&] {
        if (const std::string text = readInPartText(result); !text.empty())
            view->SetStatusText(text);
    };

    if (result.reader != LoadResult::Rose) {
        XmiReader reader(space, strings, *view);
        reader.setBeforeBuild(beforeBuild);
        std::string projectKind;
        if (result.reader == LoadResult::Argo) {
            // The project's model and diagrams, unpacked within the size limit of a model file.
            ArgoProject project;
            const ArgoProject::Error error = project.read(path, platform::maxModelFileSize);
            if (error == ArgoProject::Unreadable) {
                result.fileMissing = true;
                result.missing = LoadResult::Unreadable;
                return result;
            }
            if (error != ArgoProject::None) {
                result.notAModel = true;
                result.noModel = error == ArgoProject::NotAnArchive ? LoadResult::NotAnArchive
                                 : error == ArgoProject::NoModel    ? LoadResult::NoModelInProject
                                                                    : LoadResult::ProjectTooLarge;
                return result;
            }
            projectKind = project.poseidon ? "Poseidon" : "ArgoUML";
            projectKind += project.archive ? " archive" : " project";
            result.code = reader.loadProject(project);
        } else {
            result.code = reader.load(path);
        }
        if (result.code == XmiReader::FileNotRead) {
            result.fileMissing = true;
            result.missing = LoadResult::Unreadable;
        }
        result.unresolvedRelations = static_cast<int>(reader.unresolvedRelations());
        result.xmi2 = reader.isXmi2();
        result.format = projectKind.empty() ? reader.formatName() : projectKind + ", " + reader.formatName();
        result.outsideReferences = static_cast<int>(reader.outsideReferences());
        if (!result.fileMissing && reader.elementCount() == 0) {
            result.notAModel = true;
            result.noModel = LoadResult::NeitherPetalNorXml;
        }
        // Nothing was built: the space stays as the caller had it.
        if (result.failed())
            return result;
        const XmiMapping::Ownership& ownership = reader.ownership();
        generateDiagrams(space, strings, ownership.packageOf, ownership.modelName, result, ownership.lifelineClasses);
        space.fitDiagrams();
        space.wrapRows();
        result.instancesCut = space.tree().instancesCut;
        result.instanceLimit = std::max(IUObject::maxInstances, space.tree().instanceLimit);
        noteReadInPart();
        return result;
    }

    RoseMdl reader(strings);
    result.format = "Rose petal";
    reader.setProgressView(view.get());
    result.code = reader.load(nullptr, path.c_str());
    if (result.code == RoseMdl::FileNotRead) {
        result.fileMissing = true;
        result.missing = LoadResult::Unreadable;
        reader.clear();
        return result;
    }
    // Text without a petal header is still a model when records were read from it.
    if (!reader.hasPetalHeader() && reader.classCount() == 0 && reader.diagramCount() == 0) {
        result.notAModel = true;
        result.noModel = LoadResult::NeitherPetalNorXml;
        // Petal text of another kind (a unit of another tool, a fragment): said by its kind.
        if (!reader.firstObjectKind().empty()) {
            result.noModel = LoadResult::NotPetal;
            result.firstObjectKind = reader.firstObjectKind();
        }
        reader.clear();
        return result;
    }
    result.unitsRead = static_cast<int>(reader.unitsRead());
    result.missingUnits = reader.missingUnits();
    if (beforeBuild)
        beforeBuild();
    RoseBuilder builder(reader, space, strings, result);
    builder.build();
    // Classes of the root categories are the model's, which is named after the file.
    generateDiagrams(space, strings, builder.packageOf(), std::filesystem::path(path).stem().string(), result);
    builder.showUnheldInteractions();
    // The document is read no further: fitting and wrapping work on the space alone.
    reader.clear();
    space.fitDiagrams();
    space.wrapRows();
    result.instancesCut = space.tree().instancesCut;
    result.instanceLimit = std::max(IUObject::maxInstances, space.tree().instanceLimit);
    noteReadInPart();
    return result;
}

} // namespace

} // namespace talmo
