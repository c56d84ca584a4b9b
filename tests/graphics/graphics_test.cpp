#include "graphics/graphics.h"

#include <fontconfig/fontconfig.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/graphicsfixture.h"
#include "support/osmesacontext.h"
#include "support/recordingmessagebox.h"
#include "support/oddtexts.h"

namespace talmo {
namespace {

using test::FeedbackPrimitive;

struct Box {
    Vector3 min{1e9f, 1e9f, 1e9f};
    Vector3 max{-1e9f, -1e9f, -1e9f};
    void add(const Vector3& p)
    {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
};

// What a drawing covered: drawn in white, unlit, on black, in an orthographic view of the
// square [-extent, extent]^2, one pixel per 2 * extent / size units.
struct Coverage {
    int size;
    float extent;
    std::vector<bool> lit; // rows from the bottom up

    float toObject(int pixel) const { return (static_cast<float>(pixel) + 0.5f) / size * 2 * extent - extent; }
    int toPixel(float object) const { return static_cast<int>((object + extent) / (2 * extent) * size); }
    float pixelSize() const { return 2 * extent / static_cast<float>(size); }
    bool empty() const { return std::find(lit.begin(), lit.end(), true) == lit.end(); }

    // The box of the centres of the covered pixels.
    Box box() const
    {
        Box b;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (lit[static_cast<std::size_t>(y) * size + x])
                    b.add({toObject(x), toObject(y), 0});
        return b;
    }
    // The covered stretches of the row through y, as (first, last) pixel centres.
    std::vector<std::pair<float, float>> runsAlongX(float y) const
    {
        std::vector<std::pair<float, float>> runs;
        const int row = toPixel(y);
        for (int x = 0; x < size; ++x) {
            if (!lit[static_cast<std::size_t>(row) * size + x])
                continue;
            if (runs.empty() || !lit[static_cast<std::size_t>(row) * size + x - 1])
                runs.push_back({toObject(x), toObject(x)});
            runs.back().second = toObject(x);
        }
        return runs;
    }
};

// One GL context and one built Graphics for all tests of this file: building the font
// is the costly part. Display lists of several primitives cannot be watched in feedback mode
// (Mesa drops or crashes on them), so what the shapes and glyphs draw is read from pixels.
constexpr int canvas = 400;

class GraphicsTest : public test::GraphicsFixture<canvas> {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        // Each test starts from the same state, whatever the one before left: an orthographic
        // frame (drawn whole), no fog, no lights, no culling.
        gl->useObjectSpace(extent);
        graphics->beginFrame();
        glDisable(GL_FOG);
        glDisable(GL_LIGHTING);
        glDisable(GL_LIGHT0);
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        graphics->setColor(0, 0, 1);
        graphics->setAlpha(1);
    }

    static Coverage cover(const std::function<void()>& draw)
    {
        gl->useObjectSpace(extent);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        graphics->setColor(1, 1, 1);
        draw();
        Coverage coverage{canvas, extent, {}};
        const auto& pixels = gl->pixels();
        coverage.lit.resize(static_cast<std::size_t>(canvas) * canvas);
        for (std::size_t i = 0; i < coverage.lit.size(); ++i)
            coverage.lit[i] = pixels[i * 4] != 0 || pixels[i * 4 + 1] != 0 || pixels[i * 4 + 2] != 0;
        return coverage;
    }
    static std::vector<std::uint8_t> turnedTextPicture(std::string_view text, float pixels);
    static std::vector<Vector3> objectVertices(const std::function<void()>& draw)
    {
        std::vector<Vector3> points;
        for (const auto& v : test::feedbackVertices(draw)) {
            const auto o = gl->toObject(v);
            points.push_back({o.x, o.y, o.z});
        }
        return points;
    }

