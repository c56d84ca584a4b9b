#include "space/space.h"

#include "graphics/scenegl.h"
#include "space/sequencediagramrow.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "support/expectnear.h"
#include "support/osmesacontext.h"
#include "support/testobjects.h"
#include "uml/umlcodes.h"
#include "uml/uoactor.h"
#include "uml/uoclass.h"
#include "uml/uodclass.h"
#include "uml/uodsequence.h"
#include "uml/uousecase.h"

namespace talmo {
namespace {

using test::TestObject;

using test::expectNear;

TestObject* addObject(Space& space, int type, const char* name, const char* key = nullptr)
{
    auto object = std::make_unique<TestObject>(type, name);
    object->setKey(key);
    return static_cast<TestObject*>(space.add(std::move(object)));
}

TEST(SpaceRegistry, NewestFirstAndLookUps)
{
    Space space;
    EXPECT_EQ(space.add(nullptr), nullptr);
    TestObject* oldMain = addObject(space, ObjectType::ClassDiagram, "Main", "k1");
    TestObject* cls = addObject(space, ObjectType::Class, "Main", "k2");
    TestObject* newMain = addObject(space, ObjectType::ClassDiagram, "Main", "k1");

    ASSERT_EQ(space.entries().size(), 3u);
    EXPECT_EQ(space.entries()[0].object.get(), newMain);
    EXPECT_EQ(space.entries()[2].object.get(), oldMain);
    EXPECT_EQ(newMain->camera(), &space.camera());

    EXPECT_EQ(space.find("Main", ObjectType::ClassDiagram), newMain);
    EXPECT_EQ(space.find("Main", ObjectType::Class), cls);
    EXPECT_EQ(space.find("Main", ObjectType::Any), newMain);
    EXPECT_EQ(space.find("main", ObjectType::Any), nullptr); // case-sensitive
    EXPECT_EQ(space.find(nullptr, ObjectType::Any), nullptr);
    EXPECT_EQ(space.find("Main", ObjectType::Package), nullptr);
    EXPECT_EQ(space.findByKey("k1"), newMain);
    EXPECT_EQ(space.findByKey("k2"), cls);
    EXPECT_EQ(space.findByKey(nullptr), nullptr);

    // Names, keys and aliases set after registration are found too.
    newMain->setName("Overview");
    EXPECT_EQ(space.find("Main", ObjectType::ClassDiagram), oldMain);
    EXPECT_EQ(space.find("Overview", ObjectType::Any), newMain);
    oldMain->addSpecializationId("alias-1");
    cls->addSpecializationId("alias-1");
    EXPECT_EQ(space.findByAlias("alias-1"), cls);
    cls->setKey(nullptr); // an alias counts only for an object with a key
    EXPECT_EQ(space.findByAlias("alias-1"), oldMain);
    EXPECT_EQ(space.findByKey("k2"), nullptr);
    EXPECT_EQ(space.findByAlias("nothing"), nullptr);

    space.clear();
    EXPECT_TRUE(space.entries().empty());
    EXPECT_EQ(space.find("Overview", ObjectType::Any), nullptr);
}

// A text shared by several items keeps them in registration order, whichever order names
// come and go in, and falls back to one item and to none.
TEST(SpaceRegistry, ItemsSharingATextStayInRegistrationOrder)
{
    Space space;
    TestObject* a = addObject(space, ObjectType::Class, "Shared", "q");
    TestObject* b = addObject(space, ObjectType::Class, "Shared", "q");
    TestObject* c = addObject(space, ObjectType::Class, "Shared", "q");
    EXPECT_EQ(space.find("Shared", ObjectType::Class), c);

    c->setName("Other");
    EXPECT_EQ(space.find("Shared", ObjectType::Class), b);
    a->setName("Gone");
    b->setName("Gone");
    EXPECT_EQ(space.find("Shared", ObjectType::Class), nullptr);
    EXPECT_EQ(space.find("Gone", ObjectType::Class), b);

    // The older item named again stands behind the newer one whatever the order of naming.
    c->setName("Shared");
    b->setName("Shared");
    a->setName("Shared");
    a->setName("Shared");
    EXPECT_EQ(space.find("Shared", ObjectType::Class), c);
    c->setName(nullptr);
    EXPECT_EQ(space.find("Shared", ObjectType::Class), b);
    b->setName(nullptr);
    EXPECT_EQ(space.find("Shared", ObjectType::Class), a);
    EXPECT_EQ(space.find("Gone", ObjectType::Class), nullptr);

    EXPECT_EQ(space.findByKey("q"), c);
    c->setKey("r");
    b->setKey(nullptr);
    EXPECT_EQ(space.findByKey("q"), a);
    EXPECT_EQ(space.findByKey("r"), c);
    a->setKey(nullptr);
    EXPECT_EQ(space.findByKey("q"), nullptr);
}

TEST(SpaceLayout, AttachAfterPlacementFollowsTheRotatedScaledFrame)
{
    Space space;
    TestObject* diagram = addObject(space, ObjectType::ClassDiagram, "D");
    TestObject* cls = addObject(space, ObjectType::Class, "C");
    space.placeTopLevel(diagram, {0, 0, 0}, {0, 90, 0});
    diagram->instanceAt(0)->scale = 2;

    space.attach(cls, diagram, {10, 0, 0}, {0, 0, 0});
    ASSERT_EQ(cls->instanceCount(), 1u);
    ObjectInstance* c = cls->instanceAt(0);
    expectNear(c->position, {0, 0, 20});
    EXPECT_EQ(c->rotation, Vector3(0, 90, 0));
    EXPECT_FLOAT_EQ(c->scale, 1.0f);
    EXPECT_EQ(c->parent, diagram->instanceAt(0));
    EXPECT_TRUE(space.isPlaced(diagram));
    EXPECT_FALSE(space.isPlaced(cls));
}

// Each time a diagram shows an element, the link is the next appearance of that element on
// that diagram, counted apart for each diagram; a member shown on a diagram too.
TEST(SpaceLayout, AppearancesAreCountedForEachDiagramAndElement)
{
    Space space;
    TestObject* first = addObject(space, ObjectType::ClassDiagram, "D1");
    TestObject* second = addObject(space, ObjectType::ClassDiagram, "D2");
    TestObject* cls = addObject(space, ObjectType::Class, "C");
    TestObject* other = addObject(space, ObjectType::Class, "O");
    TestObject* attribute = addObject(space, ObjectType::Attribute, "a");
    const std::pair<TestObject*, TestObject*> attaches[] = {
        {cls, first}, {other, first}, {cls, second}, {cls, first}, {attribute, first},
        {attribute, first}, {cls, first}, {other, second},
    };
    const std::uint16_t expected[] = {0, 0, 0, 1, 0, 1, 2, 0};
    for (std::size_t i = 0; i < std::size(attaches); ++i) {
        const auto [child, diagram] = attaches[i];
        space.attach(child, diagram, {}, {});
        EXPECT_EQ(diagram->findChildLink(child)->appearance, expected[i]) << i;
    }
    // A class's members are not appearances: their links stay 0.
    space.attach(attribute, cls, {}, {});
    space.attach(attribute, cls, {}, {});
    EXPECT_EQ(cls->findChildLink(attribute)->appearance, 0);
}

TEST(SpaceLayout, AttachBeforePlacementWaitsForTheParent)
{
    Space space;
    TestObject* diagram = addObject(space, ObjectType::ClassDiagram, "D");
    TestObject* cls = addObject(space, ObjectType::Class, "C");
    TestObject* attribute = addObject(space, ObjectType::Attribute, "a");
    space.attach(cls, diagram, {10, 0, 0}, {});
    space.attachByName("a", cls, {0, -2, 0}, {});
    space.attachByName("missing", cls, {0, -4, 0}, {});
    space.attach(nullptr, diagram, {}, {});
    EXPECT_EQ(cls->instanceCount(), 0u);
    EXPECT_NE(diagram->findChildLink(cls), nullptr);

    space.placeTopLevel(diagram, {5, 0, 0}, {});
    ASSERT_EQ(cls->instanceCount(), 1u);
    ASSERT_EQ(attribute->instanceCount(), 1u);
    expectNear(cls->instanceAt(0)->position, {15, 0, 0});
    expectNear(attribute->instanceAt(0)->position, {15, -1, 0});
}

TEST(SpaceLayout, PlacesTheGivenObjectAmongNamesakes)
{
    Space space;
    TestObject* first = addObject(space, ObjectType::ClassDiagram, "Main");
    TestObject* second = addObject(space, ObjectType::ClassDiagram, "Main");
    space.placeTopLevel(first, {1, 0, 0}, {});
    space.placeTopLevel(second, {2, 0, 0}, {});
    EXPECT_EQ(first->instanceCount(), 1u);
    EXPECT_EQ(second->instanceCount(), 1u);
    EXPECT_TRUE(space.isPlaced(first));
    EXPECT_TRUE(space.isPlaced(second));
}

// The row of unheld sequence diagrams: each placed once, told by its holder in the tree, and
// in its title bar too where another diagram has the same name.
TEST(SpaceLayout, UnheldSequenceDiagramsAreToldByTheirHolders)
{
    Space space;
    std::vector<UODSequence*> flows;
    for (const char* name : {"Basic Flow", "Basic Flow", "Checkout"}) {
        flows.push_back(static_cast<UODSequence*>(space.add(std::make_unique<UODSequence>())));
        flows.back()->setName(name);
    }
    SequenceDiagramRow row(space);
    EXPECT_TRUE(row.placeIfUnshown(flows[0], "Order Management"));
    EXPECT_TRUE(row.placeIfUnshown(flows[1], "Returns"));
    EXPECT_TRUE(row.placeIfUnshown(flows[2], "Shop"));
    EXPECT_FALSE(row.placeIfUnshown(flows[2], "Shop")); // shown already
    row.nameSharedTitles();
    EXPECT_EQ(flows[0]->listedName(), "Basic Flow (Order Management)");
    EXPECT_STREQ(flows[0]->titleText(), "Basic Flow (Order Management)");
    EXPECT_STREQ(flows[1]->titleText(), "Basic Flow (Returns)");
    EXPECT_EQ(flows[2]->listedName(), "Checkout (Shop)");
    EXPECT_STREQ(flows[2]->titleText(), "Checkout");
    EXPECT_STREQ(flows[0]->name(), "Basic Flow");
}

TEST(SpaceLayout, ArrangeDiagramsInTwoRows)
{
    Space space;
    std::vector<TestObject*> classDiagrams, useCaseDiagrams;
    for (const char* name : {"c1", "c2", "c3"}) {
        classDiagrams.push_back(addObject(space, ObjectType::ClassDiagram, name));
        space.placeTopLevel(classDiagrams.back(), {100, 100, 100}, {});
    }
    for (const char* name : {"u1", "u2"}) {
        useCaseDiagrams.push_back(addObject(space, ObjectType::UseCaseDiagram, name));
        space.placeTopLevel(useCaseDiagrams.back(), {100, 100, 100}, {});
    }
    TestObject* package = addObject(space, ObjectType::Package, "p");
    space.placeTopLevel(package, {7, 7, 7}, {});
    TestObject* unplaced = addObject(space, ObjectType::ClassDiagram, "c0");
    TestObject* cls = addObject(space, ObjectType::Class, "C");
    space.attach(cls, classDiagrams[0], {4, 0, 0}, {});

    space.arrangeDiagrams();
    // From the front of the registry: the newest placed diagram first.
    expectNear(classDiagrams[2]->instanceAt(0)->position, {0, -35, 0});
    expectNear(classDiagrams[1]->instanceAt(0)->position, {-56, -35, 0});
    expectNear(classDiagrams[0]->instanceAt(0)->position, {-112, -35, 0});
    expectNear(cls->instanceAt(0)->position, {-108, -35, 0}); // the elements follow
    expectNear(useCaseDiagrams[1]->instanceAt(0)->position, {0, 30, 0});
    expectNear(useCaseDiagrams[0]->instanceAt(0)->position, {-56, 30, 0});
    expectNear(package->instanceAt(0)->position, {7, 7, 7});
    EXPECT_EQ(unplaced->instanceCount(), 0u);
}

// Frames in a real GL context.
class SpaceFrame : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.valid());
        space.init();
        setupProjection(64, 64);
    }
    void TearDown() override { space.shutdown(); }
    // One frame as the engine renders it: from the identity, the view and the pick, then the draw.
    void drawFrame(const Vector3& ray)
    {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        space.viewAndPick(ray, Command::None);
        space.drawScene();
    }

    test::OsMesaContext gl{64, 64};
    Space space;
};

