#include "CreateMapScene.h"

#include "BuilderLoader.h"
#include "CreateMapLayer.h"
#include "engine/base/Log.h"
#include "engine/textures/SpriteFrameCache.h"

using CreateMapSceneBuilderLoader = BuilderLoader<CreateMapLayer>;

CreateMapScene* CreateMapScene::create() {
    return engine::createAutoreleased<CreateMapScene>();
}

CreateMapScene::~CreateMapScene() {
    engine::log(engine::LogLevel::Debug, "CreateMapScene", "~CreateMapScene");
}

bool CreateMapScene::init() {
    engine::NodeLoaderLibrary::getInstance()->registerNodeLoader("CreateMapScene",
                                                                 CreateMapSceneBuilderLoader::create());
    // The layout's frames are in the editor's sheets, which the layer would
    // load only once the layout has been read.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ccbResources/ui001.plist");
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ccbResources/ui005.plist");
    mLayoutFileName = "ui/ui_map_editor_new.ccbi";
    return BaseScene::init();
}
