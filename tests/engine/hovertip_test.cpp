/*
 * Feeds a HoverTip made-up times through Tick and checks which calls it makes on its window. The
 * fake window logs each call as text, so comparing strings covers kind, order and coordinates
 * together. Show takes its delay in milliseconds, Tick takes seconds.
 */
#include "engine/hovertip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talmo {
namespace {

class FakeTipWindow : public HoverTip::Window {
public:
    void popup(int x, int y, const std::string& text) override { events.push_back("popup " + text + at(x, y)); }
    void move(int x, int y) override { events.push_back("move" + at(x, y)); }
    void hide() override { events.push_back("hide"); }
    bool applicationActive() const override { return active; }

    static std::string at(int x, int y) { return " " + std::to_string(x) + "," + std::to_string(y); }
    std::vector<std::string> events;
    bool active = true;
};

TEST(HoverTip, ShowsAfterTheDelayAndRestartsOnMove)
{
    FakeTipWindow window;
    HoverTip tip(&window);
    tip.Show(110, 120, "Asiakas", 500);
    tip.Tick(0.3f);
    EXPECT_FALSE(tip.shown());
    tip.Move(115, 120); // the wait starts again
    // Without the restart the waits would add up to 0.6 s, past the 500 ms delay, and the tip
    // would show here.
    tip.Tick(0.3f);
    EXPECT_FALSE(tip.shown());
    // Now 0.3 + 0.25 = 0.55 s have passed since the move.
    tip.Tick(0.25f);
    ASSERT_TRUE(tip.shown());
    EXPECT_EQ(window.events, (std::vector<std::string>{"popup Asiakas 115,120"}));
    tip.Move(130, 140);
    EXPECT_EQ(window.events.back(), "move 130,140");
    tip.Move(130, 140); // same place: nothing
    EXPECT_EQ(window.events.size(), 2u);
}

TEST(HoverTip, NothingWithoutTextOrWhileAnotherApplicationIsActive)
{
    FakeTipWindow window;
    HoverTip tip(&window);
    tip.Show(1, 1, nullptr, 500);
    tip.Tick(1.0f);
    EXPECT_FALSE(tip.shown());

    window.active = false;
    tip.Show(1, 1, "Asiakas", 500);
    tip.Tick(1.0f);
    EXPECT_FALSE(tip.shown());
    // This also rules out a hide for a tip that never popped up.
    EXPECT_TRUE(window.events.empty());

    window.active = true;
    tip.Show(1, 1, "Asiakas", 0);
    tip.Tick(0.01f);
    ASSERT_TRUE(tip.shown());
    // A tip already up must go at the next Tick, with no further Show or Move.
    window.active = false;
    tip.Tick(0.01f);
    EXPECT_FALSE(tip.shown());
    EXPECT_EQ(window.events.back(), "hide");
}

} // namespace
} // namespace talmo
