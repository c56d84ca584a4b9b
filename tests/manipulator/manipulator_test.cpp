/*
 * Checks timed animations of position, colour and size on the instances of a small diagram tree.
 * Each add call registers a record with its keys and duration and marks the instance busy; update
 * then advances the records by a time step, newest first, writes the interpolated values and
 * discards finished records. Because later writes win, the oldest record on an instance decides
 * the visible result. The tests also pin down when a record is discarded, which differs from the
 * moment its last key is reached.
 */
#include "manipulator/manipulator.h"

#include <gtest/gtest.h>

#include "space/qtree.h"
#include "support/testobjects.h"
#include "uml/umlcodes.h"

namespace talmo {
namespace {

using test::TestObject;

// Builds one class diagram at the origin that holds a class at x = 10 and a nested diagram at y =
// -20. The two children differ in type because moving and scaling treat elements and sub-diagrams
// differently.
class ManipulatorTest : public testing::Test {
protected:
    ManipulatorTest()
    {
        diagram.addChild(&cls, {10, 0, 0}, {});
        diagram.addChild(&sub, {0, -20, 0}, {});
        top = diagram.createInstance({0, 0, 0}, {}, 0, 1, nullptr);
        diagram.createChildInstances(tree, top);
    }
    ~ManipulatorTest() override
    {
        // Members are destroyed in reverse order, so the objects go before the manipulator. Its
        // records are dropped first, and the links of all three objects are released while all
        // three still exist.
        manipulator.clear();
        for (TestObject* o : {&diagram, &cls, &sub})
            o->releaseLinks();
    }

