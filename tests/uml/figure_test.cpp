// The figures of state, activity, component and deployment diagrams, and packages on diagrams:
// each form leaves its own shape in a picture, and a transition its rod and arrow head.
#include "uml/uofigure.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "support/graphicsfixture.h"
#include "uml/umlcodes.h"
#include "uml/uopacket.h"
#include "uml/urtransition.h"

namespace talmo {
namespace {

using Form = UOFigure::Form;
using Rgb = std::array<int, 3>;

constexpr int size = 200;
constexpr float half = 20.0f; // the picture spans -20 to 20 units each way

class FigureDrawing : public test::GraphicsFixture<size> {
protected:
    // Clears to mid grey, so that both black and pale shapes stand out, and runs draw.
    void render(const std::function<void()>& draw)
    {
        gl->useObjectSpace(half);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glClearColor(0.5f, 0.5f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        draw();
        glFinish();
        m_pixels = gl->pixels();
    }
    Rgb at(float x, float y) const
    {
        const int px = static_cast<int>((x + half) / (2 * half) * size);
        const int py = static_cast<int>((y + half) / (2 * half) * size);
        const std::size_t i = (static_cast<std::size_t>(py) * size + static_cast<std::size_t>(px)) * 4;
        return {m_pixels[i], m_pixels[i + 1], m_pixels[i + 2]};
    }
    static bool grey(Rgb c) { return c == Rgb{127, 127, 127} || c == Rgb{128, 128, 128}; }
    static bool dark(Rgb c) { return c[0] + c[1] + c[2] < 120; }
    static bool pale(Rgb c) { return c[0] + c[1] + c[2] > 540; }

    std::vector<std::uint8_t> m_pixels;
};

// Each form at the origin, named "Waiting": points that lie inside its shape and points that
// lie inside its box but outside the shape, in units of the figure's drawn extent (1: its
// edge).
TEST_F(FigureDrawing, EachFormLeavesItsShape)
{
    struct Point {
        float x, y;
        std::function<bool(Rgb)> expect;
        const char* what;
    };
    const auto isDark = [](Rgb c) { return dark(c); };
    const auto isPale = [](Rgb c) { return pale(c); };
    const auto isGrey = [](Rgb c) { return grey(c); };
    const auto tinted = [](Rgb c) { return !grey(c) && c[0] + c[1] + c[2] > 3 * 110 && c[0] + c[1] + c[2] < 3 * 170; };
    const struct {
        Form form;
        bool upright;
        std::vector<Point> points;
    } cases[] = {
        {Form::State, false, {{-0.9f, 0.0f, isPale, "inside"}, {-0.99f, 0.97f, isGrey, "the rounded corner"}}},
        {Form::ActionState, false, {{-0.7f, 0.0f, isPale, "inside"}, {-0.97f, 0.9f, isGrey, "the round end"}}},
        {Form::Initial, false, {{0.0f, 0.0f, isDark, "the disc"}, {0.9f, 0.9f, isGrey, "beyond the disc"}}},
        {Form::Final, false, {{0.0f, 0.0f, isDark, "the inner disc"}, {0.8f, 0.0f, isPale, "the ring"},
                              {0.9f, 0.9f, isGrey, "beyond the ring"}}},
        {Form::History, false, {{0.8f, 0.0f, isPale, "the ring"}, {0.9f, 0.9f, isGrey, "beyond the ring"}}},
        {Form::Choice, false, {{0.0f, 0.5f, isPale, "the diamond"}, {0.8f, 0.8f, isGrey, "outside the diamond"}}},
        {Form::Decision, false, {{-0.5f, 0.0f, isPale, "the diamond"}, {-0.8f, -0.8f, isGrey, "outside the diamond"}}},
        {Form::Bar, false, {{0.9f, 0.0f, isDark, "the bar's end"}, {0.0f, 4.0f, isGrey, "above the bar"}}},
        {Form::Bar, true, {{0.0f, 0.9f, isDark, "the bar's end"}, {4.0f, 0.0f, isGrey, "beside the bar"}}},
        {Form::Swimlane, false, {{0.5f, -0.5f, tinted, "the band"}, {1.2f, 0.0f, isGrey, "beside the band"}}},
        {Form::Component, false, {{-1.05f, 0.45f, isPale, "a tab"}, {-1.1f, 0.0f, isGrey, "between the tabs"},
                                  {0.5f, -0.5f, isPale, "the box"}}},
        {Form::Node, false, {{0.0f, 1.15f, [](Rgb c) { return !grey(c); }, "the top face"},
                             {0.5f, -0.5f, isPale, "the front"}, {-0.99f, 1.3f, isGrey, "left of the top face"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.form) * 10 + c.upright);
        UOFigure figure(c.form);
        figure.setGraphics(graphics);
        figure.setName("Waiting");
        figure.setUpright(c.upright);
        figure.setBand({6.0f, 12.0f});
        ObjectInstance* instance = figure.createInstance({0, 0, 0}, {}, 0, 1, nullptr);
        figure.applyInstance(instance);
        render([&] { figure.draw(); });
        const UOFigure::Extent e = figure.extent(graphics->textWidth("Waiting"));
        const float w = UOFigure::drawingScale * e.halfWidth, h = UOFigure::drawingScale * e.halfHeight;
        for (const Point& p : c.points)
            EXPECT_TRUE(p.expect(at(p.x * w, p.y * h))) << p.what;
    }
}

// The name stands dark in a state's slab, a component's box and a node's front.
TEST_F(FigureDrawing, NamesStandInTheirFigures)
{
    for (const Form form : {Form::State, Form::ActionState, Form::Component, Form::Node}) {
        SCOPED_TRACE(static_cast<int>(form));
        UOFigure figure(form);
        figure.setGraphics(graphics);
        figure.setName("Waiting");
        figure.applyInstance(figure.createInstance({0, 0, 0}, {}, 0, 1, nullptr));
        render([&] { figure.draw(); });
        const float textHalf = 0.5f * UOFigure::drawingScale * graphics->textWidth("Waiting");
        int darkPixels = 0;
        for (float x = -textHalf; x < textHalf; x += 0.2f)
            for (float y = -0.6f; y < 0.6f; y += 0.2f)
                darkPixels += dark(at(x, y));
        EXPECT_GT(darkPixels, 10);
    }
}

// A package shown on a diagram is a folder: a box with a tab on its top left; at the top
// level it is the diagram's cube with its title bar.
TEST_F(FigureDrawing, APackageOnADiagramIsAFolder)
{
    UOPacket diagram;
    UOPacket package;
    package.setGraphics(graphics);
    package.setName("Orders");
    ObjectInstance* top = diagram.createInstance({0, 0, 0}, {}, 0, 1, nullptr);
    ObjectInstance* instance = package.createInstance({0, 0, 0}, {}, 0, 1, top);
    package.applyInstance(instance);
    render([&] { package.draw(); });
    const UOFigure::Extent e = UOFigure::folderExtent(graphics->textWidth("Orders"));
    const float w = UOFigure::drawingScale * e.halfWidth, h = UOFigure::drawingScale * e.halfHeight;
    const float tab = UOFigure::drawingScale * 0.5f * UOFigure::folderTab;
    EXPECT_FALSE(grey(at(-0.9f * w, h + tab))) << "the tab";
    EXPECT_TRUE(grey(at(0.9f * w, h + tab))) << "beside the tab";
    EXPECT_FALSE(grey(at(0.9f * w, -0.9f * h))) << "the box";
    EXPECT_TRUE(grey(at(1.1f * w, 0.0f))) << "beside the box";
}

// A transition is a rod from its source to its target with an arrow head at the target's
// edge.
TEST_F(FigureDrawing, ATransitionEndsInAnArrowHeadAtItsTarget)
{
    UOFigure from(Form::Initial), to(Form::State);
    for (UOFigure* figure : {&from, &to}) {
        figure->setGraphics(graphics);
        figure->setName("Ready");
    }
    // At scale 2, so that the rod is some pixels wide.
    to.applyInstance(to.createInstance({12, 0, 0}, {}, 0, 2, nullptr));
    from.applyInstance(from.createInstance({-14, 0, 0}, {}, 0, 2, nullptr));
    URTransition transition;
    transition.setGraphics(graphics);
    transition.setFrom(&from);
    transition.setTo(&to);
    render([&] { transition.draw(); });
    const float edge = 12.0f - 2.0f * UOFigure::drawingScale * to.extent(graphics->textWidth("Ready")).halfWidth;
    // The rod along the way; the head, wider than the rod, just before the target's edge.
    EXPECT_FALSE(grey(at(-2.0f, 0.1f)));
    EXPECT_TRUE(grey(at(-2.0f, 0.7f)));
    EXPECT_FALSE(grey(at(edge - 2.0f, 0.5f)));
    EXPECT_TRUE(grey(at(edge - 2.0f, 1.5f)));
    EXPECT_TRUE(grey(at(edge + 0.6f, 0.5f))); // nothing past the tip but the rod
    EXPECT_STREQ(objectTypeText(transition.type()), "<siirtymä>");
}

} // namespace
} // namespace talmo
