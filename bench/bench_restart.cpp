// Every death rebuilds the stage inside one frame: restartStage of the dense
// sample stage (over 200 objects, many of them moving) against a frame of
// 16.7 ms, and the part of it spent reading the objects' layout files. The
// default renderer draws nothing; the content pack and its generated parts
// are the resources.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Ball.h"
#include "Bullet.h"
#include "DataManager.h"
#include "Effect.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "BuilderLoader.h"
#include "MapTile.h"
#include "Utils.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/textures/SpriteFrameCache.h"

namespace {

const char* kDenseStage = "stage.w29.s28";
constexpr int kWorld29 = 33;

struct Stage {
    GameLayer* layer = nullptr;
    std::vector<MapData*> cells;
};

// The play screen on the dense stage as an editor test play (no catalogue
// needed), entered and started.
Stage& stage() {
    static Stage s = [] {
        Stage made;
        engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
        engine::FileUtils::getInstance()->setResourceRoot(std::string(TUMBLEROO_SOURCE_DIR) + "/content");
        engine::FileUtils::getInstance()->setSearchPaths({TUMBLEROO_GENERATED_CONTENT_DIR});
        registerBuilderLoader<Ball, GameObjectLoader>("Ball");
        registerBuilderLoader<MapTile, GameObjectLoader>("MapTile");
        registerBuilderLoader<Bullet, GameObjectLoader>("Bullet");
        registerBuilderLoader<Effect, engine::NodeLoader>("Effect");
        for (const char* sheet : {"ccbResources/ui001.plist", "ccbResources/ui002.plist", "ccbResources/ui007.plist"})
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        DataManager* dm = DataManager::sharedManager();
        dm->setSelectedWorldIndex(kWorld29);
        made.cells = dm->getMapdataForStage(kDenseStage);
        dm->setEditingMapData(made.cells);
        dm->isEditorTestPlay = true;
        GameScene* scene = GameScene::create();
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->runFrame(1.f / 60);
        made.layer = dynamic_cast<GameLayer*>(scene->getBaseNode());
        return made;
    }();
    return s;
}

void BM_RestartDenseStage(benchmark::State& state) {
    Stage& s = stage();
    if (!s.layer || s.cells.size() != 260) {
        state.SkipWithError("the dense stage did not open");
        return;
    }
    std::size_t objects = 0;
    for (auto _ : state) {
        engine::ReleasePool pool;
        s.layer->restartStage();
        objects = s.layer->getChildrenCount();
    }
    state.counters["children"] = static_cast<double>(objects);
}
BENCHMARK(BM_RestartDenseStage)->Unit(benchmark::kMillisecond);

// The same reads restartStage makes, and nothing else: one layout file per
// object, plus the plain blocks under moving spikes.
void BM_ReadDenseStageLayouts(benchmark::State& state) {
    Stage& s = stage();
    std::vector<std::string> files;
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
    for (auto _ : state) {
        engine::ReleasePool pool;
        for (const std::string& file : files)
            benchmark::DoNotOptimize(Utils::readNodeFromLayoutFile(file, 0, 0));
    }
    state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_ReadDenseStageLayouts)->Unit(benchmark::kMillisecond);

}  // namespace