    QTree tree;
    Manipulator manipulator;
    TestObject diagram{ObjectType::ClassDiagram}, cls{ObjectType::Class}, sub{ObjectType::ClassDiagram};
    ObjectInstance* top;
};

TEST_F(ManipulatorTest, MoveStepsAndDiscard)
{
    struct Case {
        float dt;
        std::vector<float> steps; // y after each update
    };
    // Keys run from y = 0 to 10 in one second, so a step of 0.25 s adds 2.5. With 0.6 s the second
    // update is at 1.2 s and stops at 10 instead of running on to 12.
    const Case cases[] = {
        {0.25f, {2.5f, 5.0f, 7.5f, 10.0f, 10.0f}},
        {0.6f, {6.0f, 10.0f, 10.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        // The previous row left the diagram at y = 10, so it goes back to the start.
        diagram.moveInstance(nullptr, {0, 0, 0});
        const Vector3 keys[2] = {{0, 0, 0}, {0, 10, 0}};
        manipulator.addMove(top, false, keys, 2, 1.0f, false);
        EXPECT_TRUE(top->busy);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            manipulator.update(c.dt);
            EXPECT_NEAR(top->position.y, c.steps[i], 1e-4) << "update " << i + 1;
        }
        // Discarded in the update after the one that reached the end.
        EXPECT_TRUE(manipulator.empty());
        EXPECT_FALSE(top->busy);
        // The subtree came along: the element re-laid, the sub-diagram carried.
        EXPECT_NEAR(cls.findInstance(top)->position.y, 10, 1e-4);
        EXPECT_NEAR(sub.findInstance(top)->position.y, -10, 1e-4);
    }
}

TEST_F(ManipulatorTest, ColourKeysAreEvenlySpaced)
{
    std::vector<Color> keys;
    // Eleven keys over 2 s lie 0.2 s apart, so 1.0 s falls on key 5 and 1.1 s halfway to key 6.
    for (int k = 0; k <= 10; ++k)
        keys.push_back({k / 10.0f, 0, 0});
    ObjectInstance* c = cls.findInstance(top);
    manipulator.addColor(c, true, keys.data(), 11, 2.0f, false);
    manipulator.update(1.0f);
    EXPECT_FLOAT_EQ(c->color().r, 0.5f); // key 5 at the middle
    manipulator.update(0.1f);
    EXPECT_NEAR(c->color().r, 0.55f, 1e-5); // between keys 5 and 6
    // This update runs past the end, and the last key is applied and the busy flag cleared in the
    // same call. An update that lands exactly on the end leaves the record for the next one.
    manipulator.update(5.0f);
    EXPECT_FLOAT_EQ(c->color().r, 1.0f);
    EXPECT_FALSE(c->busy);
}

TEST_F(ManipulatorTest, ColourAppliesToEveryInstanceWhenAsked)
{
    ObjectInstance* other = cls.createInstance({50, 0, 0}, {}, 0, 1, nullptr);
    const Color keys[2] = {{1, 0, 0}, {1, 0, 0}};
    manipulator.addColor(cls.findInstance(top), true, keys, 2, 1.0f, false);
    manipulator.update(0.5f);
    EXPECT_EQ(other->color(), Color(1, 0, 0));
    EXPECT_EQ(cls.findInstance(top)->color(), Color(1, 0, 0));

    const Color green[2] = {{0, 1, 0}, {0, 1, 0}};
    // Both keys of each record are equal, so the result depends on the order of the records and
    // not on the time.
    manipulator.addColor(other, false, green, 2, 1.0f, false);
    manipulator.update(0.1f);
    // The newest record (green, on `other` only) runs first; the older one colours every
    // instance after it.
    EXPECT_EQ(other->color(), Color(1, 0, 0));
}

TEST_F(ManipulatorTest, SizeReLaysElementsAndLeavesSubDiagrams)
{
    const float keys[2] = {1.0f, 0.1f};
    manipulator.addSize(top, false, keys, 2, 0.5f, false);
    manipulator.update(0.25f);
    EXPECT_NEAR(top->scale, 0.55f, 1e-5);
    // The element's offset scales with the diagram: 10 * 0.55 = 5.5 now, and 10 * 0.1 = 1 at the
    // end.
    EXPECT_NEAR(cls.findInstance(top)->position.x, 5.5f, 1e-4);
    manipulator.update(0.25f);
    EXPECT_FLOAT_EQ(top->scale, 0.1f);
    EXPECT_NEAR(cls.findInstance(top)->position.x, 1.0f, 1e-4);
    EXPECT_NEAR(cls.findInstance(top)->scale, 0.05f, 1e-6);
    EXPECT_EQ(top->position, Vector3(0, 0, 0));
    EXPECT_NEAR(sub.findInstance(top)->position.y, -20, 1e-4); // stays where it was
    EXPECT_FALSE(manipulator.empty());
    manipulator.update(0.25f);
    EXPECT_TRUE(manipulator.empty());
}

TEST_F(ManipulatorTest, SeveralFunctionsOnOneInstanceNewestFirst)
{
    const Color red[2] = {{1, 0, 0}, {1, 0, 0}};
    const Color blue[2] = {{0, 0, 1}, {0, 0, 1}};
    ObjectInstance* c = cls.findInstance(top);
    manipulator.addColor(c, false, red, 2, 1.0f, false);
    manipulator.addColor(c, false, blue, 2, 1.0f, false);
    EXPECT_EQ(manipulator.functionCount(c), 2u);
    manipulator.update(0.5f);
    EXPECT_EQ(c->color(), Color(1, 0, 0)); // the newer (blue) first, then red over it
}

TEST_F(ManipulatorTest, HideWhenDoneAndClear)
{
    const Vector3 keys[2] = {{0, 0, 0}, {0, -5, 0}};
    ObjectInstance* s = sub.findInstance(top);
    manipulator.addMove(s, false, keys, 2, 0.5f, true);
    manipulator.update(0.5f);
    EXPECT_TRUE(s->visible); // the end is reached in this frame
    manipulator.update(0.04f);
    EXPECT_FALSE(s->visible); // and the discard hides it in the next
    EXPECT_FALSE(s->busy);

    // Shown again so that a hide by the second record would be noticed.
    IUObject::setInstanceVisible(s, true);
    manipulator.addMove(s, false, keys, 2, 0.5f, true);
    manipulator.update(0.5f);
    // The end has been reached but the discard is still due. Clearing now cancels it, so the
    // instance stays visible and its busy flag stays set.
    manipulator.clear();
    manipulator.update(0.04f);
    EXPECT_TRUE(s->visible); // clear runs no discard actions
    EXPECT_TRUE(s->busy);
}

TEST_F(ManipulatorTest, RefusesImpossibleFunctions)
{
    const Vector3 keys[1] = {{0, 1, 0}};
    // Each of the three calls has one fault: no keys, no duration, no instance. None may leave a
    // record behind.
    manipulator.addMove(top, false, keys, 0, 1.0f, false);
    manipulator.addMove(top, false, keys, 1, 0.0f, false);
    manipulator.addMove(nullptr, false, keys, 1, 1.0f, false);
    EXPECT_TRUE(manipulator.empty());
    // One key: the instance jumps to it.
    manipulator.addMove(top, false, keys, 1, 1.0f, false);
    manipulator.update(0.1f);
    // With a single key there is nothing to interpolate, so y is 1 after a tenth of the duration,
    // not 0.1.
    EXPECT_NEAR(top->position.y, 1, 1e-5);
}

} // namespace
} // namespace talmo
