// The per-frame work of the space (preparation, gathering, depth order, picking, animation
// and camera update) and the registry's look-ups, on synthetic models of growing size.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include <GL/gl.h>

#include "graphics/scenegl.h"
#include "space/space.h"
#include "support/osmesacontext.h"
#include "support/testobjects.h"
#include "uml/umlcodes.h"

namespace {

using talmo::Space;
using talmo::Vector3;
using talmo::test::TestObject;

// n use cases on a square grid 5 units apart around the origin, each placed once.
void fillGrid(Space& space, int n, std::vector<std::string>& names)
{
    const int side = static_cast<int>(std::ceil(std::sqrt(n)));
    names.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        names[i] = "object" + std::to_string(i);
        auto object = std::make_unique<TestObject>(talmo::ObjectType::UseCase, names[i].c_str());
        auto* placed = static_cast<TestObject*>(space.add(std::move(object)));
        const float x = (i % side - side / 2) * 5.0f, z = (i / side - side / 2) * 5.0f;
        space.placeTopLevel(placed, {x, 0, z}, {});
    }
}

void BM_Frame(benchmark::State& state)
{
    talmo::test::OsMesaContext gl(64, 64);
    Space space;
    std::vector<std::string> names;
    fillGrid(space, static_cast<int>(state.range(0)), names);
    for (auto _ : state) {
        // A ray that meets nothing: every gathered instance is tested.
        space.viewAndPick({0, 1, 0}, talmo::Command::None);
        space.update(0.025f);
        benchmark::DoNotOptimize(space.drawList().data());
    }
    state.counters["gathered"] = static_cast<double>(space.drawList().size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Frame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// A frame in a space that draws (a GL context and the drawing resources), with the same
// 1,000 use cases in view and the rest of the N behind the eye: what can neither show nor be
// picked is left alone, so the frame's work follows what is in view, not the model's size.
void BM_FrameInView(benchmark::State& state)
{
    talmo::test::OsMesaContext gl(64, 64);
    Space space;
    space.init();
    talmo::setupProjection(64, 64);
    std::vector<std::string> names;
    const int n = static_cast<int>(state.range(0)), inView = 1000;
    fillGrid(space, inView, names);
    names.resize(static_cast<std::size_t>(n));
    const int side = static_cast<int>(std::ceil(std::sqrt(n - inView)));
    for (int i = inView; i < n; ++i) {
        names[i] = "object" + std::to_string(i);
        auto object = std::make_unique<TestObject>(talmo::ObjectType::UseCase, names[i].c_str());
        auto* placed = static_cast<TestObject*>(space.add(std::move(object)));
        const int k = i - inView;
        space.placeTopLevel(placed, {(k % side - side / 2) * 5.0f, 0, 400.0f + (k / side) * 5.0f}, {});
    }
    for (auto _ : state) {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        space.viewAndPick({0, 1, 0}, talmo::Command::None);
        space.update(0.025f);
        benchmark::DoNotOptimize(space.drawList().data());
    }
    state.counters["gathered"] = static_cast<double>(space.drawList().size());
    space.shutdown();
}
BENCHMARK(BM_FrameInView)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RegisterAndFind(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<std::string> names(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        names[i] = "object" + std::to_string(i % (n / 4 + 1)); // four namesakes each
    for (auto _ : state) {
        Space space;
        std::vector<TestObject*> parents;
        for (int i = 0; i < n; ++i) {
            auto object = std::make_unique<TestObject>(talmo::ObjectType::Class, names[i].c_str());
            object->setKey(names[i].c_str());
            parents.push_back(static_cast<TestObject*>(space.add(std::move(object))));
        }
        // Every object looked up by name and key, and attached under the previous one.
        for (int i = 1; i < n; ++i) {
            benchmark::DoNotOptimize(space.find(names[i].c_str(), talmo::ObjectType::Class));
            benchmark::DoNotOptimize(space.findByKey(names[i].c_str()));
            space.attach(parents[i], parents[i - 1], {1, 0, 0}, {});
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RegisterAndFind)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
