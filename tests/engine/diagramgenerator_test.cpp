// Diagrams made for models that hold classes but show them on no diagram: one per package
// that holds classes (use case diagrams for use cases and actors), named after the package or
// the model, their elements in a square grid on the plane, standing in the diagram rows with
// their relations; models that have diagrams get none.
#include "engine/diagramgenerator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/modelloader.h"
#include "platform/logdirectory.h"
#include "reader/stringlist.h"
#include "space/space.h"
#include "support/expectnear.h"
#include "support/tempdir.h"
#include "uml/iuodiagram.h"
#include "uml/iurelation.h"
#include "uml/umlcodes.h"

namespace talmo {
namespace {

using test::expectNear;

class GeneratedDiagrams : public testing::Test {
protected:
    GeneratedDiagrams() { platform::setLogDirectory(logDir.path().string()); }
    ~GeneratedDiagrams() override
    {
        space.clear();
        platform::setLogDirectory("");
    }
    LoadResult load(const std::string& path) { return loadModel(path, space, strings); }
    LoadResult loadData(const char* name) { return load(std::string(TALMO_TEST_DATA "/") + name); }

    // The generated diagrams, oldest first.
    std::vector<const IUODiagram*> generated() const
    {
        std::vector<const IUODiagram*> diagrams;
        for (auto it = space.entries().rbegin(); it != space.entries().rend(); ++it)
            if (const auto* diagram = dynamic_cast<const IUODiagram*>(it->object.get()); diagram && diagram->generated)
                diagrams.push_back(diagram);
        return diagrams;
    }

    test::TempDir logDir;
    Space space;
    StringList strings;
};

// A diagram's element links in the order they were attached.
std::vector<ChildLink> linksInOrder(const IUObject& diagram)
{
    std::vector<ChildLink> links(diagram.children().begin(), diagram.children().end());
    return {links.rbegin(), links.rend()};
}

const ObjectInstance* onlyInstance(const IUObject& object)
{
    return object.instanceCount() == 1 ? *object.instances().begin() : nullptr;
}

bool isClassifier(int type)
{
    return type == ObjectType::Class || type == ObjectType::UseCase || type == ObjectType::Actor;
}

TEST_F(GeneratedDiagrams, OnePerPackageNamedAfterItWithItsClassifiersInRows)
{
    const LoadResult result = loadData("classes_in_packages_without_diagrams.xmi");
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.generatedDiagrams, 4);

