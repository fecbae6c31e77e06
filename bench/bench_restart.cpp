// Every death rebuilds the stage inside one frame: restartStage of the dense
// sample stage (over 200 objects, many of them moving) against a frame of
// 16.7 ms, with the parsed layouts kept from the builds before (warm) and
// with them dropped before each build (cold, as the first build of a run),
// and the part of it spent reading the objects' layout files. The default
// renderer draws nothing; the content pack and its generated parts are the
// resources.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DenseStage.h"
#include "IntroScene.h"
#include "Utils.h"
#include "engine/layout/LayoutReader.h"

namespace {

densestage::Stage& stage() {
    static densestage::Stage s = densestage::open();
    return s;
}

bool opened(benchmark::State& state) {
    const densestage::Stage& s = stage();
    if (s.layer && s.cells.size() == densestage::kCells) return true;
    state.SkipWithError("the dense stage did not open");
    return false;
}

void cacheCounters(benchmark::State& state) {
    state.counters["cached_files"] = static_cast<double>(engine::LayoutReader::cachedFileCount());
    state.counters["cached_KiB"] = static_cast<double>(engine::LayoutReader::cachedBytes()) / 1024.;
}

void BM_RestartDenseStageWarm(benchmark::State& state) {
    if (!opened(state)) return;
    densestage::Stage& s = stage();
    s.layer->restartStage();
    std::size_t objects = 0;
    for (auto _ : state) {
        engine::ReleasePool pool;
        s.layer->restartStage();
        objects = s.layer->getChildrenCount();
    }
    state.counters["children"] = static_cast<double>(objects);
    cacheCounters(state);
}
BENCHMARK(BM_RestartDenseStageWarm)->Unit(benchmark::kMillisecond);

void BM_RestartDenseStageCold(benchmark::State& state) {
    if (!opened(state)) return;
    densestage::Stage& s = stage();
    std::size_t objects = 0;
    for (auto _ : state) {
        engine::ReleasePool pool;
        engine::LayoutReader::purgeCache();
        s.layer->restartStage();
        objects = s.layer->getChildrenCount();
    }
    state.counters["children"] = static_cast<double>(objects);
}
BENCHMARK(BM_RestartDenseStageCold)->Unit(benchmark::kMillisecond);

// The same reads restartStage makes, and nothing else: one layout file per
// object, plus the plain blocks under moving spikes; warm, then cold.
std::vector<std::string> denseStageFiles() {
    std::vector<std::string> files;
    const densestage::Stage& s = stage();
    for (std::size_t i = 0; i < s.cells.size(); ++i) {
        const int type = s.cells[i]->getType();
        const int row = static_cast<int>(i) / 20;
        const int column = static_cast<int>(i) % 20;
        const std::string block = std::string((row + column) % 2 ? "gameobjects/block_normal02_world29.ccbi"
                                                                  : "gameobjects/block_normal01_world29.ccbi");
        if (type == OBJ_NONE) continue;
        if (type == OBJ_NORMAL || type == OBJ_SPIKE_MOVE) files.push_back(block);
        if (type != OBJ_NORMAL) files.push_back(Utils::getLayoutFilePathForGameobject(type));
    }
    return files;
}

void BM_ReadDenseStageLayouts(benchmark::State& state) {
    if (!opened(state)) return;
    const bool cold = state.range(0) != 0;
    const std::vector<std::string> files = denseStageFiles();
    for (auto _ : state) {
        engine::ReleasePool pool;
        if (cold) engine::LayoutReader::purgeCache();
        for (const std::string& file : files)
            benchmark::DoNotOptimize(Utils::readNodeFromLayoutFile(file, 0, 0));
    }
    state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_ReadDenseStageLayouts)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What the parsed-layout cache holds at most in a run: every layout file of
// the content pack and its generated parts, each read once, with the game's
// loaders registered.
void BM_KeepEveryPackLayout(benchmark::State& state) {
    densestage::prepareResources();
    IntroScene::registerLoaders();
    std::vector<std::string> files;
    const std::vector<std::string> roots = {std::string(TUMBLEROO_SOURCE_DIR) + "/content/",
                                            std::string(TUMBLEROO_GENERATED_CONTENT_DIR) + "/"};
    for (const std::string& root : roots)
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
            if (entry.path().extension() == ".ccbi") files.push_back(entry.path().string().substr(root.size()));
    for (auto _ : state) {
        engine::ReleasePool pool;
        engine::LayoutReader::purgeCache();
        for (const std::string& file : files)
            benchmark::DoNotOptimize(engine::LayoutReader::create()->read(file));
    }
    state.counters["files"] = static_cast<double>(files.size());
    cacheCounters(state);
}
BENCHMARK(BM_KeepEveryPackLayout)->Unit(benchmark::kMillisecond);

}  // namespace