    static constexpr float extent = 2.5f;
    static constexpr float pixel = 2 * extent / canvas;
};

TEST_F(GraphicsTest, RodSpansTheSegment)
{
    const Box box = cover([] { graphics->drawRod({0, 0, 0}, {0, 2, 0}, 1); }).box();
    EXPECT_NEAR(box.min.y, 0, pixel);
    EXPECT_NEAR(box.max.y, 2, pixel);
    // A pentagon of radius 0.125 seen from the side: one corner reaches out the full radius.
    EXPECT_NEAR(std::max(-box.min.x, box.max.x), 0.125f, 1.5f * pixel);
    EXPECT_GT(std::min(-box.min.x, box.max.x), 0.09f);

    // Any direction: the rod lies along the segment, as thick as asked.
    const Box slanted = cover([] { graphics->drawRod({-1, -1, 0.5f}, {1, 1.5f, -0.5f}, 2); }).box();
    EXPECT_NEAR(slanted.min.x, -1, 0.25f);
    EXPECT_NEAR(slanted.max.y, 1.5f, 0.25f);
    const auto across = cover([] { graphics->drawRod({-2, 0, 0}, {2, 0, 0}, 2); }).box();
    EXPECT_NEAR(across.min.x, -2, pixel);
    EXPECT_NEAR(across.max.x, 2, pixel);
    EXPECT_NEAR(std::max(-across.min.y, across.max.y), 0.25f, 1.5f * pixel);
}

TEST_F(GraphicsTest, DashedRods)
{
    auto expectRuns = [](const Coverage& coverage, std::vector<std::pair<float, float>> expected) {
        const auto runs = coverage.runsAlongX(0);
        ASSERT_EQ(runs.size(), expected.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_NEAR(runs[i].first, expected[i].first, pixel) << "dash " << i;
            EXPECT_NEAR(runs[i].second, expected[i].second, pixel) << "dash " << i;
        }
    };
    // 2.5 long, t = 1: two dashes pushed along by 0.375 * t * 0.5; here shifted by -1.25.
    expectRuns(cover([] { graphics->drawDashedRod({-1.25f, 0, 0}, {1.25f, 0, 0}, 1); }),
               {{0.1875f - 1.25f, 0.9375f - 1.25f}, {1.1875f - 1.25f, 1.9375f - 1.25f}});
    // Scaled with f = 0.5: dash 0.375, gap 0.5.
    expectRuns(cover([] { graphics->drawDashedRodScaled({-0.875f, 0, 0}, {0.875f, 0, 0}, 0.5f); }),
               {{-0.875f, -0.5f}, {0.0f, 0.375f}});

    EXPECT_TRUE(cover([] { graphics->drawDashedRod({0, 0, 0}, {0.9f, 0, 0}, 1); }).empty());
    EXPECT_TRUE(cover([] { graphics->drawDashedRodScaled({0, 0, 0}, {0.8f, 0, 0}, 0.5f); }).empty());
    // A thickness of zero draws nothing rather than dashing forever.
    EXPECT_TRUE(cover([] { graphics->drawDashedRod({0, 0, 0}, {1, 0, 0}, 0); }).empty());
    EXPECT_TRUE(cover([] { graphics->drawDashedRodScaled({0, 0, 0}, {1, 0, 0}, 0); }).empty());
}

TEST_F(GraphicsTest, CubeFacesAreClockwiseFromOutside)
{
    const auto primitives = test::feedback([] { graphics->drawCube(2); });
    ASSERT_FALSE(primitives.empty());
    int faces = 0;
    for (const auto& primitive : primitives) {
        ASSERT_GE(primitive.vertices.size(), 3u);
        std::vector<Vector3> p;
        for (const auto& v : primitive.vertices) {
            const auto o = gl->toObject(v);
            p.push_back({o.x, o.y, o.z});
        }
        Vector3 centre;
        for (const auto& q : p)
            centre += q * (1.0f / static_cast<float>(p.size()));
        // The right-hand normal of a clockwise face points inwards.
        const Vector3 rightHand = (p[2] - p[0]).cross(p[1] - p[0]);
        EXPECT_LT(rightHand.dot(centre), 0.0f);
        ++faces;
    }
    EXPECT_GE(faces, 6);

    // With clockwise front faces culled at the back, a cube seen from +Z shows its +Z face.
    glEnable(GL_CULL_FACE);
    for (const auto& primitive : test::feedback([] { graphics->drawCube(2); }))
        for (const auto& v : primitive.vertices)
            EXPECT_NEAR(gl->toObject(v).z, 1, 1e-3);
}

TEST_F(GraphicsTest, ActorFigure)
{
    const Box box = cover([] { graphics->drawActor(2); }).box();
    EXPECT_NEAR(box.max.y, 1.5f, pixel);   // top of the head: (0.5 + 0.25) * 2
    EXPECT_NEAR(box.min.x, -0.75f, pixel); // the arms: 0.375 * 2 each way
    EXPECT_NEAR(box.max.x, 0.75f, pixel);
    EXPECT_LT(box.min.y, -1.4f); // the legs hang from (+-0.125, -0.5625)
    EXPECT_GT(box.min.y, -1.65f);
}

TEST_F(GraphicsTest, SkyIsAWireDomeOfRadius225)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-300, 300, -300, 300, -300, 300);
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_FOG);
    const auto primitives = test::feedback([] { graphics->drawSky(); });
    ASSERT_FALSE(primitives.empty());
    for (const auto& primitive : primitives) {
        EXPECT_TRUE(primitive.token == GL_LINE_TOKEN || primitive.token == GL_LINE_RESET_TOKEN);
        for (const auto& v : primitive.vertices) {
            const Vector3 p(v.x / canvas * 600 - 300, v.y / canvas * 600 - 300, 300 - v.z * 600);
            EXPECT_NEAR(p.length(), 225, 0.5f);
        }
    }
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
}

