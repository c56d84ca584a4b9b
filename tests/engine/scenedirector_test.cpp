#include "engine/scenedirector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/sceneengine.h"
#include "graphics/scenegl.h"
#include "platform/logdirectory.h"
#include "support/osmesacontext.h"
#include "support/tempdir.h"
#include "uml/iuodiagram.h"
#include "uml/uoclass.h"
#include "uml/uodclass.h"
#include "uml/uodusecase.h"
#include "uml/uomember.h"
#include "uml/uousecase.h"

namespace talmo {
namespace {

// A use case diagram whose use case holds two closed class diagrams, "Tilaus" (which opens
// large) and "Toimitus" (which opens small), each with a class and an attribute.
class Director : public testing::Test {
protected:
    static constexpr int width = 320, height = 240;

    Director() { platform::setLogDirectory(logDir.path().string()); }
    ~Director() override
    {
        if (engine && engine->sceneReady())
            engine->ReleaseScene();
        platform::setLogDirectory("");
    }
    void SetUp() override
    {
        ASSERT_TRUE(gl.valid());
        build();
    }
    // A new engine with the scene, before its warm-up.
    void build()
    {
        if (engine && engine->sceneReady())
            engine->ReleaseScene();
        engine = std::make_unique<SceneEngine>();
        engine->InitScene();
        engine->ResizeGL(width, height);
        Space& space = engine->space();
        auto* diagram = add<UODUseCase>("Main");
        useCase = add<UOUseCase>("Tilaa");
        space.attach(useCase, diagram, {0, -5, 0}, {});
        for (const char* name : {"Tilaus", "Toimitus"}) {
            auto* sub = add<UODClass>(name);
            auto* cls = add<UOClass>(name[2] == 'l' ? "Asiakas" : "Kuljetus");
            auto* attribute = add<UOMember>(name[2] == 'l' ? "nimi" : "paino", ObjectType::Attribute);
            space.attach(cls, sub, {5, 0, 0}, {});
            space.attach(attribute, cls, {}, {});
            space.attach(sub, useCase, {0, -10, 0}, {});
        }
        space.placeTopLevel(diagram, {0, 0, 0}, {IUODiagram::tilt, 0, 0});
        engine->restartWarmUp();
    }
    template <typename Kind, typename... Args>
    Kind* add(const char* name, Args... args)
    {
        auto object = std::make_unique<Kind>(args...);
        object->setName(name);
        return static_cast<Kind*>(engine->space().add(std::move(object)));
    }
    ObjectInstance* instanceOf(const char* name)
    {
        return SceneDirector::reachableInstance(SceneDirector::findShown(engine->space(), name));
    }
    // Whether the point is in front of the camera and inside its view.
    bool inView(const Vector3& point)
    {
        const Camera& camera = engine->space().camera();
        const Vector3 v = point - camera.position;
        const float depth = v.dot(camera.direction);
        const float spread = static_cast<float>(std::tan(verticalFieldOfView * 0.5 * 3.14159265358979323846 / 180.0));
        return depth > 0 && std::abs(v.x) < depth * spread * width / height && std::abs(v.y) < depth * spread;
    }

    test::TempDir logDir;
    test::OsMesaContext gl{width, height};
    std::unique_ptr<SceneEngine> engine;
    UOUseCase* useCase = nullptr;
};

// "Show" on a member inside a closed sub-diagram opens the sub-diagram through its use case
// (bringing a small one to the large place), flies to the member and waits for the flight:
// the member stands unfolded in view.
TEST_F(Director, ShowOpensTheClosedDiagramsAboveAMember)
{
    struct Case {
        const char* member;
        const char* diagram;
        const char* sibling;
    };
    for (const Case& c : {Case{"nimi", "Tilaus", "Toimitus"}, Case{"paino", "Toimitus", "Tilaus"}}) {
        SCOPED_TRACE(c.member);
        build();
        ObjectInstance* member = instanceOf(c.member);
        ObjectInstance* diagram = instanceOf(c.diagram);
        ASSERT_FALSE(diagram->visible);

        SceneDirector director(*engine);
        EXPECT_TRUE(director.show(member));
        EXPECT_TRUE(diagram->visible);
        EXPECT_FALSE(diagram->minimised);
        EXPECT_TRUE(instanceOf(c.sibling)->minimised);
        EXPECT_TRUE(useCase->instanceAt(0)->subDiagramsOpen);
        EXPECT_FALSE(engine->space().camera().flying);
        engine->RenderScene(0.025f);
        EXPECT_TRUE(member->visible);
        EXPECT_FALSE(member->parent->minimised); // the class shows its members
        EXPECT_TRUE(inView(member->position));
    }
}

// The maximise button brings a closed sub-diagram, the small one too, upright in front of
// the camera; framing keeps the maximise distance for a diagram that fits it.
TEST_F(Director, MaximiseAClosedSubDiagram)
{
    ObjectInstance* diagram = instanceOf("Toimitus");
    SceneDirector director(*engine);
    ASSERT_TRUE(director.maximise(diagram));
    EXPECT_TRUE(diagram->maximised);
    EXPECT_FALSE(diagram->minimised);
    EXPECT_EQ(diagram->rotation, Vector3(0, 0, 0));
    director.frameDiagram(diagram, static_cast<float>(width) / height);
    const Camera& camera = engine->space().camera();
    EXPECT_FLOAT_EQ(camera.position.z - diagram->position.z, IUODiagram::maximisedDistance * diagram->scale);
    EXPECT_FLOAT_EQ(camera.position.x, diagram->position.x);
    EXPECT_TRUE(inView(diagram->position));
}

TEST_F(Director, FindsOnlyWhatIsShown)
{
    EXPECT_NE(SceneDirector::findShown(engine->space(), "Kuljetus"), nullptr);
    EXPECT_EQ(SceneDirector::findShown(engine->space(), "Ei ole"), nullptr);
    EXPECT_EQ(SceneDirector::findShown(engine->space(), nullptr), nullptr);
    add<UOClass>("Irrallinen"); // registered, but on no diagram
    EXPECT_EQ(SceneDirector::findShown(engine->space(), "Irrallinen"), nullptr);
}

} // namespace
} // namespace talmo
