#include "MainMenuLayer.h"

MainMenuLayer* MainMenuLayer::create() { return engine::createAutoreleased<MainMenuLayer>(); }

void MainMenuLayer::onEnter() {
    BaseLayer::onEnter();
    setRunningLayer(this);
}