// XMI diagrams are placed at the origin and arranged in rows afterwards: each is drawn where
// it stands, also at the far end of a long row.
TEST_F(SpaceFrame, ArrangedDiagramsAreFoundWhereTheyStand)
{
    std::vector<TestObject*> diagrams;
    for (int i = 0; i < 60; ++i) {
        diagrams.push_back(addObject(space, ObjectType::ClassDiagram, "d"));
        space.placeTopLevel(diagrams.back(), {}, {});
    }
    space.arrangeDiagrams();
    for (TestObject* diagram : {diagrams.front(), diagrams[30], diagrams.back()}) {
        const Vector3 place = diagram->instanceAt(0)->position;
        space.camera().position = place + Vector3(0, 0, 70);
        space.camera().update(0);
        drawFrame({0, 0, 1});
        EXPECT_FLOAT_EQ(diagram->instanceAt(0)->distance, 70) << place.x;
    }
}

TEST_F(SpaceFrame, InitPutsTheCameraAtHome)
{
    EXPECT_EQ(space.camera().position, Vector3(0, 0, 200));
    EXPECT_EQ(space.camera().direction, Vector3(0, 0, -1));
    EXPECT_NE(space.graphics(), nullptr);
}

TEST_F(SpaceFrame, EqualKeysAreTestedAndDrawnInReverseOfInsertion)
{
    TestObject* a = addObject(space, ObjectType::UseCase, "a");
    TestObject* b = addObject(space, ObjectType::UseCase, "b");
    // Same distance, same extent: equal keys; a is filed first, so handed over after b
    // (the tree gives the most recently filed first).
    space.placeTopLevel(a, {0, 0, 0}, {});
    space.placeTopLevel(b, {0, 0, 0}, {});
    space.viewAndPick({0, 0, 1}, Command::Show);
    ASSERT_EQ(space.drawList().size(), 2u);
    EXPECT_EQ(space.drawList()[0], b->instanceAt(0));
    EXPECT_EQ(space.drawList()[1], a->instanceAt(0));
    // Picking starts from the last entry: a is hit and gets the command from the mouse.
    ASSERT_EQ(a->received.size(), 1u);
    EXPECT_TRUE(b->received.empty());
    EXPECT_EQ(a->received[0].command, Command::Show);
    EXPECT_EQ(a->received[0].source, CommandSource::Mouse);
    EXPECT_EQ(a->received[0].space, &space);
    EXPECT_EQ(space.pickedInstance(), a->instanceAt(0));

    space.drawScene();
    ASSERT_EQ(a->drawn.size(), 1u);
    ASSERT_EQ(b->drawn.size(), 1u);
    EXPECT_TRUE(a->highlighted); // set from the pick before its draw
    EXPECT_EQ(a->instanceAt(0)->picked, 0);
    EXPECT_EQ(a->instanceAt(0)->drawnThisFrame, 1);
    EXPECT_TRUE(space.drawList().empty());
}

