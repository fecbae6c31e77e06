#include "BlankScene.h"

#include "IntroScene.h"
#include "engine/scene/Director.h"

using namespace engine;

BlankScene* BlankScene::create() { return createAutoreleased<BlankScene>(); }

BlankScene::~BlankScene() { leaveNativeBridge(); }

bool BlankScene::init() {
    NativeBridge::sharedManager()->setDelegate(this);
    // Answered at once on this platform: onCloseATTPopup runs before we return.
    NativeBridge::sharedManager()->showATTPopup();
    return BaseScene::init();
}

void BlankScene::onExit() {
    BaseScene::onExit();
    leaveNativeBridge();
}

void BlankScene::onCloseATTPopup() {
    // Held until the scene is on stage, so the 0.1 s count from then.
    scheduleOnce(selSchedule(&BlankScene::onContinue), 0.1f);
}

void BlankScene::onContinue(float) {
    if (IntroScene* intro = IntroScene::create()) Director::getInstance()->replaceScene(intro);
}

void BlankScene::leaveNativeBridge() {
    // A late answer must not reach a scene that has gone.
    if (NativeBridge::sharedManager()->getDelegate() == this) NativeBridge::sharedManager()->setDelegate(nullptr);
}
