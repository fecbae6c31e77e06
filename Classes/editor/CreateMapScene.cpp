#include "CreateMapScene.h"

#include "BuilderLoader.h"
#include "CreateMapLayer.h"
#include "engine/base/Log.h"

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
    mLayoutFileName = "ui/ui_map_editor_new.ccbi";
    return BaseScene::init();
}
