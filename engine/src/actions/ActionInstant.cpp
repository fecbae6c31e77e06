/*
 * Performs effects that need no time: calling a selector or function, or changing a node's
 * visibility, position, opacity or parent. The work is done in update(), which ignores the
 * fraction it is given and acts on the node set by startWithTarget(). Copies are filled through
 * init where there are parameters, then receive the shared state through copyBaseInto(). Called
 * code may drop the very objects in use, so the calls hold extra references while they run.
 */
#include "ActionHelpers.h"
#include "engine/actions/InstantActions.h"
#include "engine/nodes/Node.h"

namespace engine {

using actiondetail::autoreleasedIf;
using actiondetail::copyOrNew;

// ---- call actions ----

CallAction::~CallAction() {
    releaseAndNull(callTarget_);
}

void CallAction::update(float) {
    // The call may drop the last other references to the called object or to
    // the node (removeFromParent, stopAllActions); both stay alive until it
    // returns.
    Ref<Object> keepCalled(callTarget_);
    Ref<Node> keepNode(target_);
    execute();
}

CallFunc* CallFunc::create(Object* target, SelCallFunc selector) {
    auto* a = new CallFunc();
    return autoreleasedIf(a, a->initWithTarget(target, selector));
}

bool CallFunc::initWithTarget(Object* target, SelCallFunc selector) {
    // A call needs both parts, so a missing one makes create() answer null.
    if (!target || !selector) return false;
    setCallTarget(target);
    selector_ = selector;
    return true;
}

Object* CallFunc::copy(CopyZone* zone) const {
    CallFunc* c = copyOrNew<CallFunc>(zone);
    // The copy calls the same object as the original; only the action is duplicated.
    c->initWithTarget(callTarget_, selector_);
    copyBaseInto(c);
    return c;
}

void CallFunc::execute() {
    if (callTarget_ && selector_) (callTarget_->*selector_)();
}

CallFuncN* CallFuncN::create(Object* target, SelCallFuncN selector) {
    auto* a = new CallFuncN();
    return autoreleasedIf(a, a->initWithTarget(target, selector));
}

bool CallFuncN::initWithTarget(Object* target, SelCallFuncN selector) {
    if (!target || !selector) return false;
    setCallTarget(target);
    selector_ = selector;
    return true;
}

Object* CallFuncN::copy(CopyZone* zone) const {
    CallFuncN* c = copyOrNew<CallFuncN>(zone);
    c->initWithTarget(callTarget_, selector_);
    copyBaseInto(c);
    return c;
}

void CallFuncN::execute() {
    // The node is passed as target_ stands, which is null once stop() has run.
    if (callTarget_ && selector_) (callTarget_->*selector_)(target_);
}

CallFuncO* CallFuncO::create(Object* target, SelCallFuncO selector, Object* object) {
    auto* a = new CallFuncO();
    return autoreleasedIf(a, a->initWithTarget(target, selector, object));
}

CallFuncO::~CallFuncO() {
    releaseAndNull(object_);
}

bool CallFuncO::initWithTarget(Object* target, SelCallFuncO selector, Object* object) {
    // Only the target and the selector are required; the object is not checked.
    if (!target || !selector) return false;
    setCallTarget(target);
    selector_ = selector;
    setObject(object);
    return true;
}

Object* CallFuncO::copy(CopyZone* zone) const {
    CallFuncO* c = copyZoneTarget<CallFuncO>(zone);
    if (!c) c = new CallFuncO();
    // The argument is handed over as the same pointer, so the original and the copy pass the same
    // object.
    c->initWithTarget(callTarget_, selector_, object_);
    copyBaseInto(c);
    return c;
}

void CallFuncO::execute() {
    if (!callTarget_ || !selector_) return;
    // CallAction::update() already holds the called object and the node, but not the argument. The
    // call may replace object_ or let go of this action, so the argument needs its own reference.
    Ref<Object> keepObject(object_);
    (callTarget_->*selector_)(object_);
}

CallLambda* CallLambda::create(std::function<void()> fn) {
    auto* a = new CallLambda();
    return autoreleasedIf(a, a->init(std::move(fn)));
}

bool CallLambda::init(std::function<void()> fn) {
    // Calling an empty std::function would throw, so it is refused here.
    if (!fn) return false;
    fn_ = std::move(fn);
    return true;
}

Object* CallLambda::copy(CopyZone* zone) const {
    CallLambda* c = copyOrNew<CallLambda>(zone);
    // Values captured by the function are copied with it; captured pointers and references still
    // lead to the same objects.
    c->init(fn_);
    copyBaseInto(c);
    return c;
}

void CallLambda::update(float) {
    if (!fn_) return;
    // The function may remove the node, so it is held here just as CallAction::update() holds it
    // for selectors.
    Ref<Node> keepNode(target_);
    // A copy, so the function may drop this action while it runs.
    std::function<void()> fn = fn_;
    fn();
}

// ---- node state ----

Show* Show::create() {
    return createAutoreleased<Show>();
}

Object* Show::copy(CopyZone* zone) const {
    Show* c = copyOrNew<Show>(zone);
    copyBaseInto(c);
    return c;
}

void Show::update(float) {
    // After stop() there is no target and nothing happens.
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return createAutoreleased<Hide>();
}

Object* Hide::copy(CopyZone* zone) const {
    Hide* c = copyOrNew<Hide>(zone);
    copyBaseInto(c);
    return c;
}

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() {
    return createAutoreleased<ToggleVisibility>();
}

Object* ToggleVisibility::copy(CopyZone* zone) const {
    ToggleVisibility* c = copyOrNew<ToggleVisibility>(zone);
    copyBaseInto(c);
    return c;
}

void ToggleVisibility::update(float) {
    // Unlike Show and Hide, this depends on the current state: two updates in a row cancel each
    // other out.
    if (target_) target_->setVisible(!target_->isVisible());
}

Place* Place::create(const Point& position) {
    return createAutoreleased<Place>(position);
}

bool Place::init(const Point& position) {
    position_ = position;
    return true;
}

Object* Place::copy(CopyZone* zone) const {
    Place* c = copyOrNew<Place>(zone);
    c->init(position_);
    copyBaseInto(c);
    return c;
}

void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

SetOpacity* SetOpacity::create(std::uint8_t opacity) {
    return createAutoreleased<SetOpacity>(opacity);
}

bool SetOpacity::init(std::uint8_t opacity) {
    opacity_ = opacity;
    return true;
}

Object* SetOpacity::copy(CopyZone* zone) const {
    SetOpacity* c = copyOrNew<SetOpacity>(zone);
    c->init(opacity_);
    copyBaseInto(c);
    return c;
}

void SetOpacity::update(float) {
    // The cast gives null for a node without opacity, and for no node at all; both are skipped.
    if (auto* p = dynamic_cast<RGBAProtocol*>(target_)) p->setOpacity(opacity_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return createAutoreleased<RemoveSelf>(cleanup);
}

bool RemoveSelf::init(bool cleanup) {
    cleanup_ = cleanup;
    return true;
}

Object* RemoveSelf::copy(CopyZone* zone) const {
    RemoveSelf* c = copyOrNew<RemoveSelf>(zone);
    c->init(cleanup_);
    copyBaseInto(c);
    return c;
}

void RemoveSelf::update(float) {
    if (!target_) return;
    // The parent may hold the last reference to the node, so this one keeps it alive until the
    // removal has returned.
    Ref<Node> keepNode(target_);
    target_->removeFromParentAndCleanup(cleanup_);
}

}  // namespace engine
