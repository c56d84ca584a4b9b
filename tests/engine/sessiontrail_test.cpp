// The trail of sessions: where the camera was at a time, how dark the path is then, and the
// picture of a path with its mark and legend.
#include "engine/sessiontrail.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "graphics/camera.h"
#include "graphics/graphics.h"
#include "support/graphicsfixture.h"

namespace talmo {
namespace {

SessionData straightFlight()
{
    SessionData session;
    session.file = "/logs/session_20261216_080000.jsonl";
    session.samples = {{0.0, {-30, 0, 0}, {}}, {2.0, {30, 0, 0}, {}}, {4.0, {30, 0, 0}, {}}};
    SessionData::Event zoom;
    zoom.t = 1.0;
    zoom.kind = "object";
    zoom.object = "Loan";
    session.events = {zoom};
    return session;
}

TEST(SessionTrailParts, PlacesShadesAndColours)
{
    const SessionData session = straightFlight();
    Vector3 at;
    ASSERT_TRUE(SessionTrail::positionAt(session, 1.0, at));
    EXPECT_EQ(at, Vector3(0, 0, 0));
    ASSERT_TRUE(SessionTrail::positionAt(session, -1.0, at));
    EXPECT_EQ(at, Vector3(-30, 0, 0));
    ASSERT_TRUE(SessionTrail::positionAt(session, 9.0, at));
    EXPECT_EQ(at, Vector3(30, 0, 0));
    EXPECT_FALSE(SessionTrail::positionAt(SessionData{}, 1.0, at));
    EXPECT_FLOAT_EQ(SessionTrail::shadeAt(0.0, 4.0), 1.0f);
    EXPECT_FLOAT_EQ(SessionTrail::shadeAt(4.0, 4.0), 0.4f);
    EXPECT_FLOAT_EQ(SessionTrail::shadeAt(1.0, 0.0), 1.0f);
    // Neighbouring sessions differ; the colours come round again after six.
    EXPECT_FALSE(SessionTrail::colourOf(0) == SessionTrail::colourOf(1));
    EXPECT_TRUE(SessionTrail::colourOf(0) == SessionTrail::colourOf(6));
}

class SessionTrailDrawing : public test::GraphicsFixture<200> {};

// Seen from in front, the path runs across the middle in its colour, its mark stands where the
// zoom was given, and the legend names the record on a pale panel at the top left.
TEST_F(SessionTrailDrawing, PathMarkAndLegend)
{
    Camera camera;
    camera.position = {0, 0, 100};
    camera.direction = {0, 0, -1};
    camera.update(0.0f);
    glClearColor(0.5f, 0.5f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SessionTrail::draw(*graphics, camera, {straightFlight()}, 200, 200);
    glFinish();
    const std::vector<std::uint8_t>& rgba = gl->pixels();
    const auto at = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * 200 + static_cast<std::size_t>(x)) * 4;
        return std::array<int, 3>{rgba[i], rgba[i + 1], rgba[i + 2]};
    };
    const auto reddish = [](std::array<int, 3> c) { return c[0] > 80 && c[0] > c[1] + 40 && c[0] > c[2] + 40; };
    const auto grey = [](std::array<int, 3> c) { return c[0] == c[1] && c[1] == c[2] && c[0] > 120 && c[0] < 135; };
    // The path across the middle row, left and right of the mark, and grey above it.
    EXPECT_TRUE(reddish(at(60, 100)));
    EXPECT_TRUE(reddish(at(140, 100)));
    EXPECT_TRUE(grey(at(60, 120)));
    // The mark: a disc wider than the line round the middle.
    EXPECT_TRUE(reddish(at(100, 106)) || reddish(at(93, 106)));
    // The legend's panel at the top left, with its swatch.
    EXPECT_TRUE(reddish(at(30, 175)));
    int pale = 0;
    for (int x = 12; x < 190; ++x)
        pale += at(x, 185)[0] > 200 && at(x, 185)[1] > 200;
    EXPECT_GT(pale, 20);
}

} // namespace
} // namespace talmo
