#include "engine/sceneengine.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/modelloader.h"
#include "engine/modelreport.h"
#include "engine/sessionreplay.h"
#include "platform/logdirectory.h"
#include "platform/messagebox.h"
#include "support/expectnear.h"
#include "support/osmesacontext.h"
#include "support/tempdir.h"
#include "uml/uoclass.h"
#include "uml/uodclass.h"
#include "uml/uodusecase.h"
#include "uml/uomember.h"
#include "uml/uousecase.h"

namespace talmo {
namespace {

using test::expectNear;

// A scene in a headless context, past its warm-up, logging into a temporary directory.
class Scene : public testing::Test {
protected:
    Scene()
    {
        platform::setLogDirectory(logDir.path().string());
        engine = std::make_unique<SceneEngine>();
        engine->setWindowTitle = [this](const char* title) { titles.push_back(title); };
    }
    ~Scene() override
    {
        if (engine->sceneReady())
            engine->ReleaseScene();
        platform::setLogDirectory("");
    }
    void SetUp() override
    {
        ASSERT_TRUE(gl.valid());
        engine->InitScene();
        engine->ResizeGL(200, 100);
    }
    void passWarmUp()
    {
        for (int i = 0; i < 40 && engine->frameTime() == 0.0f; ++i)
            engine->RenderScene(0.04f);
        for (int i = 0; i < 10; ++i)
            engine->RenderScene(0.04f); // the average settles on 0.04
    }
    std::string lastLogLine()
    {
        engine->actionLog().flush();
        const std::string all = test::readFile(engine->actionLog().fileName());
        const auto end = all.rfind("\r\n");
        const auto start = all.rfind("\r\n", end - 1);
        return all.substr(start + 2 + 11, end - start - 2 - 11); // past "hh:mm:ss - "
    }

