/*
 * Scrolls, flings and zooms a container node inside a clipped view rectangle. One finger drags the
 * container and leaves its latest steps in mTouchSamples, from which startFling takes a speed for
 * each axis; two fingers scale it through setZoomScale. After that flingStep runs each frame for
 * each axis, follows a fixed easing curve and springs the content back if it stopped past an edge.
 * Drag, fling and zoom all end in setContentOffset, which limits the position and tells mDelegate.
 * The offset and zoom methods need mContainer, and a set mDragging makes running flings stop
 * themselves.
 */
#include "NoloScrollView.h"

#include <algorithm>
#include <cmath>

#include "NoloUtil.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/input/Touch.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

using engine::Node;
using engine::Point;
using engine::Rect;
using engine::Size;
using engine::Touch;

namespace {

// The fling curve: F(u) = 1 - (1 - u)^3 over one second of curve time,
// scaled by the reach. Its slope at u is kSpeed * (1 - u)^2, so a speed v
// stands at u = 1 - sqrt(v / kSpeed).
constexpr float kReach = 666.6667f;
// Three times kReach, the slope of the scaled curve at its start, so the two must be changed
// together.
constexpr float kSpeed = 2000.f;
// Speeds above kSpeed enter the curve before its start: at 4000, u is 1 - sqrt(2), about -0.41,
// and the fling covers about 1886 units instead of 667.
constexpr float kMaxSpeed = 4000.f;
// Past an edge a free fling keeps this much of its speed each frame.
constexpr float kOverScrollDamping = 0.8f;
// Inches a finger must travel before a drag scrolls.
constexpr float kTouchSlopInches = 0.04375f;
constexpr float kAnimatedScrollSeconds = 0.15f;
constexpr const char* kZoomScaleKey = "zoomScale";

float curve(float u) {
    float r = 1.f - u;
    return 1.f - r * r * r;
}

// The speed whose remaining reach on the curve is |distance|. The product is
// taken in double as the tuned constants were.
float returnSpeed(float distance) {
    // At u the distance left is kReach * (1 - u)^3 and the speed is 3 * kReach * (1 - u)^2, hence
    // the power of two thirds. For 83.33 units: 83.33 / 666.67 = 0.125, which gives 0.25 and a
    // speed of 500. The sign is lost here, so callers multiply it back in.
    float power = std::pow(std::fabs(distance) / kReach, 0.6666667f);
    return static_cast<float>(3.0 * static_cast<double>(kReach) * static_cast<double>(power));
}

// The lower bound wins when the bounds cross.
float clampLowWins(float v, float lo, float hi) {
    return std::max(lo, std::min(v, hi));
}

float surfaceScale() {
    // The cover policy scales both axes alike; the mean keeps the formula for
    // surfaces that would not.
    float sx = engine::Director::getInstance()->getContentScale();
    float sy = sx;
    return (sx + sy) * 0.5f;
}

}  // namespace

// ---- creation ----

NoloScrollView* NoloScrollView::create() {
    return engine::createAutoreleased<NoloScrollView>();
}

