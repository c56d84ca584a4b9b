#include "graphics/vector3.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/expectnear.h"

namespace talmo {
namespace {

constexpr float eps = 1e-5f;

void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = eps)
{
    test::expectNear(actual, expected, tolerance);
}

// The difference of two angles in degrees, folded into [-180, 180): atan2 of a negative
// zero gives -180 where +180 is meant, which is the same direction.
float angleDifference(float a, float b)
{
    return std::remainder(a - b, 360.0f);
}

TEST(Vector3, DefaultsAndAccess)
{
    EXPECT_EQ(Vector3(), Vector3(0, 0, 0));
    EXPECT_EQ(Color(), Color(0, 0, 0));
    Vector3 v;
    EXPECT_EQ(&v.set(1, 2, 3), &v);
    EXPECT_EQ(v.getX(), 1);
    EXPECT_EQ(v.getY(), 2);
    EXPECT_EQ(v.getZ(), 3);
    v.clear();
    EXPECT_EQ(v, Vector3());
}

TEST(Vector3, Arithmetic)
{
    const Vector3 a(1, 2, 3), b(4, -5, 6);
    EXPECT_EQ(a + b, Vector3(5, -3, 9));
    EXPECT_EQ(a - b, Vector3(-3, 7, -3));
    EXPECT_EQ(a * 2, Vector3(2, 4, 6));
    EXPECT_EQ(a.multiply(b), Vector3(4, -10, 18));
    EXPECT_EQ(a.dot(b), 4 - 10 + 18);
    EXPECT_EQ(Vector3(3, 4, 12).lengthSquared(), 169);
    EXPECT_EQ(Vector3(3, 4, 12).length(), 13);

    Vector3 c = a;
    c += b;
    EXPECT_EQ(c, a + b);
    c -= b;
    EXPECT_EQ(c, a);
    EXPECT_EQ(&c.scale(3), &c);
    EXPECT_EQ(c, Vector3(3, 6, 9));
}

TEST(Vector3, CrossIsArgumentTimesSelf)
{
    EXPECT_EQ(Vector3(0, 0, -1).cross(Vector3(0, 1, 0)), Vector3(-1, 0, 0));
    EXPECT_EQ(Vector3(0, 1, 0).cross(Vector3(0, 0, -1)), Vector3(1, 0, 0));
    // b x a for a = x axis, b = y axis is -z.
    EXPECT_EQ(Vector3(1, 0, 0).cross(Vector3(0, 1, 0)), Vector3(0, 0, -1));
}

TEST(Vector3, SetLength)
{
    Vector3 v(3, 4, 0);
    v.setLength(5);
    expectNear(v, {3, 4, 0});
    v.set(0, 0, 2).setLength(5);
    expectNear(v, {0, 0, 5});
    v.set(0, -7, 0).normalize();
    expectNear(v, {0, -1, 0});
    // A zero vector has no direction; it is left alone instead of turning into NaN.
    v.clear();
    v.setLength(3);
    EXPECT_EQ(v, Vector3());
}

TEST(Vector3, Rotations)
{
    struct Case {
        const char* name;
        Vector3 start;
        int axis;
        float degrees;
        Vector3 expected;
    };
    const Case cases[] = {
        {"X turns +Y to +Z", {0, 1, 0}, 1, 90, {0, 0, 1}},
        {"Y turns +X to +Z", {1, 0, 0}, 2, 90, {0, 0, 1}},
        {"Z turns +X to -Y", {1, 0, 0}, 3, 90, {0, -1, 0}},
        {"X leaves x", {5, 0, 2}, 1, 180, {5, 0, -2}},
        {"Y negative angle", {0, 0, -1}, 2, -90, {-1, 0, 0}},
        {"Z full turn", {1, 2, 3}, 3, 360, {1, 2, 3}},
        {"axis 0 ignored", {1, 2, 3}, 0, 90, {1, 2, 3}},
        {"axis 4 ignored", {1, 2, 3}, 4, 90, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3 v = c.start;
        Vector3::rotate(c.axis, v.x, v.y, v.z, c.degrees);
        expectNear(v, c.expected);
    }

    // The member forms rotate about their own axis, computing from the old components.
    Vector3 v(1, 0, 0);
    v.rotateY(90);
    expectNear(v, {0, 0, 1});
    EXPECT_NEAR(v.angleY(), -90, 1e-3);
    v.set(0, 1, 0).rotateX(90);
    expectNear(v, {0, 0, 1});
    v.set(1, 0, 0).rotateZ(90);
    expectNear(v, {0, -1, 0});
}

TEST(Vector3, RotatedByAndBack)
{
    const Vector3 angles(-55, 30, 10);
    const Vector3 v(1, 2, 3);
    Vector3 stepwise = v;
    stepwise.rotateX(angles.x);
    stepwise.rotateY(angles.y);
    stepwise.rotateZ(angles.z);
    expectNear(v.rotatedBy(angles), stepwise);
    expectNear(v.rotatedBy(angles).unrotatedBy(angles), v);
}

TEST(Vector3, RotationAboutYLowersTheHeading)
{
    Vector3 v(0, 0, -1);
    ASSERT_NEAR(v.angleY(), 90, 1e-4);
    v.rotateY(30);
    EXPECT_NEAR(v.angleY(), 60, 1e-3);
}

TEST(Vector3, Angles)
{
    struct Case {
        Vector3 v;
        float x, y, z; // angleX, angleY, angleZ
    };
    const Case cases[] = {
        {{0, 0, -1}, 90, 90, 0},
        {{1, 0, 0}, 0, 0, 0},
        {{-1, 0, 0}, 0, 180, 180},
        {{0, 0, 1}, -90, -90, 0},
        {{1, 1, 0}, 0, 0, 45},
        {{0, 1, -1}, 45, 90, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v.x << "," << c.v.y << "," << c.v.z);
        EXPECT_NEAR(angleDifference(c.v.angleX(), c.x), 0, 1e-4);
        EXPECT_NEAR(angleDifference(c.v.angleY(), c.y), 0, 1e-4);
        EXPECT_NEAR(angleDifference(c.v.angleZ(), c.z), 0, 1e-4);
    }
}

TEST(Vector3, GetAnglesGivesHeadingAndElevation)
{
    const Vector3 forward = Vector3(0, 0, -1).getAngles();
    EXPECT_NEAR(forward.y, 90, 1e-4);
    EXPECT_NEAR(forward.z, 0, 1e-4);

    // Up and to the right at 45 degrees: heading 0, elevation 45.
    const Vector3 rising = Vector3(1, 1, 0).getAngles();
    EXPECT_NEAR(rising.y, 0, 1e-4);
    EXPECT_NEAR(rising.z, 45, 1e-4);

    // Turning (1, 0, 0) by the angles of a direction about Z (negated) and Y (negated)
    // points it along that direction: the use the bodies make of them.
    const Vector3 target = Vector3(-2, 1, 3);
    const Vector3 angles = target.getAngles();
    Vector3 body(1, 0, 0);
    body.rotateZ(-angles.z);
    body.rotateY(-angles.y);
    expectNear(body, Vector3(target).normalize(), 1e-4f);
}

} // namespace
} // namespace talmo