    test::TempDir logDir;
    test::OsMesaContext gl{200, 100};
    std::unique_ptr<SceneEngine> engine;
    std::vector<std::string> titles;
};

TEST_F(Scene, MouseRay)
{
    // 2 tan(22.5 degrees) spans the height; the width follows the aspect.
    expectNear(SceneEngine::mouseRay(100, 50, 0, 0, 200, 100), {0, 0, 1});
    expectNear(SceneEngine::mouseRay(0, 0, 0, 0, 200, 100), {-0.828427f, 0.414214f, 1});
    expectNear(SceneEngine::mouseRay(200, 100, 0, 0, 200, 100), {0.828427f, -0.414214f, 1});
    expectNear(SceneEngine::mouseRay(0, 0, 0, 0, 100, 300), {-0.138071f, 0.414214f, 1});
}

// For wide, square and tall views, at scale factors 1 to 2, the pointer on the projected centre
// of a class's name box away from the middle of the view picks that class.
TEST_F(Scene, PickFollowsTheViewportAndTheScale)
{
    struct Case {
        int width, height;
        float pixelRatio;
    };
    passWarmUp();
    const Vector3 places[] = {{-60, 30, 0}, {60, 30, 0}, {-60, -30, 0}, {60, -30, 0}, {20, 0, 40}};
    std::vector<UOClass*> classes;
    for (const Vector3& place : places) {
        auto* cls = static_cast<UOClass*>(engine->space().add(std::make_unique<UOClass>()));
        cls->setName("K");
        engine->space().placeTopLevel(cls, place, {});
        cls->instanceAt(0)->scale = 2;
        classes.push_back(cls);
    }
    for (const Case& c : {Case{1600, 1000, 1}, Case{900, 700, 1}, Case{800, 500, 2}, Case{600, 600, 1.5f},
                          Case{400, 900, 1}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.pixelRatio));
        engine->ResizeGL(c.width, c.height, c.pixelRatio);
        const double spread = std::tan(22.5 * 3.14159265358979323846 / 180.0);
        for (std::size_t i = 0; i < classes.size(); ++i) {
            // The name box stands 1.125 * scale above the class's place; the camera is at home.
            const Vector3 centre = places[i] + Vector3(0, 2.25f, 0);
            const double depth = 200.0 - centre.z;
            const double ndcX = centre.x / (depth * spread * c.width / c.height);
            const double ndcY = centre.y / (depth * spread);
            const double pixelX = (ndcX + 1) * 0.5 * c.width, pixelY = (1 - ndcY) * 0.5 * c.height;
            engine->mouseMove(static_cast<int>(std::lround(pixelX / c.pixelRatio)),
                              static_cast<int>(std::lround(pixelY / c.pixelRatio)), {});
            engine->RenderScene(0.04f);
            EXPECT_EQ(engine->hoverInstance(), classes[i]->instanceAt(0)) << "class " << i;
        }
    }
}

TEST_F(Scene, WarmUpHoldsTheCameraAtHome)
{
    engine->space().camera().position = {5, 5, 5};
    engine->RenderScene(0.04f);
    EXPECT_EQ(titles, (std::vector<std::string>{"TALMO - 3D UML"}));
    EXPECT_EQ(engine->space().camera().position, Vector3(0, 0, 200));
    EXPECT_EQ(engine->space().camera().lookAt, Vector3(0, 0, 199));
    EXPECT_EQ(engine->frameTime(), 0.0f);
    // Keys are logged but move nothing during the warm-up.
    engine->HandleKey(Key::Up);
    EXPECT_EQ(engine->space().camera().position, Vector3(0, 0, 200));
    EXPECT_EQ(lastLogLine(), "Näppäimistö : Zoom in");

    passWarmUp();
    EXPECT_NEAR(engine->frameTime(), 0.04f, 1e-3);
    const std::size_t titled = titles.size();
    engine->RenderScene(0.04f);
    EXPECT_EQ(titles.size(), titled); // the title is set only while the frame time is 0

    // A load restarts the warm-up.
    engine->space().camera().position = {1, 2, 3};
    engine->restartWarmUp();
    engine->RenderScene(0.04f);
    EXPECT_EQ(engine->space().camera().position, Vector3(0, 0, 200));
}

TEST_F(Scene, Keys)
{
    passWarmUp();
    const float t = engine->frameTime();
    struct Case {
        int key;
        const char* text;
        Vector3 position;  // from the home pose
        Vector3 direction;
    };
    const float turn = 90 * t * Vector3::degreesToRadians;
    const Case cases[] = {
        {Key::Up, "Näppäimistö : Zoom in", {0, 0, 200 - 20 * t}, {0, 0, -1}},
        {Key::Down, "Näppäimistö : Zoom out", {0, 0, 200 + 20 * t}, {0, 0, -1}},
        {Key::Left, "Näppäimistö : Vasemmalle", {-20 * t, 0, 200}, {0, 0, -1}},
        {Key::Right, "Näppäimistö : Oikealle", {20 * t, 0, 200}, {0, 0, -1}},
        {Key::A, "Näppäimistö : Ylös", {0, 20 * t, 200}, {0, 0, -1}},
        {Key::Z, "Näppäimistö : Zoom alas", {0, -20 * t, 200}, {0, 0, -1}},
        {Key::S, "Näppäimistö : Kierto S", {0, 0, 200}, {-std::sin(turn), 0, -std::cos(turn)}},
        {Key::F, "Näppäimistö : Kierto F", {0, 0, 200}, {std::sin(turn), 0, -std::cos(turn)}},
        {Key::E, "Näppäimistö : Kierto E", {0, 0, 200}, {0, std::sin(turn), -std::cos(turn)}},
        {Key::D, "Näppäimistö : Kierto D", {0, 0, 200}, {0, -std::sin(turn), -std::cos(turn)}},
    };
    Camera& camera = engine->space().camera();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        camera.position = {0, 0, 200};
        camera.direction = {0, 0, -1};
        engine->HandleKey(k.key);
        expectNear(camera.position, k.position);
        expectNear(camera.direction, k.direction);
        EXPECT_EQ(lastLogLine(), k.text);
    }
    camera.position = {3, 4, 5};
    camera.direction = {1, 0, 0};
    engine->HandleKey(Key::R);
    EXPECT_EQ(camera.position, Vector3(0, 0, 200));
    EXPECT_EQ(camera.direction, Vector3(0, 0, -1));
    EXPECT_EQ(lastLogLine(), "Näppäimistö : Kameran resetointi");
    engine->HandleKey('Q'); // not in the table: nothing
    EXPECT_EQ(lastLogLine(), "Näppäimistö : Kameran resetointi");
}

