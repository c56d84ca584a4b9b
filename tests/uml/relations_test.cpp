// Relations drawn between two loaded appearances: thickness, texts and the arrowhead.
#include <gtest/gtest.h>

#include "support/graphicsfixture.h"
#include "support/testobjects.h"
#include "uml/umlcodes.h"
#include "uml/urassociation.h"
#include "uml/urgeneralization.h"

namespace talmo {
namespace {

using test::TestObject;

constexpr int canvas = 240;
constexpr float extent = 6.0f;

class RelationDrawing : public test::GraphicsFixture<canvas> {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        from.setGraphics(graphics);
        to.setGraphics(graphics);
    }
    // Draws on white, unlit; returns whether the pixel at an object point is darker than grey.
    std::vector<bool> drawDark(IURelation& relation)
    {
        gl->useObjectSpace(extent);
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        relation.draw();
        std::vector<bool> dark(canvas * canvas);
        const auto& pixels = gl->pixels();
        for (std::size_t i = 0; i < dark.size(); ++i)
            dark[i] = pixels[i * 4] < 100;
        return dark;
    }
    static int toPixel(float v) { return static_cast<int>((v + extent) / (2 * extent) * canvas); }
    static float toObject(int p) { return (p + 0.5f) / canvas * 2 * extent - extent; }

    TestObject from, to;
};

TEST_F(RelationDrawing, AssociationNameAtTheMiddleAndRolesOutsideTheEnds)
{
    from.position = {-5, 0, 0};
    to.position = {5, 0, 0};
    from.scale = to.scale = 1;
    URAssociation association;
    association.setName("I");
    association.setRoles("I", "I");
    association.setFrom(&from);
    association.setTo(&to);
    association.setGraphics(graphics);
    const auto dark = drawDark(association);
    // Above the line: the name starts at the middle; each role 0.3 beyond its end's footprint
    // (a class without members: its "-No Members-" panel reaches 3 to each side), the `to`
    // end's role ending there.
    const int row = toPixel(0.4f);
    std::vector<float> starts;
    for (int x = 1; x < canvas; ++x)
        if (dark[row * canvas + x] && !dark[row * canvas + x - 1])
            starts.push_back(toObject(x));
    const GlyphMetrics& i = graphics->texts.metrics('I');
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_NEAR(starts[0], -1.7f + 1.5f * i.originX, 0.06f);
    EXPECT_NEAR(starts[1], 0 + i.originX, 0.06f);
    EXPECT_NEAR(starts[2], 1.7f - 1.5f * graphics->textWidth("I") + 1.5f * i.originX, 0.06f);
}

// An end's label stands beside its rod just outside the end's footprint, on the outer side of
// the edge the rod leaves through, and ends before the rod's middle: shrunk where the rod is
// short, not drawn where there is no room at all.
TEST(Relations, RoleLabelsBesideTheRodOutsideTheEnd)
{
    const PlaneBox footprint{-2, -3, 2, 1};
    constexpr float width = 4, nominal = 0.75f, unit = 0.5f;
    struct Case {
        const char* name;
        Vector3 other;
        bool shrunk;
    };
    const Case cases[] = {
        {"right", {20, 0, 0}, false},          {"left", {-20, 0, 0}, false},
        {"down", {0, -20, 0}, false},          {"up", {0, 20, 0}, false},
        {"steep down-left", {-4, -20, 0}, false}, {"level up-right", {20, 6, 0}, false},
        {"short", {6, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const URAssociation::RoleLabel label = URAssociation::roleLabel({}, c.other, footprint, width, nominal, unit);
        ASSERT_GT(label.scale, 0.0f);
        EXPECT_EQ(label.scale < nominal, c.shrunk);
        const PlaneBox text{label.at.x, label.at.y, label.at.x + width * label.scale, label.at.y + label.scale};
        EXPECT_FALSE(text.overlaps(footprint));
        if (std::abs(c.other.x) >= std::abs(c.other.y)) { // runs along the rod: ends before the middle
            EXPECT_LE(std::max(std::abs(text.x0), std::abs(text.x1)), std::abs(c.other.x) * 0.5f + 1e-4f);
        }
    }
    EXPECT_EQ(URAssociation::roleLabel({}, {4, 0, 0}, footprint, width, nominal, unit).scale, 0.0f);
}

TEST_F(RelationDrawing, GeneralizationHeadAQuarterFromTheGeneralEnd)
{
    // The general (`to`) end above: the hollow triangle's base is at y = -3 and its apex at
    // y = -1, a quarter of the way down at (0, -2).
    to.position = {0, 0, 0};
    from.position = {0, -8, 0};
    from.scale = to.scale = 1;
    URGeneralization generalization;
    generalization.setFrom(&from);
    generalization.setTo(&to);
    generalization.setGraphics(graphics);
    gl->useObjectSpace(extent);
    glDisable(GL_LIGHTING);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    generalization.draw();
    auto lit = [&](float x, float y) { return gl->pixel(toPixel(x), toPixel(y))[0] > 200; };
    EXPECT_TRUE(lit(-0.8f, -3));  // the base, off the line
    EXPECT_TRUE(lit(0.8f, -3));
    EXPECT_FALSE(lit(-0.8f, -1)); // narrow at the top: the apex points up
    EXPECT_TRUE(lit(-0.4f, -2));  // a flank, halfway
}

TEST_F(RelationDrawing, ThicknessIsTheSmallerScale)
{
    from.position = {-5, 0, 0};
    to.position = {5, 0, 0};
    from.scale = 1;
    to.scale = 4;
    IURelation plain;
    plain.setFrom(&from);
    plain.setTo(&to);
    plain.color = {0, 0, 0};
    plain.setGraphics(graphics);
    const auto dark = drawDark(plain);
    // A rod of radius thickness / 8 = 0.125 along y = 0.
    int rows = 0;
    for (int y = 0; y < canvas; ++y)
        rows += dark[y * canvas + toPixel(-2)];
    EXPECT_NEAR(rows * 2 * extent / canvas, 0.25f, 0.1f);
}

TEST(Relations, ConstructionValues)
{
    URGeneralization generalization;
    URAssociation association;
    IURelation plain;
    EXPECT_EQ(generalization.type(), ObjectType::Generalization);
    EXPECT_EQ(generalization.color, Color(0.75f, 0.75f, 0.75f));
    EXPECT_EQ(association.type(), ObjectType::Unset);
    EXPECT_EQ(association.color, Color(0.25f, 0.25f, 0.25f));
    EXPECT_EQ(plain.color, Color(0.95f, 0.95f, 0.95f));
    EXPECT_FALSE(plain.pick({0, 0, 1}));
    // No ends: drawing does nothing rather than crash.
    plain.draw();
    association.draw();
    generalization.draw();
}

} // namespace
} // namespace talmo
