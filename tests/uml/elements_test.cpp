// Classes, actors, members and use cases: folding, zooming, blinking, lines, and opening
// and closing sub-diagrams. Runs without GL: nothing is drawn, the camera and the
// animations are real.
#include <gtest/gtest.h>

#include "space/space.h"
#include "support/expectnear.h"
#include "support/recordinglog.h"
#include "uml/umlcodes.h"
#include "uml/uoactor.h"
#include "uml/uoclass.h"
#include "uml/uodclass.h"
#include "uml/uodusecase.h"
#include "uml/uomember.h"
#include "uml/uousecase.h"

namespace talmo {
namespace {

using test::expectNear;

template <typename Kind, typename... Args>
Kind* make(Space& space, const char* name, Args... args)
{
    auto object = std::make_unique<Kind>(args...);
    object->setName(name);
    return static_cast<Kind*>(space.add(std::move(object)));
}

class Elements : public testing::Test {
protected:
    Elements()
    {
        space.log = &recording.log();
        space.camera().position = {0, 0, 200};
        space.camera().update(0);
    }
    // Runs the animations to their end.
    void settle()
    {
        for (int i = 0; i < 4; ++i)
            space.update(1.0f);
    }
    std::vector<std::string> log() { return recording.entries(); }

    test::RecordingLog recording;
    Space space;
};

TEST_F(Elements, MembersFoldBeyond150TimesTheScale)
{
    auto* diagram = make<UODClass>(space, "D");
    auto* cls = make<UOClass>(space, "Asiakas");
    auto* attribute = make<UOMember>(space, "nimi", ObjectType::Attribute);
    auto* operation = make<UOMember>(space, "tilaa", ObjectType::Operation);
    space.attach(cls, diagram, {0, 0, 0}, {});
    space.attach(attribute, cls, {}, {});
    space.attach(operation, cls, {}, {});
    space.placeTopLevel(diagram, {0, 0, 0}, {});
    ObjectInstance* c = cls->instanceAt(0);
    c->scale = 3;

    struct Case {
        float distance;
        bool folded;
    };
    for (const Case& k : {Case{460, true}, Case{450, false}, Case{460, true}, Case{10, false}}) {
        c->distance = k.distance;
        cls->updateInstance(c);
        EXPECT_EQ(c->minimised, k.folded) << k.distance;
        EXPECT_NE(attribute->instanceAt(0)->visible, k.folded) << k.distance;
    }

    // Unfolded: a column to the left, attributes from the second slot down, then operations.
    // x = -3 * 3 * 0.5 - 2 * 3 * 0.5 = -7.5; slots of 2 * 3 * 0.5 = 3 units.
    expectNear(attribute->instanceAt(0)->position, {-7.5f, -6, 1.5f});
    expectNear(operation->instanceAt(0)->position, {-7.5f, -9, 1.5f});
    EXPECT_FLOAT_EQ(attribute->instanceAt(0)->scale, 1.5f);

    // A member with lines keeps the class unfolded at any distance.
    attribute->addLines(attribute->instanceAt(0));
    c->distance = 5000;
    cls->updateInstance(c);
    EXPECT_FALSE(c->minimised);
}

// Unfolded members stay in their column beside the class when its diagram moves (the lift of
// an opening or a maximise lays the elements out anew) or grows; folded ones stay hidden in it.
TEST_F(Elements, UnfoldedMembersFollowTheirClass)
{
    auto* diagram = make<UODClass>(space, "D");
    auto* cls = make<UOClass>(space, "Asiakas");
    auto* attribute = make<UOMember>(space, "nimi", ObjectType::Attribute);
    auto* operation = make<UOMember>(space, "tilaa", ObjectType::Operation);
    space.attach(cls, diagram, {4, 0, 0}, {});
    space.attach(attribute, cls, {}, {});
    space.attach(operation, cls, {}, {});
    space.placeTopLevel(diagram, {0, 0, 0}, {});
    ObjectInstance* d = diagram->instanceAt(0);
    ObjectInstance* c = cls->instanceAt(0);
    ObjectInstance* a = attribute->instanceAt(0);
    ObjectInstance* o = operation->instanceAt(0);
    c->distance = 10;
    cls->updateInstance(c); // unfolds

    struct Case {
        const char* what;
        Vector3 diagramAt;
        float diagramScale;
    };
    for (const Case& k : {Case{"lifted", {0, 40, 0}, 1}, Case{"moved aside", {31, 40, -5}, 1},
                          Case{"grown", {31, 40, -5}, 2}}) {
        SCOPED_TRACE(k.what);
        d->scale = k.diagramScale;
        diagram->moveInstance(nullptr, k.diagramAt);
        cls->updateInstance(c);
        // Class scale s = 0.5 * diagram scale; the column stands at x = -1.5 s - s = -2.5 s, z = 0.5 s,
        // the attribute in the second slot, the operation in the third (slots of s).
        const float s = 0.5f * k.diagramScale;
        EXPECT_FALSE(c->minimised);
        expectNear(a->position, c->position + Vector3(-2.5f * s, -2 * s, 0.5f * s));
        expectNear(o->position, c->position + Vector3(-2.5f * s, -3 * s, 0.5f * s));
        EXPECT_FLOAT_EQ(a->scale, 0.5f * s);
        EXPECT_TRUE(a->visible && o->visible);
    }

    c->distance = 1000;
    cls->updateInstance(c);
    diagram->moveInstance(nullptr, {0, 0, 0});
    cls->updateInstance(c);
    EXPECT_FALSE(a->visible);
    expectNear(a->position, c->position);
}

// A move of the diagram alone, no frame after it, unfolds a folded class that is near enough:
// the move places the members, the class shows them at their scale.
TEST_F(Elements, AMoveUnfoldsANearFoldedClass)
{
    auto* diagram = make<UODClass>(space, "D");
    auto* cls = make<UOClass>(space, "Asiakas");
    auto* attribute = make<UOMember>(space, "nimi", ObjectType::Attribute);
    space.attach(cls, diagram, {4, 0, 0}, {});
    space.attach(attribute, cls, {}, {});
    space.placeTopLevel(diagram, {0, 0, 0}, {});
    ObjectInstance* c = cls->instanceAt(0);
    ObjectInstance* a = attribute->instanceAt(0);
    c->distance = 1000;
    cls->updateInstance(c);
    ASSERT_TRUE(c->minimised);
    ASSERT_FALSE(a->visible);

    c->distance = 10;
    diagram->instanceAt(0)->scale = 2;
    diagram->moveInstance(nullptr, {0, 40, 0});
    EXPECT_FALSE(c->minimised);
    EXPECT_TRUE(a->visible);
    EXPECT_FLOAT_EQ(a->scale, 0.5f * c->scale);
    EXPECT_FLOAT_EQ(c->scale, 1.0f);
}

TEST_F(Elements, ZoomTargets)
{
    auto* diagram = make<UODClass>(space, "D");
    auto* cls = make<UOClass>(space, "Asiakas");
    auto* member = make<UOMember>(space, "nimi", ObjectType::Attribute);
    space.attach(cls, diagram, {10, 5, 0}, {});
    space.attach(member, cls, {}, {});
    space.placeTopLevel(diagram, {0, 0, 0}, {});
    ObjectInstance* c = cls->instanceAt(0);
    ObjectInstance* m = member->instanceAt(0);
    m->position = {10, 5, 0};
    Camera& camera = space.camera();

    struct Case {
        IUObject* object;
        ObjectInstance* instance;
        int command;
        Vector3 target;
        const char* entry;
    };
    const Case cases[] = {
        {cls, c, Command::Show, {10, 5, 100}, "Asiakas<luokka> - zoom in - hiiren komento"},
        {cls, c, Command::Back, {0, 0, 200 + 1.5f * Vector3(10, 5, -200).length()}, "Asiakas<luokka> - zoom out - hiiren komento"},
        {member, m, Command::Show, {10, 5, 50}, "nimi<atribuutti> - zoom in - hiiren komento"},
        {member, m, Command::Back, {10, 5, 500}, "nimi<atribuutti> - zoom out - hiiren komento"},
    };
    for (const Case& k : cases) {
        camera.position = {0, 0, 200};
        camera.direction = {0, 0, -1};
        k.object->handleCommand(k.instance, k.command, &space, CommandSource::Mouse);
        EXPECT_TRUE(camera.flying);
        expectNear(camera.flightEnd, k.target, 1e-2f);
        EXPECT_EQ(log().back(), k.entry);
    }
    EXPECT_EQ(cls->scene(), &space);
}

TEST_F(Elements, BlinkRedOnceOrYellowEverywhere)
{
    auto* diagram = make<UODClass>(space, "D");
    auto* single = make<UOClass>(space, "Yksi");
    auto* twice = make<UOClass>(space, "Kaksi");
    space.attach(single, diagram, {-10, 0, 0}, {});
    space.attach(twice, diagram, {10, 0, 0}, {});
    space.placeTopLevel(diagram, {0, 0, 0}, {});
    space.placeTopLevel(diagram, {100, 0, 0}, {});
    ASSERT_EQ(single->instanceCount(), 2u);
    // Make `single` single again: a class of its own on a diagram of its own.
    auto* lonely = make<UOClass>(space, "Yksin");
    auto* other = make<UODClass>(space, "E");
    space.attach(lonely, other, {}, {});
    space.placeTopLevel(other, {0, 100, 0}, {});

    lonely->handleCommand(lonely->instanceAt(0), Command::Blink, &space, CommandSource::Mouse);
    EXPECT_TRUE(log().empty()); // a single instance flashes without a log line
    space.update(0.2f);         // key 1 of 11 over 2 s
    EXPECT_EQ(lonely->instanceAt(0)->color(), Color(1, 0, 0));
    space.update(2.0f);
    EXPECT_EQ(lonely->instanceAt(0)->color(), lonely->defaultColor());
    EXPECT_FALSE(lonely->instanceAt(0)->tinted); // the blink over, nothing is kept aside

    twice->handleCommand(twice->instanceAt(0), Command::Blink, &space, CommandSource::ContextMenu);
    EXPECT_EQ(log(), (std::vector<std::string>{"Kaksi<luokka> - vilkuta - contextmenu komento"}));
    space.update(0.25f); // key 1 of 21 over 5 s, on every instance
    EXPECT_EQ(twice->instanceAt(0)->color(), Color(1, 1, 0));
    EXPECT_EQ(twice->instanceAt(1)->color(), Color(1, 1, 0));
}

TEST_F(Elements, ShiftClickLines)
{
    auto* diagram = make<UODClass>(space, "D");
    auto* cls = make<UOClass>(space, "Asiakas");
    auto* member = make<UOMember>(space, "nimi", ObjectType::Attribute);
    space.attach(cls, diagram, {}, {});
    space.attach(member, cls, {}, {});
    space.placeTopLevel(diagram, {0, 0, 0}, {});

    // A member with one instance only flashes.
    member->handleCommand(member->instanceAt(0), Command::Lines, &space, CommandSource::Mouse);
    EXPECT_FALSE(member->hasAnyLines());
    EXPECT_TRUE(log().empty());
    EXPECT_EQ(space.manipulator().functionCount(member->instanceAt(0)), 1u);

    // A class with one instance flashes and still toggles.
    ObjectInstance* c = cls->instanceAt(0);
    cls->handleCommand(c, Command::Lines, &space, CommandSource::Mouse);
    EXPECT_TRUE(cls->hasLines(c));
    cls->handleCommand(c, Command::Lines, &space, CommandSource::Mouse);
    EXPECT_FALSE(cls->hasLines(c));
    EXPECT_EQ(log(), (std::vector<std::string>{"Asiakas<luokka> - piirrä viivat - hiiren komento",
                                               "Asiakas<luokka> - piilota viivat - hiiren komento"}));
    EXPECT_EQ(space.manipulator().functionCount(c), 2u);
}

TEST_F(Elements, LabelBoxPick)
{
    auto* cls = make<UOClass>(space, nullptr);
    ObjectInstance* c = cls->createInstance({0, 0, 0}, {}, 0, 1, nullptr);
    // Without a text width (no font) the box is 0.75 wide; 1.125 high without a label and
    // 2.25 with one, from the bottom of the box at the class position.
    struct Case {
        const char* label;
        float y;
        bool hit;
    };
    const Case cases[] = {{nullptr, 2.0f, true},  {nullptr, 2.3f, false}, {"a:A", 4.0f, true},
                          {"a:A", 4.6f, false},  {"$a", 2.3f, false},     {"", 2.3f, false}};
    for (const Case& k : cases) {
        c->label = k.label;
        cls->applyInstance(c);
        EXPECT_EQ(cls->pick({0, k.y / 200, 1}), k.hit) << (k.label ? k.label : "null") << " at " << k.y;
    }
}

// A use case diagram with two use cases; the first has five sub-diagrams, the second one.
class SubDiagrams : public Elements {
protected:
    SubDiagrams()
    {
        diagram = make<UODUseCase>(space, "Main");
        first = make<UOUseCase>(space, "Tilaa");
        second = make<UOUseCase>(space, "Maksa");
        empty = make<UOUseCase>(space, "Tyhjä");
        space.attach(first, diagram, {-10, 0, 0}, {});
        space.attach(second, diagram, {10, 0, 0}, {});
        space.attach(empty, diagram, {0, 10, 0}, {});
        for (int i = 0; i < 5; ++i) {
            subs.push_back(make<UODClass>(space, "Sub"));
            space.attach(subs.back(), first, {0, -10, 0}, {});
        }
        secondSub = make<UODClass>(space, "Oma");
        space.attach(secondSub, second, {0, -10, 0}, {});
        space.placeTopLevel(diagram, {0, 0, 0}, {});
        top = diagram->instanceAt(0);
    }
    ObjectInstance* instanceOf(IUObject* object) { return object->instanceAt(0); }

