/*
 * Builds a scene around one menu layer; if the layer cannot be created, init still succeeds.
 */
#include "MainMenuScene.h"

#include "MainMenuLayer.h"

MainMenuScene* MainMenuScene::create() { return engine::createAutoreleased<MainMenuScene>(); }

bool MainMenuScene::init() {
    if (!BaseScene::init()) return false;
    if (MainMenuLayer* layer = MainMenuLayer::create()) addChild(layer);
    return true;
}
