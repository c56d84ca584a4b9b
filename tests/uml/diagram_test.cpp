// Diagrams: the title bar and plane pick with the button hover zones, and the commands of
// the window buttons. Runs without GL except where a test draws.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "graphics/scenegl.h"
#include "space/space.h"
#include "support/expectnear.h"
#include "support/graphicsfixture.h"
#include "support/recordinglog.h"
#include "uml/umlcodes.h"
#include "uml/uoclass.h"
#include "uml/uodclass.h"
#include "uml/uodusecase.h"
#include "uml/uousecase.h"

namespace talmo {
namespace {

using test::expectNear;

class Diagrams : public testing::Test {
protected:
    Diagrams()
    {
        space.log = &recording.log();
        diagram = static_cast<UODClass*>(space.add(std::make_unique<UODClass>()));
        diagram->setName("Luokat");
        cls = static_cast<UOClass*>(space.add(std::make_unique<UOClass>()));
        cls->setName("Asiakas");
        space.attach(cls, diagram, {10, 0, 0}, {});
        space.placeTopLevel(diagram, {0, 0, 0}, {});
        top = diagram->instanceAt(0);
        home();
    }
    void home()
    {
        space.camera().position = {0, 0, 200};
        space.camera().direction = {0, 0, -1};
        space.camera().flying = false;
        space.camera().update(0);
    }
    // The ray from the camera at (0, 0, 200) to a point of the plane z = 0.
    static Vector3 rayTo(float x, float y) { return {x / 200, y / 200, 1}; }
    bool pickAt(float x, float y)
    {
        diagram->applyInstance(top);
        return diagram->pick(rayTo(x, y));
    }

