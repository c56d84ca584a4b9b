#include "uml/iuobject.h"

#include <gtest/gtest.h>

#include "actionlog/actionlog.h"
#include "graphics/graphics.h"
#include "space/qtree.h"
#include "space/space.h"
#include "support/expectnear.h"
#include "support/fakeclock.h"
#include "support/tempdir.h"
#include "support/testobjects.h"
#include "uml/umlcodes.h"

namespace talmo {
namespace {

using test::CountingRelation;
using test::TestObject;

using test::expectNear;

TEST(IUObject, AddChildLinksWithFactorAndRelation)
{
    TestObject diagram(ObjectType::ClassDiagram), useCase(ObjectType::UseCase);
    TestObject cls(ObjectType::Class), sub(ObjectType::UseCaseDiagram);
    diagram.addChild(&cls, {10, 0, 0}, {5, 5, 5});
    useCase.addChild(&sub, {0, -5, 0}, {});

    const ChildLink* link = diagram.findChildLink(&cls);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->offset, Vector3(10, 0, 0));
    EXPECT_EQ(link->factor, 0.5f);
    EXPECT_EQ(useCase.findChildLink(&sub)->factor, 0.1f);
    EXPECT_EQ(diagram.findChildLink(nullptr), nullptr);
    EXPECT_EQ(diagram.findChildLink(&sub), nullptr);
    EXPECT_EQ(useCase.subDiagramCount(), 1);
    EXPECT_EQ(diagram.subDiagramCount(), 0);

    // A link relation of type 3 at both ends.
    ASSERT_EQ(diagram.relationCount(), 1u);
    ASSERT_EQ(cls.relationCount(), 1u);
    IURelation* relation = *diagram.relations().begin();
    EXPECT_EQ(relation, *cls.relations().begin());
    EXPECT_EQ(relation->type(), ObjectType::Link);
    EXPECT_EQ(relation->from(), &diagram);
    EXPECT_EQ(relation->to(), &cls);

    diagram.releaseLinks();
    EXPECT_EQ(cls.relationCount(), 0u);
    useCase.releaseLinks();
}

// Items keep their graphics, camera, index and scene in shared sets: setting one of the four
// keeps the others, and an item's set never changes with another item's.
TEST(IUObject, SurroundingsAreSetOneByOne)
{
    Space space;
    Graphics drawing;
    TestObject a(ObjectType::Class), b(ObjectType::Class), child(ObjectType::Attribute);
    Graphics* graphics = &drawing;
    Camera* camera = &space.camera();
    a.setGraphics(graphics);
    a.setCamera(camera);
    a.setScene(&space);
    b.setCamera(camera);
    a.addChild(&child, {}, {});

    EXPECT_EQ(a.graphics(), graphics);
    EXPECT_EQ(a.camera(), camera);
    EXPECT_EQ(a.scene(), &space);
    EXPECT_EQ(b.graphics(), nullptr);
    EXPECT_EQ(b.camera(), camera);
    EXPECT_EQ(b.scene(), nullptr);
    // A child takes the parent's graphics and camera, not its scene.
    EXPECT_EQ(child.graphics(), graphics);
    EXPECT_EQ(child.camera(), camera);
    EXPECT_EQ(child.scene(), nullptr);

    a.setCamera(nullptr);
    EXPECT_EQ(a.camera(), nullptr);
    EXPECT_EQ(a.graphics(), graphics);
    EXPECT_EQ(a.scene(), &space);
    EXPECT_EQ(child.camera(), camera);
    EXPECT_EQ(b.camera(), camera);
}

TEST(IUObject, RelationsAreDeletedOnceFromEitherEnd)
{
    int deletions = 0;
    TestObject a, b;
    IURelation* relation = new CountingRelation(&deletions);
    relation->setFrom(&a);
    relation->setTo(&b);
    IURelation* held = relation;
    a.addRelation(held);
    EXPECT_EQ(held, nullptr); // the ends own it now
    EXPECT_EQ(a.relationCount(), 1u);
    EXPECT_EQ(b.relationCount(), 1u);

    b.removeRelation(relation); // from the `to` end
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(a.relationCount(), 0u);
    EXPECT_EQ(b.relationCount(), 0u);
    b.removeRelation(relation); // no longer listed: nothing happens
    EXPECT_EQ(deletions, 1);

    // A relation from an object to itself is listed once and deleted once.
    IURelation* self = new CountingRelation(&deletions);
    self->setFrom(&a);
    self->setTo(&a);
    EXPECT_TRUE(self->connect());
    EXPECT_EQ(a.relationCount(), 1u);
    a.releaseLinks();
    EXPECT_EQ(deletions, 2);

    // Several relations between the same two objects, released by one end.
    for (int i = 0; i < 3; ++i) {
        IURelation* r = new CountingRelation(&deletions);
        r->setFrom(&a);
        r->setTo(&b);
        r->connect();
    }
    a.releaseLinks();
    EXPECT_EQ(deletions, 5);
    EXPECT_EQ(b.relationCount(), 0u);

    // A relation with a missing end is not registered; its creator keeps it.
    CountingRelation loose;
    loose.setFrom(&a);
    EXPECT_FALSE(loose.connect());
    EXPECT_EQ(a.relationCount(), 0u);
}

// A use case diagram with a use case on it, the use case with a sub-diagram holding a
// class, the class with an attribute.
class InstanceTree : public testing::Test {
protected:
    InstanceTree()
    {
        diagram.addChild(&useCase, {10, 0, 0}, {});
        useCase.addChild(&subDiagram, {0, -20, 0}, {});
        subDiagram.addChild(&cls, {4, 0, 0}, {});
        cls.addChild(&attribute, {0, -2, 0}, {});
    }
    ~InstanceTree() override
    {
        for (TestObject* o : {&diagram, &useCase, &subDiagram, &cls, &attribute})
            o->releaseLinks();
    }

