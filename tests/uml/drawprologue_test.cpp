// The part of drawing every object kind shares: relations between appearances on the same
// diagram instance, lines between instances, highlight and opacity.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>

#include "graphics/graphics.h"
#include "support/graphicsfixture.h"
#include "support/testobjects.h"
#include "uml/umlcodes.h"

namespace talmo {
namespace {

using test::CountingRelation;
using test::TestObject;

class DrawPrologue : public test::GraphicsFixture<100> {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        for (TestObject* o : {&first, &second, &a, &b})
            o->setGraphics(graphics);
        d1 = first.createInstance({0, 0, 0}, {}, 0, 1, nullptr);
        d2 = second.createInstance({50, 0, 0}, {}, 0, 1, nullptr);
        a1 = a.createInstance({-1, 0, 0}, {}, 0, 1, d1);
        a2 = a.createInstance({49, 0, 0}, {}, 0, 1, d2);
        b1 = b.createInstance({1, 0, 0}, {}, 0, 1, d1);
        relation = new CountingRelation;
        relation->setFrom(&a);
        relation->setTo(&b);
        relation->connect();
    }
    void TearDown() override
    {
        for (TestObject* o : {&first, &second, &a, &b})
            o->releaseLinks();
    }

    void drawAt(TestObject& object, ObjectInstance* instance)
    {
        object.applyInstance(instance);
        object.draw();
    }

    using Rgba = std::array<std::uint8_t, 4>;
    // Whether a picture of what draw draws, unlit, on black, has a pixel of the colour near
    // its middle (within a pixel each way: a line one pixel wide may fall beside the centre).
    static bool middleShows(const std::function<void()>& draw, const std::function<bool(const Rgba&)>& colour)
    {
        gl->useObjectSpace(2.5f);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_LIGHTING);
        draw();
        for (int y = 49; y <= 51; ++y)
            for (int x = 49; x <= 51; ++x)
                if (colour(gl->pixel(x, y)))
                    return true;
        return false;
    }

    TestObject first{ObjectType::ClassDiagram}, second{ObjectType::ClassDiagram};
    TestObject a{ObjectType::Class, "A"}, b{ObjectType::Class, "B"};
    ObjectInstance *d1, *d2, *a1, *a2, *b1;
    CountingRelation* relation;
};

TEST_F(DrawPrologue, RelationsJoinAppearancesOnTheSameDiagramInstance)
{
    drawAt(a, a2); // B has no appearance on the second diagram
    EXPECT_EQ(relation->draws, 0);
    drawAt(a, a1);
    EXPECT_EQ(relation->draws, 1);
    // The other end is loaded with its appearance for the relation's draw.
    EXPECT_EQ(b.position, b1->position);

    // Whichever end is drawn first draws it; the other end skips drawn appearances.
    a1->drawnThisFrame = 1;
    drawAt(b, b1);
    EXPECT_EQ(relation->draws, 1);
}

TEST_F(DrawPrologue, OnlyClassesActorsAndUseCasesDrawRelations)
{
    struct Case {
        int type;
        bool draws;
    };
    const Case cases[] = {{ObjectType::Class, true}, {ObjectType::Actor, true}, {ObjectType::UseCase, true},
                          {ObjectType::Attribute, false}, {ObjectType::Operation, false},
                          {ObjectType::ClassDiagram, false}};
    for (const Case& c : cases) {
        a.setType(c.type);
        relation->draws = 0;
        drawAt(a, a1);
        EXPECT_EQ(relation->draws, c.draws ? 1 : 0) << c.type;
    }
    a.setType(ObjectType::Class);

    // Appearances on a sequence diagram, and appearances without a parent, draw none.
    first.setType(ObjectType::SequenceDiagram);
    relation->draws = 0;
    drawAt(a, a1);
    EXPECT_EQ(relation->draws, 0);
    ObjectInstance* loose = a.createInstance({}, {}, 0, 1, nullptr);
    drawAt(a, loose);
    EXPECT_EQ(relation->draws, 0);
}

// A member's link to its class has no relation of its own; the class draws it from the child
// link, where a link relation would be drawn, in the links' light grey.
TEST_F(DrawPrologue, MemberLinksAreDrawnFromTheChildLinks)
{
    TestObject member(ObjectType::Attribute, "m");
    member.setGraphics(graphics);
    a.addChild(&member, {}, {});
    EXPECT_EQ(member.relationCount(), 0u);
    // A member shown on A's diagram instance, right of the middle, A left of it.
    ObjectInstance* shown = member.createInstance({1.5f, 0, 0}, {}, 0, 1, d1);

    auto middleIsLinkGrey = [&] {
        return middleShows([&] { drawAt(a, a1); },
                           [](const Rgba& pixel) { return pixel[0] > 230 && pixel[1] > 230 && pixel[2] > 230; });
    };
    b1->position = {-1, 5, 0}; // A's relation to B runs away from the middle
    EXPECT_TRUE(middleIsLinkGrey());
    // Not to an appearance drawn already, nor to one on another diagram instance.
    shown->drawnThisFrame = true;
    EXPECT_FALSE(middleIsLinkGrey());
    shown->drawnThisFrame = false;
    shown->parent = d2;
    EXPECT_FALSE(middleIsLinkGrey());
    member.releaseLinks();
}

TEST_F(DrawPrologue, HighlightDoesNotAccumulate)
{
    a1->setColor({0.4f, 0.2f, 0.6f});
    for (int frame = 0; frame < 2; ++frame) {
        a.applyInstance(a1);
        a.highlighted = true;
        a.draw();
        EXPECT_FLOAT_EQ(a.drawnColors.back().r, 0.5f);
        EXPECT_FLOAT_EQ(a.drawnColors.back().g, 0.25f);
        EXPECT_FLOAT_EQ(a.drawnColors.back().b, 0.75f);
    }
    EXPECT_EQ(a1->color(), Color(0.4f, 0.2f, 0.6f));
}

TEST_F(DrawPrologue, OpacityChoosesBlendingOrLighting)
{
    a1->alpha = 0.2f;
    glDisable(GL_BLEND);
    drawAt(a, a1);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(graphics->alpha, 0.2f);

    a1->alpha = 1.0f;
    glDisable(GL_LIGHTING);
    drawAt(a, a1);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_EQ(graphics->alpha, 1.0f);
}

TEST_F(DrawPrologue, LinesRunBetweenInstancesFromTheNearestVisibleOne)
{
    // Two appearances of C on one diagram, left and right of the middle.
    TestObject c(ObjectType::Class, "C");
    c.setGraphics(graphics);
    ObjectInstance* left = c.createInstance({-1.5f, 0, 0}, {}, 0, 1, d1);
    ObjectInstance* right = c.createInstance({1.5f, 0, 0}, {}, 0, 1, d1);
    c.addLines(left);

    auto middleIsYellow = [&] {
        return middleShows(
            [&] {
                c.updateInstance(right); // a new frame: lines not drawn yet
                c.draw();
            },
            [](const Rgba& pixel) { return pixel[0] > 200 && pixel[1] > 200 && pixel[2] < 50; });
    };
    EXPECT_TRUE(middleIsYellow());
    // Drawn once per frame.
    EXPECT_TRUE(c.linesDrawnThisFrame);

    // From a hidden instance the line starts at its nearest visible ancestor (the diagram at
    // the origin); with the ancestors hidden too there is no line.
    left->visible = false;
    d1->position = {-1.5f, 0, 0};
    EXPECT_TRUE(middleIsYellow());
    d1->visible = false;
    EXPECT_FALSE(middleIsYellow());
    c.releaseLinks();
}

} // namespace
} // namespace talmo
