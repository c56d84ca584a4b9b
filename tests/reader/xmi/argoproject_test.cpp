/*
 * Checks how a project is read from disk, as a zip archive and as an unpacked .argo file, and how
 * its diagrams then reach the space. Each test writes its own input into the fixture's directory:
 * archives through libzip, diagram texts from two string builders, and one small model that they
 * share. ArgoProject::read collects the model and diagram texts under a byte limit and reports an
 * error code. XmiReader::loadProject then makes elements and diagrams from them, so the read has
 * to succeed first.
 */
#include "reader/xmi/argoproject.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "uml/umlcodes.h"
#include "xmifixture.h"

namespace talmo {
namespace {

using ArgoProjectTest = test::XmiFixture;

// Writes a zip archive of the members (name, contents).
void writeArchive(const std::string& path, const std::vector<std::pair<std::string, std::string>>& members)
{
    // A failed ASSERT returns from this helper only, so the calling test still runs on to its own
    // checks.
    int error = 0;
    // ZIP_TRUNCATE drops what an existing file held, so the archive has exactly the given members.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, contents] : members) {
        // With 0 as the last argument libzip neither copies nor frees the buffer. It reads it in
        // zip_close, so the members must live until then.
        zip_source_t* source = zip_source_buffer(archive, contents.data(), contents.size(), 0);
        ASSERT_NE(source, nullptr);
        // The result is the member's index, so 0 is a success for the first one. From here the
        // archive owns the source.
        ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

// The class c2 has an xmi.uuid beside its xmi.id, so a figure can name it by the one while the
// test finds it by the other.
const std::string model = R"(<?xml version="1.0" encoding="UTF-8"?>
<XMI xmi.version="1.2" xmlns:UML="org.omg.xmi.namespace.UML"><XMI.content>
  <UML:Model xmi.id="m" name="shop"><UML:Namespace.ownedElement>
    <UML:Class xmi.id="c1" name="Order"/>
    <UML:Class xmi.id="c2" xmi.uuid="-uuid-2" name="Line"/>
    <UML:Actor xmi.id="a1" name="Clerk"/>
  </UML:Namespace.ownedElement></UML:Model>
</XMI.content></XMI>)";

// The part after the bar becomes the diagram's key: the name "classes" gives "|d-classes", found
// later by byKey("d-classes").
std::string pgml(const std::string& kind, const std::string& name, const std::string& figures)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<pgml description=\"org.argouml.uml.diagram." + kind +
           "|d-" + name + "\" name=\"" + name + "\">\n" + figures + "</pgml>\n";
}

std::string figure(const std::string& kind, const std::string& bounds, const std::string& href)
{
    // The figure's own parts repeat its element; only the figure itself places it.
    return "<group name=\"Fig\" description=\"org.argouml.uml.diagram.ui." + kind + "[" + bounds +
           "]pathVisible=false;\" href=\"" + href + "\"><private></private>"
           "<group name=\"Fig.1\" description=\"FigAttributesCompartment[1, 1, 1, 1]\" href=\"" +
           href + "\"/></group>\n";
}

// A .zargo: its model and its class and use case diagrams with the figures' bounds (an
// element named by its xmi.uuid too); diagrams of other kinds are not made.
TEST_F(ArgoProjectTest, ArchiveWithItsDiagrams)
{
    const std::string path = dir.path().string() + "/shop.zargo";
    // The model is the last member, after the diagrams that refer to it, so reading must not
    // depend on the members' order.
    writeArchive(path, {{"shop.argo", "<argo/>"},
                        {"shop_classes.pgml", pgml("static_structure.ui.UMLClassDiagram", "classes",
                                                   figure("FigClass", "100, 50, 120, 80", "c1") +
                                                       figure("FigClass", "400, 50, 90, 60", "-uuid-2"))},
                        {"shop_uses.pgml", pgml("use_case.ui.UMLUseCaseDiagram", "uses",
                                                figure("FigActor", "20, 30, 40, 70", "a1"))},
                        {"shop_states.pgml", pgml("state.ui.UMLStateDiagram", "states",
                                                  figure("FigSimpleState", "1, 1, 9, 9", "c1"))},
                        {"shop.xmi", model}});
    ArgoProject project;
    ASSERT_EQ(project.read(path, 1 << 20), ArgoProject::None);
    EXPECT_EQ(project.modelName, "shop.xmi");
    // The state diagram is counted here too; it is left out only when the project is loaded.
    EXPECT_EQ(project.diagrams.size(), 3u);
    XmiReader reader(space, pool, *progress);
    ASSERT_EQ(reader.loadProject(project), XmiReader::Loaded);

    // An offset is -15 + 0.02 x and 15 - 0.02 y of the bounds' corner: 100, 50 gives -13, 14 and
    // 20, 30 gives -14.6, 14.4.
    const struct {
        const char* diagram;
        int type;
        const char* key;
        float x, y;
    } expected[] = {
        {"d-classes", ObjectType::ClassDiagram, "c1", -13.0f, 14.0f},
        {"d-classes", ObjectType::ClassDiagram, "c2", -7.0f, 14.0f},
        {"d-uses", ObjectType::UseCaseDiagram, "a1", -14.6f, 14.4f},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(std::string(e.diagram) + " " + e.key);
        IUObject* diagram = byKey(e.diagram);
        ASSERT_NE(diagram, nullptr);
        EXPECT_EQ(diagram->type(), e.type);
        const ChildLink* link = diagram->findChildLink(byKey(e.key));
        ASSERT_NE(link, nullptr);
        EXPECT_NEAR(link->offset.x, e.x, 1e-4f);
        EXPECT_NEAR(link->offset.y, e.y, 1e-4f);
    }
    // Two figures make two children; the nested compartments with the same hrefs add none.
    EXPECT_EQ(byKey("d-classes")->children().size(), 2u);
    EXPECT_EQ(byKey("d-states"), nullptr);
}

// What is not a project with a model is said, and an archive is not unpacked past the limit
// whatever it says of its members' sizes.
TEST_F(ArgoProjectTest, ArchivesThatHoldNoModelOrTooMuch)
{
    const std::string base = dir.path().string();
    writeArchive(base + "/empty.zargo", {{"notes.txt", "no model here"}});
    // One repeated byte deflates to very little, so the file itself stays far below the limit of
    // 65536 bytes while its member unpacks to 1048576.
    writeArchive(base + "/bomb.zargo", {{"big.xmi", std::string(1 << 20, '<')}});
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // read.
    std::ofstream(base + "/text.zargo") << "<XMI/>";
    const struct {
        const char* name;
        ArgoProject::Error error;
    } cases[] = {
        {"empty.zargo", ArgoProject::NoModel},
        {"bomb.zargo", ArgoProject::TooLarge},
        {"text.zargo", ArgoProject::NotAnArchive},
        {"missing.zargo", ArgoProject::Unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ArgoProject project;
        EXPECT_EQ(project.read(base + "/" + c.name, 64 * 1024), c.error);
        // The limit also holds for what is left in the project after an error.
        EXPECT_LE(project.model.size(), 64u * 1024u);
    }
}

// An unpacked project: the .argo names its members, which are read from its own folder only.
TEST_F(ArgoProjectTest, ProjectFileReadsItsMembersBesideIt)
{
    const std::string base = dir.path().string();
    // An ofstream creates no folders, so this has to come before the writes below.
    std::filesystem::create_directories(base + "/project");
    std::ofstream(base + "/project/shop.xmi") << model;
    std::ofstream(base + "/project/shop_classes.pgml")
        << pgml("static_structure.ui.UMLClassDiagram", "classes", figure("FigClass", "0, 0, 10, 10", "c1"));
    // This file does exist one folder up, so its absence from the result is the reader's doing.
    std::ofstream(base + "/outside.pgml") << pgml("static_structure.ui.UMLClassDiagram", "outside", "");
    std::ofstream(base + "/project/shop.argo")
        << "<argo><member type=\"xmi\" name=\"shop.xmi\"/>"
           "<member type=\"pgml\" name=\"shop_classes.pgml\"/>"
           "<member type=\"pgml\" name=\"../outside.pgml\"/></argo>";
    ArgoProject project;
    // A listed member that is not found does not fail the whole read.
    ASSERT_EQ(project.read(base + "/project/shop.argo", 1 << 20), ArgoProject::None);
    EXPECT_FALSE(project.archive);
    ASSERT_EQ(project.diagrams.size(), 1u); // "../outside.pgml" is looked for in the folder
    EXPECT_NE(project.diagrams[0].find("classes"), std::string::npos);
    EXPECT_NE(project.model.find("Order"), std::string::npos);
}

} // namespace
} // namespace talmo