    UODUseCase* diagram;
    UOUseCase *first, *second, *empty;
    std::vector<UODClass*> subs;
    UODClass* secondSub;
    ObjectInstance* top;
};

TEST_F(SubDiagrams, OpenOnTheGrid)
{
    for (UODClass* sub : subs)
        EXPECT_FALSE(instanceOf(sub)->visible); // closed at the start
    first->handleCommand(instanceOf(first), Command::Show, &space, CommandSource::Mouse);
    EXPECT_TRUE(instanceOf(first)->subDiagramsOpen);
    settle();

    // The diagram rose by 40; the first sub-diagram (the last attached: links are kept
    // newest first) stands large where the diagram stood, the others small in rows of three and one.
    expectNear(top->position, {0, 40, 0});
    ObjectInstance* large = instanceOf(subs[4]);
    EXPECT_TRUE(large->visible);
    EXPECT_FALSE(large->minimised);
    EXPECT_FLOAT_EQ(large->scale, 1.0f);
    EXPECT_EQ(large->rotation, Vector3(-55, 0, 0));
    expectNear(large->position, {0, 0, 0});
    const Vector3 cells[4] = {{-7, 25, 0}, {7, 25, 0}, {21, 25, 0}, {-7, 25, -26}};
    for (int i = 0; i < 4; ++i) {
        ObjectInstance* small = instanceOf(subs[3 - i]);
        EXPECT_TRUE(small->minimised);
        EXPECT_FLOAT_EQ(small->scale, 0.25f);
        expectNear(small->position, cells[i]);
    }

    first->handleCommand(instanceOf(first), Command::Show, &space, CommandSource::Mouse);
    empty->handleCommand(instanceOf(empty), Command::Show, &space, CommandSource::Mouse);
    EXPECT_EQ(log(), (std::vector<std::string>{"Tilaa<käyttötapaus> - avaa alikaaviot - hiiren komento",
                                               "Tilaa<käyttötapaus> - avaa alikaaviot (jo valmiiksi auki) - hiiren komento",
                                               "Tyhjä<käyttötapaus> - avaa alikaaviot (ei yhtään avattavaa) - hiiren komento"}));
}

TEST_F(SubDiagrams, SecondOpenedUseCaseGoesToTheSideAndShiftsTheFirst)
{
    first->handleCommand(instanceOf(first), Command::Show, &space, CommandSource::Mouse);
    settle();
    const Vector3 firstLarge = instanceOf(subs[4])->position;
    second->handleCommand(instanceOf(second), Command::Show, &space, CommandSource::Mouse);
    // Busy while moving: a further open is refused.
    first->handleCommand(instanceOf(first), Command::Back, &space, CommandSource::Mouse);
    EXPECT_TRUE(instanceOf(first)->subDiagramsOpen);
    settle();
    // One use case was open: the new one opens 31 to the side; the diagram does not rise again.
    expectNear(top->position, {0, 40, 0});
    expectNear(instanceOf(secondSub)->position, {31, 0, 0});
    // The first one's sub-diagrams moved aside (left of the reference x + 30).
    expectNear(instanceOf(subs[4])->position, firstLarge + Vector3(-31, 0, 0));
}

TEST_F(SubDiagrams, CloseAllAndTheLastClose)
{
    first->handleCommand(instanceOf(first), Command::Show, &space, CommandSource::Mouse);
    settle();
    first->handleCommand(instanceOf(first), Command::Back, &space, CommandSource::Mouse);
    settle();
    EXPECT_FALSE(instanceOf(first)->subDiagramsOpen);
    for (UODClass* sub : subs)
        EXPECT_FALSE(instanceOf(sub)->visible);
    expectNear(top->position, {0, 0, 0});
    // Home again, at the link's offset and factor.
    expectNear(instanceOf(subs[4])->position, {-10, -5, 0});
    EXPECT_FLOAT_EQ(instanceOf(subs[4])->scale, 0.05f);
    const auto entries = log();
    EXPECT_EQ(entries.back(), "Tilaa<käyttötapaus> - sulje kaikki alikaaviot - hiiren komento");

    // Nothing open: 28 does nothing.
    first->handleCommand(instanceOf(first), Command::Back, &space, CommandSource::Mouse);
    EXPECT_EQ(log().size(), entries.size());
}

TEST_F(SubDiagrams, ClosingTheLargeOnePromotesASmallSibling)
{
    first->handleCommand(instanceOf(first), Command::Show, &space, CommandSource::Mouse);
    settle();
    ObjectInstance* large = instanceOf(subs[4]);
    ObjectInstance* small = instanceOf(subs[3]);
    const Vector3 largePlace = large->position;
    large->closeHover = true;
    subs[4]->handleCommand(large, Command::Show, &space, CommandSource::Mouse);
    settle();
    EXPECT_FALSE(large->visible);
    EXPECT_FALSE(small->minimised);
    EXPECT_FLOAT_EQ(small->scale, 1.0f);
    expectNear(small->position, largePlace);
    expectNear(top->position, {0, 40, 0}); // not lowered: a sub-diagram is still open
    EXPECT_TRUE(instanceOf(first)->subDiagramsOpen);
    const auto entries = log();
    EXPECT_EQ(entries[entries.size() - 2], "Sub<luokkakaavio> - minimoi - ei tiedossa");
    EXPECT_EQ(entries.back(), "Sub<luokkakaavio> - sulje - hiiren komento");
}

// A maximise click on a small sub-diagram only swaps it into the large place: it is not
// maximised, so it can be closed, and the next maximise and restore move the diagram tree
// by 25 up and back.
TEST_F(SubDiagrams, MaximiseOnASmallOneSwapsItIntoTheLargePlace)
{
    first->handleCommand(instanceOf(first), Command::Show, &space, CommandSource::Mouse);
    settle();
    ObjectInstance* large = instanceOf(subs[4]);
    ObjectInstance* small = instanceOf(subs[3]);
    const Vector3 largePlace = large->position, smallPlace = small->position;
    auto click = [&](ObjectInstance* instance, bool close) {
        instance->closeHover = close;
        instance->maximiseHover = !close;
        instance->owner->handleCommand(instance, Command::Show, &space, CommandSource::Mouse);
        settle();
    };

    click(small, false);
    EXPECT_FALSE(small->maximised);
    EXPECT_FALSE(small->minimised);
    EXPECT_FLOAT_EQ(small->scale, 1.0f);
    expectNear(small->position, largePlace);
    EXPECT_TRUE(large->minimised);
    EXPECT_FALSE(large->maximised);
    EXPECT_FLOAT_EQ(large->scale, 0.25f);
    expectNear(large->position, smallPlace);
    expectNear(top->position, {0, 40, 0});

    click(small, false);
    EXPECT_TRUE(small->maximised);
    expectNear(top->position, {0, 65, 0});
    // A maximised one shows a blank box in the close place: a click there closes nothing and
    // logs nothing.
    const std::size_t logged = log().size();
    click(small, true);
    EXPECT_TRUE(small->visible);
    EXPECT_TRUE(small->maximised);
    EXPECT_EQ(log().size(), logged);
    click(small, false);
    EXPECT_FALSE(small->maximised);
    expectNear(top->position, {0, 40, 0});

    // Closing it brings the other small one to the large place.
    click(small, true);
    EXPECT_FALSE(small->visible);
    EXPECT_FALSE(large->minimised);
    expectNear(large->position, largePlace);
    const auto entries = log();
    EXPECT_EQ(entries.back(), "Sub<luokkakaavio> - sulje - hiiren komento");
}

// Eleven sub-diagrams: ten small ones on three rows (q = 3), of five, four and one.
TEST_F(Elements, ElevenSubDiagramsOpenInRowsOfFiveFourAndOne)
{
    auto* diagram = make<UODUseCase>(space, "Main");
    auto* useCase = make<UOUseCase>(space, "Tilaa");
    space.attach(useCase, diagram, {}, {});
    std::vector<UODClass*> subs;
    for (int i = 0; i < 11; ++i) {
        subs.push_back(make<UODClass>(space, "Sub"));
        space.attach(subs.back(), useCase, {0, -10, 0}, {});
    }
    space.placeTopLevel(diagram, {0, 0, 0}, {});
    useCase->handleCommand(useCase->instanceAt(0), Command::Show, &space, CommandSource::Mouse);
    settle();
    // Cells at x = (56 i - 28 (w - 1)) / 4 with w = 4 on the first row and 3 after, z = -39
    // per row (q = 3), y = -15 below the diagram, which rose by 40.
    const float rows[3][5] = {{-21, -7, 7, 21, 35}, {-14, 0, 14, 28}, {-14}};
    const int lengths[3] = {5, 4, 1};
    int n = 9; // the first opened (subs[10]) is the large one; the others in link order
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; i < lengths[row]; ++i, --n) {
            SCOPED_TRACE(testing::Message() << "row " << row << ", column " << i);
            ObjectInstance* small = subs[static_cast<std::size_t>(n)]->instanceAt(0);
            EXPECT_TRUE(small->minimised);
            expectNear(small->position, {rows[row][i], 25, -39.0f * static_cast<float>(row)});
        }
    }
}

TEST_F(SubDiagrams, CloseOnATopLevelDiagramDoesNothing)
{
    top->closeHover = true;
    diagram->handleCommand(top, Command::Show, &space, CommandSource::Mouse);
    EXPECT_TRUE(log().empty());
    EXPECT_TRUE(space.manipulator().empty());
    EXPECT_FALSE(space.camera().flying);
}

} // namespace
} // namespace talmo