TEST_F(SpaceFrame, NearerElementsArePickedBeforeLargePlanes)
{
    TestObject* plane = addObject(space, ObjectType::ClassDiagram, "D");
    plane->size = 100;
    TestObject* element = addObject(space, ObjectType::UseCase, "U");
    space.attach(element, plane, {0, 0, 1}, {});
    space.placeTopLevel(plane, {0, 0, 0}, {});
    space.viewAndPick({0, 0, 1}, Command::Show);
    EXPECT_EQ(space.pickedInstance(), element->instanceAt(0));
    EXPECT_TRUE(plane->received.empty());
    space.drawScene();
}

// The frame tests the mouse ray against each kind's pick sphere before the exact pick; a
// hit outside the sphere would be lost.
TEST_F(SpaceFrame, EveryHitOfTheExactPickLiesInItsPickSphere)
{
    auto add = [&](std::unique_ptr<IUObject> object, const char* name, Vector3 position, Vector3 rotation,
                   float scale, const char* label = nullptr) {
        object->setName(name);
        auto* placed = static_cast<IUObject*>(space.add(std::move(object)));
        space.placeTopLevel(placed, position, rotation);
        placed->instanceAt(0)->scale = scale;
        placed->instanceAt(0)->label = label;
        return placed;
    };
    const IUObject* objects[] = {
        add(std::make_unique<UOClass>(), "Borrower", {-20, 10, 0}, {}, 1.0f),
        add(std::make_unique<UOClass>(), "Loan", {15, 12, 30}, {}, 2.0f, "aLoanWithALongName:Loan"),
        add(std::make_unique<UOClass>(), "Item", {0, -10, 20}, {}, 1.0f, "$hidden"),
        add(std::make_unique<UOActor>(), "Librarian", {-25, -15, 40}, {}, 1.5f, "head:Librarian"),
        add(std::make_unique<UOUseCase>(), "Borrow", {25, -20, 10}, {-30, 20, 0}, 2.0f),
        add(std::make_unique<UODClass>(), "Lending", {0, 0, -40}, {-55, 35, 10}, 0.5f),
        add(std::make_unique<UODClass>(), "Catalogue", {30, 20, 100}, {}, 1.0f),
    };
    const Camera& camera = space.camera();
    for (const IUObject* constObject : objects) {
        auto* object = const_cast<IUObject*>(constObject);
        ObjectInstance* instance = object->instanceAt(0);
        const PickSphere sphere = object->pickSphere(*instance);
        ASSERT_GE(sphere.radius, 0.0f) << object->name();
        int hits = 0;
        for (float x = -0.6f; x <= 0.6f; x += 0.005f) {
            for (float y = -0.6f; y <= 0.6f; y += 0.005f) {
                const Vector3 ray{x, y, 1};
                object->applyInstance(instance);
                if (!object->pick(ray))
                    continue;
                ++hits;
                const Vector3 along = camera.rayToWorld(ray);
                const Vector3 w = sphere.centre - camera.position;
                const float t = w.dot(along) / along.lengthSquared();
                const float across = (w - along * t).length();
                EXPECT_LE(across, sphere.radius * 1.001f) << object->name() << " at " << x << ", " << y;
            }
        }
        EXPECT_GT(hits, 0) << object->name(); // the grid reaches every object
    }
}

