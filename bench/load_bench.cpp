// Loading models into the space: synthetic Rose and XMI models of growing size, and the
// largest corpus files of both formats; and the XML reading of the XMI reader beside
// pugixml's parse of the same text.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/modelloader.h"
#include "platform/filecontents.h"
#include "platform/logdirectory.h"
#include "reader/petalscanner.h"
#include "reader/rosemdl.h"
#include "reader/rosemdldata.h"
#include "reader/stringlist.h"
#include "reader/xmi/xmiencoding.h"
#include "reader/xmi/xmitagreader.h"
#include "heapcount.h"
#include "space/space.h"
#include "syntheticmodel.h"

namespace {

// Besides the time: the file's size, and the megabytes allocated at the peak of the load and
// held by the loaded model at its end.
void loadOnce(benchmark::State& state, const std::string& path)
{
    talmo::platform::setLogDirectory("/tmp");
    for (auto _ : state) {
        talmo::bench::markHeap();
        const std::size_t before = talmo::bench::heapCount().held;
        talmo::Space space;
        talmo::StringList strings;
        const talmo::LoadResult result = talmo::loadModel(path, space, strings);
        if (result.fileMissing) {
            state.SkipWithError("model missing");
            return;
        }
        const talmo::bench::HeapCount heap = talmo::bench::heapCount();
        state.counters["objects"] = static_cast<double>(space.entries().size());
        state.counters["peak MB"] = static_cast<double>(heap.peak - before) / 1e6;
        state.counters["held MB"] = static_cast<double>(heap.held - before) / 1e6;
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
BENCHMARK(BM_LoadSyntheticRose)->Arg(500)->Arg(2000)->Arg(8000)->Arg(32000)->Arg(64000)->Unit(benchmark::kMillisecond)->Complexity();

// The synthetic Rose model of this many classes (25 per diagram), written once per size.
std::string syntheticRose(int classes)
{
    const std::string path = "/tmp/talmo-bench-stages-" + std::to_string(classes) + ".mdl";
    if (!std::filesystem::exists(path) && !talmo::bench::writeSyntheticModel(classes, classes / 25, path))
        return {};
    return path;
}

// The first stage of a Rose load alone: the petal scan of the decoded text into a tree.
void BM_ScanRose(benchmark::State& state)
{
    std::string text;
    if (!talmo::platform::readWholeFile(syntheticRose(static_cast<int>(state.range(0))), text)) {
        state.SkipWithError("cannot write the model");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        talmo::RoseMdlData tree;
        state.ResumeTiming();
        talmo::PetalScanner::scanText(text, tree);
        benchmark::DoNotOptimize(tree.nodeCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ScanRose)->Arg(64000)->Unit(benchmark::kMillisecond);

// The Rose reader alone: read, decode, scan, the record walk and the references, into the
// document, without building the space.
void BM_ReadRose(benchmark::State& state)
{
    const std::string path = syntheticRose(static_cast<int>(state.range(0)));
    talmo::platform::setLogDirectory("/tmp");
    for (auto _ : state) {
        talmo::StringList strings;
        talmo::RoseMdl reader(strings);
        reader.load(nullptr, path.c_str());
        state.counters["classes"] = static_cast<double>(reader.classCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_ReadRose)->Arg(64000)->Unit(benchmark::kMillisecond);

// The synthetic XMI model of this many classes (25 per diagram), written once per size.
std::string syntheticXmi(int classes)
{
    const std::string path = "/tmp/talmo-bench-" + std::to_string(classes) + ".xmi";
    if (!std::filesystem::exists(path) && !talmo::bench::writeSyntheticXmi(classes, (classes + 24) / 25, path))
        return {};
    return path;
}

// Classes in the argument; 7,600 classes make a file of 50 MB.
void BM_LoadSyntheticXmi(benchmark::State& state)
{
    const int classes = static_cast<int>(state.range(0));
    const std::string path = syntheticXmi(classes);
    if (path.empty()) {
        state.SkipWithError("cannot write the model");
        return;
    }
    loadOnce(state, path);
    state.SetComplexityN(classes);
}
BENCHMARK(BM_LoadSyntheticXmi)->Arg(500)->Arg(2000)->Arg(7600)->Unit(benchmark::kMillisecond)->Complexity();

// The same model as XMI 2.1, as Enterprise Architect writes it; 28,000 classes make 50 MB.
void BM_LoadSyntheticXmi2(benchmark::State& state)
{
    const int classes = static_cast<int>(state.range(0));
    const std::string path = "/tmp/talmo-bench-" + std::to_string(classes) + "-xmi2.xmi";
    if (!std::filesystem::exists(path) && !talmo::bench::writeSyntheticXmi2(classes, (classes + 24) / 25, path)) {
        state.SkipWithError("cannot write the model");
        return;
    }
    loadOnce(state, path);
    state.SetComplexityN(classes);
}
BENCHMARK(BM_LoadSyntheticXmi2)->Arg(2000)->Arg(28000)->Unit(benchmark::kMillisecond)->Complexity();

// The file's text as the XMI reader reads its elements from it.
std::string decodedXmi(int classes)
{
    std::string text;
    const std::string path = syntheticXmi(classes);
    if (!path.empty() && talmo::platform::readWholeFile(path, text))
        talmo::XmiEncoding::decodeInPlace(text);
    return text;
}

// Our XML reading alone: every tag of the text, with the stack of open elements, as the
// XMI reader walks them before it maps any.
void BM_XmiElementReading(benchmark::State& state)
{
    const std::string text = decodedXmi(static_cast<int>(state.range(0)));
    std::size_t elements = 0;
    for (auto _ : state) {
        talmo::XmiTagReader reader(text);
        talmo::XmiTag tag;
        std::vector<std::size_t> open;
        elements = 0;
        while (reader.next(tag) == talmo::XmiTagReader::TagRead) {
            if (tag.kind == talmo::XmiTag::End) {
                if (!open.empty())
                    open.pop_back();
                continue;
            }
            ++elements;
            if (tag.kind == talmo::XmiTag::Start)
                open.push_back(tag.attributes.size());
        }
        benchmark::DoNotOptimize(elements);
    }
    state.counters["elements"] = static_cast<double>(elements);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_XmiElementReading)->Arg(7600)->Unit(benchmark::kMillisecond);

// The yardstick: pugixml parses the same text into its document tree.
void BM_PugixmlParse(benchmark::State& state)
{
    const std::string text = decodedXmi(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        pugi::xml_document document;
        const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
        if (!result) {
            state.SkipWithError(result.description());
            return;
        }
        benchmark::DoNotOptimize(document.first_child());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_PugixmlParse)->Arg(7600)->Unit(benchmark::kMillisecond);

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