// The overview: a row longer than a dozen diagrams continues in sets of rows behind and above
// it (a row of five stays as it is), and the O key flies to where every diagram is in view.
TEST_F(Scene, OverviewSeesEveryDiagram)
{
    Space& space = engine->space();
    std::vector<IUObject*> diagrams;
    auto placeRow = [&](int count, float y) {
        for (int i = 0; i < count; ++i) {
            auto* diagram = space.add(std::make_unique<UODClass>())->asObject();
            const float x = (i % 2 != 0 ? 1.0f : -1.0f) * 81.0f * static_cast<float>(i);
            space.placeTopLevel(diagram, {x, y, 0}, {-55, 0, 0});
            diagrams.push_back(diagram);
        }
    };
    placeRow(5, 30);
    std::vector<Vector3> before;
    for (const IUObject* diagram : diagrams)
        before.push_back(diagram->instanceAt(0)->position);
    space.wrapRows();
    for (std::size_t i = 0; i < diagrams.size(); ++i)
        EXPECT_EQ(diagrams[i]->instanceAt(0)->position, before[i]);

    placeRow(60, -35);
    space.wrapRows();
    std::map<float, int> perHeight;
    for (const IUObject* diagram : diagrams)
        ++perHeight[diagram->instanceAt(0)->position.y];
    // The long row in sets of rows, each 200 higher (and 100 farther back) than the one before.
    EXPECT_GT(perHeight.size(), 2u);
    EXPECT_EQ(perHeight[30], 5);
    for (const auto& [y, count] : perHeight)
        EXPECT_LE(count, 16) << y;
    EXPECT_EQ(perHeight.count(-35 + Space::wrapRise), 1u);

    passWarmUp();
    engine->HandleKey(Key::O);
    EXPECT_EQ(lastLogLine(), "Näppäimistö : Yleiskuva");
    for (int i = 0; i < 100 && space.camera().flying; ++i)
        engine->RenderScene(0.04f);
    const Camera& camera = space.camera();
    expectNear(camera.direction, {0, 0, -1});
    // Every plane's corners within the view (200 by 100 pixels, 45 degrees high).
    const float spread = std::tan(22.5f * 3.14159265f / 180.0f);
    for (const IUObject* diagram : diagrams) {
        const ObjectInstance* shown = diagram->instanceAt(0);
        for (const Vector3 corner : {Vector3(-25, -25, 0), Vector3(25, 29, 0)}) {
            const Vector3 p = shown->position + corner.rotatedBy(shown->rotation);
            const float depth = camera.position.z - p.z;
            ASSERT_GT(depth, 0.0f);
            EXPECT_LE(std::abs(p.x - camera.position.x), depth * spread * 2.0f) << p.x;
            EXPECT_LE(std::abs(p.y - camera.position.y), depth * spread) << p.y;
        }
    }
    // The sky and the far plane hold the model and the camera.
    EXPECT_GT(camera.position.z, 1000.0f);
}

TEST_F(Scene, MouseCommandsLastOneFrame)
{
    struct Case {
        MouseState state;
        int command;
    };
    MouseState ctrl, shift, both, plain;
    ctrl.left = shift.left = both.left = plain.left = true;
    ctrl.ctrl = both.ctrl = true;
    shift.shift = both.shift = true;
    for (const Case& k : {Case{ctrl, Command::Blink}, Case{shift, Command::Lines}, Case{both, Command::Lines},
                          Case{plain, Command::None}}) {
        engine->leftButtonDown(k.state);
        EXPECT_EQ(engine->mouseCommand(), k.command);
        engine->RenderScene(0.04f);
        EXPECT_EQ(engine->mouseCommand(), Command::None);
    }
    engine->leftDoubleClick();
    engine->rightDoubleClick(); // the later one counts
    EXPECT_EQ(engine->mouseCommand(), Command::Back);
}