// A diagram whose title bar buttons were under the mouse loses the hover when the mouse
// leaves for a place its sphere does not reach.
TEST_F(SpaceFrame, AHoverEndsWhenTheRayMissesTheDiagramsSphere)
{
    auto diagram = std::make_unique<UODClass>();
    diagram->setName("Lending");
    auto* placed = static_cast<IUObject*>(space.add(std::move(diagram)));
    space.placeTopLevel(placed, {0, 0, 0}, {});
    ObjectInstance* instance = placed->instanceAt(0);
    instance->closeHover = instance->maximiseHover = instance->minimiseHover = true;
    drawFrame({0.9f, 0.9f, 1});
    EXPECT_FALSE(instance->closeHover || instance->maximiseHover || instance->minimiseHover);
}

TEST_F(SpaceFrame, HiddenParentHidesTheChildInTheNextDraw)
{
    TestObject* diagram = addObject(space, ObjectType::ClassDiagram, "D");
    TestObject* cls = addObject(space, ObjectType::Class, "C");
    space.attach(cls, diagram, {5, 0, 0}, {});
    space.placeTopLevel(diagram, {0, 0, 0}, {});
    ObjectInstance* c = cls->instanceAt(0);

    space.viewAndPick({1, 1, 0}, Command::None);
    diagram->instanceAt(0)->visible = false; // hidden after the gathering
    space.drawScene();
    EXPECT_FALSE(c->visible);
    EXPECT_TRUE(cls->drawn.empty());

    diagram->instanceAt(0)->visible = true;
    for (int frame = 0; frame < 2; ++frame) {
        space.viewAndPick({1, 1, 0}, Command::None);
        space.drawScene();
    }
    EXPECT_FALSE(c->visible); // stays hidden until something shows it
    EXPECT_EQ(diagram->drawn.size(), 2u);
}

