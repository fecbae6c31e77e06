/*
 * Keeps the scene tree and carries entering, leaving, cleanup, transforms and drawing through it.
 * A parent holds one reference to each child and keeps its children sorted by z order, which
 * visit() relies on to draw some behind the node and the rest in front. Lifecycle calls walk a
 * retained snapshot and check each child's parent again, since a callback may add or remove nodes
 * on the way. Timers and actions are passed on to the Director's scheduler and action manager, and
 * wait while the node is off stage.
 */
#include "engine/nodes/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Scheduler.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
// Shared by all nodes and raised on every insertion, so a later insertion or reorder gets a higher
// number than earlier ones.
unsigned long g_orderOfArrival = 0;

Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
ActionManager* actionManager() { return Director::getInstance()->getActionManager(); }

// A retained copy of a child list, so callbacks may change the tree while it
// is walked.
struct ChildSnapshot {
    explicit ChildSnapshot(const std::vector<Node*>& children) : nodes(children) {
        for (Node* n : nodes) n->retain();
    }
    ~ChildSnapshot() {
        for (Node* n : nodes) n->release();
    }
    std::vector<Node*> nodes;
};
}  // namespace

Node* Node::create() { return createAutoreleased<Node>(); }

Node::Node() {
    // Off stage until it enters: timers and actions wait.
    setSchedulingPaused(true);
}

Node::~Node() {
    for (Node* child : children_) {
        // A child that someone else still holds outlives this node, so its parent pointer must not
        // be left dangling.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    safeRelease(userObject_);
    safeRelease(userObjects_);
    safeRelease(shaderProgram_);
}

bool Node::init() { return true; }

// ---- tree ----

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0, child ? child->tag_ : kInvalidTag); }

void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->tag_ : kInvalidTag); }

void Node::addChild(Node* child, int zOrder, int tag) {
    // A child that already has a parent is silently refused; it must be removed there first, or
    // two lists would own it.
    if (!child || child == this || child->parent_) return;
    child->retain();
    child->tag_ = tag;
    insertChild(child, zOrder);
    child->parent_ = this;
    if (running_) {
        // onEnter() may remove the child again. The extra reference keeps it alive for the parent
        // check, and the check stops a removed child from getting the second call.
        Ref keep(child);
        child->onEnter();
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z) {
    child->zOrder_ = z;
    child->orderOfArrival_ = ++g_orderOfArrival;
    // upper_bound places the child after its equals: adding z 0 to children at -1, 0, 0, 2 puts it
    // just before the 2. Siblings with the same z are thus drawn in the order they were added.
    auto pos = std::upper_bound(children_.begin(), children_.end(), z,
                                [](int value, const Node* n) { return value < n->zOrder_; });
    children_.insert(pos, child);
}

void Node::reorderChild(Node* child, int zOrder) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // The list's reference moves with the child, so nothing is retained or released. Even with an
    // unchanged z the child ends up last among its equals.
    children_.erase(it);
    insertChild(child, zOrder);
}

// With a parent, the change must go through its list; writing the field alone would break the
// sorted order.
void Node::setZOrder(int z) {
    if (parent_)
        parent_->reorderChild(this, z);
    else
        zOrder_ = z;
}