    test::RecordingLog recording;
    Space space;
    UODClass* diagram;
    UOClass* cls;
    ObjectInstance* top;
};

TEST_F(Diagrams, TitleBarHoverZonesAndPlane)
{
    struct Case {
        float x, y;
        bool hit, close, maximise, minimise;
    };
    // The bar: x in (-25, 25), y in (25, 29) for the upright diagram at the origin.
    const Case cases[] = {
        {22, 27, true, true, false, false},  {19, 27, true, false, true, false},
        {15, 27, true, false, false, true},  {10, 27, true, false, false, false},
        {-24, 28.9f, true, false, false, false}, {0, 10, true, false, false, false},
        {0, 30, false, false, false, false}, {26, 0, false, false, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.x << "," << k.y);
        EXPECT_EQ(pickAt(k.x, k.y), k.hit);
        EXPECT_EQ(top->closeHover, k.close);
        EXPECT_EQ(top->maximiseHover, k.maximise);
        EXPECT_EQ(top->minimiseHover, k.minimise);
        if (k.hit)
            expectNear(diagram->pickPoint, {k.x, k.y, 0}, 1e-3f);
    }

    // Scaled and tilted: the bar stays upright above the tilted plane's top edge.
    top->scale = 2;
    top->rotation = {-55, 0, 0};
    const float barY = 50 * std::cos(55 * Vector3::degreesToRadians) + 4;
    const float barZ = -50 * std::sin(55 * Vector3::degreesToRadians);
    diagram->applyInstance(top);
    // Aim at the bar centre's depth: the ray meets the bar's plane at barZ.
    const Vector3 target(44, barY, barZ);
    const Vector3 toTarget = target - space.camera().position;
    EXPECT_TRUE(diagram->pick({toTarget.x / -toTarget.z, toTarget.y / -toTarget.z, 1}));
    EXPECT_TRUE(top->closeHover); // 42 < 44 < 50 at scale 2
}

TEST_F(Diagrams, ClickOutsideTheButtonsZoomsToThePickedPoint)
{
    pickAt(10, 27);
    diagram->handleCommand(top, Command::Show, &space, CommandSource::Mouse);
    ASSERT_TRUE(space.camera().flying);
    expectNear(space.camera().flightEnd, {10, 27, 100}, 1e-3f); // halfway to the point's depth
    pickAt(0, 0);
    diagram->handleCommand(top, Command::Back, &space, CommandSource::ContextMenu);
    expectNear(space.camera().flightEnd, {0, 0, 500}, 1e-3f);
    EXPECT_EQ(recording.entries(), (std::vector<std::string>{"Luokat<luokkakaavio> - zoom in - hiiren komento",
                                                             "Luokat<luokkakaavio> - zoom out - contextmenu komento"}));
}

TEST_F(Diagrams, MinimiseOnALargeDiagramDoesNothing)
{
    pickAt(15, 27);
    diagram->handleCommand(top, Command::Show, &space, CommandSource::Mouse);
    EXPECT_TRUE(recording.entries().empty());
    EXPECT_TRUE(space.manipulator().empty());
    diagram->handleCommand(top, Command::Blink, &space, CommandSource::Mouse);
    EXPECT_TRUE(recording.entries().empty());
}

TEST_F(Diagrams, LinesToggle)
{
    diagram->handleCommand(top, Command::Lines, &space, CommandSource::Mouse);
    EXPECT_TRUE(diagram->hasLines(top));
    diagram->handleCommand(top, Command::Lines, &space, CommandSource::Mouse);
    EXPECT_FALSE(diagram->hasAnyLines());
    EXPECT_EQ(recording.entries(), (std::vector<std::string>{"Luokat<luokkakaavio> - piirrä viivat - hiiren komento",
                                                             "Luokat<luokkakaavio> - piilota viivat - hiiren komento"}));
}

// A sub-diagram opened below a use case, then maximised and restored.
TEST(SubDiagramWindow, MaximiseAndRestore)
{
    test::RecordingLog recording;
    Space space;
    space.log = &recording.log();
    space.camera().position = {0, 0, 200};
    auto* diagram = static_cast<UODUseCase*>(space.add(std::make_unique<UODUseCase>()));
    diagram->setName("Main");
    auto* useCase = static_cast<UOUseCase*>(space.add(std::make_unique<UOUseCase>()));
    useCase->setName("Tilaa");
    auto* sub = static_cast<UODClass*>(space.add(std::make_unique<UODClass>()));
    sub->setName("Tilaus");
    auto* cls = static_cast<UOClass*>(space.add(std::make_unique<UOClass>()));
    cls->setName("Asiakas");
    space.attach(useCase, diagram, {}, {});
    space.attach(sub, useCase, {0, -10, 0}, {});
    space.attach(cls, sub, {10, 0, 0}, {});
    space.placeTopLevel(diagram, {0, 0, 0}, {});
    useCase->handleCommand(useCase->instanceAt(0), Command::Show, &space, CommandSource::Mouse);
    for (int i = 0; i < 3; ++i)
        space.update(1.0f);
    ObjectInstance* s = sub->instanceAt(0);
    ObjectInstance* c = cls->instanceAt(0);
    ASSERT_TRUE(s->visible);
    const Vector3 opened = s->position;

    s->maximiseHover = true;
    sub->handleCommand(s, Command::Show, &space, CommandSource::Mouse);
    EXPECT_TRUE(s->maximised);
    EXPECT_EQ(s->rotation, Vector3(0, 0, 0));
    EXPECT_EQ(c->rotation, Vector3(0, 0, 0)); // the elements turn upright with it
    EXPECT_TRUE(c->visible);
    EXPECT_TRUE(space.camera().flying);
    // The camera frames the whole diagram where it stays (it comes down again as its top
    // diagram rises): the title bar above the plane and the plane's foot both in view,
    // the nearest at the maximise distance.
    const Vector3 eye = space.camera().flightEnd;
    const float distance = eye.z - opened.z;
    const float halfView = distance * std::tan(22.5f * 3.14159265f / 180.0f);
    EXPECT_GE(distance, IUODiagram::maximisedDistance * s->scale - 1e-3f);
    EXPECT_LE(opened.y + (IUODiagram::halfSize + 4) * s->scale, eye.y + halfView);
    EXPECT_GE(opened.y - IUODiagram::halfSize * s->scale, eye.y - halfView);
    EXPECT_GT(eye.y, opened.y); // centred between the title bar's top and the plane's foot
    EXPECT_EQ(space.camera().flightEndDirection, Vector3(0, 0, -1));
    for (int i = 0; i < 3; ++i)
        space.update(1.0f);
    // The top diagram rose by 25 and the sub-diagram came down by 25 relative to it.
    expectNear(diagram->instanceAt(0)->position, {0, 65, 0});
    expectNear(s->position, opened);

    s->maximiseHover = true;
    sub->handleCommand(s, Command::Show, &space, CommandSource::Mouse);
    EXPECT_FALSE(s->maximised);
    EXPECT_EQ(s->rotation, Vector3(-55, 0, 0));
    for (int i = 0; i < 3; ++i)
        space.update(1.0f);
    expectNear(diagram->instanceAt(0)->position, {0, 40, 0});
    expectNear(s->position, opened);

    // Restoring writes no line.
    const auto entries = recording.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1], "Tilaus<luokkakaavio> - maximoi - hiiren komento");

