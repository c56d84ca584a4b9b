#include "graphics/extrusion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/expectnear.h"
#include "support/osmesacontext.h"

namespace talmo {
namespace {

using test::FeedbackPrimitive;

using test::expectNear;

float radius(const Vector3& p)
{
    return std::hypot(p.x, p.z);
}

class ExtrusionTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.valid());
        gl.useObjectSpace(2.0f);
        glDisable(GL_CULL_FACE);
    }
    void TearDown() override { shape.release(); }

    // What the display list records. (Mesa drops or crashes on display lists of several
    // primitives replayed in feedback mode, so the list's content is watched as it is emitted.)
    std::vector<FeedbackPrimitive> emitted(bool wireframe = false)
    {
        return test::feedback([&] { shape.emitMesh(wireframe); });
    }
    Vector3 object(const test::FeedbackVertex& v) const
    {
        const auto o = gl.toObject(v);
        return {o.x, o.y, o.z};
    }

    test::OsMesaContext gl{64, 64};
    Extrusion shape;
};

TEST_F(ExtrusionTest, PentagonalPrism)
{
    shape.makeCylinder(3, 5);
    ASSERT_EQ(shape.vertices.size(), 15u);
    EXPECT_EQ(shape.quads.size(), 10u);
    expectNear(shape.vertex(0, 0).position, {1, -0.5f, 0});
    expectNear(shape.vertex(1, 0).position, {1, 0, 0});
    expectNear(shape.vertex(2, 0).position, {1, 0.5f, 0});
    // Going round the ring turns from +X towards -Z.
    EXPECT_LT(shape.vertex(0, 1).position.z, 0.0f);
    expectNear(shape.vertex(1, 0).normal, {1, 0, 0});
    for (const auto& v : shape.vertices) {
        EXPECT_NEAR(v.normal.length(), 1.0f, 1e-5f);
        EXPECT_GT(v.normal.dot({v.position.x, 0, v.position.z}), 0.0f) << "normal points away from the axis";
    }
    // The last quad of a ring wraps around to the first vertex of the ring.
    EXPECT_EQ(shape.quads[4], (Extrusion::Quad{4, 9, 5, 0}));
    EXPECT_NE(shape.displayList, 0u);
}

TEST_F(ExtrusionTest, PrismListHasSidesThenBothCaps)
{
    shape.makeCylinder(3, 5);
    const auto primitives = emitted();
    ASSERT_FALSE(primitives.empty());

    // The sides come first, starting with the quad (0, 0): its corners are (0,0), (1,0), (1,1)
    // and (0,1), which feedback reports as two triangles.
    ASSERT_GE(primitives.size(), 2u);
    const Vector3 corners[4] = {shape.vertex(0, 0).position, shape.vertex(1, 0).position,
                                shape.vertex(1, 1).position, shape.vertex(0, 1).position};
    for (int i = 0; i < 2; ++i) {
        for (const auto& v : primitives[i].vertices) {
            const Vector3 p = object(v);
            EXPECT_TRUE(std::any_of(std::begin(corners), std::end(corners),
                                    [&](const Vector3& c) { return (c - p).length() < 1e-3f; }));
        }
    }

    // The caps close the ends: triangles that lie in the planes y = -0.5 and y = 0.5,
    // each with a corner at the centre of its end.
    int bottom = 0, top = 0;
    for (const auto& primitive : primitives) {
        bool allBottom = true, allTop = true, hasCentre = false;
        for (const auto& v : primitive.vertices) {
            const Vector3 p = object(v);
            allBottom = allBottom && std::abs(p.y + 0.5f) < 1e-3f;
            allTop = allTop && std::abs(p.y - 0.5f) < 1e-3f;
            hasCentre = hasCentre || radius(p) < 1e-3f;
        }
        bottom += allBottom && hasCentre;
        top += allTop && hasCentre;
    }
    EXPECT_EQ(bottom, 5);
    EXPECT_EQ(top, 5);
}

TEST_F(ExtrusionTest, BuildersIgnoreImpossibleSizes)
{
    shape.makeCylinder(0, 5);
    shape.makeCylinder(3, 0);
    shape.makeCylinder(1, 5);
    EXPECT_TRUE(shape.vertices.empty());
    EXPECT_EQ(shape.displayList, 0u);
}

TEST_F(ExtrusionTest, Cone)
{
    shape.makeCone();
    ASSERT_EQ(shape.vertices.size(), 15u);
    expectNear(shape.vertex(0, 0).position, {1, 0, 0});
    expectNear(shape.vertex(1, 0).position, {0.5f, 0.5f, 0});
    for (int s = 0; s < 5; ++s)
        expectNear(shape.vertex(2, s).position, {0, 1, 0});
    // The flank normals lean outwards and up.
    EXPECT_GT(shape.vertex(0, 0).normal.x, 0.0f);
    EXPECT_GT(shape.vertex(0, 0).normal.y, 0.0f);
}

TEST_F(ExtrusionTest, SphereRings)
{
    shape.makeSphere(20, 20, false);
    ASSERT_EQ(shape.vertices.size(), 21u * 20u);
    EXPECT_FALSE(shape.bottomCap);
    EXPECT_FALSE(shape.topCap);
    EXPECT_NEAR(radius(shape.vertex(0, 0).position), 0.0001f, 1e-6f);
    EXPECT_NEAR(shape.vertex(0, 0).position.y, -0.5f, 1e-6f);
    const float nearEquator = 0.5f * std::cos(9.0f * static_cast<float>(M_PI) / 19.0f);
    EXPECT_NEAR(shape.vertex(9, 0).position.y, -nearEquator, 1e-5f);
    EXPECT_NEAR(shape.vertex(10, 0).position.y, nearEquator, 1e-5f);
    EXPECT_NEAR(shape.vertex(19, 3).position.y, 0.5f, 1e-6f);
    EXPECT_NEAR(shape.vertex(20, 3).position.y, 0.5f, 1e-6f);
    for (const auto& v : shape.vertices)
        EXPECT_NEAR(v.position.length(), 0.5f, 1e-4f);
    // Smooth normals on the sphere point outwards, close to the direction of the vertex.
    for (int r = 1; r < 19; ++r) {
        const auto& v = shape.vertex(r, 4);
        EXPECT_GT(v.normal.dot(Vector3(v.position).normalize()), 0.95f) << "ring " << r;
    }
    // Default segments.
    Extrusion defaulted;
    defaulted.makeSphere(0, 4, false);
    EXPECT_EQ(defaulted.segments, 10);
    defaulted.release();
}

TEST_F(ExtrusionTest, WireSphereIsOneLineStripWithoutFans)
{
    shape.makeSphere(25, 25, true);
    const auto primitives = emitted(true);
    for (const auto& primitive : primitives)
        EXPECT_TRUE(primitive.token == GL_LINE_TOKEN || primitive.token == GL_LINE_RESET_TOKEN)
            << "a non-line primitive " << primitive.token;
    // Every corner of every quad in one strip: one segment fewer than corners (separate
    // strips or loops per quad would give other counts).
    EXPECT_EQ(primitives.size(), shape.quads.size() * 4 - 1);
}

TEST_F(ExtrusionTest, ReleaseFreesListAndArrays)
{
    shape.makeCylinder(3, 5);
    const GLuint list = shape.displayList;
    ASSERT_TRUE(glIsList(list));
    shape.release();
    EXPECT_FALSE(glIsList(list));
    EXPECT_TRUE(shape.vertices.empty());
    EXPECT_TRUE(shape.quads.empty());
}

} // namespace
} // namespace talmo
