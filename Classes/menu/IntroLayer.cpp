#include "IntroLayer.h"

IntroLayer* IntroLayer::create() { return engine::createAutoreleased<IntroLayer>(); }

void IntroLayer::onEnter() {
    BaseLayer::onEnter();
    setRunningLayer(this);
}