TEST_F(SpaceFrame, WhatCannotShowIsNotDrawn)
{
    // One diagram in front of the camera, one far to the side and one behind it.
    TestObject* front = addObject(space, ObjectType::ClassDiagram, "front");
    TestObject* side = addObject(space, ObjectType::ClassDiagram, "side");
    TestObject* behind = addObject(space, ObjectType::ClassDiagram, "behind");
    space.placeTopLevel(front, {0, 0, 0}, {});
    space.placeTopLevel(side, {600, 0, 0}, {});
    space.placeTopLevel(behind, {0, 0, 400}, {});
    space.viewAndPick({1, 1, 0}, Command::None);
    space.drawScene();
    EXPECT_EQ(front->drawn.size(), 1u);
    EXPECT_TRUE(side->drawn.empty());
    EXPECT_TRUE(behind->drawn.empty());
    // An object with lines is drawn wherever it is: its lines may cross the view.
    side->addLines(side->instanceAt(0));
    space.viewAndPick({1, 1, 0}, Command::None);
    space.drawScene();
    EXPECT_EQ(side->drawn.size(), 1u);
}

// A diagram that can neither show nor be picked is left alone with all it holds: its
// instances are not prepared or measured. Moved into the view, it is drawn in the next frame.
TEST_F(SpaceFrame, WhatCannotShowIsLeftAlone)
{
    TestObject* near = addObject(space, ObjectType::ClassDiagram, "near");
    TestObject* aside = addObject(space, ObjectType::ClassDiagram, "aside");
    TestObject* a = addObject(space, ObjectType::Class, "A");
    TestObject* b = addObject(space, ObjectType::Class, "B");
    space.attach(a, near, {0, 0, 0}, {});
    space.attach(b, aside, {0, 0, 0}, {});
    space.placeTopLevel(near, {0, 0, 0}, {});
    space.placeTopLevel(aside, {600, 0, 0}, {}); // within the view's reach, beside the view
    drawFrame({0, 0, 1});
    EXPECT_GT(a->instanceAt(0)->distance, 0.0f);
    EXPECT_EQ(b->instanceAt(0)->distance, 0.0f);
    EXPECT_TRUE(aside->drawn.empty() && b->drawn.empty());

    aside->moveInstance(nullptr, {0, 0, -50});
    drawFrame({0, 0, 1});
    EXPECT_EQ(aside->drawn.size(), 1u);
    EXPECT_EQ(b->drawn.size(), 1u);
    EXPECT_GT(b->instanceAt(0)->distance, 0.0f);
}