// A frame in a 45-degree perspective, culling off so that feedback sees every polygon. Gives
// the distance at which one unit spans a pixel on screen.
float beginPerspectiveFrame(Graphics& graphics)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, 1, 1, 1000);
    glMatrixMode(GL_MODELVIEW);
    graphics.beginFrame();
    glDisable(GL_CULL_FACE);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    return 1.0f / std::tan(22.5f * 3.14159265f / 180.0f) * 0.5f * static_cast<float>(viewport[3]);
}

TEST_F(GraphicsTest, SpheresAreDrawnByTheirSizeOnScreen)
{
    // In a perspective frame a sphere a few pixels across is drawn from fewer polygons than a
    // near one, and one under a pixel not at all; the sphere lists hold one primitive kind, so
    // feedback sees all of them.
    const float unitAtOnePixel = beginPerspectiveFrame(*graphics);
    auto polygons = [](float distance, float size) {
        glLoadIdentity();
        glTranslatef(0, 0, -distance);
        return test::feedback([&] { graphics->drawSphere(size); }).size();
    };
    // A sphere of size 1 `pixels` across.
    auto across = [&](float pixels) { return polygons(unitAtOnePixel / pixels, 1.0f); };
    const std::size_t near = polygons(50, 20), small = across(3.0f), tiny = across(0.5f);
    EXPECT_GT(near, 0u);
    EXPECT_GT(small, 0u);
    EXPECT_LT(small * 4, near);
    EXPECT_EQ(tiny, 0u);
    graphics->fullDetail = true;
    EXPECT_EQ(across(0.5f), near);
    graphics->fullDetail = false;
    // In an orthographic frame the full sphere is always drawn.
    gl->useObjectSpace(extent);
    graphics->beginFrame();
    const std::size_t flat = test::feedback([] { graphics->drawSphere(0.01f); }).size();
    EXPECT_EQ(flat, near);
}

TEST_F(GraphicsTest, TextsAreDrawnByTheirHeightOnScreen)
{
    // A text whose font unit is a few pixels high shows its glyphs' fronts only; under a pixel
    // it is not drawn; near, it is drawn whole, with backs and sides.
    const float unitAtOnePixel = beginPerspectiveFrame(*graphics);
    // Shaped texts (here Arabic) follow the same rule.
    for (const char* text : {"Order", "بيمار"}) {
        SCOPED_TRACE(text);
        auto polygons = [&](float pixels) {
            glLoadIdentity();
            glTranslatef(0, 0, -unitAtOnePixel / pixels);
            return test::feedback([&] { graphics->drawString(text); }).size();
        };
        const std::size_t whole = polygons(20.0f), fronts = polygons(5.0f), none = polygons(0.5f);
        EXPECT_GT(fronts, 0u);
        EXPECT_LT(fronts * 2, whole);
        EXPECT_EQ(none, 0u);
        graphics->fullDetail = true;
        EXPECT_EQ(polygons(0.5f), whole);
        graphics->fullDetail = false;
    }
}