TEST_F(Scene, Drags)
{
    passWarmUp();
    const float t = engine->frameTime();
    Camera& camera = engine->space().camera();
    MouseState none, left, middle, leftCtrl, leftShift;
    left.left = leftCtrl.left = leftShift.left = true;
    leftCtrl.ctrl = true;
    leftShift.shift = true;
    middle.middle = true;
    middle.shift = true; // modifiers do not matter with the middle button

    engine->mouseMove(100, 50, none);
    engine->mouseMove(100, 60, left); // down by 10: forward
    expectNear(camera.position, {0, 0, 200 - 20 * 10 * t});
    camera.position = {0, 0, 200};
    engine->mouseMove(110, 50, leftCtrl); // right and up by 10
    expectNear(camera.position, {20 * 10 * t, 20 * 10 * t, 200});
    camera.position = {0, 0, 200};
    engine->mouseMove(150, 90, leftShift);
    expectNear(camera.position, {0, 0, 200});
    engine->mouseMove(160, 90, middle); // right: turns right
    EXPECT_GT(camera.direction.x, 0.0f);
    EXPECT_EQ(engine->mouseX(), 160);
}

TEST_F(Scene, HoverNamesTheObjectUnderThePointer)
{
    passWarmUp();
    auto* useCase = static_cast<UOUseCase*>(engine->space().add(std::make_unique<UOUseCase>()));
    useCase->setName("Tilaa");
    engine->space().placeTopLevel(useCase, {0, 0, 0}, {});
    engine->mouseMove(100, 50, {}); // the centre of the view, on the use case
    engine->RenderScene(0.04f);
    ASSERT_EQ(engine->hoverInstance(), useCase->instanceAt(0));
    EXPECT_FALSE(engine->hoverTip().shown());
    for (int i = 0; i < 15; ++i)
        engine->RenderScene(0.04f);
    EXPECT_TRUE(engine->hoverTip().shown());

    // A double click acts on it in the next frame.
    engine->leftDoubleClick();
    engine->RenderScene(0.04f);
    EXPECT_EQ(lastLogLine(), "Tilaa<käyttötapaus> - avaa alikaaviot (ei yhtään avattavaa) - hiiren komento");

    engine->mouseMove(0, 0, {}); // off the object
    engine->RenderScene(0.04f);
    EXPECT_EQ(engine->hoverInstance(), nullptr);
    EXPECT_FALSE(engine->hoverTip().shown());

    engine->clearSpace();
    EXPECT_EQ(engine->hoverInstance(), nullptr);
}

// A log that cannot be written opens its message box inside the frame that logged; the box's
// event loop may run the next frame then. That frame must not start, nor handle the same
// double click again.
TEST_F(Scene, NoFrameStartsInsideAFrame)
{
    passWarmUp();
    Space& space = engine->space();
    auto* useCase = static_cast<UOUseCase*>(space.add(std::make_unique<UOUseCase>()));
    useCase->setName("Tilaa");
    auto* sub = static_cast<UODClass*>(space.add(std::make_unique<UODClass>()));
    sub->setName("Tilaus");
    space.attach(sub, useCase, {0, -10, 0}, {});
    space.placeTopLevel(useCase, {0, 0, 0}, {});
    engine->mouseMove(100, 50, {});
    engine->RenderScene(0.04f);
    ASSERT_EQ(engine->hoverInstance(), useCase->instanceAt(0));

    // The log's file becomes a directory: every flush fails from now on.
    const std::string file = engine->actionLog().fileName();
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    while (engine->actionLog().pendingLineCount() < ActionLog::maxPendingLines)
        engine->HandleKey(Key::R);
    int boxes = 0;
    const platform::MessageBoxHandler previous =
        platform::setMessageBoxHandler([&](const std::string&, const std::string&, platform::MessageIcon) {
            if (++boxes < 3)
                engine->RenderScene(1.0f); // what the box's event loop would do
        });
    engine->leftDoubleClick();
    engine->RenderScene(0.04f);
    platform::setMessageBoxHandler(previous);
    EXPECT_EQ(boxes, 1);
    EXPECT_NEAR(engine->frameTime(), 0.04f, 1e-4f); // the nested frame never ran

    std::filesystem::remove(file);
    ASSERT_TRUE(engine->actionLog().flush());
    const std::string all = test::readFile(file);
    std::size_t opened = 0;
    for (std::size_t at = all.find("Tilaa<"); at != std::string::npos; at = all.find("Tilaa<", at + 1))
        ++opened;
    EXPECT_EQ(opened, 1u) << all;
}