// The boxes are worked out again for everything when a tree reaches past its box, and not
// when it moves inside it (classes folding their members in as the camera goes away).
TEST_F(SpaceFrame, BoxesAreWorkedOutAgainWhenATreeLeavesIt)
{
    TestObject* diagram = addObject(space, ObjectType::ClassDiagram, "D");
    TestObject* a = addObject(space, ObjectType::Class, "A");
    space.attach(a, diagram, {10, 0, 0}, {});
    space.placeTopLevel(diagram, {0, 0, 0}, {});
    ObjectInstance* top = diagram->instanceAt(0);
    UnitCulling culling;
    std::vector<ObjectInstance*> lit;
    EXPECT_TRUE(space.tree().bound(culling, lit));
    EXPECT_FALSE(space.tree().bound(culling, lit));
    a->moveInstance(top, {5, 0, 0});
    EXPECT_FALSE(space.tree().bound(culling, lit));
    a->moveInstance(top, {500, 0, 0});
    EXPECT_TRUE(space.tree().bound(culling, lit));
    EXPECT_FALSE(space.tree().bound(culling, lit));
}

// Two classes on a diagram that lies above the view, joined by a relation: the rod is drawn
// once a frame whenever it crosses the view, whichever of its ends is out of it, and never
// when it lies wholly outside.
TEST_F(SpaceFrame, RelationRodsAreDrawnWheneverTheyCrossTheView)
{
    struct Case {
        const char* name;
        Vector3 from, to;
        int draws;
    };
    // The view reaches about 83 to each side at the diagram's depth.
    const Vector3 diagramAt(0, 300, 0);
    const Case cases[] = {
        {"both ends in view", {-10, 0, 0}, {10, 0, 0}, 1},
        {"one end in view", {-10, 0, 0}, {300, 0, 0}, 1},
        {"the other end in view", {-300, 0, 0}, {10, 0, 0}, 1},
        {"both ends out, the rod across the view", {-300, 0, 0}, {300, 0, 0}, 1},
        {"both ends out, the rod across a corner", {-120, 20, 0}, {20, 120, 0}, 1},
        {"both ends out, the rod above the view", {-300, 200, 0}, {300, 200, 0}, 0},
        {"both ends out, the rod beside the view", {200, -300, 0}, {200, 300, 0}, 0},
        {"both ends out, the rod behind the eye", {-300, 0, 300}, {300, 0, 300}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        space.clear();
        TestObject* diagram = addObject(space, ObjectType::ClassDiagram, "D");
        TestObject* a = addObject(space, ObjectType::Class, "A");
        TestObject* b = addObject(space, ObjectType::Class, "B");
        space.attach(a, diagram, c.from - diagramAt, {});
        space.attach(b, diagram, c.to - diagramAt, {});
        space.placeTopLevel(diagram, diagramAt, {});
        auto* relation = new test::CountingRelation;
        relation->setFrom(a);
        relation->setTo(b);
        ASSERT_TRUE(relation->connect());
        for (int frame = 1; frame <= 2; ++frame) {
            drawFrame({1, 1, 0});
            EXPECT_TRUE(diagram->drawn.empty());
            EXPECT_EQ(relation->draws, c.draws * frame);
        }
    }
}

// A rod joins two appearances on one diagram, also when a class relates to itself and appears
// on another diagram too: the self-relation does not move the class to its other appearance.
TEST_F(SpaceFrame, RodsStayOnTheirDiagramBesideASelfRelation)
{
    struct EndsRelation : IURelation {
        void draw() override { ends.emplace_back(from()->position, to()->position); }
        std::vector<std::pair<Vector3, Vector3>> ends;
    };
    // The other diagram nearer the eye and farther, so that it is drawn before and after.
    for (const float otherZ : {-30.0f, 30.0f}) {
        SCOPED_TRACE(otherZ);
        space.clear();
        TestObject* left = addObject(space, ObjectType::ClassDiagram, "Left");
        TestObject* other = addObject(space, ObjectType::ClassDiagram, "Other");
        TestObject* a = addObject(space, ObjectType::Class, "A");
        TestObject* b = addObject(space, ObjectType::Class, "B");
        space.attach(a, other, {0, 5, 0}, {});
        space.attach(a, left, {-5, 0, 0}, {});
        space.attach(b, left, {5, 0, 10}, {}); // nearer: A draws the rod
        space.placeTopLevel(other, {20, 0, otherZ}, {});
        space.placeTopLevel(left, {-20, 0, 0}, {});
        auto* toB = new EndsRelation;
        toB->setFrom(a);
        toB->setTo(b);
        ASSERT_TRUE(toB->connect());
        auto* self = new EndsRelation; // newer: A meets it first
        self->setFrom(a);
        self->setTo(a);
        ASSERT_TRUE(self->connect());

        for (int frame = 0; frame < 2; ++frame)
            drawFrame({1, 1, 0});
        ASSERT_FALSE(toB->ends.empty());
        for (const auto& [from, to] : toB->ends) {
            expectNear(from, {-25, 0, 0});
            expectNear(to, {-15, 0, 10});
        }
    }
}

// An instance the mouse ray hits outside the view is not drawn in that frame; when it comes
// into view later without being hit, it is drawn without the highlight. A diagram out of
// view keeps no lit title-bar box either.
TEST_F(SpaceFrame, ACulledInstanceKeepsNoHighlightOrHover)
{
    TestObject* diagram = addObject(space, ObjectType::ClassDiagram, "D");
    space.placeTopLevel(diagram, {-300, 0, 0}, {});
    diagram->instanceAt(0)->closeHover = diagram->instanceAt(0)->maximiseHover = true;

    TestObject* element = addObject(space, ObjectType::UseCase, "U");
    space.placeTopLevel(element, {150, 0, 0}, {});
    ObjectInstance* instance = element->instanceAt(0);
    drawFrame({0.75f, 0, 1}); // about 37 degrees right; the view reaches 22.5
    ASSERT_EQ(space.pickedInstance(), instance);
    ASSERT_TRUE(element->drawn.empty());

    instance->position = {0, 0, 0};
    ObjectInstance::geometryChanged();
    drawFrame({1, 1, 0});
    ASSERT_EQ(space.pickedInstance(), nullptr);
    ASSERT_EQ(element->drawn.size(), 1u);
    EXPECT_FALSE(element->highlighted);
    EXPECT_EQ(element->drawnColors[0], instance->color());
    EXPECT_TRUE(diagram->drawn.empty());
    EXPECT_FALSE(diagram->instanceAt(0)->closeHover);
    EXPECT_FALSE(diagram->instanceAt(0)->maximiseHover);
}

TEST_F(SpaceFrame, UpdateRunsAnimationsThenTheCameraFlight)
{
    TestObject* diagram = addObject(space, ObjectType::ClassDiagram, "D");
    space.placeTopLevel(diagram, {0, 0, 0}, {});
    const Vector3 keys[2] = {{0, 0, 0}, {0, 10, 0}};
    space.addMove(diagram->instanceAt(0), false, keys, 2, 1.0f, false);
    space.camera().flyTo({0, 0, 200}, {0, 0, 100}, 1.0f);
    space.update(0.5f);
    expectNear(diagram->instanceAt(0)->position, {0, 5, 0});
    expectNear(space.camera().position, {0, 0, 150});
    expectNear(space.camera().lookAt, {0, 0, 149});
}

} // namespace
} // namespace talmo
