/*
 * Checks a Camera's moves, turns, pitches and timed flights by comparing position, direction and
 * lookAt with values worked out by hand. Position and direction are the state that tests set,
 * while lookAt is derived as one unit ahead and goes stale when a field is assigned directly.
 * Flights advance only through update, so those tests step it by chosen times. The last test alone
 * needs a GL context, to compare the loaded matrix with gluLookAt's.
 */
#include "graphics/camera.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>

#include "support/expectnear.h"
#include "support/osmesacontext.h"

namespace talmo {
namespace {

using test::expectNear;

// Assigning position leaves lookAt as it was; it catches up at the next move, turn, pitch or
// update.
Camera cameraAt(Vector3 position)
{
    Camera camera;
    camera.position = position;
    return camera;
}

TEST(Camera, StartsLookingAlongMinusZ)
{
    Camera camera = cameraAt({0, 0, 200});
    EXPECT_EQ(camera.direction, Vector3(0, 0, -1));
    EXPECT_EQ(camera.up, Vector3(0, 1, 0));
    EXPECT_FALSE(camera.flying);
    // Headings are in degrees: 90 faces -Z, 0 faces +X and -90 faces +Z.
    EXPECT_NEAR(camera.heading(), 90, 1e-4);
    camera.update(0.04f);
    EXPECT_EQ(camera.position, Vector3(0, 0, 200));
    EXPECT_EQ(camera.lookAt, Vector3(0, 0, 199));
}

TEST(Camera, Moves)
{
    struct Case {
        const char* name;
        void (Camera::*move)(float);
        float amount;
        Vector3 expected; // from the origin looking along -Z
    };
    // An amount of 1 is 20 units, so 0.5 gives 10 and 0.25 gives 5; a negative amount goes the
    // opposite way.
    const Case cases[] = {
        {"forward", &Camera::moveForward, 0.5f, {0, 0, -10}},
        {"backward", &Camera::moveBackward, 0.5f, {0, 0, 10}},
        {"left", &Camera::moveLeft, 1.0f, {-20, 0, 0}},
        {"right", &Camera::moveRight, 1.0f, {20, 0, 0}},
        {"up", &Camera::moveUp, 0.25f, {0, 5, 0}},
        {"down", &Camera::moveDown, 0.25f, {0, -5, 0}},
        {"negative amount", &Camera::moveForward, -1.0f, {0, 0, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera camera;
        (camera.*c.move)(c.amount);
        expectNear(camera.position, c.expected);
        // No update has run here, so the move itself must refresh lookAt.
        expectNear(camera.lookAt, c.expected + Vector3(0, 0, -1));
    }

    Camera camera = cameraAt({0, 0, 200});
    camera.moveForward(0.5f);
    expectNear(camera.position, {0, 0, 190});
    expectNear(camera.lookAt, {0, 0, 189});
}

TEST(Camera, SidewaysFollowsTheHeading)
{
    Camera camera;
    camera.direction = {1, 0, 0};
    camera.moveLeft(1);
    expectNear(camera.position, {0, 0, -20});

    // Looking straight up there is no sideways direction: the camera stays put.
    camera.position.clear();
    camera.direction = {0, 1, 0};
    camera.moveRight(1);
    EXPECT_EQ(camera.position, Vector3());
}

TEST(Camera, TurnLowersTheHeading)
{
    Camera camera;
    // One unit of turn is 90 degrees to the right, taking the heading from 90 to 0.
    camera.turn(1);
    expectNear(camera.direction, {1, 0, 0});
    EXPECT_NEAR(camera.heading(), 0, 1e-3);
    expectNear(camera.lookAt, {1, 0, 0});

    camera.turn(-0.5f);
    EXPECT_NEAR(camera.heading(), 45, 1e-3);
}

TEST(Camera, PitchTiltsDownAndKeepsHeading)
{
    // With headings other than 90, a pitch about the fixed world X axis would fail; the tilt must
    // follow the camera's own sideways axis.
    const float headings[] = {90, 45, 0, -135, 170};
    for (float heading : headings) {
        SCOPED_TRACE(heading);
        Camera camera;
        // Starting from 90, this turns by the difference: heading -135 needs 225 / 90 = 2.5, and
        // 170 needs a turn to the left.
        camera.turn((90 - heading) / 90);
        ASSERT_NEAR(camera.heading(), heading, 1e-3);

        camera.pitch(1.0f / 9); // 10 degrees down
        EXPECT_NEAR(camera.heading(), heading, 1e-3);
        EXPECT_NEAR(camera.direction.y, -std::sin(10 * Vector3::degreesToRadians), 1e-5);
        EXPECT_NEAR(camera.direction.length(), 1, 1e-5);
        expectNear(camera.lookAt, camera.position + camera.direction);

        // Pitches add up: 10 down, then 20 up, leaves 10 above the horizon.
        camera.pitch(-2.0f / 9); // and 20 up
        EXPECT_NEAR(camera.direction.y, std::sin(10 * Vector3::degreesToRadians), 1e-5);
    }
}

TEST(Camera, PitchPastVerticalGoesOverTheTop)
{
    Camera camera;
    // There is no stop at the vertical: 120 degrees up ends 60 above the horizon on the far side,
    // so the heading flips.
    camera.pitch(-120.0f / 90); // look up by 120 degrees
    EXPECT_NEAR(camera.direction.y, std::sin(60 * Vector3::degreesToRadians), 1e-5);
    EXPECT_NEAR(camera.heading(), -90, 1e-3); // now facing +Z
}

TEST(Camera, FlightIsLinearAndLandsExactly)
{
    Camera camera = cameraAt({0, 0, 200});
    camera.flyTo({0, 0, 200}, {0, 2, 70}, 1.0f);
    EXPECT_TRUE(camera.flying);

    // A quarter of the way: z is 200 - 0.25 * 130 = 167.5 and y is 0.25 * 2 = 0.5.
    camera.update(0.25f);
    expectNear(camera.position, {0, 0.5f, 167.5f});
    expectNear(camera.lookAt, {0, 0.5f, 166.5f});
    EXPECT_TRUE(camera.flying);

    // The total of 1.25 overshoots the duration, so position and flightElapsed must both stop at
    // the end values.
    camera.update(1.0f);
    EXPECT_EQ(camera.position, Vector3(0, 2, 70));
    EXPECT_FALSE(camera.flying);
    EXPECT_EQ(camera.flightElapsed, camera.flightDuration);

    // Idle, update only re-derives lookAt.
    camera.position = {5, 5, 5};
    camera.update(0.5f);
    EXPECT_EQ(camera.position, Vector3(5, 5, 5));
    EXPECT_EQ(camera.lookAt, Vector3(5, 5, 4));
}

TEST(Camera, FlightOverridesMovesButKeepsTurns)
{
    Camera camera;
    camera.flyTo({0, 0, 0}, {0, 0, -100}, 1.0f);
    camera.update(0.5f);
    // The next update places the camera from the flight's ends, which discards this move;
    // direction is no part of the flight, so the turn stays.
    camera.moveUp(1);
    camera.turn(1);
    camera.update(0.25f);
    expectNear(camera.position, {0, 0, -75});
    expectNear(camera.direction, {1, 0, 0});

    // A new flight replaces the one under way.
    camera.flyTo(camera.position, {10, 0, 0}, 2.0f);
    // The new flight counts from zero: half of its 2.0 has passed, halfway from z = -75 to 0.
    camera.update(1.0f);
    expectNear(camera.position, {5, 0, -37.5f});
}

TEST(Camera, FlightWithoutDurationLandsAtOnce)
{
    Camera camera;
    // A zero duration gives no fraction to interpolate by, so the first update must go straight to
    // the end.
    camera.flyTo({0, 0, 0}, {1, 2, 3}, 0.0f);
    camera.update(0.04f);
    EXPECT_EQ(camera.position, Vector3(1, 2, 3));
    EXPECT_FALSE(camera.flying);
}

TEST(Camera, ApplyLoadsTheLookAtTransform)
{
    test::OsMesaContext gl(64, 64);
    ASSERT_TRUE(gl.valid());

    Camera camera = cameraAt({0, 0, 200});
    camera.turn(0.5f);
    camera.pitch(0.25f);
    camera.update(0);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    camera.apply();
    const auto applied = test::currentMatrix(GL_MODELVIEW_MATRIX);

    // The model-view matrix maps the eye to the origin and the view direction to -Z.
    auto transform = [&](const Vector3& p, float w) {
        const auto& m = applied;
        // OpenGL stores matrices by column, so a row is every fourth element. A w of 0 drops the
        // translation, as a direction needs.
        return Vector3(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12] * w,
                       m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13] * w,
                       m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14] * w);
    };
    // The point gets a wider tolerance because terms near 200 cancel here, leaving more rounding
    // error.
    expectNear(transform(camera.position, 1), {0, 0, 0}, 1e-3f);
    expectNear(transform(camera.direction, 0), {0, 0, -1}, 1e-5f);

    // And it is exactly what gluLookAt gives for the same eye, centre and up.
    glLoadIdentity();
    gluLookAt(0, 0, 200, camera.lookAt.x, camera.lookAt.y, camera.lookAt.z, 0, 1, 0);
    const auto expected = test::currentMatrix(GL_MODELVIEW_MATRIX);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(applied[i], expected[i]) << "element " << i;

    // Something at the looked-at point lands in the middle of the viewport.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, 1, 1, 1000);
    glMatrixMode(GL_MODELVIEW);
    // At 50 units the point lies between the near and far planes, so it is not clipped.
    const Vector3 ahead = camera.position + camera.direction * 50;
    const auto vertices = test::feedbackVertices([&] {
        glBegin(GL_POINTS);
        glVertex3f(ahead.x, ahead.y, ahead.z);
        glEnd();
    });
    ASSERT_EQ(vertices.size(), 1u);
    EXPECT_NEAR(vertices[0].x, 32, 1e-3);
    EXPECT_NEAR(vertices[0].y, 32, 1e-3);
}

} // namespace
} // namespace talmo
