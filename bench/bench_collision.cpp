// One sub-step of the collision world on the dense sample stage (over 200
// objects, a third of them moving) against a frame of 16.7 ms: the budget is
// 1 % of it. The tiles are the real ones: before timing, 10 s of engine
// frames let the cannons fire and the walkers, falling enemies and blocks
// move, and an untimed frame runs before each timed sub-step so their timers
// keep firing (a death rebuilds the stage as in play). The same run times a
// pass that tests every object on the field against every other as the
// sub-step tests a pair, which the sub-step must beat tenfold. The default
// renderer draws nothing.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Ball.h"
#include "Bullet.h"
#include "DataManager.h"
#include "Effect.h"
#include "GameLayer.h"
#include "GameObject.h"
#include "GameScene.h"
#include "BuilderLoader.h"
#include "MapTile.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/textures/SpriteFrameCache.h"

namespace {

const char* kDenseStage = "stage.w29.s28";
constexpr int kWorld29 = 33;
constexpr float kFrame = 1.f / 60;
constexpr int kWarmUpFrames = 600;

void runFrame() {
    engine::Director::getInstance()->runFrame(kFrame);
}

// The dense stage as an editor test play (no catalogue needed), entered,
// started and played for 10 s.
GameLayer* openDenseStage() {
    static GameLayer* layer = [] {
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
        dm->setEditingMapData(dm->getMapdataForStage(kDenseStage));
        dm->isEditorTestPlay = true;
        GameScene* scene = GameScene::create();
        engine::Director::getInstance()->runWithScene(scene);
        for (int i = 0; i < kWarmUpFrames; ++i)
            runFrame();
        return dynamic_cast<GameLayer*>(scene->getBaseNode());
    }();
    return layer;
}

std::vector<GameObject*> objectsOf(GameLayer* layer) {
    std::vector<GameObject*> out;
    for (engine::Node* child : layer->getChildren())
        if (auto* o = dynamic_cast<GameObject*>(child)) out.push_back(o);
    return out;
}

void BM_CollisionSubStep(benchmark::State& state) {
    GameLayer* layer = openDenseStage();
    if (!layer || !layer->isRunning()) {
        state.SkipWithError("the dense stage is not on screen");
        return;
    }
    double objects = 0;
    double movers = 0;
    double bullets = 0;
    double mostBullets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        runFrame();
        double inFlight = 0;
        for (GameObject* o : objectsOf(layer)) {
            ++objects;
            if (o->mMover && o->mMoving) ++movers;
            if (dynamic_cast<Bullet*>(o)) ++inFlight;
        }
        bullets += inFlight;
        mostBullets = std::max(mostBullets, inFlight);
        state.ResumeTiming();
        engine::ReleasePool pool;
        layer->updateGameObjects(kFrame);
    }
    // Averages over the timed sub-steps.
    state.counters["objects"] = benchmark::Counter(objects, benchmark::Counter::kAvgIterations);
    state.counters["moving_movers"] = benchmark::Counter(movers, benchmark::Counter::kAvgIterations);
    state.counters["bullets"] = benchmark::Counter(bullets, benchmark::Counter::kAvgIterations);
    state.counters["most_bullets"] = mostBullets;
}
BENCHMARK(BM_CollisionSubStep)->Unit(benchmark::kMicrosecond);

// Every object on the field against every other, each pair as the sub-step
// tests one, over the stage as the sub-steps left it.
void BM_AllPairsTest(benchmark::State& state) {
    GameLayer* layer = openDenseStage();
    if (!layer) {
        state.SkipWithError("the dense stage did not open");
        return;
    }
    const std::vector<GameObject*> objects = objectsOf(layer);
    std::size_t bullets = 0;
    for (GameObject* o : objects)
        if (dynamic_cast<Bullet*>(o)) ++bullets;
    for (auto _ : state) {
        int hits = 0;
        for (std::size_t i = 0; i < objects.size(); ++i)
            for (std::size_t j = i + 1; j < objects.size(); ++j)
                if (objects[i]->getBoundingRect().intersectsRect(objects[j]->getBoundingRect())) ++hits;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["objects"] = static_cast<double>(objects.size());
    state.counters["bullets"] = static_cast<double>(bullets);
}
BENCHMARK(BM_AllPairsTest)->Unit(benchmark::kMicrosecond);

}  // namespace