// A text in a perspective frame, turned to show the glyphs' sides, as many pixels high as
// asked: its picture, and how many pixels it lights.
std::vector<std::uint8_t> GraphicsTest::turnedTextPicture(std::string_view text, float pixels)
{
    const float unitAtOnePixel = beginPerspectiveFrame(*graphics);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHT0);
    glLoadIdentity();
    glTranslatef(-0.25f * canvas / pixels, 0, -unitAtOnePixel / pixels);
    glRotatef(35, 0, 1, 0);
    glRotatef(-20, 1, 0, 0);
    graphics->setColor(0.2f, 0.6f, 1.0f);
    graphics->drawString(text);
    return gl->pixels();
}

std::size_t litPixels(const std::vector<std::uint8_t>& rgba)
{
    std::size_t lit = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        lit += rgba[i] != 0 || rgba[i + 1] != 0 || rgba[i + 2] != 0;
    return lit;
}

// A text drawn from a list of its own shows the pixels its glyphs' lists show one after the
// other: near (whole glyphs, turned to show their sides) and small (fronts only), with
// Windows-1252 and other characters, and when the lists' room is spent.
TEST_F(GraphicsTest, TextListsDrawWhatTheGlyphListsDraw)
{
    TextDrawing& texts = graphics->texts;
    const char* const samples[] = {"Order", "\xC3\x85ke\xE2\x80\x99s fa\xC3\xA7" "ade \xC2\xBD", "\xCE\xA9mega \xD0\x96", " ", ""};
    for (const float pixels : {40.0f, 6.0f}) {
        for (const char* text : samples) {
            SCOPED_TRACE(testing::Message() << text << " at " << pixels << " pixels");
            texts.wholeTextLists = false;
            const auto glyphByGlyph = turnedTextPicture(text, pixels);
            if (std::string_view(text).size() > 1) { // the text is in the picture
                EXPECT_GT(litPixels(glyphByGlyph), 10u);
            }
            texts.wholeTextLists = true;
            EXPECT_TRUE(turnedTextPicture(text, pixels) == glyphByGlyph);
            EXPECT_TRUE(turnedTextPicture(text, pixels) == glyphByGlyph); // the list made the first time
        }
    }
    // No room for a new text's list: it is drawn from its glyphs' lists.
    const TextDrawing::Limits room = texts.textListLimits();
    texts.textListLimits().cost = 0;
    texts.wholeTextLists = false;
    const auto glyphByGlyph = turnedTextPicture("Returned late", 40.0f);
    texts.wholeTextLists = true;
    EXPECT_TRUE(turnedTextPicture("Returned late", 40.0f) == glyphByGlyph);
    texts.textListLimits() = room;
}

