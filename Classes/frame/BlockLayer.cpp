/*
 * Entering the stage registers a swallowing touch target and adds a black layer at 125 of 255
 * opacity, about 49 percent; leaving withdraws the target.
 */
#include "BlockLayer.h"

#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/LayerColor.h"
#include "engine/scene/Director.h"

using namespace engine;

BlockLayer* BlockLayer::create() {
    return createAutoreleased<BlockLayer>();
}

void BlockLayer::onEnter() {
    Layer::onEnter();
    Director::getInstance()->getTouchDispatcher()->addOneByOneDelegate(this, kTouchPriority, true);
    addChild(LayerColor::create(Color4B(0, 0, 0, 125)));
}

void BlockLayer::onExit() {
    Layer::onExit();
    Director::getInstance()->getTouchDispatcher()->removeDelegate(static_cast<TouchDelegate*>(this));
}

bool BlockLayer::touchBegan(Touch*) {
    // Claiming the touch is what lets the swallowing registration in onEnter withhold it from
    // targets with higher priority numbers.
    return true;
}

void BlockLayer::setDimColor(const Color4B& color) {
    for (Node* child : getChildren()) {
        if (auto* layer = dynamic_cast<LayerColor*>(child)) {
            layer->setColor(Color3B(color.r, color.g, color.b));
            layer->setOpacity(color.a);
        }
    }
}
