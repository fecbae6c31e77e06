/*
 * Takes touches by claiming each one in touchBegan, registered as a swallowing delegate between
 * onEnter and onExit. The colour is a child layer and plays no part in that.
 */
#include "TouchConsumeLayer.h"

#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/LayerColor.h"
#include "engine/scene/Director.h"

using namespace engine;

TouchConsumeLayer* TouchConsumeLayer::create() {
    return createAutoreleased<TouchConsumeLayer>();
}

void TouchConsumeLayer::onEnter() {
    Layer::onEnter();
    Director::getInstance()->getTouchDispatcher()->addOneByOneDelegate(this, kTouchPriority, true);
}

void TouchConsumeLayer::onExit() {
    // Must undo onEnter's registration, or the dispatcher would go on offering touches to a layer
    // off stage.
    Director::getInstance()->getTouchDispatcher()->removeDelegate(static_cast<TouchDelegate*>(this));
    Layer::onExit();
}

bool TouchConsumeLayer::touchBegan(Touch*) {
    return true;
}

void TouchConsumeLayer::setColor(const Color4B& color) {
    removeAllChildrenWithCleanup(true);
    addChild(LayerColor::create(color));
}