void Node::detachChild(Node* child, bool doCleanup) {
    Ref keep(child);
    // The exit callbacks and the cleanup run while the child is still linked, so they can still
    // reach its parent. Exit comes first, and a node that is not running skips it.
    if (running_ && child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (doCleanup) child->cleanup();
    // A callback may already have taken it out.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    child->parent_ = nullptr;
    // Gives back the reference taken in addChild(). The local one keeps the child valid until this
    // method returns.
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // This can drop the last reference to the node, so a caller that goes on using it must hold
    // its own.
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // detachChild() erases from children_, so the loop cannot walk that list itself.
    ChildSnapshot snap(children_);
    for (Node* child : snap.nodes)
        if (child->parent_ == this) detachChild(child, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

// ---- lifecycle ----

void Node::onEnter() {
    Ref keep(this);
    // Set before the children are walked: a child added by a callback from here on enters at once
    // through addChild(). The running_ test in the loop then keeps a child from entering twice.
    running_ = true;
    resumeSchedulerAndActions();
    ChildSnapshot snap(children_);
    for (Node* child : snap.nodes)
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    Ref keep(this);
    ChildSnapshot snap(children_);
    for (Node* child : snap.nodes)
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    Ref keep(this);
    ChildSnapshot snap(children_);
    for (Node* child : snap.nodes)
        if (child->parent_ == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    Ref keep(this);
    pauseSchedulerAndActions();
    // Cleared before the children leave, so a child added by one of their callbacks does not enter
    // a node that is going off stage.
    running_ = false;
    ChildSnapshot snap(children_);
    for (Node* child : snap.nodes)
        if (child->parent_ == this && child->running_) child->onExit();
}

void Node::cleanup() {
    Ref keep(this);
    // Unlike onExit(), which only pauses, this removes the actions and timers for good, here and
    // in the whole subtree.
    stopAllActions();
    unscheduleAllSelectors();
    ChildSnapshot snap(children_);
    for (Node* child : snap.nodes)
        if (child->parent_ == this) child->cleanup();
}

// ---- properties ----

void Node::setUserObject(const std::string& key, Object* o) {
    // Storing null removes the key. The dictionary is made on the first real value, so nodes
    // without user objects do not carry one.
    if (!o) {
        if (userObjects_) userObjects_->removeObjectForKey(key);
        return;
    }
    if (!userObjects_) {
        userObjects_ = Dictionary::create();
        userObjects_->retain();
    }
    userObjects_->setObject(o, key);
}

Object* Node::getUserObject(const std::string& key) const {
    return userObjects_ ? userObjects_->objectForKey(key) : nullptr;
}

bool Node::hasStringTag(const std::string& tag) const {
    return std::find(stringTags_.begin(), stringTags_.end(), tag) != stringTags_.end();
}

// ---- transforms ----

AffineTransform Node::nodeToParentTransform() const {
    float x = position_.x;
    float y = position_.y;
    Point anchor = getAnchorPointInPoints();
    // Offsets the anchor shift made below. With no scale or rotation the two cancel and position_
    // places the node's origin; scaling and rotation still work about the anchor.
    if (ignoreAnchor_) {
        x += anchor.x;
        y += anchor.y;
    }
    // Rotation is clockwise in degrees.
    float radians = -rotation_ * static_cast<float>(M_PI) / 180.f;
    float c = 1.f, s = 0.f;
    if (rotation_ != 0.f) {
        c = std::cos(radians);
        s = std::sin(radians);
    }
    // Shifts the origin so that the anchor lands on the position. With position (200, 100), anchor
    // (50, 50), scale 2 and no rotation, the origin goes to (100, 0), and the anchor maps to 100 +
    // 2 * 50 = 200 and 0 + 2 * 50 = 100.
    if (anchor.x != 0.f || anchor.y != 0.f) {
        x += c * -anchor.x * scaleX_ + -s * -anchor.y * scaleY_;
        y += s * -anchor.x * scaleX_ + c * -anchor.y * scaleY_;
    }
    return AffineTransform::make(c * scaleX_, s * scaleX_, -s * scaleY_, c * scaleY_, x, y);
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Climbs to the root and joins one parent transform at each step. Nothing is cached, so the
    // cost grows with the depth of the node.
    for (const Node* p = getParent(); p; p = p->getParent()) t = t.concat(p->nodeToParentTransform());
    return t;
}

Point Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Point Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return convertToNodeSpaceAR(touch->getLocation());
}

Rect Node::boundingBox() const {
    const Size& size = getContentSize();
    // The result is in the parent's space: the content rectangle after this node's own scale,
    // rotation and position.
    return nodeToParentTransform().apply(Rect(0, 0, size.width, size.height));
}

// ---- drawing ----

void Node::visit() {
    if (!visible_) return;
    Renderer* renderer = Director::getInstance()->getRenderer();
    renderer->pushMatrix();
    renderer->multMatrix(nodeToParentTransform());
    beforeDraw();
    std::size_t i = 0;
    // The list is sorted, so the children with negative z come first and are drawn behind this
    // node. The index carries on into the second loop, which draws the others on top; both loops
    // read the size anew at each step.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) children_[i]->visit();
    draw();
    for (; i < children_.size(); ++i) children_[i]->visit();
    afterDraw();
    renderer->popMatrix();
}

void Node::draw() {}

bool Node::checkClipped(const Point& p) const {
    const Node* parent = getParent();
    if (!parent) return false;
    // Nothing is clipped at this level. The point is turned into the parent's space and the
    // question passed up, until a node without a parent answers false.
    return parent->checkClipped(nodeToParentTransform().apply(p));
}

// ---- timers ----

void Node::scheduleUpdate() { scheduler()->scheduleUpdate(this); }
void Node::unscheduleUpdate() { scheduler()->unscheduleUpdate(this); }
void Node::schedule(SelSchedule selector) { schedule(selector, 0.f, Scheduler::kRepeatForever, 0.f); }
void Node::schedule(SelSchedule selector, float interval) {
    schedule(selector, interval, Scheduler::kRepeatForever, 0.f);
}
void Node::schedule(SelSchedule selector, float interval, unsigned repeat, float delay) {
    scheduler()->schedule(selector, this, interval, repeat, delay);
}
void Node::scheduleOnce(SelSchedule selector, float delay) { scheduler()->scheduleOnce(selector, this, delay); }
void Node::unschedule(SelSchedule selector) { scheduler()->unschedule(selector, this); }
bool Node::isScheduled(SelSchedule selector) const {
    return scheduler()->isScheduled(selector, const_cast<Node*>(this));
}
void Node::unscheduleAllSelectors() { scheduler()->unscheduleAllForTarget(this); }
void Node::pauseSchedulerAndActions() { setSchedulingPaused(true); }
void Node::resumeSchedulerAndActions() { setSchedulingPaused(false); }

// ---- actions ----

Action* Node::runAction(Action* action) {
    actionManager()->addAction(action, this);
    return action;
}
void Node::stopAllActions() { actionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actionManager()->removeAction(action); }
void Node::stopActionByTag(int tag) { actionManager()->removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actionManager()->getActionByTag(tag, const_cast<Node*>(this)); }
std::size_t Node::numberOfRunningActions() const {
    return actionManager()->numberOfRunningActionsInTarget(const_cast<Node*>(this));
}

ColoredNode* ColoredNode::create() { return createAutoreleased<ColoredNode>(); }

}  // namespace engine
