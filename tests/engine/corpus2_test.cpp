// The shared corpus of the newer formats (XMI 2 of several tools, Umbrello's XMI 1.2 with its
// own diagrams, ArgoUML and Poseidon projects) through the whole loading: every model file opens with its classifiers and
// interactions on diagrams, and the diagrams the tool drew are the ones shown, as many as the
// file holds of the kinds shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/modelloader.h"
#include "reader/stringlist.h"
#include "reader/xmi/argoproject.h"
#include "space/space.h"
#include "uml/iuodiagram.h"
#include "uml/iuobject.h"
#include "uml/umlcodes.h"

namespace talmo {
namespace {

namespace fs = std::filesystem;

const fs::path corpus2 = fs::path(TALMO_CORPUS).parent_path() / "corpus2";

std::string contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::size_t count(const std::string& text, const std::regex& pattern)
{
    return static_cast<std::size_t>(
        std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

// The tool's own diagrams of the kinds shown (class, use case; Umbrello's sequence diagrams),
// as the file writes them.
std::size_t ownDiagrams(const fs::path& file)
{
    const std::string text = contents(file);
    // Umbrello: <diagram ... type="1|2|3|401|402|403">.
    std::size_t own = count(text, std::regex(R"re(<diagram [^>]*\btype="(1|2|3|401|402|403)")re"));
    // GenMyModel: <contents xsi:type="...:ClassDiagram">.
    own += count(text, std::regex(R"re(<contents xsi:type="[^"]*:(ClassDiagram|UseCaseDiagram)")re"));
    // Enterprise Architect: <properties name=".." type="Logical|Use Case"/> of a diagram.
    own += count(text, std::regex(R"re(<properties [^>]*type="(Logical|Use Case)")re"));
    // ArgoUML: the project's PGML files.
    if (ArgoProject::isProjectPath(file.string())) {
        ArgoProject project;
        EXPECT_EQ(project.read(file.string(), 1u << 30), ArgoProject::None);
        for (const std::string& diagram : project.diagrams)
            own += count(diagram, std::regex(R"re(<pgml [^>]*description="[^"|]*(UMLClassDiagram|UMLUseCaseDiagram)\|)re"));
        // Poseidon: diagram interchange in the model.
        own += count(project.model, std::regex(R"re(typeInfo *= *'(ClassDiagram|UseCaseDiagram)')re"));
    }
    // Papyrus: the .notation beside the model.
    fs::path notation = file;
    notation.replace_extension(".notation");
    if (file.extension() == ".uml" && fs::exists(notation))
        own += count(contents(notation),
                     std::regex(R"re(<notation:Diagram [^>]*type="(PapyrusUMLClassDiagram|UseCase|PapyrusUMLUseCaseDiagram)")re"));
    return own;
}

std::vector<fs::path> modelFiles()
{
    std::vector<fs::path> files;
    for (const char* folder : {"xmi2", "umbrello", "argo"}) {
        if (!fs::exists(corpus2 / folder))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(corpus2 / folder)) {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() &&
                (extension == ".xmi" || extension == ".uml" || extension == ".xml" || extension == ".mdxml" ||
                 ArgoProject::isProjectPath(entry.path().string())) &&
                // The model of an unpacked ArgoUML project is read through its .argo.
                !(extension == ".xmi" && fs::exists(fs::path(entry.path()).replace_extension(".argo"))))
                files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(Corpus2Loading, EveryModelOpensWithItsElementsOnItsToolsDiagrams)
{
    const std::vector<fs::path> files = modelFiles();
    if (files.empty())
        GTEST_SKIP() << "no corpus at " << corpus2;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        Space space;
        StringList strings;
        const LoadResult result = loadModel(file.string(), space, strings);
        ASSERT_FALSE(result.failed());
        EXPECT_EQ(result.code, 0);
        std::size_t made = 0, shown = 0, classifiers = 0, shownClassifiers = 0;
        for (const SpaceEntry& entry : space.entries()) {
            const IUObject* object = entry.object->asObject();
            if (!object)
                continue;
            const int type = object->type();
            if (type == ObjectType::Class || type == ObjectType::UseCase || type == ObjectType::Actor) {
                ++classifiers;
                shownClassifiers += object->instanceCount() > 0;
            }
            const auto* diagram = dynamic_cast<const IUODiagram*>(object);
            if (!diagram || type == ObjectType::Package)
                continue;
            shown += object->instanceCount() > 0;
            // Sequence diagrams of XMI 2 interactions are made from the model, not drawn by the tool.
            made += !diagram->generated && (type != ObjectType::SequenceDiagram || !result.xmi2);
        }
        EXPECT_EQ(made, ownDiagrams(file));
        // A model with classifiers shows some of them (a profile or an empty model shows none).
        if (classifiers > 0) {
            EXPECT_GT(shownClassifiers, 0u);
            EXPECT_GT(shown, 0u);
        }
    }
}

} // namespace
} // namespace talmo
