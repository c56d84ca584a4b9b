// Sequence diagrams: the activation arithmetic of the messages, and the participants' labels.
#include <gtest/gtest.h>

#include <numeric>

#include "space/qtree.h"
#include "support/graphicsfixture.h"
#include "support/osmesacontext.h"
#include "uml/umlcodes.h"
#include "uml/uoclass.h"
#include "uml/uodsequence.h"

namespace talmo {
namespace {

class Sequence : public testing::Test {
protected:
    Sequence()
    {
        for (UOClass* participant : {&a, &b, &c, &d}) {
            diagram.addChild(participant, {}, {});
            diagram.setLastLifelineName(participant == &a ? "a" : participant == &b ? "b" : participant == &c ? "c" : "d");
        }
    }
    ~Sequence() override
    {
        diagram.releaseLinks();
        for (UOClass* participant : {&a, &b, &c, &d})
            participant->releaseLinks();
    }
    const SequenceLifeline& lifeline(int i) const { return *diagram.lifelines()[i]; }
    void send(UOClass* from, UOClass* to, int duration = 1, bool destroyed = false, const char* text = "m")
    {
        diagram.addMessage(from ? from->name() : "outside", from, to->name(), to, text, "r", duration, destroyed);
    }

    UODSequence diagram;
    UOClass a, b, c, d;
};

TEST_F(Sequence, FirstCallStartsTheSenderFromOutside)
{
    a.setName("A");
    b.setName("B");
    send(&a, &b);
    EXPECT_EQ(lifeline(0).lengths, (std::vector<int>{1, 3}));
    EXPECT_EQ(lifeline(0).baseLengths, (std::vector<int>{1, 1}));
    EXPECT_EQ(lifeline(1).lengths, (std::vector<int>{2, 1}));
    ASSERT_EQ(lifeline(1).messages.size(), 1u);
    const SequenceMessage& message = *lifeline(1).messages[0];
    EXPECT_EQ(message.segment, 1);
    EXPECT_EQ(message.caller, lifeline(0).latestMessage());
    EXPECT_EQ(message.caller->receiver, &lifeline(0));
    EXPECT_EQ(lifeline(0).latestMessage()->caller, nullptr); // from outside
}

TEST_F(Sequence, Arithmetic)
{
    a.setName("A");
    b.setName("B");
    c.setName("C");
    struct Case {
        const char* name;
        std::vector<std::tuple<UOClass*, UOClass*, int>> messages; // sender (null: outside), receiver, duration
        std::vector<std::vector<int>> lengths;                   // of A, B, C
    };
    const Case cases[] = {
        {"duration 0 counts as 1", {{&a, &b, 0}}, {{1, 3}, {2, 1}, {}}},
        {"from outside", {{nullptr, &b, 4}}, {{}, {1, 4}, {}}},
        // A calls B, B calls C: C starts one after B; B's and A's activations grow.
        {"nested call", {{&a, &b, 1}, {&b, &c, 1}}, {{1, 5}, {2, 3}, {3, 1}}},
        {"two calls in a row", {{&a, &b, 1}, {&a, &c, 2}}, {{1, 6}, {2, 1}, {4, 2}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        UODSequence fresh;
        for (UOClass* participant : {&a, &b, &c}) {
            fresh.addChild(participant, {}, {});
            fresh.setLastLifelineName(participant->name());
        }
        for (const auto& [from, to, duration] : k.messages)
            fresh.addMessage(from ? from->name() : "outside", from, to->name(), to, "m", "r", duration, false);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(fresh.lifelines()[i]->lengths, k.lengths[i]) << "lifeline " << i;
        fresh.releaseLinks();
        for (UOClass* participant : {&a, &b, &c})
            participant->releaseLinks();
    }
}

TEST_F(Sequence, DroppedMessages)
{
    a.setName("A");
    diagram.addMessage("A", &a, "A", &a, "self", nullptr, 1, false);   // to oneself
    diagram.addMessage("A", &a, "nobody", nullptr, "lost", nullptr, 1, false); // no receiver
    diagram.addMessage("a", nullptr, "a", nullptr, "same line", nullptr, 1, false); // by name, to itself
    diagram.addMessage(nullptr, nullptr, nullptr, &a, "no name", nullptr, 1, false); // no receiver name
    for (const auto& line : diagram.lifelines()) {
        EXPECT_TRUE(line->lengths.empty());
        EXPECT_TRUE(line->messages.empty());
    }
    // Found by name when no object is given.
    diagram.addMessage("outside", nullptr, "b", nullptr, "by name", nullptr, 2, false);
    EXPECT_EQ(lifeline(1).lengths, (std::vector<int>{1, 2}));
}

TEST_F(Sequence, TheLastMessageDecidesTheDestruction)
{
    b.setName("B");
    send(nullptr, &b, 1, true);
    EXPECT_TRUE(lifeline(1).destroyed);
    send(nullptr, &b, 1, false);
    EXPECT_FALSE(lifeline(1).destroyed);
}

TEST_F(Sequence, CallChainsThatLoopEnd)
{
    // B and C call each other, D is called by B and then calls A: the activation walk from D
    // runs into the B-C loop and must stop.
    a.setName("A");
    b.setName("B");
    c.setName("C");
    d.setName("D");
    send(nullptr, &b);
    send(&b, &c);
    send(&c, &b);
    send(&b, &d);
    send(&d, &a);
    EXPECT_EQ(lifeline(0).lengths.size(), 2u);
    EXPECT_FALSE(lifeline(1).lengths.empty());
}

TEST_F(Sequence, ParticipantsAreLabelledByTheirFirstLifeline)
{
    QTree tree;
    UODSequence shared;
    shared.addChild(&a, {-10, 0, 0}, {});
    shared.setLastLifelineName("first:A");
    shared.addChild(&a, {10, 0, 0}, {});
    shared.setLastLifelineName("second:A");
    shared.addChild(&b, {20, 0, 0}, {});
    ObjectInstance* top = shared.createInstance({}, {}, 0, 1, nullptr);
    shared.createChildInstances(tree, top);
    shared.updateInstance(top);
    EXPECT_STREQ(a.findInstance(top)->label, "first:A");
    EXPECT_EQ(b.findInstance(top)->label, nullptr); // its lifeline has no name yet
    shared.releaseLinks();
}

// The messages stay on the plane: a time unit is 1.5 long until the longest lifeline would
// run past the plane's lower edge from the heads' row (y = 15, edge at -25); then the units
// shrink so that it ends above the edge.
TEST_F(Sequence, TimeStepShrinksToKeepTheMessagesOnThePlane)
{
    a.setName("A");
    b.setName("B");
    send(&a, &b);
    EXPECT_EQ(diagram.timeStep(), 1.5f);
    for (int i = 0; i < 40; ++i)
        send(&a, &b);
    const int longest = std::accumulate(lifeline(0).lengths.begin(), lifeline(0).lengths.end(), 0);
    EXPECT_LT(diagram.timeStep(), 1.5f);
    EXPECT_LE(15.0f - 2.5f - diagram.timeStep() * static_cast<float>(longest), -25.0f + 1.5f + 1e-3f);
    EXPECT_GT(15.0f - 2.5f - diagram.timeStep() * static_cast<float>(longest), -25.0f);
}

// A class heading a lifeline keeps its members in, however near the camera is: they belong to
// class diagrams, and unfolded they covered the neighbouring heads and the first messages.
TEST_F(Sequence, ParticipantsKeepTheirMembersIn)
{
    QTree tree;
    UOClass member;
    member.setType(ObjectType::Attribute);
    a.addChild(&member, {}, {});
    ObjectInstance* top = diagram.createInstance({}, {}, 0, 1, nullptr);
    diagram.createChildInstances(tree, top);
    ObjectInstance* head = a.findInstance(top);
    ASSERT_NE(head, nullptr);
    head->distance = 1.0f; // near enough to unfold on a class diagram
    a.updateInstance(head);
    EXPECT_TRUE(head->minimised);
    EXPECT_FALSE(member.findInstance(head)->visible);
    member.releaseLinks();
}

// A sender found by name whose participant has an earlier lifeline: the first call from
// outside goes to the sender's own lifeline, not to the earlier one (which left the sender
// without an activation to start from).
TEST_F(Sequence, SenderNamedOnASecondLifelineOfItsParticipant)
{
    UODSequence shared;
    shared.addChild(&a, {-10, 0, 0}, {});
    shared.setLastLifelineName("first:A");
    shared.addChild(&a, {10, 0, 0}, {});
    shared.setLastLifelineName("second:A");
    shared.addChild(&b, {20, 0, 0}, {});
    shared.setLastLifelineName("b");
    shared.addMessage("second:A", nullptr, "b", nullptr, "call", nullptr, 1, false);
    const auto& lines = shared.lifelines();
    EXPECT_TRUE(lines[0]->lengths.empty());
    EXPECT_EQ(lines[1]->lengths, (std::vector<int>{1, 3}));
    ASSERT_EQ(lines[2]->messages.size(), 1u);
    EXPECT_EQ(lines[2]->messages[0]->caller, lines[1]->messages[0].get());
    shared.releaseLinks();
}

// Drawing, read from pixels in close orthographic looks at parts of the upright diagram at
// the origin. The participants stand at x = -35 and 35, beside the plane, so that their
// lifelines (from y = 13.75 down) show against the clear colour. (Mesa cannot be trusted to
// replay the rods' display lists in feedback mode.)
class SequenceDrawing : public test::GraphicsFixture<200> {
protected:
    SequenceDrawing()
    {
        a.setName("A");
        b.setName("B");
        sequence.setGraphics(graphics);
        sequence.addChild(&a, {-35, 15, 0}, {});
        sequence.setLastLifelineName("a");
        sequence.addChild(&b, {35, 15, 0}, {});
        sequence.setLastLifelineName("b");
    }
    ~SequenceDrawing() override
    {
        sequence.releaseLinks();
        a.releaseLinks();
        b.releaseLinks();
    }
    // Draws the diagram (placed on first use) seen through the square of half-size 1 around
    // (x, y).
    void drawAround(UODSequence& diagram, float x, float y)
    {
        ObjectInstance* instance = diagram.instanceAt(0);
        if (!instance) {
            instance = diagram.createInstance({}, {}, 0, 1, nullptr);
            diagram.createChildInstances(tree, instance);
        }
        gl->useObjectWindow(x, y, 1);
        glDisable(GL_DEPTH_TEST);
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        diagram.updateInstance(instance);
        diagram.draw();
    }
    static bool covered(float x, float y)
    {
        const auto p = gl->pixelAt(x, y);
        return !(p[0] == 255 && p[1] == 0 && p[2] == 255);
    }
    // The width of what covers the row through (x, y), within 1 of x.
    static float widthAt(float x, float y)
    {
        int pixels = 0;
        for (int column = 0; column < gl->width(); ++column)
            pixels += covered(x - 1 + 2 * (static_cast<float>(column) + 0.5f) / static_cast<float>(gl->width()), y);
        return 2.0f * static_cast<float>(pixels) / static_cast<float>(gl->width());
    }

    QTree tree;
    UODSequence sequence;
    UOClass a, b;
};

// Two separate calls into b: its entries are (1, 2, 1, 2), so its line runs gap, activation,
// gap, activation from y = 13.75 down, 1.5 units per time unit; rods of thickness 0.5 and
// 1.5 are pentagons 0.125 and 0.375 across (a little less seen from the side).
TEST_F(SequenceDrawing, GapsAreThinAndActivationsThick)
{
    sequence.addMessage("outside", nullptr, "b", &b, nullptr, nullptr, 2, false);
    sequence.addMessage("outside", nullptr, "b", &b, nullptr, nullptr, 2, false);
    ASSERT_EQ(sequence.lifelines()[1]->lengths, (std::vector<int>{1, 2, 1, 2}));
    struct Case {
        const char* segment;
        float y;
        float width;
    };
    const Case cases[] = {
        {"first gap", 13.0f, 0.125f},
        {"first activation", 10.75f, 0.375f},
        {"second gap", 8.5f, 0.125f},
        {"second activation", 6.25f, 0.375f},
        {"below the end", 4.0f, 0.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.segment);
        drawAround(sequence, 35, k.y);
        EXPECT_NEAR(widthAt(35, k.y), k.width, 0.05f);
    }
}

// b is destroyed: a cross of two unit bars along the diagonals, 1.5 below the end of its
// line. a is not: nothing below its line.
TEST_F(SequenceDrawing, DrawsWithoutMessagesAndWithACross)
{
    sequence.addMessage("a", &a, "b", &b, "call", "done", 2, true);
    sequence.addMessage("outside", nullptr, "b", &b, nullptr, nullptr, 1, true);
    const auto lineEnd = [&](int i) {
        const auto& lengths = sequence.lifelines()[i]->lengths;
        return 13.75f - 1.5f * static_cast<float>(std::accumulate(lengths.begin(), lengths.end(), 0));
    };
    const float crossY = lineEnd(1) - 1.5f;
    drawAround(sequence, 35, crossY);
    for (const float dx : {-0.3f, 0.3f}) {
        for (const float dy : {-0.3f, 0.3f})
            EXPECT_TRUE(covered(35 + dx, crossY + dy)) << "on a bar at " << dx << ", " << dy;
        EXPECT_FALSE(covered(35 + dx, crossY)) << "between the bars at " << dx;
        EXPECT_FALSE(covered(35, crossY + dx)) << "between the bars at " << dx;
    }
    EXPECT_FALSE(covered(35 + 0.6f, crossY + 0.6f)); // past the bar's end
    EXPECT_EQ(sequence.crossAngle, 1.0f);            // one destroyed lifeline drawn once

    const float noCrossY = lineEnd(0) - 1.5f;
    drawAround(sequence, -35, noCrossY);
    EXPECT_EQ(widthAt(-35, noCrossY), 0.0f);
    EXPECT_FALSE(covered(-35 + 0.3f, noCrossY + 0.3f));

    // A lifeline without messages draws its stub only, from 15 down to 13.75.
    UODSequence quiet;
    UOClass c;
    quiet.setGraphics(graphics);
    quiet.addChild(&c, {-35, 15, 0}, {});
    drawAround(quiet, -35, 14);
    EXPECT_NEAR(widthAt(-35, 14.5f), 0.125f, 0.05f);
    EXPECT_EQ(widthAt(-35, 13.5f), 0.0f);
    quiet.releaseLinks();
    c.releaseLinks();
}

} // namespace
} // namespace talmo
