/*
 * Registers the loaders of the custom node classes the play screen's layout names, so that the
 * layout reader can build them, then hands over to the base scene with the file to read.
 */
#include "GameScene.h"

#include "GameLayer.h"
#include "GameResultDialog.h"
#include "ItemRewardDialog.h"
#include "BuilderLoader.h"
#include "PauseMenu.h"
#include "Tutorial.h"
#include "engine/base/Log.h"

using GameSceneBuilderLoader = BuilderLoader<GameLayer>;

GameScene* GameScene::create() {
    return engine::createAutoreleased<GameScene>();
}

GameScene::~GameScene() {
    engine::log(engine::LogLevel::Debug, "GameScene", "~GameScene");
}

bool GameScene::init() {
    registerBuilderLoader<GameLayer>("GameScene");
    registerBuilderLoader<PauseMenu, engine::NodeLoader>("PauseMenu");
    registerBuilderLoader<Tutorial, engine::NodeLoader>("Tutorial");
    registerBuilderLoader<GameResultDialog, engine::NodeLoader>("GameResultDialog");
    registerBuilderLoader<ItemRewardDialog, engine::NodeLoader>("ItemRewardDialog");
    // The base's init needs the file name, so it is set first.
    mLayoutFileName = "ui/ui_game_new.ccbi";
    return BaseScene::init();
}