    // A maximised sub-diagram is not closed.
    s->maximiseHover = true;
    sub->handleCommand(s, Command::Show, &space, CommandSource::Mouse);
    sub->close(s, &space);
    EXPECT_TRUE(s->visible);
    EXPECT_EQ(space.manipulator().functionCount(s), 1u); // only the maximise's move
}

// A sub-diagram below a class stands open from the start and is never lifted by an open
// command: a close click does nothing to it or to the diagram above.
// "Show" from the menu or the tree brings its object into view whatever the mouse last
// picked: a diagram stands maximised and whole in front of the camera, a class in the middle
// of the view near enough to read its members; the mouse's Show still zooms to its point.
TEST(ShowFromMenuAndTree, BringsTheObjectIntoView)
{
    test::RecordingLog recording;
    Space space;
    space.log = &recording.log();
    Camera& camera = space.camera();
    camera.position = {0, 0, 200};
    camera.aspect = 1.6f;
    camera.viewHeight = 900;
    auto* diagram = static_cast<UODClass*>(space.add(std::make_unique<UODClass>()));
    diagram->setName("Classifiers Hierarchy");
    auto* cls = static_cast<UOClass*>(space.add(std::make_unique<UOClass>()));
    cls->setName("Classifier");
    auto* member = static_cast<UOClass*>(space.add(std::make_unique<UOClass>()));
    member->setType(ObjectType::Attribute);
    member->setName("isAbstract");
    space.attach(member, cls, {}, {});
    space.attach(cls, diagram, {10, 5, 0}, {});
    space.placeTopLevel(diagram, {600, -35, 0}, {-55, 0, 0});
    ObjectInstance* shown = diagram->instanceAt(0);
    ObjectInstance* element = cls->instanceAt(0);
    const float spread = std::tan(22.5f * 3.14159265f / 180.0f);

    // A stale pick point far from the diagram, as the mouse left it.
    diagram->pickPoint = {0, 0, 0};
    diagram->handleCommand(shown, Command::Show, &space, CommandSource::Tree);
    for (int i = 0; i < 3; ++i)
        space.update(1.0f);
    EXPECT_TRUE(shown->maximised);
    EXPECT_EQ(shown->rotation, Vector3(0, 0, 0));
    expectNear(camera.direction, {0, 0, -1});
    const float halfView = (camera.position.z - shown->position.z) * spread;
    // The plane, its title bar and its boxes in the view, the diagram in the middle.
    EXPECT_LE(shown->position.y + IUODiagram::halfSize + 4, camera.position.y + halfView);
    EXPECT_GE(shown->position.y - IUODiagram::halfSize, camera.position.y - halfView);
    EXPECT_LE(shown->position.x + IUODiagram::halfSize, camera.position.x + halfView * camera.aspect);
    EXPECT_GE(shown->position.x - IUODiagram::halfSize, camera.position.x - halfView * camera.aspect);
    // Shown again: it stays maximised, the camera frames it again.
    camera.position = {0, 0, 200};
    diagram->handleCommand(shown, Command::Show, &space, CommandSource::ContextMenu);
    for (int i = 0; i < 3; ++i)
        space.update(1.0f);
    EXPECT_TRUE(shown->maximised);
    EXPECT_NEAR(camera.position.x, shown->position.x, 5.0f);

    cls->handleCommand(element, Command::Show, &space, CommandSource::ContextMenu);
    for (int i = 0; i < 3; ++i)
        space.update(1.0f);
    // In front of the class, nearer than its members fold, their names 12 pixels high or more.
    const float distance = camera.position.z - element->position.z;
    EXPECT_GT(distance, 0.0f);
    EXPECT_LT(distance, UOClass::foldDistance * element->scale);
    EXPECT_NEAR(camera.position.x, element->position.x, 2 * element->scale);
    const float memberPixels = 0.7f * 0.5f * element->scale * 900 / (2 * distance * spread);
    EXPECT_GE(memberPixels, 12.0f - 1e-3f);

    // The mouse's Show zooms halfway to the point it picked.
    camera.position = {0, 0, 200};
    diagram->pickPoint = {0, 0, 100};
    diagram->handleCommand(shown, Command::Show, &space, CommandSource::Mouse);
    for (int i = 0; i < 3; ++i)
        space.update(1.0f);
    expectNear(camera.position, {0, 0, 150});

    const std::vector<std::string> expected = {
        "Classifiers Hierarchy<luokkakaavio> - zoom in - puun komento",
        "Classifiers Hierarchy<luokkakaavio> - zoom in - contextmenu komento",
        "Classifier<luokka> - zoom in - contextmenu komento",
        "Classifiers Hierarchy<luokkakaavio> - zoom in - hiiren komento",
    };
    EXPECT_EQ(recording.entries(), expected);
}

