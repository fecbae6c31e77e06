#include "IntroScene.h"

#include "IntroLayer.h"
#include "LayoutLoaders.h"

IntroScene* IntroScene::create() { return engine::createAutoreleased<IntroScene>(); }

bool IntroScene::init() {
    registerBuilderLoader<IntroLayer>("IntroScene");
    mLayoutFileName = "ui/ui_intro.ccbi";
    return BaseScene::init();
}
