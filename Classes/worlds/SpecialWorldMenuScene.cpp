#include "SpecialWorldMenuScene.h"

#include "EnterMineDialog.h"
#include "MainMenuLayer.h"
#include "engine/base/Log.h"

using namespace engine;

SpecialWorldMenuScene* SpecialWorldMenuScene::create() { return createAutoreleased<SpecialWorldMenuScene>(); }

SpecialWorldMenuScene::~SpecialWorldMenuScene() {
    log(LogLevel::Debug, "SpecialWorldMenuScene", "~SpecialWorldMenuScene");
}

bool SpecialWorldMenuScene::init() {
    NodeLoaderLibrary* library = NodeLoaderLibrary::getInstance();
    library->registerNodeLoader("SpecialWorldMenuScene", SpecialWorldMenuSceneBuilderLoader::create());
    library->registerNodeLoader("EnterMineDialog", EnterMineDialogBuilderLoader::create());
    // The layout's frames are in the menus' sheets, which the layer would
    // load only once the file has been read.
    MainMenuLayer::loadSheets();
    mLayoutFileName = "ui/ui_special_world_menu.ccbi";
    return BaseScene::init();
}