// A snapshot draws only its last frame: frames passed without drawing leave the scene as drawn
// ones do, so the picture is the same.
TEST_F(Scene, FramesPassedWithoutDrawingLeadToTheSamePicture)
{
    auto picture = [this](bool passFirst) {
        engine->ReleaseScene();
        engine = std::make_unique<SceneEngine>();
        engine->InitScene();
        engine->ResizeGL(200, 100);
        loadModel(TALMO_TEST_DATA "/sequence_two_lifelines.mdl", engine->space(), engine->strings());
        engine->restartWarmUp();
        // Over the middle, then a double-click there: the pick, a flight and any opening count too.
        engine->mouseMove(100, 50, {});
        for (int frame = 1; frame < 80; ++frame) {
            if (frame == 50)
                engine->leftDoubleClick();
            if (passFirst)
                engine->PassScene(0.025f);
            else
                engine->RenderScene(0.025f);
        }
        engine->RenderScene(0.025f);
        glFinish();
        return gl.pixels();
    };
    const auto drawn = picture(false);
    const auto passed = picture(true);
    ASSERT_EQ(drawn.size(), passed.size());
    EXPECT_TRUE(drawn == passed);
    EXPECT_NE(std::count(drawn.begin(), drawn.end(), drawn[0]), static_cast<std::ptrdiff_t>(drawn.size()));
}

// The picture of a model as the window shows it after opening, drawn with the drawing object
// set up by `setUp`.
std::vector<std::uint8_t> openedPicture(const std::string& model, int width, int height,
                                        const std::function<void(Graphics&)>& setUp)
{
    test::OsMesaContext context(width, height);
    EXPECT_TRUE(context.valid());
    SceneEngine engine;
    engine.InitScene();
    engine.ResizeGL(width, height);
    setUp(*engine.space().graphics());
    loadModel(model, engine.space(), engine.strings());
    engine.restartWarmUp();
    for (int frame = 1; frame < 80; ++frame)
        engine.PassScene(0.025f);
    engine.RenderScene(0.025f);
    glFinish();
    std::vector<std::uint8_t> pixels = context.pixels();
    engine.ReleaseScene();
    return pixels;
}

// Texts and spheres a pixel or two on screen are drawn flat, coarse or not at all: the window
// as it opens shows the same picture as with every detail drawn, but for a few pixels where
// those details were.
TEST(SceneDetail, SmallDetailsLeaveThePictureAsItWas)
{
    test::TempDir logDir;
    platform::setLogDirectory(logDir.path().string());
    const int width = 640, height = 480;
    auto picture = [&](const std::string& model, bool fullDetail) {
        return openedPicture(model, width, height, [&](Graphics& graphics) { graphics.fullDetail = fullDetail; });
    };
    for (const std::string& model :
         {std::string(TALMO_EXAMPLES "/library.mdl"), std::string(TALMO_TEST_DATA "/model_with_units.mdl")}) {
        SCOPED_TRACE(model);
        const std::vector<std::uint8_t> whole = picture(model, true);
        const std::vector<std::uint8_t> drawn = picture(model, false);
        ASSERT_EQ(whole.size(), drawn.size());
        std::size_t differing = 0, shown = 0;
        for (std::size_t i = 0; i < whole.size(); i += 4) {
            int largest = 0;
            for (std::size_t c = 0; c < 3; ++c)
                largest = std::max(largest, std::abs(int(whole[i + c]) - int(drawn[i + c])));
            differing += largest > 16;
            shown += whole[i] != whole[0] || whole[i + 1] != whole[1] || whole[i + 2] != whole[2];
        }
        const std::size_t total = whole.size() / 4;
        EXPECT_GT(shown, total / 20); // the model is in the picture
        EXPECT_LT(differing, total / 1000) << differing << " of " << total << " pixels differ";
    }
    platform::setLogDirectory("");
}

// The frame handed to the renderer in parts, after every object, is the same picture to the
// pixel as the frame handed over whole.
TEST(SceneDetail, AFrameFlushedInPartsIsTheSamePicture)
{
    test::TempDir logDir;
    platform::setLogDirectory(logDir.path().string());
    const std::string model = TALMO_EXAMPLES "/library.mdl";
    auto picture = [&](std::chrono::microseconds interval) {
        return openedPicture(model, 640, 480, [&](Graphics& graphics) { graphics.flushInterval = interval; });
    };
    const std::vector<std::uint8_t> inParts = picture(std::chrono::microseconds(0));
    const std::vector<std::uint8_t> whole = picture(std::chrono::hours(1));
    ASSERT_EQ(inParts.size(), whole.size());
    EXPECT_TRUE(inParts == whole);
    EXPECT_NE(std::count(whole.begin(), whole.end(), whole[0]), static_cast<std::ptrdiff_t>(whole.size()));
    platform::setLogDirectory("");
}

