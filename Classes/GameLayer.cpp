/*
 * Makes this layer the running one whenever it enters the scene.
 */
#include "GameLayer.h"

GameLayer* GameLayer::create() { return engine::createAutoreleased<GameLayer>(); }

void GameLayer::onEnter() {
    BaseLayer::onEnter();
    setRunningLayer(this);
}
