// One sub-step of the collision world on the dense sample stage (over 200
// objects) against a frame of 16.7 ms: the budget is 1 % of it. The same run
// times a pass that tests every object against every other as the sub-step
// tests a pair, which the sub-step must beat tenfold. A second case replaces
// the stage's movers with objects that move every step, so the movers' hash
// tests are measured too. The default renderer draws nothing.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Ball.h"
#include "Bullet.h"
#include "DataManager.h"
#include "Effect.h"
#include "GameLayer.h"
#include "GameObject.h"
#include "GameScene.h"
#include "LayoutLoaders.h"
#include "MapTile.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/textures/SpriteFrameCache.h"

namespace {

const char* kDenseStage = "stage.w29.s28";
constexpr int kWorld29 = 33;
// Rebuilt this often, so deaths and bursts do not thin the stage out.
constexpr int kStepsPerBuild = 300;

// Swings back and forth along x every step, as a walking enemy would.
class SwingingObject : public GameObject {
public:
    SwingingObject() = default;
    static SwingingObject* make(const GameObject* like) {
        auto* o = engine::createAutoreleased<SwingingObject>();
        o->mType = like->getType();
        o->setPosition(like->getPosition());
        const engine::Rect r = like->getBoundingRect();
        o->mBoundingBox = engine::Node::create();
        o->mBoundingBox->setContentSize(r.size);
        o->mBoundingBox->setAnchorPoint(engine::Point(0.5f, 0.5f));
        o->mMover = true;
        o->mVx = 60;
        return o;
    }
    void update(float dt) override {
        if (++mSteps % 60 == 0) mVx = -mVx;
        setPositionX(getPositionX() + mVx * dt);
        mMoving = true;
    }
    int mSteps = 0;
};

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
        engine::Director::getInstance()->runFrame(1.f / 60);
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

void replaceMovers(GameLayer* layer) {
    for (GameObject* o : objectsOf(layer)) {
        if (dynamic_cast<Ball*>(o) || !o->mMover) continue;
        SwingingObject* swinging = SwingingObject::make(o);
        const int z = o->getZOrder();
        layer->removeChild(o, true);
        layer->addChild(swinging, z);
    }
}

void runSubSteps(benchmark::State& state, bool swinging) {
    GameLayer* layer = openDenseStage();
    if (!layer) {
        state.SkipWithError("the dense stage did not open");
        return;
    }
    int steps = 0;
    std::size_t movers = 0;
    for (auto _ : state) {
        if (steps++ % kStepsPerBuild == 0) {
            state.PauseTiming();
            layer->restartStage();
            if (swinging) replaceMovers(layer);
            movers = 0;
            for (GameObject* o : objectsOf(layer))
                if (o->mMover) ++movers;
            state.ResumeTiming();
        }
        engine::ReleasePool pool;
        layer->updateGameObjects(1.f / 60);
    }
    state.counters["objects"] = static_cast<double>(objectsOf(layer).size());
    state.counters["movers"] = static_cast<double>(movers);
}

void BM_CollisionSubStep(benchmark::State& state) {
    runSubSteps(state, false);
}
BENCHMARK(BM_CollisionSubStep)->Unit(benchmark::kMicrosecond);

void BM_CollisionSubStepWithMovingMovers(benchmark::State& state) {
    runSubSteps(state, true);
}
BENCHMARK(BM_CollisionSubStepWithMovingMovers)->Unit(benchmark::kMicrosecond);

// Every object against every other, each pair as the sub-step tests one.
void BM_AllPairsTest(benchmark::State& state) {
    GameLayer* layer = openDenseStage();
    if (!layer) {
        state.SkipWithError("the dense stage did not open");
        return;
    }
    layer->restartStage();
    const std::vector<GameObject*> objects = objectsOf(layer);
    for (auto _ : state) {
        int hits = 0;
        for (std::size_t i = 0; i < objects.size(); ++i)
            for (std::size_t j = i + 1; j < objects.size(); ++j)
                if (objects[i]->getBoundingRect().intersectsRect(objects[j]->getBoundingRect())) ++hits;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["objects"] = static_cast<double>(objects.size());
}
BENCHMARK(BM_AllPairsTest)->Unit(benchmark::kMicrosecond);

}  // namespace