TEST_F(Scene, ReleaseClosesTheLog)
{
    const std::string file = engine->actionLog().fileName();
    engine->ReleaseScene();
    EXPECT_NE(test::readFile(file).find("Logitiedosto suljettu"), std::string::npos);
    EXPECT_FALSE(engine->sceneReady());
    engine->RenderScene(0.04f); // nothing, no crash
    engine->HandleKey(Key::Up);
}

} // namespace
} // namespace talmo

namespace talmo {
namespace {

// Context menu and toolbar commands, without GL: the commands act on objects and the log.
class Commands : public testing::Test {
protected:
    Commands()
    {
        platform::setLogDirectory(logDir.path().string());
        engine = std::make_unique<SceneEngine>();
        Space& space = engine->space();
        diagram = static_cast<UODUseCase*>(space.add(std::make_unique<UODUseCase>()));
        diagram->setName("Main");
        useCase = static_cast<UOUseCase*>(space.add(std::make_unique<UOUseCase>()));
        useCase->setName("Tilaa");
        sub = static_cast<UODClass*>(space.add(std::make_unique<UODClass>()));
        sub->setName("Tilaus");
        cls = static_cast<UOClass*>(space.add(std::make_unique<UOClass>()));
        cls->setName("Asiakas");
        attribute = static_cast<UOMember*>(space.add(std::make_unique<UOMember>(ObjectType::Attribute)));
        attribute->setName("nimi");
        space.attach(useCase, diagram, {}, {});
        space.attach(sub, useCase, {0, -10, 0}, {});
        space.attach(cls, sub, {5, 0, 0}, {});
        space.attach(attribute, cls, {}, {});
        space.placeTopLevel(diagram, {0, 0, 0}, {});
    }
    ~Commands() override
    {
        engine->clearSpace();
        engine.reset();
        platform::setLogDirectory("");
    }
    std::vector<std::string> entries()
    {
        engine->actionLog().flush();
        std::vector<std::string> bodies;
        const std::string all = test::readFile(engine->actionLog().fileName());
        for (std::size_t at = 0; at < all.size();) {
            const std::size_t end = all.find("\r\n", at);
            const std::string line = all.substr(at, end - at);
            bodies.push_back(line.substr(line.find(" - ") + 3));
            at = end + 2;
        }
        bodies.erase(bodies.begin()); // the header
        return bodies;
    }

