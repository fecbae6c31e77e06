#include "MainMenuScene.h"

#include "BuilderLoader.h"
#include "CpcPopup.h"
#include "DataManager.h"
#include "EnterMineDialog.h"
#include "ImageDialog.h"
#include "MainMenuLayer.h"
#include "engine/base/Log.h"

MainMenuScene* MainMenuScene::create() { return engine::createAutoreleased<MainMenuScene>(); }

MainMenuScene::~MainMenuScene() { engine::log(engine::LogLevel::Debug, "MainMenuScene", "~MainMenuScene"); }

bool MainMenuScene::init() {
    DataManager::sharedManager()->unlockWorldForBugUser20140828();
    registerBuilderLoader<MainMenuLayer>("MainMenuScene");
    registerBuilderLoader<ImageDialog, engine::NodeLoader>("ImageDialog");
    registerBuilderLoader<CpcPopup, engine::NodeLoader>("CpcPopup");
    registerBuilderLoader<EnterMineDialog, engine::NodeLoader>("EnterMineDialog");
    // The layout's frames are in the menu's sheets, which the layer would
    // load only once the layout has been read.
    MainMenuLayer::loadSheets();
    mLayoutFileName = "ui/ui_mainmenu.ccbi";
    return BaseScene::init();
}