TEST(SubDiagramWindow, ADiagramBelowAClassIsNotClosed)
{
    test::RecordingLog recording;
    Space space;
    space.log = &recording.log();
    auto* diagram = static_cast<UODClass*>(space.add(std::make_unique<UODClass>()));
    auto* cls = static_cast<UOClass*>(space.add(std::make_unique<UOClass>()));
    auto* sub = static_cast<UODClass*>(space.add(std::make_unique<UODClass>()));
    sub->setName("Oma");
    space.attach(cls, diagram, {}, {});
    space.attach(sub, cls, {0, -10, 0}, {});
    space.placeTopLevel(diagram, {0, 0, 0}, {});
    ObjectInstance* s = sub->instanceAt(0);
    ASSERT_TRUE(s->visible);
    const Vector3 topAt = diagram->instanceAt(0)->position;

    s->closeHover = true;
    sub->handleCommand(s, Command::Show, &space, CommandSource::Mouse);
    sub->close(s, &space);
    for (int i = 0; i < 3; ++i)
        space.update(1.0f);
    EXPECT_TRUE(s->visible);
    EXPECT_TRUE(recording.entries().empty());
    EXPECT_EQ(diagram->instanceAt(0)->position, topAt);
}

// Drawing: the title shrinks for long names.
class DiagramDrawing : public test::GraphicsFixture<200> {};

TEST_F(DiagramDrawing, TitlesEndBeforeTheBoxes)
{
    UODClass diagram;
    diagram.setGraphics(graphics);
    diagram.parentLinesFlag = false;
    ObjectInstance* upright = diagram.createInstance({0, 0, 0}, {}, 0, 1, nullptr);
    // The bar and its boxes seen closely, upright; the boxes span x from 13 to 25.
    auto draw = [&](const char* name) {
        diagram.setName(name);
        gl->useObjectWindow(4, 27, 22);
        setupSceneLighting();
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        diagram.updateInstance(upright);
        diagram.draw();
    };
    auto dark = [&](float x, float y) {
        const auto p = gl->pixelAt(x, y);
        return p[0] < 40 && p[1] < 40 && p[2] < 40;
    };
    std::vector<bool> boxes;
    draw("M");
    for (float x = 13.0f; x < 25.0f; x += 0.2f)
        for (float y = 25.2f; y < 29.0f; y += 0.2f)
            boxes.push_back(dark(x, y));

    std::string wide;
    while (graphics->textWidth(wide) < 90)
        wide += "W";
    struct Case {
        const char* name;
        bool shrinks;
    };
    for (const Case& k : {Case{"Main", false}, Case{"Catalogue", false}, Case{"Borrow Item - Basic Flow", true},
                          Case{"Lending Classes and Their Relations", true}, Case{wide.c_str(), true}}) {
        SCOPED_TRACE(k.name);
        draw(k.name);
        EXPECT_EQ(diagram.titleScale() < 1.0f, k.shrinks);
        // The boxes look as they do beside a one-letter title: the title stays out of them.
        std::size_t i = 0;
        int covered = 0;
        for (float x = 13.0f; x < 25.0f; x += 0.2f)
            for (float y = 25.2f; y < 29.0f; y += 0.2f)
                covered += dark(x, y) != boxes[i++];
        EXPECT_EQ(covered, 0);
        // A shrunk title still uses its room: it reaches to near the boxes.
        if (k.shrinks) {
            bool nearTheBoxes = false;
            for (float x = 10.5f; x < 12.8f && !nearTheBoxes; x += 0.1f)
                for (float y = 25.2f; y < 29.0f && !nearTheBoxes; y += 0.1f)
                    nearTheBoxes = dark(x, y);
            EXPECT_TRUE(nearTheBoxes);
        }
    }
    diagram.setName(nullptr);
    EXPECT_FLOAT_EQ(diagram.titleScale(), 1.0f);
    diagram.releaseLinks();
}

