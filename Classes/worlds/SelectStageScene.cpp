/*
 * Prepares the stage list screen. init() registers the layer's loader and loads the sprite frames,
 * then hands over to BaseScene::init(), which needs the layout name set beforehand.
 */
#include "SelectStageScene.h"

#include "engine/base/Log.h"
#include "engine/textures/SpriteFrameCache.h"

SelectStageScene* SelectStageScene::create() { return engine::createAutoreleased<SelectStageScene>(); }

SelectStageScene::~SelectStageScene() { engine::log(engine::LogLevel::Debug, "SelectStageScene", "~SelectStageScene"); }

bool SelectStageScene::init() {
    engine::NodeLoaderLibrary::getInstance()->registerNodeLoader("SelectStageScene",
                                                                 SelectStageSceneBuilderLoader::create());
    // The layout's frames, before the file is read.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SelectStageLayer::kSheet);
    mLayoutFileName = "ui/ui_select_stage.ccbi";
    return BaseScene::init();
}