    struct Case {
        const char* name;
        int type;
        std::vector<std::string> elements; // in the model's order
        Vector3 position;                  // of the diagram's one instance
    };
    // Class diagrams and use case diagrams each in their row, the newest at x = 0.
    const Case cases[] = {
        {"Orders", ObjectType::ClassDiagram, {"Order", "Line", "Invoice"}, {-112, -35, 0}},
        {"Customers", ObjectType::ClassDiagram, {"Customer", "Regular", "Vip", "Address", "Phone"}, {-56, -35, 0}},
        {"Shopping", ObjectType::UseCaseDiagram, {"Buyer", "Buy"}, {0, 30, 0}},
        {"Shop", ObjectType::ClassDiagram, {"Money", "Date"}, {0, -35, 0}},
    };
    const std::vector<const IUODiagram*> diagrams = generated();
    ASSERT_EQ(diagrams.size(), std::size(cases));
    for (std::size_t d = 0; d < diagrams.size(); ++d) {
        const Case& k = cases[d];
        const IUODiagram& diagram = *diagrams[d];
        SCOPED_TRACE(k.name);
        EXPECT_STREQ(diagram.name(), k.name);
        EXPECT_EQ(diagram.type(), k.type);
        EXPECT_TRUE(space.isPlaced(&diagram));
        const ObjectInstance* instance = onlyInstance(diagram);
        ASSERT_NE(instance, nullptr);
        expectNear(instance->position, k.position);
        expectNear(instance->rotation, {IUODiagram::tilt, 0, 0});
        const std::vector<ChildLink> links = linksInOrder(diagram);
        ASSERT_EQ(links.size(), k.elements.size());
        for (std::size_t i = 0; i < k.elements.size(); ++i) {
            const ChildLink& link = links[i];
            EXPECT_STREQ(link.child->name(), k.elements[i].c_str());
            expectNear(link.offset, DiagramGenerator::gridOffset(i, k.elements.size()));
        }
    }
    // Three classes stand in two columns: a second row under the first.
    expectNear(linksInOrder(*diagrams[0])[1].offset, {5, 15, 0});
    expectNear(linksInOrder(*diagrams[0])[2].offset, {-15, -5, 0});
}

TEST_F(GeneratedDiagrams, EveryClassifierStandsOnOneAndItsRelationsJoinThere)
{
    loadData("classes_in_packages_without_diagrams.xmi");
    int relations = 0;
    for (const SpaceEntry& entry : space.entries()) {
        const IUObject* object = entry.object->asObject();
        if (!object || !isClassifier(object->type()))
            continue;
        SCOPED_TRACE(object->name());
        const ObjectInstance* instance = onlyInstance(*object);
        ASSERT_NE(instance, nullptr);
        ASSERT_NE(instance->parent, nullptr);
        EXPECT_TRUE(dynamic_cast<const IUODiagram*>(instance->parent->owner)->generated);
        // The bill between Invoice and Order, the generalization from Vip to Customer: both
        // ends on the same diagram instance, where the relation is drawn.
        for (const IURelation* relation : object->relations()) {
            if (relation->type() == ObjectType::Link || relation->from() != object)
                continue;
            ++relations;
            const ObjectInstance* other = onlyInstance(*relation->to());
            ASSERT_NE(other, nullptr);
            EXPECT_EQ(other->parent, instance->parent) << relation->to()->name();
        }
    }
    EXPECT_EQ(relations, 2);
}

TEST_F(GeneratedDiagrams, GridIsSquareAndStaysOnThePlane)
{
    struct Case {
        std::size_t i, n;
        Vector3 offset;
    };
    const Case cases[] = {
        {0, 1, {-15, 15, 0}}, // one element at the geometry's origin
        {1, 2, {5, 15, 0}},   // two side by side
        {3, 4, {5, -5, 0}},   // four in two rows of two
        {4, 5, {-15 + 40.0f / 3, 15 - 40.0f / 3, 0}},
        {9, 10, {-5, -5, 0}}, // ten in four columns: the tenth is second in the third row
        {15, 16, {15, -15, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.i) + " of " + std::to_string(k.n));
        expectNear(DiagramGenerator::gridOffset(k.i, k.n), k.offset);
    }
    for (const std::size_t n : {1u, 2u, 7u, 50u, 101u, 1000u}) {
        for (std::size_t i = 0; i < n; ++i) {
            const Vector3 offset = DiagramGenerator::gridOffset(i, n);
            EXPECT_TRUE(offset.x >= -IUODiagram::halfSize && offset.x < IUODiagram::halfSize) << i << " of " << n;
            EXPECT_TRUE(offset.y > -IUODiagram::halfSize && offset.y <= IUODiagram::halfSize) << i << " of " << n;
        }
    }
}

TEST_F(GeneratedDiagrams, RoseModelWithOnlyEmptyDiagramsGetsTheModelsDiagrams)
{
    const LoadResult result = loadData("classes_with_empty_diagram.mdl");
    EXPECT_EQ(result.generatedDiagrams, 2);
    const std::vector<const IUODiagram*> diagrams = generated();
    ASSERT_EQ(diagrams.size(), 2u);
    // Named after the file; the classes on one, the use case on the other.
    EXPECT_STREQ(diagrams[0]->name(), "classes_with_empty_diagram");
    EXPECT_EQ(diagrams[0]->type(), ObjectType::ClassDiagram);
    EXPECT_EQ(diagrams[0]->children().size(), 2u);
    EXPECT_STREQ(diagrams[1]->name(), "classes_with_empty_diagram");
    EXPECT_EQ(diagrams[1]->type(), ObjectType::UseCaseDiagram);
    EXPECT_EQ(diagrams[1]->children().size(), 1u);
    for (const char* name : {"A", "B", "U"})
        EXPECT_EQ(space.findObject(name, ObjectType::Any)->instanceCount(), 1u) << name;
}

TEST_F(GeneratedDiagrams, ClassesOutsideAnyModelElementStandOnModel)
{
    test::TempDir dir;
    const std::string path = (dir.path() / "bare_classes.xmi").string();
    test::writeFile(path, R"(<XMI><XMI.content><UML:Class xmi.id="a" name="A"/><UML:Class xmi.id="b"/>
        </XMI.content></XMI>)");
    EXPECT_EQ(load(path).generatedDiagrams, 1);
    const std::vector<const IUODiagram*> diagrams = generated();
    ASSERT_EQ(diagrams.size(), 1u);
    EXPECT_STREQ(diagrams[0]->name(), "Model");
    EXPECT_EQ(diagrams[0]->children().size(), 2u); // the class without a name too
}

TEST_F(GeneratedDiagrams, NoneForModelsWithDiagramsOrWithoutClassifiers)
{
    test::TempDir dir;
    const std::string onlyPackages = (dir.path() / "only_packages.xmi").string();
    test::writeFile(onlyPackages, R"(<XMI><XMI.content><UML:Model xmi.id="m" name="M"><UML:Namespace.ownedElement>
        <UML:Package xmi.id="p" name="P"/></UML:Namespace.ownedElement></UML:Model></XMI.content></XMI>)");
    for (const std::string& path : {std::string(TALMO_TEST_DATA "/diagram_rows.mdl"),
                                    std::string(TALMO_EXAMPLES "/library.mdl"),
                                    std::string(TALMO_EXAMPLES "/library.xmi"), onlyPackages}) {
        SCOPED_TRACE(path);
        const LoadResult result = load(path);
        EXPECT_EQ(result.generatedDiagrams, 0);
        EXPECT_TRUE(generated().empty());
        space.clear();
    }
}

} // namespace
} // namespace talmo
