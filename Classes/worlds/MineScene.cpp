/*
 * Prepares the mine screen: init() registers the layer's loader, loads the sheets and sets the
 * layout name before BaseScene::init() runs.
 */
#include "MineScene.h"

#include "engine/base/Log.h"

using namespace engine;

MineScene* MineScene::create() { return createAutoreleased<MineScene>(); }

MineScene::~MineScene() { log(LogLevel::Debug, "MineScene", "~MineScene"); }

bool MineScene::init() {
    NodeLoaderLibrary::getInstance()->registerNodeLoader("MineScene", MineSceneBuilderLoader::create());
    MineLayer::loadSheets();
    mLayoutFileName = "ui/ui_special_world_mine.ccbi";
    return BaseScene::init();
}