    ObjectInstance* place(Vector3 position, Vector3 rotation = {}, float scale = 1.0f)
    {
        ObjectInstance* top = diagram.createInstance(position, rotation, 0, scale, nullptr);
        diagram.createChildInstances(tree, top);
        return top;
    }

    QTree tree;
    TestObject diagram{ObjectType::UseCaseDiagram}, useCase{ObjectType::UseCase};
    TestObject subDiagram{ObjectType::ClassDiagram}, cls{ObjectType::Class};
    TestObject attribute{ObjectType::Attribute};
};

TEST_F(InstanceTree, ScalesVisibilityAndColours)
{
    ObjectInstance* top = place({0, 0, 0}, {}, 2.0f);
    ObjectInstance* uc = useCase.findInstance(top);
    ObjectInstance* sub = subDiagram.findInstance(uc);
    ObjectInstance* c = cls.findInstance(sub);
    ObjectInstance* a = attribute.findInstance(c);
    ASSERT_TRUE(uc && sub && c && a);

    EXPECT_EQ(top->scale, 2.0f);
    EXPECT_TRUE(top->visible);
    EXPECT_EQ(uc->scale, 1.0f);
    EXPECT_TRUE(uc->visible);
    EXPECT_FLOAT_EQ(sub->scale, 0.1f); // below a use case
    EXPECT_FALSE(sub->visible);        // a use case's sub-diagrams start closed
    EXPECT_FLOAT_EQ(c->scale, 0.05f);
    EXPECT_FALSE(c->visible);          // as its parent
    EXPECT_FLOAT_EQ(a->scale, 0.025f);
    EXPECT_EQ(a->color(), IUObject::defaultColorOf(ObjectType::Attribute));
    EXPECT_EQ(attribute.defaultBodyColor(), Color(0.15f, 0.8f, 0.95f));
    EXPECT_EQ(a->owner, &attribute);
    EXPECT_EQ(a->parent, c);

    // Positions follow the offsets in the scaled frame.
    expectNear(uc->position, {20, 0, 0});
    expectNear(sub->position, {20, -20, 0});
    expectNear(c->position, {20.4f, -20, 0});
}

TEST_F(InstanceTree, RotatedParentTurnsChildOffsets)
{
    ObjectInstance* top = place({1, 2, 3}, {0, 90, 0});
    ObjectInstance* uc = useCase.findInstance(top);
    // (10, 0, 0) turned 90 degrees about Y points along +Z.
    expectNear(uc->position, {1, 2, 13});
    EXPECT_EQ(uc->rotation, Vector3(0, 90, 0));
    ObjectInstance* sub = subDiagram.findInstance(uc); // offset (0, -20, 0) at scale 0.5
    expectNear(sub->position, {1, -8, 13});
}

TEST_F(InstanceTree, MovingCarriesSubDiagramsUnlessKept)
{
    ObjectInstance* top = place({0, 0, 0});
    ObjectInstance* uc = useCase.findInstance(top);
    ObjectInstance* sub = subDiagram.findInstance(uc);
    ObjectInstance* c = cls.findInstance(sub);

    expectNear(sub->position, {10, -10, 0});
    useCase.moveInstance(top, {15, 0, 0});
    expectNear(uc->position, {15, 0, 0});
    expectNear(sub->position, {15, -10, 0}); // carried along by (5, 0, 0)
    expectNear(c->position, {15.2f, -10, 0}); // re-laid from its offset
    EXPECT_GT(useCase.updates, 0);

    useCase.moveInstance(top, {25, 0, 0}, true);
    expectNear(uc->position, {25, 0, 0});
    expectNear(sub->position, {15, -10, 0}); // kept

    // Moving the diagram re-lays its elements from their offsets.
    diagram.moveInstance(nullptr, {0, 5, 0});
    expectNear(top->position, {0, 5, 0});
    expectNear(uc->position, {10, 5, 0});

    // No instance below the given parent: nothing happens.
    ObjectInstance stranger;
    useCase.moveInstance(&stranger, {99, 0, 0});
    expectNear(uc->position, {10, 5, 0});
}

TEST_F(InstanceTree, VisibilitySpreadsDownAndStopsAtElements)
{
    ObjectInstance* top = place({0, 0, 0});
    ObjectInstance* uc = useCase.findInstance(top);
    ObjectInstance* sub = subDiagram.findInstance(uc);
    ObjectInstance* c = cls.findInstance(sub);
    ObjectInstance* a = attribute.findInstance(c);
    IUObject::setInstanceVisible(sub, true);
    EXPECT_TRUE(c->visible); // showing a diagram shows its elements
    EXPECT_FALSE(a->visible); // but not their members
    IUObject::setInstanceVisible(c, true);
    EXPECT_TRUE(c->visible);
    EXPECT_FALSE(a->visible); // showing an element stops at it
    IUObject::setInstanceVisible(a, true);

    IUObject::setInstanceVisible(top, false);
    for (ObjectInstance* i : {top, uc, sub, c, a})
        EXPECT_FALSE(i->visible);
    IUObject::setInstanceVisible(top, true);
    EXPECT_TRUE(uc->visible);
    EXPECT_FALSE(sub->visible);
}

TEST_F(InstanceTree, LookUps)
{
    ObjectInstance* first = place({0, 0, 0});
    ObjectInstance* second = place({100, 0, 0});
    EXPECT_EQ(diagram.instanceAt(0), second); // newest first
    EXPECT_EQ(diagram.instanceAt(1), first);
    EXPECT_EQ(diagram.instanceAt(2), nullptr);
    EXPECT_EQ(diagram.instanceAt(-1), nullptr);
    EXPECT_EQ(useCase.findInstance(first)->parent, first);
    EXPECT_EQ(useCase.findInstance(nullptr), nullptr);
    EXPECT_EQ(diagram.instanceAtPosition({100, 0, 0}), second);
    EXPECT_EQ(diagram.instanceAtPosition({100, 0, 0.001f}), nullptr);
    EXPECT_EQ(std::ranges::distance(diagram.instances()), 2);
}

// A class that owns a sub-diagram on which the class itself appears (a collaboration it
// takes part in): the class stands inside the sub-diagram, but that inner appearance gets no
// second copy of the sub-diagram, so the nesting ends.
TEST(IUObject, AnOwnerAppearsInsideItsOwnSubDiagramOnce)
{
    QTree tree;
    TestObject cls(ObjectType::Class), sub(ObjectType::SequenceDiagram), member(ObjectType::Operation);
    cls.addChild(&sub, {0, -10, 0}, {});
    cls.addChild(&member, {}, {});
    sub.addChild(&cls, {1, 0, 0}, {});
    ObjectInstance* top = cls.createInstance({}, {}, 0, 1, nullptr);
    cls.createChildInstances(tree, top);
    ASSERT_EQ(sub.instanceCount(), 1u);
    ObjectInstance* diagram = sub.findInstance(top);
    ASSERT_NE(diagram, nullptr);
    ASSERT_EQ(cls.instanceCount(), 2u);
    ObjectInstance* inner = cls.findInstance(diagram);
    ASSERT_NE(inner, nullptr); // heads its lifeline
    EXPECT_EQ(sub.findInstance(inner), nullptr);
    EXPECT_NE(member.findInstance(inner), nullptr); // its members come along
    EXPECT_EQ(member.instanceCount(), 2u);

    // Elements that hold each other with no diagram between them never nest.
    TestObject a(ObjectType::Class), b(ObjectType::Class);
    a.addChild(&b, {}, {});
    b.addChild(&a, {}, {});
    a.createChildInstances(tree, a.createInstance({}, {}, 0, 1, nullptr));
    EXPECT_EQ(a.instanceCount(), 1u);
    EXPECT_EQ(b.instanceCount(), 1u);
    for (TestObject* object : {&cls, &sub, &member, &a, &b})
        object->releaseLinks();
}

// The same through the space, in both orders the loaders attach in, with the owner on two
// diagrams: each of its appearances there gets one copy of the sub-diagram, with the owner
// inside it.
TEST(IUObject, AttachingAnOwnSubDiagramInEitherOrder)
{
    for (const bool subDiagramFirst : {false, true}) {
        SCOPED_TRACE(subDiagramFirst ? "sub-diagram attached first" : "participant attached first");
        Space space;
        auto add = [&space](int type) {
            return static_cast<TestObject*>(space.add(std::make_unique<TestObject>(type)));
        };
        TestObject* left = add(ObjectType::ClassDiagram);
        TestObject* right = add(ObjectType::ClassDiagram);
        TestObject* cls = add(ObjectType::Class);
        TestObject* sequence = add(ObjectType::SequenceDiagram);
        space.attach(cls, left, {}, {});
        space.attach(cls, right, {}, {});
        space.placeTopLevel(left, {-100, 0, 0}, {});
        space.placeTopLevel(right, {100, 0, 0}, {});
        if (subDiagramFirst) {
            space.attach(sequence, cls, {0, -10, 0}, {});
            space.attach(cls, sequence, {5, 0, 0}, {});
        } else {
            space.attach(cls, sequence, {5, 0, 0}, {});
            space.attach(sequence, cls, {0, -10, 0}, {});
        }
        for (TestObject* diagram : {left, right}) {
            ObjectInstance* onDiagram = cls->findInstance(diagram->instanceAt(0));
            ASSERT_NE(onDiagram, nullptr);
            int copies = 0;
            for (ObjectInstance* instance : sequence->instances())
                copies += instance->parent == onDiagram;
            EXPECT_EQ(copies, 1);
            ObjectInstance* inner = cls->findInstance(sequence->findInstance(onDiagram));
            ASSERT_NE(inner, nullptr);
            EXPECT_EQ(sequence->findInstance(inner), nullptr);
        }
        EXPECT_EQ(sequence->instanceCount(), 2u);
        EXPECT_EQ(cls->instanceCount(), 4u);
    }
}

TEST(IUObject, Lines)
{
    TestObject o;
    ObjectInstance a, b;
    o.addLines(&a);
    o.addLines(&a);
    EXPECT_EQ(o.lineInstances().size(), 1u);
    o.removeLines(&b);
    EXPECT_EQ(o.lineInstances().size(), 1u);
    EXPECT_TRUE(o.hasLines(&a));
    o.addLines(&b);
    o.removeLines(&a);
    EXPECT_FALSE(o.hasLines(&a));
    EXPECT_TRUE(o.hasAnyLines());
    o.clearLines();
    EXPECT_FALSE(o.hasAnyLines());
}

TEST(IUObject, ApplyAndUpdateInstance)
{
    TestObject o(ObjectType::Actor);
    ObjectInstance parent;
    ObjectInstance* i = o.createInstance({1, 2, 3}, {4, 5, 6}, 7, 2, nullptr);
    EXPECT_EQ(i->color(), o.defaultColor());
    i->setColor({0.1f, 0.2f, 0.3f});
    i->alpha = 0.5f;
    i->parent = &parent;
    o.linesDrawnThisFrame = true;
    o.updateInstance(i);
    EXPECT_EQ(o.position, Vector3(1, 2, 3));
    EXPECT_EQ(o.rotation, Vector3(4, 5, 6));
    EXPECT_EQ(o.scale, 2);
    EXPECT_EQ(o.alpha, 0.5f);
    EXPECT_EQ(o.color, Color(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(o.parentInstance(), &parent);
    EXPECT_EQ(o.currentInstance, i);
    EXPECT_FALSE(o.linesDrawnThisFrame);
    o.updateInstance(nullptr); // ignored
    EXPECT_EQ(o.currentInstance, i);
    // Back in the kind's colour, the instance keeps no tint.
    i->setColor(o.defaultColor());
    EXPECT_FALSE(i->tinted);
    o.updateInstance(i);
    EXPECT_EQ(o.color, o.defaultColor());
    o.releaseLinks();
}

// The diagram export saves instances by copy and puts them back: a tint goes and comes with them.
TEST(IUObject, ACopyOfAnInstanceHasItsColour)
{
    TestObject o(ObjectType::Class);
    ObjectInstance* i = o.createInstance({}, {}, 0, 1, nullptr);
    i->setColor({1, 0, 0});
    const ObjectInstance saved(*i);
    EXPECT_EQ(saved.color(), Color(1, 0, 0));
    i->setColor(o.defaultColor());
    *i = saved;
    EXPECT_EQ(i->color(), Color(1, 0, 0));

    ObjectInstance plain(*i);
    plain.setColor(o.defaultColor());
    *i = plain;
    EXPECT_FALSE(i->tinted);
    EXPECT_EQ(i->color(), o.defaultColor());
    EXPECT_EQ(saved.color(), Color(1, 0, 0));
    o.releaseLinks();
}

TEST(IUObject, PickIsADiscInTheObjectPlane)
{
    Camera camera;
    camera.position = {0, 0, 200};
    camera.update(0);
    TestObject o(ObjectType::UseCase);
    o.setCamera(&camera);
    o.size = 1;
    o.scale = 1;
    // In camera coordinates (z forward) a ray to (x, 0, 0) at 200 units is (x / 200, 0, 1).
    // The disc reaches sqrt(2) * 0.375 = 0.530 from the centre.
    struct Case {
        float x, y;
        bool hit;
    };
    const Case cases[] = {{0, 0, true}, {0.53f, 0, true}, {0.54f, 0, false}, {0.37f, 0.37f, true},
                          {0.38f, 0.38f, false}, {-0.53f, 0, true}};
    for (const Case& c : cases)
        EXPECT_EQ(o.pick({c.x / 200, c.y / 200, 1}), c.hit) << c.x << "," << c.y;

    // Scaled and moved objects, and a camera turned to look along +X.
    o.scale = 2;
    EXPECT_TRUE(o.pick({1.0f / 200, 0, 1}));
    camera.position = {-100, 0, 0};
    camera.direction = {1, 0, 0};
    o.rotation = {0, -90, 0}; // the disc faces the camera
    EXPECT_TRUE(o.pick({0, 0, 1}));
    EXPECT_FALSE(o.pick({0.02f, 0, 1}));
}

TEST(IUObject, LogLines)
{
    test::TempDir dir;
    test::FakeClock clock;
    ActionLog log(clock);
    log.open(dir.file("log.txt"));
    Space space;
    space.log = &log;

    TestObject named(ObjectType::Class, "Asiakas"), unnamed(ObjectType::Package),
        placeholder(ObjectType::Class, "$UNNAMED$118");
    ObjectInstance* plain = named.createInstance({}, {}, 0, 1, nullptr);
    ObjectInstance* labelled = named.createInstance({}, {}, 0, 1, nullptr);
    labelled->label = "tilaus:Tilaus";
    // A lifeline head whose object Rose named "$UNNAMED$n" shows its class's name alone.
    ObjectInstance* unnamedObject = named.createInstance({}, {}, 0, 1, nullptr);
    unnamedObject->label = "$UNNAMED$202";
    ObjectInstance* anonymous = unnamed.createInstance({}, {}, 0, 1, nullptr);
    ObjectInstance* unnamedClass = placeholder.createInstance({}, {}, 0, 1, nullptr);

    named.logAction(plain, Action::ZoomIn, &space, CommandSource::Mouse);
    named.logAction(labelled, Action::Blink, &space, CommandSource::ContextMenu);
    named.logAction(unnamedObject, Action::ZoomIn, &space, CommandSource::Tree);
    unnamed.logAction(anonymous, 99, &space, 12);
    placeholder.logAction(unnamedClass, Action::ZoomIn, &space, CommandSource::Mouse);
    log.flush();
    EXPECT_EQ(test::readFile(dir.file("log.txt")),
              "00:00:00 - Logi avattu : 00.01.1900 kello 00:00\r\n"
              "00:00:00 - Asiakas<luokka> - zoom in - hiiren komento\r\n"
              "00:00:00 - tilaus:Tilaus<luokka> - vilkuta - contextmenu komento\r\n"
              "00:00:00 - Asiakas<luokka> - zoom in - puun komento\r\n"
              "00:00:00 - Tuntematon objekti<paketti> - tuntematon toiminto - ei tiedossa\r\n"
              "00:00:00 - <luokka> - zoom in - hiiren komento\r\n");
    EXPECT_STREQ(placeholder.shownName(), "");
    EXPECT_STREQ(named.shownName(), "Asiakas");
    named.releaseLinks();
    unnamed.releaseLinks();
    placeholder.releaseLinks();
}

} // namespace
} // namespace talmo