// Drawn, the title stands upright on the bar, in black: from the bar's left end when it reads
// left to right, up to the room's end before the boxes when it reads right to left.
TEST_F(DiagramDrawing, TheTitleStandsAtTheStartOfItsReadingOnTheBar)
{
    struct Case {
        const char* name;
        bool rightToLeft;
    };
    for (const Case& c : {Case{"Main", false}, Case{"מטופל", true}}) {
        SCOPED_TRACE(c.name);
        UODClass diagram;
        diagram.setGraphics(graphics);
        ObjectInstance* instance = diagram.createInstance({0, 0, 0}, {-55, 0, 0}, 0, 1, nullptr);
        diagram.setName(c.name);
        gl->useObjectSpace(60);
        setupSceneLighting();
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST); // the text stands in front of the translucent bar
        glDepthFunc(GL_LEQUAL);
        diagram.applyInstance(instance);
        diagram.draw();
        const float barY = 25 * std::cos(55 * Vector3::degreesToRadians) + 2;
        const int row = static_cast<int>((barY + 60) / 120 * 200);
        // The dark pixels of the row left of the boxes, which start at x = 13.
        int leftmost = -1, rightmost = -1;
        for (int x = 0; (x + 0.5f) / 200 * 120 - 60 < 13; ++x) {
            const auto p = gl->pixel(x, row);
            if (p[0] < 40 && p[1] < 40 && p[2] < 40) {
                leftmost = leftmost < 0 ? x : leftmost;
                rightmost = x;
            }
        }
        ASSERT_GE(leftmost, 0);
        const auto [from, to] = IUODiagram::titleSpan(4 * diagram.titleScale() * graphics->textWidth(c.name), c.rightToLeft);
        if (c.rightToLeft) {
            EXPECT_NEAR((rightmost + 0.5f) / 200 * 120 - 60, to, 1.5f);
            EXPECT_GT((leftmost + 0.5f) / 200 * 120 - 60, -10);
        } else {
            EXPECT_NEAR((leftmost + 0.5f) / 200 * 120 - 60, -21, 1.5f);
        }
        EXPECT_FLOAT_EQ(to - from, 4 * diagram.titleScale() * graphics->textWidth(c.name));
        diagram.releaseLinks();
    }
}

// The close cross shows only on a sub-diagram that a use case opened, and not while it is
// maximised; elsewhere the plain button of a top-level diagram stands there. Seen closely
// around the close button at (23, 27): the cross's bars lie on its diagonals, so a point
// on a diagonal looks unlike a point beside it only where the cross is drawn.
TEST_F(DiagramDrawing, TheCloseCrossOnlyWhereAUseCaseOpenedTheDiagram)
{
    UOClass cls;
    UOUseCase useCase;
    struct Case {
        const char* name;
        IUObject* element; // the owner of the parent instance; none for a top-level diagram
        bool maximised;
        bool cross;
    };
    const Case cases[] = {
        {"top-level", nullptr, false, false},
        {"below a class", &cls, false, false},
        {"below a use case", &useCase, false, true},
        {"below a use case, maximised", &useCase, true, false},
    };
    setupSceneLighting();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        UODClass diagram;
        diagram.setGraphics(graphics);
        diagram.parentLinesFlag = false;
        ObjectInstance parent;
        parent.owner = k.element;
        ObjectInstance* instance = diagram.createInstance({}, {}, 0, 1, k.element ? &parent : nullptr);
        instance->maximised = k.maximised;
        gl->useObjectWindow(23, 27, 2);
        glDisable(GL_DEPTH_TEST);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        diagram.updateInstance(instance);
        diagram.draw();
        int unlike = 0;
        for (const float dx : {-0.7f, 0.7f}) {
            for (const float dy : {-0.7f, 0.7f}) {
                const auto onDiagonal = gl->pixelAt(23 + dx, 27 + dy);
                const auto beside = gl->pixelAt(23 + dx, 27);
                int difference = 0;
                for (int c = 0; c < 3; ++c)
                    difference += std::abs(onDiagonal[c] - beside[c]);
                unlike += difference > 30;
            }
        }
        EXPECT_EQ(unlike, k.cross ? 4 : 0);
        diagram.releaseLinks();
    }
}

} // namespace
} // namespace talmo
