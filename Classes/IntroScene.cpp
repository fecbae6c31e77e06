#include "IntroScene.h"

#include "Ball.h"
#include "Bullet.h"
#include "Effect.h"
#include "IntroLayer.h"
#include "LayoutLoaders.h"
#include "MapTile.h"

IntroScene* IntroScene::create() {
    return engine::createAutoreleased<IntroScene>();
}

bool IntroScene::init() {
    registerBuilderLoader<IntroLayer>("IntroScene");
    // The classes several screens read from layout files, once for the run.
    registerBuilderLoader<Ball, GameObjectLoader>("Ball");
    registerBuilderLoader<MapTile, GameObjectLoader>("MapTile");
    registerBuilderLoader<Bullet, GameObjectLoader>("Bullet");
    registerBuilderLoader<Effect, engine::NodeLoader>("Effect");
    mLayoutFileName = "ui/ui_intro.ccbi";
    return BaseScene::init();
}