    test::TempDir logDir;
    std::unique_ptr<SceneEngine> engine;
    UODUseCase* diagram;
    UOUseCase* useCase;
    UODClass* sub;
    UOClass* cls;
    UOMember* attribute;
};

TEST_F(Commands, MenusByType)
{
    struct Case {
        int type;
        int menu;
    };
    for (const Case& k : {Case{5, 0}, Case{8, 1}, Case{9, 2}, Case{10, 3}, Case{11, 4}, Case{12, 5}, Case{6, 6},
                          Case{7, 7}, Case{13, -1}, Case{3, -1}})
        EXPECT_EQ(SceneEngine::menuIndexFor(k.type), k.menu) << k.type;
    EXPECT_FALSE(engine->OpenObjectMenu(nullptr, false));
    EXPECT_TRUE(engine->OpenObjectMenu(attribute->instanceAt(0), true));
}

TEST_F(Commands, ShowOpensTheHiddenAncestorsFirst)
{
    ObjectInstance* c = cls->instanceAt(0);
    ASSERT_FALSE(sub->instanceAt(0)->visible); // the use case's sub-diagram is closed
    engine->OpenObjectMenu(c, true);
    engine->OnShow();
    // The hidden sub-diagram got 27 first (a zoom: its buttons are not hovered), then the class.
    EXPECT_EQ(entries(), (std::vector<std::string>{"Tilaus<luokkakaavio> - zoom in - puun komento",
                                                   "Asiakas<luokka> - zoom in - puun komento"}));
    // A visible top-level diagram gets 27 alone.
    engine->OpenObjectMenu(diagram->instanceAt(0), false);
    engine->OnShow();
    EXPECT_EQ(entries().back(), "Main<käyttötapauskaavio> - zoom in - contextmenu komento");
}

TEST_F(Commands, DrawLinesAndShowInTree)
{
    ObjectInstance* a = attribute->instanceAt(0);
    engine->OpenObjectMenu(a, true);
    engine->OnDrawLines(); // one instance: the member only flashes
    EXPECT_FALSE(attribute->hasAnyLines());
    EXPECT_EQ(engine->OnShowInTree(), a);
    EXPECT_EQ(entries().back(), "nimi<atribuutti> - näytä puussa - puun komento");
    engine->clearSpace();
    EXPECT_EQ(engine->contextInstance(), nullptr);
}

TEST_F(Commands, ToolbarCommands)
{
    engine->OnFatherChildLines();
    EXPECT_FALSE(engine->space().showParentLinks);
    engine->OnFatherChildLines();
    EXPECT_TRUE(engine->space().showParentLinks);
    engine->OnDrawAllLines();
    EXPECT_TRUE(useCase->hasAnyLines());
    EXPECT_TRUE(cls->hasAnyLines());
    EXPECT_FALSE(attribute->hasAnyLines()); // members and diagrams are skipped
    EXPECT_FALSE(diagram->hasAnyLines());
    engine->OnHideAllLines();
    EXPECT_FALSE(cls->hasAnyLines());
    EXPECT_EQ(entries(), (std::vector<std::string>{"Piilota viivat lapsi-isä objektien välille",
                                                   "Näytä viivat lapsi-isä objektien välille",
                                                   "Työkalupalkki komento - piirrä kaikki viivat",
                                                   "Työkalupalkki komento - piilota kaikki viivat"}));
}

// Beside the action log, the session record: every log line an event of its kind with the
// same text (an object command with its parts and its appearance's place in --dump's order),
// the camera sampled while it moves.
TEST_F(Scene, TheSessionRecordFollowsTheLog)
{
    const std::string model = TALMO_EXAMPLES "/library.mdl";
    const LoadResult result = loadModel(model, engine->space(), engine->strings());
    engine->startSession(model, 200, 100);
    ASSERT_TRUE(engine->sessionRecord().active());
    engine->logLine(SessionRecord::Kind::File, "Tiedosto " + model + " otettu käsittelyyn");
    passWarmUp();
    for (int i = 0; i < 10; ++i) {
        engine->HandleKey(Key::Up);
        engine->RenderScene(0.04f);
    }
    IUObject* book = engine->space().findObject("Book", ObjectType::Class);
    ASSERT_NE(book, nullptr);
    ObjectInstance* shown = book->instanceAt(0);
    ASSERT_TRUE(engine->OpenObjectMenu(shown, false));
    engine->OnShow();
    engine->OnOverview();
    for (int i = 0; i < 80; ++i) // past the flight (1.5 s): the camera comes to rest
        engine->RenderScene(0.04f);

    // The log's lines after its header, and the record's events, in order.
    engine->actionLog().flush();
    std::vector<std::string> logged;
    {
        std::istringstream in(test::readFile(engine->actionLog().fileName()));
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.size() > 11 && line.find("Logi avattu") == std::string::npos)
                logged.push_back(line.substr(11)); // past "hh:mm:ss - "
        }
    }
    std::vector<nlohmann::json> events, samples;
    {
        std::istringstream in(test::readFile(engine->sessionRecord().fileName()));
        std::string header;
        std::getline(in, header);
        EXPECT_EQ(nlohmann::json::parse(header)["model"], std::filesystem::absolute(model).lexically_normal().string());
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json parsed = nlohmann::json::parse(line);
            (parsed.contains("event") ? events : samples).push_back(parsed);
        }
    }
    std::vector<std::string> texts;
    for (const nlohmann::json& event : events)
        texts.push_back(event["text"]);
    EXPECT_EQ(texts, logged);
    std::vector<std::string> kinds;
    for (const nlohmann::json& event : events)
        if (kinds.empty() || kinds.back() != event["event"])
            kinds.push_back(event["event"]);
    EXPECT_EQ(kinds, (std::vector<std::string>{"file", "key", "object", "toolbar"}));
    // The frames run faster than the clock here: at least the first pose and the resting one.
    ASSERT_GE(samples.size(), 2u);
    const Vector3 eye = engine->space().camera().position;
    EXPECT_NEAR(samples.back()["cam"][0].get<float>(), eye.x, 1e-3f);
    EXPECT_NEAR(samples.back()["cam"][2].get<float>(), eye.z, 1e-3f);

    // The object event names the appearance: counted through --dump's objects in order.
    const nlohmann::json* zoom = nullptr;
    for (const nlohmann::json& event : events)
        if (event["event"] == "object")
            zoom = &event;
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ((*zoom)["object"], "Book");
    EXPECT_EQ((*zoom)["type"], ObjectType::Class);
    EXPECT_EQ((*zoom)["action"], Action::ZoomIn);
    EXPECT_EQ((*zoom)["source"], CommandSource::ContextMenu);
    const nlohmann::json dump = nlohmann::json::parse(dumpReport(model, engine->space(), result));
    long index = (*zoom)["instance"];
    const nlohmann::json* owner = nullptr;
    for (const nlohmann::json& object : dump["objects"]) {
        if (index < static_cast<long>(object["instances"].size())) {
            owner = &object;
            break;
        }
        index -= static_cast<long>(object["instances"].size());
    }
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ((*owner)["name"], "Book");
    EXPECT_EQ((*owner)["instances"][index]["position"][0].get<float>(), shown->position.x);
}

