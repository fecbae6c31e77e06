/*
 * Sets up a special world's stage list: init registers the layer's loader, caches the sprite sheet
 * and names the layout file before handing over to BaseScene::init.
 */
#include "SpecialWorldSelectStageScene.h"

#include "engine/base/Log.h"
#include "engine/textures/SpriteFrameCache.h"

SpecialWorldSelectStageScene* SpecialWorldSelectStageScene::create() {
    return engine::createAutoreleased<SpecialWorldSelectStageScene>();
}

SpecialWorldSelectStageScene::~SpecialWorldSelectStageScene() {
    engine::log(engine::LogLevel::Debug, "SpecialWorldSelectStageScene", "~SpecialWorldSelectStageScene");
}

bool SpecialWorldSelectStageScene::init() {
    // The key bears the scene's name although the loader is the layer's; it has to match the class
    // name in the layout file.
    engine::NodeLoaderLibrary::getInstance()->registerNodeLoader("SpecialWorldSelectStageScene",
                                                                 SpecialWorldSelectStageSceneBuilderLoader::create());
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SpecialWorldSelectStageLayer::kSheet);
    mLayoutFileName = "ui/ui_select_stage_special_world.ccbi";
    return BaseScene::init();
}
