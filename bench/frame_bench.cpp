// Whole frames of real and synthetic models in a software GL context of window size: the
// space's work and the drawing, as the viewer runs them.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/modelloader.h"
#include "engine/sceneengine.h"
#include "platform/logdirectory.h"
#include "support/osmesacontext.h"
#include "syntheticmodel.h"

namespace {

using talmo::SceneEngine;

// TALMO_BENCH_MODEL names the model; the default is a corpus model.
std::string modelPath()
{
    const char* chosen = std::getenv("TALMO_BENCH_MODEL");
    return chosen ? chosen : TALMO_CORPUS "/mdl/CrazyBookMan_UMLDemo_UML.mdl";
}

// A scene in a software GL context of 1024 x 768, logging into /tmp.
struct BenchScene {
    BenchScene()
    {
        talmo::platform::setLogDirectory("/tmp");
        engine.InitScene();
        engine.ResizeGL(1024, 768);
    }
    talmo::test::OsMesaContext gl{1024, 768};
    SceneEngine engine;
};

void BM_RenderFrame(benchmark::State& state)
{
    BenchScene scene;
    SceneEngine& engine = scene.engine;
    talmo::loadModel(modelPath(), engine.space(), engine.strings());
    for (int i = 0; i < 40; ++i) // past the warm-up; the members fold
        engine.RenderScene(0.025f);
    const bool drawOnly = state.range(0) == 1;
    for (auto _ : state) {
        if (drawOnly) {
            // Only the space's own work, no GL drawing.
            engine.space().viewAndPick({0, 1, 0}, 2);
            engine.space().update(0.025f);
            state.PauseTiming();
            engine.space().drawScene();
            state.ResumeTiming();
        } else {
            engine.RenderScene(0.025f);
            glFinish();
        }
    }
    state.counters["objects"] = static_cast<double>(engine.space().entries().size());
    engine.ReleaseScene();
}
BENCHMARK(BM_RenderFrame)->ArgName("spaceOnly")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Frames with every text and sphere drawn whole (detail 1, as before they were drawn by their
// size on screen) and as the viewer draws them (detail 0), side by side: the home view
// (pose 0) and near the class row, half way along it (pose 1). Models: 0 examples/library.mdl,
// 1 the corpus's uml2_UML2.mdl with its units, 2 the corpus's geosciml Requirementsv3.2.xml,
// 3 a synthetic model of 2,000 classes.
void BM_RenderDetail(benchmark::State& state)
{
    const std::string synthetic = "/tmp/talmo-detail-bench-2000.mdl";
    const std::string models[] = {TALMO_EXAMPLES "/library.mdl", TALMO_CORPUS "/mdl/uml2_UML2.mdl",
                                  TALMO_CORPUS "/xmi/CGI-IUGS_geosciml_Requirementsv3.2.xml", synthetic};
    const std::string& model = models[state.range(0)];
    if (model == synthetic && !talmo::bench::writeSyntheticModel(2000, 80, synthetic)) {
        state.SkipWithError("cannot write the model");
        return;
    }
    if (!std::filesystem::exists(model)) {
        state.SkipWithError("no such model");
        return;
    }
    BenchScene scene;
    SceneEngine& engine = scene.engine;
    engine.space().graphics()->fullDetail = state.range(1) == 1;
    talmo::loadModel(model, engine.space(), engine.strings());
    for (int i = 0; i < 80; ++i)
        engine.PassScene(0.025f);
    if (state.range(2) == 1) {
        talmo::Camera& camera = engine.space().camera();
        camera.position = {120, -35, 70};
        camera.direction = {0, 0, -1};
        camera.lookAt = camera.position + camera.direction;
    }
    for (auto _ : state) {
        engine.RenderScene(0.025f);
        glFinish();
    }
    engine.ReleaseScene();
    if (model == synthetic)
        std::filesystem::remove(synthetic);
}
BENCHMARK(BM_RenderDetail)
    ->ArgNames({"model", "detail", "pose"})
    ->ArgsProduct({{0, 1, 2, 3}, {1, 0}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Whole frames of synthetic models of growing size (classes in the argument, 25 per diagram),
// seen from the home pose after the warm-up.
void BM_RenderSynthetic(benchmark::State& state)
{
    const int classes = static_cast<int>(state.range(0));
    const std::string path = "/tmp/talmo-frame-bench-" + std::to_string(classes) + ".mdl";
    if (!talmo::bench::writeSyntheticModel(classes, classes / 25, path)) {
        state.SkipWithError("cannot write the model");
        return;
    }
    BenchScene scene;
    SceneEngine& engine = scene.engine;
    talmo::loadModel(path, engine.space(), engine.strings());
    for (int i = 0; i < 40; ++i)
        engine.RenderScene(0.025f);
    for (auto _ : state) {
        engine.RenderScene(0.025f);
        glFinish();
    }
    state.counters["objects"] = static_cast<double>(engine.space().entries().size());
    state.SetComplexityN(classes);
    engine.ReleaseScene();
    std::filesystem::remove(path);
}
BENCHMARK(BM_RenderSynthetic)->Arg(100)->Arg(500)->Arg(2000)->Arg(64000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