// The faces' glyph lists are kept within their bound: a glyph the bound has no room for is
// drawn from its triangles, and a shaped text whose glyphs' lists were given up is drawn as
// before (its own list, which called them, goes with them). Each case draws texts no other
// test draws, so that what it counts is its own.
TEST_F(GraphicsTest, FaceGlyphsPastTheirBoundDrawTheSame)
{
    TextDrawing& texts = graphics->texts;
    const TextDrawing::Limits room = texts.faceGlyphLimits();

    // No room at all: nothing is kept, and the pictures are those drawn with room.
    const struct {
        const char* text;
        bool wholeTextLists;
    } cases[] = {
        {"\xD0\xA9\xD1\x83\xD0\xBA\xD0\xB0 \xE6\x9D\xB1\xE4\xBA\xAC", false}, // Щука 東京
        {"\xD0\xA6\xD0\xB2\xD0\xB5\xD1\x82 \xE4\xBA\xAC\xE9\x83\xBD", true},  // Цвет 京都
        {"\xD8\xB7\xD8\xA8\xD9\x8A\xD8\xA8", false},                                 // طبيب
        {"\xD8\xB5\xD9\x8A\xD8\xAF\xD9\x84\xD9\x8A\xD8\xA9", true},             // صيدلية
    };
    for (const auto& [text, wholeTextLists] : cases) {
        SCOPED_TRACE(testing::Message() << text << (wholeTextLists ? " in a list of its own" : " glyph by glyph"));
        texts.wholeTextLists = wholeTextLists;
        texts.faceGlyphLimits().cost = 0;
        const std::size_t glyphCorners = texts.faceGlyphCorners();
        const std::size_t listCorners = texts.textListCorners();
        const auto unkept = turnedTextPicture(text, 40.0f);
        EXPECT_EQ(texts.faceGlyphCorners(), glyphCorners);
        EXPECT_GT(litPixels(unkept), 10u);
        texts.faceGlyphLimits() = room;
        // Drawn again now that there is room: its glyphs are kept, or its own list was made
        // from their triangles.
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(turnedTextPicture(text, 40.0f) == unkept);
        EXPECT_GT(texts.faceGlyphCorners() + texts.textListCorners(), glyphCorners + listCorners);
    }
    texts.wholeTextLists = true;

    // A shaped text drawn, then left for longer than its glyphs are kept unused; a new glyph
    // that finds the bound full makes room by giving theirs up.
    const char* shaped = "\xD9\x85\xD8\xB3\xD8\xAA\xD8\xB4\xD9\x81\xDB\x8C"; // مستشفی
    const auto before = turnedTextPicture(shaped, 40.0f);
    EXPECT_GT(litPixels(before), 10u);
    for (std::uint64_t frame = 0; frame <= TextCache<int, int>::staleFrames; ++frame)
        graphics->beginFrame();
    texts.faceGlyphLimits().cost = texts.faceGlyphCorners();
    EXPECT_GT(litPixels(turnedTextPicture("\xD2\x96", 40.0f)), 10u); // Җ
    EXPECT_LE(texts.faceGlyphCorners(), texts.faceGlyphLimits().cost);
    texts.faceGlyphLimits() = room;
    EXPECT_TRUE(turnedTextPicture(shaped, 40.0f) == before);
}

