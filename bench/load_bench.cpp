// Loading models into the space: synthetic Rose models of growing size, and the largest
// corpus files of both formats.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/modelloader.h"
#include "graphics/space.h"
#include "platform/logdirectory.h"
#include "reader/stringlist.h"
#include "syntheticmodel.h"

namespace {

void loadOnce(benchmark::State& state, const std::string& path)
{
    talmo::platform::setLogDirectory("/tmp");
    for (auto _ : state) {
        talmo::Space space;
        talmo::StringList strings;
        const talmo::LoadResult result = talmo::loadModel(path, space, strings);
        if (result.fileMissing) {
            state.SkipWithError("model missing");
            return;
        }
        state.counters["objects"] = static_cast<double>(space.entries().size());
    }
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}

// Classes in the argument, one diagram per 25 of them.
void BM_LoadSyntheticRose(benchmark::State& state)
{
    const int classes = static_cast<int>(state.range(0));
    const std::string path = "/tmp/talmo-bench-" + std::to_string(classes) + ".mdl";
    if (!talmo::bench::writeSyntheticModel(classes, classes / 25, path)) {
        state.SkipWithError("cannot write the model");
        return;
    }
    loadOnce(state, path);
    state.SetComplexityN(classes);
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadSyntheticRose)->Arg(500)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_LoadCorpus(benchmark::State& state, const char* file)
{
    const std::string path = std::string(TALMO_CORPUS "/") + file;
    if (!std::filesystem::exists(path)) {
        state.SkipWithError("corpus missing");
        return;
    }
    loadOnce(state, path);
}
BENCHMARK_CAPTURE(BM_LoadCorpus, rose_calendar, "mdl/kocsenc_calendar-refactor_uml.mdl")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadCorpus, rose_tilemap, "mdl/evoup_simpleTileMapEditor_rose.mdl")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadCorpus, xmi_cacore_sdk, "xmi/NCIP_cacore-sdk_sdk.xmi")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadCorpus, xmi_geodrm, "xmi/ISO-TC211_HMMG_ISO19153_GeoDRM_Ed1.xml")->Unit(benchmark::kMillisecond);

} // namespace
