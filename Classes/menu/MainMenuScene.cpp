#include "MainMenuScene.h"

#include "ImageDialog.h"
#include "BuilderLoader.h"
#include "MainMenuLayer.h"

MainMenuScene* MainMenuScene::create() { return engine::createAutoreleased<MainMenuScene>(); }

bool MainMenuScene::init() {
    registerBuilderLoader<ImageDialog, engine::NodeLoader>("ImageDialog");
    if (!BaseScene::init()) return false;
    if (MainMenuLayer* layer = MainMenuLayer::create()) addChild(layer);
    return true;
}