TEST_F(GraphicsTest, ButtonsLeaveTheirColourAndPanelsRestoreIt)
{
    struct Case {
        const char* name;
        std::function<void()> draw;
        Color after;
    };
    const Color before(0.2f, 0.3f, 0.4f);
    const Case cases[] = {
        {"cross", [] { graphics->drawCrossButton(1, {}, false); }, {0, 0, 1}},
        {"cross highlighted", [] { graphics->drawCrossButton(1, {}, true); }, {1, 0, 0}},
        {"bar", [] { graphics->drawBarButton(1, {}, false, false); }, {0, 0, 1}},
        {"bar alternate highlighted", [] { graphics->drawBarButton(1, {}, true, true); }, {1, 0, 0}},
        {"square", [] { graphics->drawSquareButton(1, {}, false, false); }, {0, 0, 1}},
        {"square alternate", [] { graphics->drawSquareButton(1, {}, false, true); }, {0, 0, 1}},
        {"plain button", [] { graphics->drawButton(1, {}); }, before},
        {"panel", [] { graphics->drawPanel(3, 2, 1, 1, 1, 0.5f); }, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        graphics->color = before;
        c.draw();
        EXPECT_EQ(graphics->color, c.after);
    }
}

TEST_F(GraphicsTest, PanelIsFramedAndBlendedWithoutLeakingState)
{
    const Coverage panel = cover([] {
        glEnable(GL_LIGHTING);
        graphics->drawPanel(1.5f, 1, 1, 1, 1, 0.5f);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    });
    // The frame rods (radius 0.85 / 8) and the corner balls (radius 0.175) stand around the quad.
    const Box box = panel.box();
    EXPECT_NEAR(box.max.x, 1.675f, 1.5f * pixel);
    EXPECT_NEAR(box.min.y, -1.175f, 1.5f * pixel);
    // The middle is the translucent quad: half of white over black.
    const auto& pixels = gl->pixels();
    const std::size_t middle = (static_cast<std::size_t>(canvas / 2) * canvas + canvas / 2) * 4;
    EXPECT_NEAR(pixels[middle], 128, 2);
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
}

TEST_F(GraphicsTest, TextWidths)
{
    // Liberation Sans Bold keeps the advances of Arial Bold: A is 1479 of 2048 units.
    EXPECT_NEAR(graphics->textWidth("A"), 1479.0f / 2048.0f, 1e-4);
    EXPECT_NEAR(graphics->texts.metrics('A').cellIncX, 1479.0f / 2048.0f, 1e-4);
    EXPECT_FLOAT_EQ(graphics->textWidth("AB"), graphics->textWidth("A") + graphics->textWidth("B"));
    EXPECT_FLOAT_EQ(graphics->textWidth("Äö"), graphics->textWidth("A") + graphics->textWidth("o"));
    EXPECT_FLOAT_EQ(graphics->textWidth("Å"), graphics->textWidth("A"));
    EXPECT_FLOAT_EQ(graphics->textWidth("Ö"), graphics->textWidth("O"));
    EXPECT_FLOAT_EQ(graphics->textWidth("ä"), graphics->textWidth("a"));
    EXPECT_EQ(graphics->textWidth(static_cast<const char*>(nullptr)), 0.0f);
    EXPECT_EQ(graphics->textWidth(""), 0.0f);
    // Windows-1252 characters beyond Latin-1 have lists of their own.
    EXPECT_GT(graphics->textWidth("€"), 0.0f);
    // Other scripts come from the faces that have them; a character no face has counts as "?".
    EXPECT_GT(graphics->textWidth("Жук"), 0.0f);
    EXPECT_GT(graphics->textWidth("中文"), 1.5f);
    EXPECT_GT(graphics->textWidth("سلام"), 0.0f);
    EXPECT_FLOAT_EQ(graphics->textWidth("\U0010FFFD"), graphics->textWidth("?"));
}

TEST_F(GraphicsTest, CenterTextMovesByHalfTheWidth)
{
    glLoadIdentity();
    graphics->centerText("Asiakas");
    const auto matrix = test::currentMatrix(GL_MODELVIEW_MATRIX);
    EXPECT_FLOAT_EQ(matrix[12], -graphics->textWidth("Asiakas") / 2);
    glLoadIdentity();
}

TEST_F(GraphicsTest, TextIsUprightAndAdvances)
{
    const GlyphMetrics& metrics = graphics->texts.metrics('I');
    const Box glyph = cover([] { graphics->drawText("I"); }).box();
    EXPECT_NEAR(glyph.min.y, 0, pixel);
    EXPECT_NEAR(glyph.max.y, metrics.originY, pixel);
    EXPECT_NEAR(glyph.min.x, metrics.originX, pixel);
    EXPECT_NEAR(glyph.max.x, metrics.originX + metrics.blackBoxX, pixel);

    // The second letter starts one advance to the right.
    const Box pair = cover([] { graphics->drawText("II"); }).box();
    EXPECT_NEAR(pair.max.x, metrics.cellIncX + metrics.originX + metrics.blackBoxX, pixel);

    // Formatting is printf's; a null format draws nothing.
    EXPECT_EQ(cover([] { graphics->drawText("%s%d", "A", 1); }).lit,
              cover([] { graphics->drawString("A1"); }).lit);
    EXPECT_TRUE(cover([] { graphics->drawText(nullptr); }).empty());
    EXPECT_TRUE(cover([] { graphics->drawText("%s", ""); }).empty());
    // Characters beyond Windows-1252 are drawn from the faces that have them.
    EXPECT_FALSE(cover([] { graphics->drawText("%s", "中"); }).empty());
    EXPECT_FALSE(cover([] { graphics->drawText("%s", "Ж"); }).empty());
}

TEST_F(GraphicsTest, TextStandsInFrontOfTheOrigin)
{
    // The glyphs span z = 0.125 (front) to 0.025 (back): seen from the side, with the view
    // turned about Y, the text is a band 0.1 wide that starts 0.025 in front of the origin.
    const Box side = cover([] {
        glRotatef(90, 0, 1, 0); // z becomes x
        graphics->drawText("I");
    }).box();
    EXPECT_NEAR(side.min.x, 0.025f, pixel);
    EXPECT_NEAR(side.max.x, 0.125f, pixel);
}

TEST_F(GraphicsTest, LongTextIsCutAtACharacterBoundary)
{
    std::string longText;
    for (int i = 0; i < 200; ++i)
        longText += "é"; // 400 bytes: 127 whole characters fit in 255 bytes
    const GlyphMetrics& e = graphics->texts.metrics(0xE9);
    const float scale = 0.06f, left = -2.4f;
    const float expectedRight = left + scale * (126 * e.cellIncX + e.originX + e.blackBoxX);
    for (bool formatted : {true, false}) {
        const Box box = cover([&] {
            glTranslatef(left, 0, 0);
            glScalef(scale, scale, scale);
            if (formatted)
                graphics->drawText("%s", longText.c_str());
            else
                graphics->drawString(longText);
        }).box();
        EXPECT_NEAR(box.max.x, expectedRight, pixel) << (formatted ? "drawText" : "drawString");
    }
}

TEST_F(GraphicsTest, RightToLeftNamesReadFromTheRightInJoinedForms)
{
    // Seen in feedback, a name draws what its letters' joined forms draw one after another from
    // the left: for Arabic the presentation forms (initial, medial, final; a letter alone is its
    // own form), for Hebrew the letters reversed. Unshaped it would draw the isolated letters
    // from the left.
    struct Case {
        const char* text;
        std::u32string leftToRight;
        std::u32string unshaped;
    };
    const Case cases[] = {
        {"بيمار", U"\u0631\uFE8E\uFEE4\uFEF4\uFE91", U"\u0628\u064A\u0645\u0627\u0631"},
        {"מטופל", U"\u05DC\u05E4\u05D5\u05D8\u05DE", U"\u05DE\u05D8\u05D5\u05E4\u05DC"},
    };
    OutlineFont font;
    ASSERT_TRUE(font.open(Graphics::fontPattern));
    auto oneByOne = [&](const std::u32string& characters) {
        return objectVertices([&] {
            glPushMatrix();
            glTranslatef(-2, 0, 0.125f); // where drawString stands the text, seen from -2
            GlyphMetrics metrics;
            for (char32_t c : characters)
                EXPECT_TRUE(font.drawGlyph(c, metrics));
            glPopMatrix();
        });
    };
    auto same = [](const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::abs(a[i].x - b[i].x) > 1e-4f || std::abs(a[i].y - b[i].y) > 1e-4f || std::abs(a[i].z - b[i].z) > 1e-4f)
                return false;
        return true;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto drawn = objectVertices([&] {
            glPushMatrix();
            glTranslatef(-2, 0, 0);
            graphics->drawString(c.text);
            glPopMatrix();
        });
        ASSERT_FALSE(drawn.empty());
        EXPECT_TRUE(same(drawn, oneByOne(c.leftToRight)));
        EXPECT_FALSE(same(drawn, oneByOne(c.unshaped)));
        // Measured as drawn, so that centred names stand centred.
        float width = 0.0f;
        for (char32_t letter : c.leftToRight) {
            GlyphMetrics metrics;
            ASSERT_TRUE(font.metrics(letter, metrics));
            width += metrics.cellIncX;
        }
        EXPECT_NEAR(graphics->textWidth(c.text), width, 1e-5f);
    }
}

