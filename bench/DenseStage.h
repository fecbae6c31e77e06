#pragma once

// The play screen on the dense sample stage (stage.w29.s28: 260 cells, over
// 200 objects, many of them moving) as an editor test play, so no catalogue
// is needed: entered and its first frame run. The content pack and its
// generated parts are the resources; the renderer is whatever the Director
// holds when it is opened.

#include <string>
#include <vector>

#include "Ball.h"
#include "BuilderLoader.h"
#include "Bullet.h"
#include "DataManager.h"
#include "Effect.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "MapTile.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/textures/SpriteFrameCache.h"

namespace densestage {

inline const char* kStageName = "stage.w29.s28";
constexpr int kWorld29 = 33;
constexpr std::size_t kCells = 260;

struct Stage {
    GameScene* scene = nullptr;  // retained
    GameLayer* layer = nullptr;
    std::vector<MapData*> cells;
};

// The resources, the game's loaders and the stage's sheets, once per process.
inline void prepareResources() {
    static const bool done = [] {
        engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
        engine::FileUtils::getInstance()->setResourceRoot(std::string(TUMBLEROO_SOURCE_DIR) + "/content");
        engine::FileUtils::getInstance()->setSearchPaths({TUMBLEROO_GENERATED_CONTENT_DIR});
        registerBuilderLoader<Ball, GameObjectLoader>("Ball");
        registerBuilderLoader<MapTile, GameObjectLoader>("MapTile");
        registerBuilderLoader<Bullet, GameObjectLoader>("Bullet");
        registerBuilderLoader<Effect, engine::NodeLoader>("Effect");
        return true;
    }();
    (void)done;
}

// Opens the play screen on the dense stage; the sheets are (re)loaded so
// their textures belong to the renderer in place now.
inline Stage open() {
    prepareResources();
    for (const char* sheet : {"ccbResources/ui001.plist", "ccbResources/ui002.plist", "ccbResources/ui007.plist"})
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    Stage made;
    DataManager* dm = DataManager::sharedManager();
    dm->setSelectedWorldIndex(kWorld29);
    made.cells = dm->getMapdataForStage(kStageName);
    dm->setEditingMapData(made.cells);
    dm->isEditorTestPlay = true;
    made.scene = GameScene::create();
    made.scene->retain();
    engine::Director::getInstance()->runWithScene(made.scene);
    engine::Director::getInstance()->runFrame(1.f / 60);
    made.layer = dynamic_cast<GameLayer*>(made.scene->getBaseNode());
    return made;
}

}  // namespace densestage
