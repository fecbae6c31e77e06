/*
 * A window-sized node that can receive touches and keys. The setters store what is wanted, and
 * registration with the Director's dispatchers lasts only while the layer is running: onEnter()
 * adds it, onExit() removes it, and setters called in between update it at once. Input handlers
 * here do nothing and are there to be overridden.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"

namespace engine {

namespace {
TouchDispatcher* touches() { return Director::getInstance()->getTouchDispatcher(); }
KeypadDispatcher* keypad() { return Director::getInstance()->getKeypadDispatcher(); }
}  // namespace

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    // The size is read once; changing the design resolution later does not come back through here.
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::onEnter() {
    // Holds a reference for the length of the call, so the layer survives if a callback removes it
    // from its parent.
    Ref keep(this);
    if (touchEnabled_) registerWithTouchDispatcher();
    Node::onEnter();
    if (keypadEnabled_) keypad()->addDelegate(this);
}

void Layer::onExit() {
    Ref keep(this);
    if (touchEnabled_) unregisterWithTouchDispatcher();
    if (keypadEnabled_) keypad()->removeDelegate(this);
    Node::onExit();
}

// ---- touches ----

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    // Off stage the flag is enough, as onEnter() reads it later.
    if (!running_) return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        unregisterWithTouchDispatcher();
}

// Registering again replaces the registration and keeps the claimed touches.
void Layer::reRegisterIfRunning() {
    if (running_ && touchEnabled_) registerWithTouchDispatcher();
}

void Layer::setTouchMode(TouchMode mode) {
    if (touchMode_ == mode) return;
    touchMode_ = mode;
    if (running_ && touchEnabled_) {
        // The two modes register through different delegate interfaces, so adding the new one
        // would not replace the old; it must be removed first.
        unregisterWithTouchDispatcher();
        registerWithTouchDispatcher();
    }
}

void Layer::setTouchPriority(int priority) {
    if (touchPriority_ == priority) return;
    touchPriority_ = priority;
    // The mode is the same, so registering again is enough and no touch in progress is lost.
    reRegisterIfRunning();
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallowsTouches_ == swallows) return;
    swallowsTouches_ = swallows;
    reRegisterIfRunning();
}

void Layer::registerWithTouchDispatcher() {
    // Swallowing is passed on just in one-by-one mode; in the other mode the setting has no
    // effect.
    if (touchMode_ == TouchMode::OneByOne)
        touches()->addOneByOneDelegate(this, touchPriority_, swallowsTouches_);
    else
        touches()->addAllAtOnceDelegate(this, touchPriority_);
}

// Removes both kinds whatever the mode, because setTouchMode() has already stored the new mode
// when it calls this. The casts choose which base of the layer is meant.
void Layer::unregisterWithTouchDispatcher() {
    touches()->removeDelegate(static_cast<TouchDelegate*>(this));
    touches()->removeDelegate(static_cast<TouchesDelegate*>(this));
}

bool Layer::touchBegan(Touch*) { return false; }
void Layer::touchMoved(Touch*) {}
void Layer::touchEnded(Touch*) {}
void Layer::touchCancelled(Touch*) {}
void Layer::touchesBegan(Set*) {}
void Layer::touchesMoved(Set*) {}
void Layer::touchesEnded(Set*) {}
void Layer::touchesCancelled(Set*) {}

// ---- keys ----

void Layer::setKeypadEnabled(bool enabled) {
    if (keypadEnabled_ == enabled) return;
    keypadEnabled_ = enabled;
    // As with touches, a layer off stage stores the flag and onEnter() does the registering.
    if (!running_) return;
    if (enabled)
        keypad()->addDelegate(this);
    else
        keypad()->removeDelegate(this);
}

void Layer::keyBackClicked(const KeyEvent&) {}
void Layer::keyMenuClicked(const KeyEvent&) {}

}  // namespace engine