// A recorded session played on the scene: the camera at the record's poses (between samples
// in between), the commands that changed the view done again at their times, logging nothing.
TEST(SessionReplay, TheViewFollowsTheRecord)
{
    test::TempDir logDir;
    platform::setLogDirectory(logDir.path().string());
    test::OsMesaContext gl{200, 100};
    ASSERT_TRUE(gl.valid());
    SceneEngine scene(nullptr, false);
    scene.InitScene();
    scene.ResizeGL(200, 100);
    loadModel(TALMO_EXAMPLES "/library.mdl", scene.space(), scene.strings());
    for (int i = 0; i < 40; ++i)
        scene.PassScene(0.025f);
    IUObject* borrow = scene.space().findObject("Borrow Item", ObjectType::UseCase);
    IUObject* flow = scene.space().findObject("Borrow Item - Basic Flow", ObjectType::SequenceDiagram);
    ASSERT_NE(borrow, nullptr);
    ASSERT_NE(flow, nullptr);
    ObjectInstance* useCase = borrow->instanceAt(0);
    ObjectInstance* subDiagram = flow->findInstance(useCase);
    ASSERT_NE(subDiagram, nullptr);
    EXPECT_FALSE(subDiagram->visible);

    SessionData session;
    session.samples = {{0.0, {0, 0, 200}, {0, 0, 0}}, {1.0, {0, 20, 100}, {0, 90, 0}}, {2.0, {0, 20, 100}, {0, 90, 0}}};
    SessionData::Event open;
    open.t = 1.5;
    open.kind = "object";
    open.object = "Borrow Item";
    open.type = ObjectType::UseCase;
    open.action = Action::OpenSubDiagrams;
    open.source = CommandSource::Mouse;
    open.instance = scene.space().dumpIndex(useCase);
    session.events = {open};

    SessionReplay player(scene, session);
    Vector3 position, direction;
    ASSERT_TRUE(player.poseAt(0.5, position, direction));
    expectNear(position, {0, 10, 150});
    direction.normalize();
    expectNear(direction, Vector3(std::sqrt(0.5f), 0, -std::sqrt(0.5f)));
    player.advanceTo(1.0);
    EXPECT_EQ(player.lastEvent(), nullptr);
    expectNear(scene.space().camera().position, {0, 20, 100});
    expectNear(scene.space().camera().direction, {1, 0, 0});
    scene.RenderScene(0.025f);
    player.advanceTo(1.6);
    ASSERT_EQ(player.lastEvent(), &session.events[0]);
    for (int i = 0; i < 80; ++i) {
        player.advanceTo(1.6 + i * 0.025);
        scene.RenderScene(0.025f);
    }
    EXPECT_TRUE(subDiagram->visible);
    // The command's own flight gave way to the record's camera.
    expectNear(scene.space().camera().position, {0, 20, 100});
    EXPECT_EQ(scene.actionLog().fileName(), "");
    scene.ReleaseScene();
    platform::setLogDirectory("");
}

} // namespace
} // namespace talmo
