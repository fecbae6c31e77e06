#include "IntroScene.h"

#include "Ball.h"
#include "Bullet.h"
#include "Dialog.h"
#include "Effect.h"
#include "IntroLayer.h"
#include "LayoutLoaders.h"
#include "Loading.h"
#include "MapTile.h"

IntroScene* IntroScene::create() { return engine::createAutoreleased<IntroScene>(); }

bool IntroScene::init() {
    // The loaders several screens need; a repeated registration changes
    // nothing. Interim: the title scene's own version registers the rest.
    registerBuilderLoader<IntroLayer>("IntroScene");
    registerBuilderLoader<Dialog, engine::NodeLoader>("Dialog");
    registerBuilderLoader<Effect, engine::NodeLoader>("Effect");
    registerBuilderLoader<Loading>("Loading");
    registerBuilderLoader<Ball, GameObjectLoader>("Ball");
    registerBuilderLoader<MapTile, GameObjectLoader>("MapTile");
    registerBuilderLoader<Bullet, GameObjectLoader>("Bullet");
    mLayoutFileName = "ui/ui_intro.ccbi";
    return BaseScene::init();
}
