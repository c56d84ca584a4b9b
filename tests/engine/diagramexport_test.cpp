#include "engine/diagramexport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/modelloader.h"
#include "engine/sceneengine.h"
#include "graphics/scenegl.h"
#include "platform/logdirectory.h"
#include "support/osmesacontext.h"
#include "support/tempdir.h"
#include "uml/iuobject.h"
#include "uml/umlcodes.h"

namespace talmo {
namespace {

constexpr int width = 320, height = 240;

// The share of the picture's pixels that differ from the clear colour.
double shownShare(const std::vector<std::uint8_t>& rgba)
{
    std::size_t shown = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(int(rgba[i + c]) - int(sceneClearColor[c] * 255.0f + 0.5f)) > 2) {
                ++shown;
                break;
            }
    return static_cast<double>(shown) / static_cast<double>(rgba.size() / 4);
}

class Export : public testing::Test {
protected:
    Export() { platform::setLogDirectory(logDir.path().string()); }
    ~Export() override
    {
        if (engine.sceneReady())
            engine.ReleaseScene();
        platform::setLogDirectory("");
    }
    void load(const std::string& model)
    {
        ASSERT_TRUE(gl.valid());
        engine.InitScene();
        engine.ResizeGL(width, height);
        ASSERT_EQ(loadModel(model, engine.space(), engine.strings()).code, 0);
        engine.restartWarmUp();
        engine.mouseMove(-100000, -100000, {});
    }

    test::TempDir logDir;
    test::OsMesaContext gl{width, height};
    SceneEngine engine;
};

// Every class, use case and sequence diagram of the sample models gets a picture: it stands
// maximised and alone in front of the camera, classes on class diagrams show their members,
// and the diagram fills a good part of the picture.
TEST_F(Export, EveryDiagramOfTheSampleModelsStandsMaximised)
{
    // The Rose model also holds the empty component and deployment diagrams Rose makes.
    const std::map<int, int> common{
        {ObjectType::ClassDiagram, 3}, {ObjectType::UseCaseDiagram, 1}, {ObjectType::SequenceDiagram, 2}};
    std::map<int, int> rose = common;
    rose[ObjectType::ComponentDiagram] = 1;
    rose[ObjectType::DeploymentDiagram] = 1;
    for (const auto& [model, expectedKinds] :
         {std::pair{TALMO_EXAMPLES "/library.mdl", rose}, std::pair{TALMO_EXAMPLES "/library.xmi", common}}) {
        SCOPED_TRACE(model);
        load(model);
        DiagramExport pictures(engine);
        std::map<int, int> kinds;
        for (const DiagramExport::Picture& picture : pictures.pictures()) {
            SCOPED_TRACE(picture.fileName);
            ++kinds[picture.diagram->type()];
            ASSERT_TRUE(pictures.stage(picture, static_cast<float>(width) / height));
            engine.RenderScene(0.025f);
            glFinish();
            ObjectInstance* shown = SceneDirector::reachableInstance(picture.diagram);
            EXPECT_TRUE(shown->visible && shown->maximised);
            EXPECT_EQ(shown->rotation, Vector3(0, 0, 0));
            EXPECT_GT(shownShare(gl.pixels()), 0.3);
            // A class heading a lifeline keeps its members in: they belong to class diagrams.
            const bool sequence = picture.diagram->type() == ObjectType::SequenceDiagram;
            for (const ChildLink& link : picture.diagram->children()) {
                if (link.child->type() != ObjectType::Class || link.child->children().empty())
                    continue;
                EXPECT_EQ(IUObject::findInstance(link, shown)->minimised, sequence) << link.child->name();
            }
            // Nothing of the other diagrams stands in the picture.
            for (const DiagramExport::Picture& other : pictures.pictures()) {
                if (other.diagram == picture.diagram || IUObject::appearsAbove(shown, other.diagram))
                    continue;
                for (ObjectInstance* instance : other.diagram->instances())
                    EXPECT_FALSE(instance->visible) << other.diagram->name();
            }
        }
        EXPECT_EQ(pictures.unshown().size(), 0u);
        EXPECT_EQ(kinds, expectedKinds);
        engine.ReleaseScene();
    }
}

// Each picture starts from the scene as it stood after loading: a sub-diagram opened for one
// picture is closed again for the next, and the camera is back home.
TEST_F(Export, TheSceneIsPutBackBeforeEachPicture)
{
    load(TALMO_EXAMPLES "/library.mdl");
    DiagramExport pictures(engine);
    const auto& all = pictures.pictures();
    const auto sequence = std::find_if(all.begin(), all.end(), [](const DiagramExport::Picture& p) {
        return p.diagram->type() == ObjectType::SequenceDiagram;
    });
    const auto useCases = std::find_if(all.begin(), all.end(), [](const DiagramExport::Picture& p) {
        return p.diagram->type() == ObjectType::UseCaseDiagram;
    });
    ASSERT_NE(sequence, all.end());
    ASSERT_NE(useCases, all.end());
    ObjectInstance* sub = SceneDirector::reachableInstance(sequence->diagram);
    ObjectInstance* top = SceneDirector::reachableInstance(useCases->diagram);
    const Vector3 topPlace = top->position;
    ASSERT_FALSE(sub->visible);

    ASSERT_TRUE(pictures.stage(*sequence, 4.0f / 3.0f));
    EXPECT_TRUE(sub->visible && sub->maximised);
    EXPECT_TRUE(sub->parent->subDiagramsOpen);
    ASSERT_TRUE(pictures.stage(*useCases, 4.0f / 3.0f));
    EXPECT_FALSE(sub->visible);
    EXPECT_FALSE(sub->maximised);
    EXPECT_FALSE(sub->parent->subDiagramsOpen);
    EXPECT_EQ(top->position, topPlace + Vector3(0, 25, 0)); // lifted once by its own maximise
}

} // namespace
} // namespace talmo
