#include "MineLayer.h"

MineLayer* MineLayer::create() { return engine::createAutoreleased<MineLayer>(); }

void MineLayer::onEnter() {
    BaseLayer::onEnter();
    setRunningLayer(this);
}