TEST_F(GraphicsTest, OddShapedTextsDrawWithoutHarm)
{
    for (const std::string& text : test::oddShapedTexts()) {
        SCOPED_TRACE(text);
        graphics->drawString(text);
        const float width = graphics->textWidth(text);
        EXPECT_TRUE(std::isfinite(width));
        EXPECT_GE(width, 0.0f);
        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, 1);
    }
    // A long name is cut at a character boundary before it is shaped: 400 bytes of beh keep 127.
    std::string longName, kept;
    for (int i = 0; i < 200; ++i)
        longName += "ب";
    for (int i = 0; i < 127; ++i)
        kept += "ب";
    EXPECT_FLOAT_EQ(graphics->textWidth(longName), graphics->textWidth(kept));
    EXPECT_EQ(cover([&] { graphics->drawString(longName); }).lit, cover([&] { graphics->drawString(kept); }).lit);
}

// Measuring lays texts out and nothing more: many shaped texts measured (more than are kept
// laid out) leave the lists that draw the shaped texts alone.
TEST_F(GraphicsTest, MeasuringLeavesTheDrawingListsAlone)
{
    const std::size_t before = graphics->texts.drawnShapedTexts();
    graphics->drawString("مريض");
    ASSERT_EQ(graphics->texts.drawnShapedTexts(), before + 1);
    const float width = graphics->textWidth("مريض");
    for (std::size_t i = 0; i <= TextDrawing::maxShapedTexts; ++i)
        EXPECT_GT(graphics->textWidth("بيمار " + std::to_string(i)), 0.0f);
    EXPECT_EQ(graphics->texts.drawnShapedTexts(), before + 1);
    EXPECT_FLOAT_EQ(graphics->textWidth("مريض"), width);
}

