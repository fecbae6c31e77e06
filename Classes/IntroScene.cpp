#include "IntroScene.h"

#include "Dialog.h"
#include "Effect.h"
#include "IntroLayer.h"
#include "LayoutLoaders.h"
#include "Loading.h"

IntroScene* IntroScene::create() { return engine::createAutoreleased<IntroScene>(); }

bool IntroScene::init() {
    // The loaders several screens need; a repeated registration changes
    // nothing. Interim: the title-screen issue registers the rest of them.
    registerBuilderLoader<IntroLayer>("IntroScene");
    registerBuilderLoader<Dialog, engine::NodeLoader>("Dialog");
    registerBuilderLoader<Effect, engine::NodeLoader>("Effect");
    registerBuilderLoader<Loading>("Loading");
    mLayoutFileName = "ui/ui_intro.ccbi";
    return BaseScene::init();
}