NoloScrollView* NoloScrollView::create(const Size& size, Node* container) {
    auto* view = new NoloScrollView();
    if (!view->initWithViewSize(size, container)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

NoloScrollView* NoloScrollView::create(const Size& size, float minScale, float maxScale, Node* container) {
    auto* view = new NoloScrollView();
    if (!view->initWithViewSize(size, minScale, maxScale, container)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

NoloScrollView::NoloScrollView() = default;

NoloScrollView::~NoloScrollView() = default;

bool NoloScrollView::init() {
    return initWithViewSize(Size(200, 200), nullptr);
}

bool NoloScrollView::initWithViewSize(const Size& size, Node* container) {
    if (!Layer::init()) return false;
    if (!container) {
        container = engine::Layer::create();
        // The offset formulas take the container's position as its lower-left corner, which needs
        // the anchor to count and to be 0, 0.
        container->ignoreAnchorPointForPosition(false);
        container->setAnchorPoint(Point(0, 0));
    }
    mContainer = container;
    setViewSize(size);
    setTouchEnabled(true);
    if (!mTouches) mTouches = engine::Array::create();
    mDelegate = nullptr;
    mClippingToBounds = true;
    mContainer->setPosition(Point(0, 0));
    mTouchLength = 0.f;
    // Has to follow the assignment of mContainer: addChild knows the container by its pointer, and
    // with mContainer still null it would drop the node.
    addChild(mContainer);
    return true;
}

bool NoloScrollView::initWithViewSize(const Size& size, float minScale, float maxScale, Node* container) {
    if (!initWithViewSize(size, container)) return false;
    mZoomEnabled = true;
    mMinScale = minScale;
    mMaxScale = maxScale;
    setZoomScale(mContainer->getScale());
    return true;
}

void NoloScrollView::setViewSize(const Size& size) {
    mViewSize = size;
    // Called on Node by name, because this class's own setContentSize resizes the container and
    // not the view.
    Node::setContentSize(size);
}

void NoloScrollView::setContainer(Node* container) {
    if (!container) return;
    // Held because the removal below could free it, for instance when it is already the current
    // container or sits inside it.
    engine::Ref<Node> keep(container);
    removeAllChildrenWithCleanup(true);
    mContainer = container;
    mContainer->ignoreAnchorPointForPosition(false);
    mContainer->setAnchorPoint(Point(0, 0));
    // mContainer already points to the new node here, so addChild attaches it to the view and not
    // to itself.
    addChild(mContainer);
    setViewSize(mViewSize);
}

void NoloScrollView::addChild(Node* child) {
    if (!child) return;
    addChild(child, child->getZOrder(), child->getTag());
}

void NoloScrollView::addChild(Node* child, int zOrder) {
    if (!child) return;
    addChild(child, zOrder, child->getTag());
}

void NoloScrollView::addChild(Node* child, int zOrder, int tag) {
    if (!child) return;
    // This applies to children from callers too: whatever anchor they had is replaced by the
    // lower-left corner.
    child->ignoreAnchorPointForPosition(false);
    child->setAnchorPoint(Point(0, 0));
    // Only the container becomes a real child of the view. Everything else goes into the
    // container, so that it scrolls and scales with it; without a container the child is not
    // added.
    if (child == mContainer)
        Layer::addChild(child, zOrder, tag);
    else if (mContainer)
        mContainer->addChild(child, zOrder, tag);
}

void NoloScrollView::setContentSize(const Size& size) {
    if (mContainer) mContainer->setContentSize(size);
}

const Size& NoloScrollView::getContentSize() const {
    // Callers see the container's size as the content size. The visible size is mViewSize, which
    // is why boundingBox and the clipping code use that instead.
    return mContainer ? mContainer->getContentSize() : Node::getContentSize();
}

Rect NoloScrollView::boundingBox() const {
    return nodeToParentTransform().apply(Rect(0, 0, mViewSize.width, mViewSize.height));
}

// ---- offsets ----

Point NoloScrollView::getContentOffset() const {
    return mContainer->getPosition();
}

// For a view 200 high and content 500 high at scale 1, y runs from -300, with the content's top in
// view, to 0, with its bottom in view. Content only 100 high gives 100 for both bounds and so
// rests at the top.
Point NoloScrollView::maxContainerOffset() const {
    const Size& content = mContainer->getContentSize();
    return Point(0.f, std::max(0.f, mViewSize.height - content.height * mContainer->getScaleY()));
}

Point NoloScrollView::minContainerOffset() const {
    const Size& content = mContainer->getContentSize();
    // Content narrower than the view gets 0 for both x bounds and stays at the left edge.
    return Point(std::min(0.f, mViewSize.width - content.width * mContainer->getScaleX()),
                 mViewSize.height - content.height * mContainer->getScaleY());
}

void NoloScrollView::setContentOffset(const Point& offset, bool animated) {
    // The limits below apply to the immediate path; an animated target is used as given.
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedScrollSeconds);
        return;
    }
    Point lo = minContainerOffset();
    Point hi = maxContainerOffset();
    float sx = mContainer->getScaleX();
    float sy = mContainer->getScaleY();
    // The bounce margins widen the bounds and grow with the container's scale. On x the head
    // margin lies beyond the upper bound, but on y it lies below the lower one, since moving the
    // content down is what opens space above it. With lo.y = -300, a head margin of 50 and scale
    // 1, y may go down to -350.
    Point clamped(clampLowWins(offset.x, lo.x - mTailBounceWidth * sx, hi.x + mHeadBounceWidth * sx),
                  clampLowWins(offset.y, lo.y - mHeadBounceHeight * sy, hi.y + mTailBounceHeight * sy));
    mContainer->setPosition(clamped);
    // Sent on each call, even if the limits left the container where it was.
    if (mDelegate) mDelegate->scrollViewDidScroll(this);
}

void NoloScrollView::setContentOffsetInDuration(const Point& offset, float seconds) {
    auto* move = engine::MoveTo::create(seconds, offset);
    auto* done = engine::CallFuncN::create(this, engine::selCallFuncN(&NoloScrollView::stoppedAnimatedScroll));
    mContainer->runAction(engine::Sequence::create(move, done));
    // The move action sets the container's position without passing through setContentOffset, so
    // this per-frame callback is what keeps the delegate informed until the sequence ends.
    schedule(engine::selSchedule(&NoloScrollView::performedAnimatedScroll));
}

void NoloScrollView::performedAnimatedScroll(float) {
    // A drag reports through setContentOffset itself, so these notices stop.
    if (mDragging) {
        unschedule(engine::selSchedule(&NoloScrollView::performedAnimatedScroll));
        return;
    }
    if (mDelegate) mDelegate->scrollViewDidScroll(this);
}

void NoloScrollView::stoppedAnimatedScroll(Node*) {
    unschedule(engine::selSchedule(&NoloScrollView::performedAnimatedScroll));
    // One last notice, for the final position.
    if (mDelegate) mDelegate->scrollViewDidScroll(this);
}

// Uses the bare bounds without the bounce margins, and only on the axes the direction allows. If
// nothing has to move, the delegate hears nothing.
void NoloScrollView::relocateContainer(bool animated) {
    Point lo = minContainerOffset();
    Point hi = maxContainerOffset();
    Point old = mContainer->getPosition();
    Point target = old;
    if (mDirection == kDirectionHorizontal || mDirection == kDirectionBoth)
        target.x = std::max(lo.x, std::min(target.x, hi.x));
    if (mDirection == kDirectionVertical || mDirection == kDirectionBoth)
        target.y = std::max(lo.y, std::min(target.y, hi.y));
    if (target != old) setContentOffset(target, animated);
}

void NoloScrollView::stopScrollAnimation() {
    unschedule(engine::selSchedule(&NoloScrollView::computeScrollX));
    unschedule(engine::selSchedule(&NoloScrollView::computeScrollY));
    // Stopping the container's actions also drops the closing callback that would have unscheduled
    // this, so it has to be done here.
    unschedule(engine::selSchedule(&NoloScrollView::performedAnimatedScroll));
    // This ends every action on the container, including ones started by other code.
    mContainer->stopAllActions();
}

// Starts a spring-back for each axis that lies outside its bare bounds. State 1 means moving up to
// the lower bound, -1 down to the upper one, and flingStep later uses it to know which edge to
// settle on.
void NoloScrollView::checkAndDoUnOverScroll() {
    Point lo = minContainerOffset();
    Point hi = maxContainerOffset();
    Point offset = getContentOffset();

    int stateY = 0;
    float distanceY = 0.f;
    if (offset.y > hi.y) {
        stateY = -1;
        distanceY = hi.y - offset.y;
    } else if (offset.y < lo.y) {
        stateY = 1;
        distanceY = lo.y - offset.y;
    }
    if (stateY != 0) {
        // Both values start equal: the current speed falls with each frame, while the initial one
        // keeps the direction. An offset 83.33 below the lower bound gives +500.
        mVelocityY = mInitialVelocityY = returnSpeed(distanceY) * static_cast<float>(stateY);
        mBounceStateY = stateY;
        schedule(engine::selSchedule(&NoloScrollView::computeScrollY));
    }

    int stateX = 0;
    float distanceX = 0.f;
    if (offset.x > hi.x) {
        stateX = -1;
        distanceX = hi.x - offset.x;
    } else if (offset.x < lo.x) {
        stateX = 1;
        distanceX = lo.x - offset.x;
    }
    if (stateX != 0) {
        mVelocityX = mInitialVelocityX = returnSpeed(distanceX) * static_cast<float>(stateX);
        mBounceStateX = stateX;
        schedule(engine::selSchedule(&NoloScrollView::computeScrollX));
    }
}

// ---- fling ----

void NoloScrollView::computeScrollY(float dt) {
    // The axes are scheduled apart because each one bounces, ends and reports on its own.
    flingStep(true, dt);
}
void NoloScrollView::computeScrollX(float dt) {
    flingStep(false, dt);
}

void NoloScrollView::flingStep(bool vertical, float dt) {
    // The listener or the unschedule may drop the last other reference.
    engine::Ref<NoloScrollView> keep(this);
    engine::SelSchedule self = vertical ? engine::selSchedule(&NoloScrollView::computeScrollY)
                                        : engine::selSchedule(&NoloScrollView::computeScrollX);
    if (mDragging) {
        unschedule(self);
        return;
    }
    // References, so that the new speed and state are stored in the members for the next frame.
    float& velocity = vertical ? mVelocityY : mVelocityX;
    float& initialVelocity = vertical ? mInitialVelocityY : mInitialVelocityX;
    std::int32_t& bounceState = vertical ? mBounceStateY : mBounceStateX;
    auto axis = [vertical](Point& p) -> float& { return vertical ? p.y : p.x; };

    Point lo = minContainerOffset();
    Point hi = maxContainerOffset();
    float min = axis(lo);
    float max = axis(hi);
    Point before = getContentOffset();
    float c = axis(before);
    bool over = c < min || c > max;

    // Direction comes from the initial speed, because the current one reaches zero at the end of
    // the curve and has no sign left.
    float reach = initialVelocity >= 0 ? kReach : -kReach;
    float speed = initialVelocity >= 0 ? kSpeed : -kSpeed;
    // No elapsed time is stored: the place on the curve is worked out from the current speed. At
    // 500 it is u = 1 - sqrt(500 / 2000) = 0.5. A speed set to zero gives u = 1, the end of the
    // curve.
    float u = 1.f - std::sqrt(std::max(0.f, velocity / speed));
    float t = u + dt;
    float p = 1.f;
    float q = 0.f;
    // From t = 1 on, the step runs to the end of the curve and the slope stays zero. With u = 0.5
    // and dt = 0.1, p is 0.936 against curve(u) = 0.875, a move of about 40.7 units, and q = 0.48
    // makes the next speed 320.
    if (t < 1.f) {
        p = curve(t);
        q = 3.f * (1.f - t) * (1.f - t);
    }
    // Only a free fling is slowed past an edge. A bounce has just the speed it needs to reach the
    // edge, so damping would make it stop short.
    float damping = over && bounceState == 0 ? kOverScrollDamping : 1.f;

    Point next = before;
    axis(next) += reach * (p - curve(u));
    setContentOffset(next, false);
    Point after = getContentOffset();
    // The position is read back after the limits were applied. A move below one unit means that
    // the curve has run out or that the bounce margin is holding the content; either way this
    // phase is over.
    if (std::fabs(axis(after) - c) >= 1.f) {
        velocity = reach * q * damping;
        return;
    }

    if (bounceState != 0) {
        // Sets the exact edge, as the bounce may stop a fraction of a unit away from it.
        axis(after) = bounceState > 0 ? min : max;
        setContentOffset(after, false);
    } else if (over) {
        float distance;
        if (c < min) {
            bounceState = 1;
            distance = min - c;
        } else {
            bounceState = -1;
            distance = max - c;
        }
        // The fling died past the edge. The same scheduled method goes on as a bounce with a fresh
        // speed, so the listener is not told yet.
        velocity = initialVelocity = returnSpeed(distance) * static_cast<float>(bounceState);
        return;
    }
    // Unscheduled before the listener runs, so a fling that the listener starts is not cancelled
    // by this line.
    unschedule(self);
    if (scrollFinishedListener) {
        if (vertical)
            scrollFinishedListener->onScrollViewYScrollFinished(this);
        else
            scrollFinishedListener->onScrollViewXScrollFinished(this);
    }
}

void NoloScrollView::startFling() {
    Point sum;
    std::int64_t total = 0;
    for (const TouchSample& s : mTouchSamples) {
        sum += s.step;
        total += s.interval;
    }
    mTouchSamples.clear();
    // With no time measured, one millisecond stands in to avoid dividing by zero, and the limit
    // below catches the large speed. Normally steps adding up to 60 units over 48 ms give 1250
    // units per second.
    float interval = total > 0 ? static_cast<float>(total) : 1.f;
    mVelocityY = mInitialVelocityY = clampLowWins(sum.y * 1000.f / interval, -kMaxSpeed, kMaxSpeed);
    mVelocityX = mInitialVelocityX = clampLowWins(sum.x * 1000.f / interval, -kMaxSpeed, kMaxSpeed);
    mBounceStateX = mBounceStateY = 0;
    // Scheduled even at zero speed: the first step then hardly moves and either begins a bounce or
    // ends the axis and tells the listener.
    schedule(engine::selSchedule(&NoloScrollView::computeScrollY));
    schedule(engine::selSchedule(&NoloScrollView::computeScrollX));
}

// ---- zoom ----

float NoloScrollView::getZoomScale() const {
    return mContainer->getScale();
}

void NoloScrollView::setZoomScale(float scale) {
    if (!mZoomEnabled || scale == mContainer->getScale()) return;
    // A non-zero mTouchLength comes from a pinch, which scales about the midpoint of the two
    // fingers; otherwise the centre of the view is used.
    Point center = mTouchLength != 0.f ? mTouchPoint : Point(mViewSize.width * 0.5f, mViewSize.height * 0.5f);
    center = convertToWorldSpace(center);
    // The content point under the centre is noted before scaling. Afterwards its drift is taken
    // back, so the same content stays under the fingers. In an unscaled view at the origin, with
    // the container at 0, a centre at 100 and a scale going from 1 to 2, the point lands on 200
    // and moved is -100.
    Point noted = mContainer->convertToNodeSpace(center);
    mContainer->setScale(std::max(mMinScale, std::min(scale, mMaxScale)));
    // The delegate is told before the offset is corrected, so the position it reads here is not
    // final.
    if (mDelegate) mDelegate->scrollViewDidZoom(this);
    Point moved = center - mContainer->convertToWorldSpace(noted);
    setContentOffset(mContainer->getPosition() + moved, false);
}

void NoloScrollView::setZoomScale(float scale, bool animated) {
    if (!mZoomEnabled) return;
    if (animated)
        setZoomScaleInDuration(scale, kAnimatedScrollSeconds);
    else
        setZoomScale(scale);
}

void NoloScrollView::setZoomScaleInDuration(float scale, float seconds) {
    if (!mZoomEnabled) return;
    float present = mContainer->getScale();
    // Runs on the view and not on the container, so stopScrollAnimation does not end it. Each step
    // comes back through updateTweenAction under the same key.
    if (seconds > 0 && present != scale)
        runAction(engine::ActionTween::create(seconds, kZoomScaleKey, present, scale));
    else
        setZoomScale(scale);
}

void NoloScrollView::updateTweenAction(float value, const std::string& key) {
    if (key == kZoomScaleKey) setZoomScale(value);
}

// ---- pausing ----

void NoloScrollView::pause(engine::Object*) {
    mContainer->pauseSchedulerAndActions();
    for (Node* child : mContainer->getChildren())
        child->pauseSchedulerAndActions();
}

void NoloScrollView::resume(engine::Object*) {
    for (Node* child : mContainer->getChildren())
        child->resumeSchedulerAndActions();
    mContainer->resumeSchedulerAndActions();
}

// ---- clipping and drawing ----

Rect NoloScrollView::getViewRect() const { return viewRectOf(this, mViewSize); }

// Multiplies the scales of the node and all its ancestors to get the size in world units. Rotation
// does not enter into it, so the result is always an upright rectangle.
Rect NoloScrollView::viewRectOf(const Node* node, const Size& size) {
    Point origin = node->convertToWorldSpace(Point(0, 0));
    float scaleX = node->getScaleX();
    float scaleY = node->getScaleY();
    for (const Node* p = node->getParent(); p; p = p->getParent()) {
        scaleX *= p->getScaleX();
        scaleY *= p->getScaleY();
    }
    // A mirrored ancestor puts the view's far edge at its origin.
    if (scaleX < 0.f) {
        // With a width of 200, a scale of -1 and the origin at 300, the rectangle becomes 100 to
        // 300 with a positive width.
        origin.x += size.width * scaleX;
        scaleX = -scaleX;
    }
    if (scaleY < 0.f) {
        origin.y += size.height * scaleY;
        scaleY = -scaleY;
    }
    return Rect(origin.x, origin.y, size.width * scaleX, size.height * scaleY);
}

bool NoloScrollView::checkClipped(const Point& p) const {
    if (mClippingToBounds && !Rect(0, 0, mViewSize.width, mViewSize.height).containsPoint(p)) return true;
    return Node::checkClipped(p);
}

void NoloScrollView::visit() {
    if (!isVisible()) return;
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    renderer->pushMatrix();
    renderer->multMatrix(nodeToParentTransform());
    beforeDraw();

    // Copied so that the scissor is undone exactly when it was set, even if a child changes the
    // flag while being drawn.
    bool clip = mClippingToBounds;
    if (clip) {
        Rect frame = getViewRect();
        mScissorRestored = false;
        if (renderer->isScissorEnabled()) {
            mScissorRestored = true;
            // Saved so that an outer clip can be put back after the children. Inside it only the
            // overlap may be drawn: a frame from 0 to 200 in a parent from 100 to 400 leaves 100
            // to 200.
            mParentScissorRect = renderer->getScissorRect();
            const Rect& parent = mParentScissorRect;
            if (frame.intersectsRect(parent)) {
                float x = std::max(frame.getMinX(), parent.getMinX());
                float y = std::max(frame.getMinY(), parent.getMinY());
                float right = std::min(frame.getMaxX(), parent.getMaxX());
                float top = std::min(frame.getMaxY(), parent.getMaxY());
                renderer->setScissorInPoints(x, y, right - x, top - y);
            }
        } else {
            renderer->enableScissor();
            renderer->setScissorInPoints(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
        }
    }

    std::size_t i = 0;
    // Children with a negative z-order go behind the view's own drawing and the rest in front;
    // this relies on children_ being sorted by z-order.
    for (; i < children_.size() && children_[i]->getZOrder() < 0; ++i)
        children_[i]->visit();
    draw();
    for (; i < children_.size(); ++i)
        children_[i]->visit();

    if (clip) {
        if (mScissorRestored)
            renderer->setScissorInPoints(mParentScissorRect.origin.x, mParentScissorRect.origin.y,
                                         mParentScissorRect.size.width, mParentScissorRect.size.height);
        else
            renderer->disableScissor();
    }

    // Runs outside the clip but still under the view's matrix.
    afterDraw();
    renderer->popMatrix();
}

// ---- touches ----

bool NoloScrollView::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

Touch* NoloScrollView::trackedTouch(std::size_t i) const {
    // The cast is unchecked, and touchBegan puts nothing but touches into the array. The index
    // must be below its count.
    return static_cast<Touch*>(mTouches->objectAtIndex(i));
}

void NoloScrollView::dropTrackedTouch(Touch* touch) {
    if (mTouches->containsObject(touch)) mTouches->removeObject(touch);
    // The drag state is reset only when the last finger is gone. After a pinch the remaining
    // finger therefore does not drag, since the second touch had cleared mDragging.
    if (mTouches->count() == 0) {
        mDragging = false;
        mTouchMoved = false;
    }
}

void NoloScrollView::setTouchEnabled(bool enabled) {
    Layer::setTouchEnabled(enabled);
    if (!enabled) {
        mDragging = false;
        mTouchMoved = false;
        // Followed touches are let go, otherwise they would count against the limit in touchBegan.
        // The array does not exist yet when initWithViewSize first calls this.
        if (mTouches) mTouches->removeAllObjects();
    }
}

void NoloScrollView::registerWithTouchDispatcher() {
    // The last argument leaves the touch unswallowed, so nodes inside the view can receive it as
    // well.
    engine::Director::getInstance()->getTouchDispatcher()->addOneByOneDelegate(this, getTouchPriority(), false);
}

bool NoloScrollView::touchBegan(Touch* touch) {
    if (!isVisibleInTree()) return false;
    // Once a drag is moving no finger can join, so it cannot turn into a pinch. A third finger is
    // accepted, but with three down neither scrolling nor zooming takes place.
    if (mTouches->count() >= 3 || mTouchMoved) return false;
    Point world = mContainer->convertToWorldSpace(mContainer->convertTouchToNodeSpace(touch));
    if (!getViewRect().containsPoint(world)) return false;

    if (!mTouches->containsObject(touch)) mTouches->addObject(touch);
    if (mTouches->count() == 1) {
        mTouchPoint = convertTouchToNodeSpace(touch);
        mDragging = true;
        mTouchMoved = false;
        // Clears the previous pinch, so a later zoom from code uses the centre of the view again.
        mTouchLength = 0.f;
        mLastMoveTime = NoloUtil::getMillisecondNow();
        mMoveInterval = 0;
        mTouchSamples.clear();
        // A running fling stops on its next frame (it sees the drag).
        mVelocityX = mVelocityY = 0.f;
    } else if (mTouches->count() == 2) {
        Touch* a = trackedTouch(0);
        Touch* b = trackedTouch(1);
        mTouchPoint = (convertTouchToNodeSpace(a) + convertTouchToNodeSpace(b)) * 0.5f;
        // Measured in the container's space, as in touchMoved, because the two lengths are divided
        // by each other there.
        mTouchLength = mContainer->convertTouchToNodeSpace(a).distance(mContainer->convertTouchToNodeSpace(b));
        mDragging = false;
    }
    return true;
}

void NoloScrollView::touchMoved(Touch* touch) {
    if (!isVisibleInTree() || !mTouches->containsObject(touch)) return;

    if (mTouches->count() == 1 && mDragging) {
        Point newPoint = convertTouchToNodeSpace(touch);
        Point step = newPoint - mTouchPoint;
        float distance;
        // A movement across the allowed direction is removed before the slop test, so it cannot
        // start a drag.
        if (mDirection == kDirectionVertical) {
            step.x = 0.f;
            distance = std::fabs(step.y);
        } else if (mDirection == kDirectionHorizontal) {
            step.y = 0.f;
            distance = std::fabs(step.x);
        } else {
            distance = step.length();
        }

        if (!mTouchMoved) {
            // mTouchPoint does not move while waiting, so the distance counts from the touch-down
            // point. At 160 dpi and a surface scale of 1 the slop is 0.04375 * 160 = 7 units.
            if (distance * surfaceScale() / NoloUtil::getDeviceDPI() < kTouchSlopInches) return;
            // Passing the slop only arms the drag; scrolling starts with the
            // next move, so the content does not jump by the slop.
            step = Point();
        }
        mTouchPoint = newPoint;
        mTouchMoved = true;

        // Outside the view the drag scrolls nothing, but mTouchPoint has already followed the
        // finger, so the content does not jump when it comes back.
        if (!getViewRect().containsPoint(convertToWorldSpace(newPoint))) return;

        mTouchSamples.push_back(TouchSample{step, static_cast<std::int32_t>(mMoveInterval)});
        // Only the last three steps are kept, so the fling speed reflects how the finger was
        // moving at the end.
        if (mTouchSamples.size() > 3) mTouchSamples.pop_front();

        setContentOffset(mContainer->getPosition() + step, false);

        std::int64_t now = NoloUtil::getMillisecondNow();
        mMoveInterval = now - mLastMoveTime;
        mLastMoveTime = now;
    } else if (mTouches->count() == 2 && !mDragging) {
        // Two fingers on one spot give no length to scale by.
        if (mTouchLength == 0.f) return;
        float length = mContainer->convertTouchToNodeSpace(trackedTouch(0))
                           .distance(mContainer->convertTouchToNodeSpace(trackedTouch(1)));
        // The container's space shrinks as the scale grows, so this does not run away. Fingers 100
        // apart at scale 1 that spread to 150 set the scale to 1.5; they then measure 100 again
        // and the next move leaves the scale alone.
        setZoomScale(getZoomScale() * length / mTouchLength);
    }
}

void NoloScrollView::touchEnded(Touch* touch) {
    engine::Ref<NoloScrollView> keep(this);
    // A touch that ends while the view is hidden is let go like a cancelled
    // one; kept, it would block every later touch.
    if (isVisibleInTree() && mTouches->containsObject(touch) && mTouches->count() == 1) startFling();
    // Comes after startFling, which only schedules the steps. It clears mDragging before they run;
    // a step that still saw it set would unschedule itself.
    dropTrackedTouch(touch);
}

void NoloScrollView::touchCancelled(Touch* touch) {
    engine::Ref<NoloScrollView> keep(this);
    // A cancelled touch is dropped without starting a fling.
    dropTrackedTouch(touch);
}