TEST_F(GraphicsTest, GlyphsAreClosedSolidsWoundLikeTheScene)
{
    OutlineFont font;
    ASSERT_TRUE(font.open(Graphics::fontPattern));
    // Seen from the front with back faces culled, only the front face (z = 0) remains; seen
    // from behind, only the back face (z = -0.1, at +0.1 after the turn). Both faces cover the same outline.
    glEnable(GL_CULL_FACE);
    for (char32_t c : {U'O', U'B', U'g', U'%', U'Ж', U'中'}) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        GlyphMetrics metrics;
        glLoadIdentity();
        const auto front = test::feedback([&] { ASSERT_TRUE(font.drawGlyph(c, metrics)); });
        ASSERT_FALSE(front.empty());
        for (const auto& primitive : front)
            for (const auto& v : primitive.vertices)
                EXPECT_NEAR(gl->toObject(v).z, 0.0f, 1e-3);

        glLoadIdentity();
        glRotatef(180, 0, 1, 0);
        const auto back = test::feedback([&] { font.drawGlyph(c, metrics); });
        ASSERT_FALSE(back.empty());
        for (const auto& primitive : back)
            for (const auto& v : primitive.vertices)
                EXPECT_NEAR(gl->toObject(v).z, 0.1f, 1e-3); // z mirrored by the turn
        EXPECT_EQ(front.size(), back.size());

        // Without culling the side walls join the two faces.
        glDisable(GL_CULL_FACE);
        glLoadIdentity();
        const auto all = test::feedback([&] { font.drawGlyph(c, metrics); });
        EXPECT_GT(all.size(), front.size() + back.size());
        glEnable(GL_CULL_FACE);
    }
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    GLint frontFace = 0;
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    EXPECT_EQ(frontFace, GL_CW);
}

TEST_F(GraphicsTest, DrawTextRestoresTheSceneState)
{
    glFrontFace(GL_CCW);
    graphics->drawText("Asiakas");
    GLint frontFace = 0, depth = 0;
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(frontFace, GL_CW);
    EXPECT_EQ(depth, 1);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
}

TEST(GraphicsWithoutFont, ReportsOnceAndDrawsNoText)
{
    test::OsMesaContext gl(64, 64);
    ASSERT_TRUE(gl.valid());
    gl.useObjectSpace(2);
    test::RecordingMessageBox messages;
    FcConfig* empty = FcConfigCreate(); // knows no fonts at all
    Graphics graphics;
    graphics.init(empty);
    FcConfigDestroy(empty);

    EXPECT_FALSE(graphics.hasFont());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].caption, "ERROR");
    EXPECT_EQ(graphics.textWidth("Asiakas"), 0.0f);
    auto litPixels = [&] {
        std::size_t lit = 0;
        const auto& pixels = gl.pixels();
        for (std::size_t i = 0; i < pixels.size(); i += 4)
            lit += pixels[i] != 0;
        return lit;
    };
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    graphics.setColor(1, 1, 1);
    graphics.drawText("Asiakas %d", 1);
    EXPECT_EQ(litPixels(), 0u);
    // The shapes are there all the same.
    graphics.drawSphere(1);
    EXPECT_GT(litPixels(), 0u);
    graphics.release();
    EXPECT_EQ(messages.messages.size(), 1u);
}

} // namespace
} // namespace talmo
