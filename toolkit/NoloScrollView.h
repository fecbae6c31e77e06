#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "NoloScrollViewDelegate.h"
#include "NoloScrollViewScrollFinishedListener.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Containers.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

// A window (the view) onto a larger child node (the container) that follows
// one finger. After the finger lifts, each axis keeps moving along one fixed
// eased curve, entered at the point that matches the finger's last speed;
// content pulled past an edge (up to the bounce margins) eases back to it.
// Two fingers zoom when zoom is enabled. Drawing is clipped to the view.
//
// Units: design points, points per second, and the frame's dt for the fling;
// touch timing is in wall-clock milliseconds (NoloUtil::getMillisecondNow).
// The container's position is the content offset; content shorter than the
// view rests with its top at the view's top, narrower content at the left.
class NoloScrollView : public engine::Layer, public engine::ActionTweenDelegate {
public:
    static constexpr int kDirectionHorizontal = 0;
    static constexpr int kDirectionVertical = 1;
    static constexpr int kDirectionBoth = 2;

    // A 200 x 200 view with a fresh empty container (the layout loader's form).
    static NoloScrollView* create();
    // Null on failure. A null container makes an empty one.
    static NoloScrollView* create(const engine::Size& size, engine::Node* container);
    // The zooming form: zoom is on and kept within [minScale, maxScale].
    static NoloScrollView* create(const engine::Size& size, float minScale, float maxScale, engine::Node* container);

    NoloScrollView();
    ~NoloScrollView() override;

    bool init() override;
    bool initWithViewSize(const engine::Size& size, engine::Node* container);
    bool initWithViewSize(const engine::Size& size, float minScale, float maxScale, engine::Node* container);

    virtual void setDirection(int direction) { mDirection = direction; }
    virtual void setHeadBounceHeight(float height) { mHeadBounceHeight = height; }
    virtual void setTailBounceHeight(float height) { mTailBounceHeight = height; }
    virtual void setHeadBounceWidth(float width) { mHeadBounceWidth = width; }
    virtual void setTailBounceWidth(float width) { mTailBounceWidth = width; }
    // Stops both fling steps, the animated scroll and the container's actions,
    // without telling the listener.
    virtual void stopScrollAnimation();
    // Eases every axis whose offset lies past an edge back to that edge.
    virtual void checkAndDoUnOverScroll();
    virtual void setZoomEnabled(bool enabled) { mZoomEnabled = enabled; }

    int getDirection() const { return mDirection; }

    void setDelegate(NoloScrollViewDelegate* delegate) { mDelegate = delegate; }
    NoloScrollViewDelegate* getDelegate() const { return mDelegate; }

    // The visible window; also the view's own content size.
    void setViewSize(const engine::Size& size);
    const engine::Size& getViewSize() const { return mViewSize; }

    // Null is ignored. Otherwise every child of the view goes and the node
    // becomes the container.
    void setContainer(engine::Node* container);
    engine::Node* getContainer() const { return mContainer; }

    // The container is added to the view; any other child goes into the
    // container. Either way the child is placed by its bottom-left corner.
    void addChild(engine::Node* child) override;
    void addChild(engine::Node* child, int zOrder) override;
    void addChild(engine::Node* child, int zOrder, int tag) override;

    // The content size is the container's.
    void setContentSize(const engine::Size& size) override;
    const engine::Size& getContentSize() const override;
    // The view's own rectangle in the parent's space (not the container's).
    engine::Rect boundingBox() const override;

    engine::Point getContentOffset() const;
    // Not animated: clamped into the range the bounce margins allow, then the
    // delegate hears scrollViewDidScroll. Animated: moves there over 0.15 s
    // without clamping.
    void setContentOffset(const engine::Point& offset, bool animated = false);
    void setContentOffsetInDuration(const engine::Point& offset, float seconds);
    // Brings the container back within [min, max] on the scrolling axes.
    void relocateContainer(bool animated);
    engine::Point maxContainerOffset() const;
    engine::Point minContainerOffset() const;

    float getZoomScale() const;
    // Zooms about the pinch midpoint (or the view's middle), keeping that
    // point still on screen. Nothing while zoom is off.
    void setZoomScale(float scale);
    void setZoomScale(float scale, bool animated);
    void setZoomScaleInDuration(float scale, float seconds);
    // The tween of "zoomScale" applies each step through setZoomScale.
    void updateTweenAction(float value, const std::string& key) override;

    // Freezes / thaws the container and its direct children.
    void pause(engine::Object* sender);
    void resume(engine::Object* sender);

    // The view in world space, after the scales of the view and every ancestor.
    engine::Rect getViewRect() const;
    // The same for any node showing a window of the given size from its
    // origin (clip layers use their content size).
    static engine::Rect viewRectOf(const engine::Node* node, const engine::Size& size);

    bool hasClippingArea() const override { return mClippingToBounds; }
    // A point in the view's space is clipped when it lies outside the view;
    // otherwise the parent decides.
    bool checkClipped(const engine::Point& p) const override;

    void visit() override;

    void setTouchEnabled(bool enabled) override;
    // One by one at the layer's priority, not swallowing.
    void registerWithTouchDispatcher() override;
    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override;

    // Not owned; the owner writes it directly.
    NoloScrollViewScrollFinishedListener* scrollFinishedListener = nullptr;

protected:
    struct TouchSample {
        engine::Point step;
        std::int32_t interval = 0;
    };

    // The view and every one of its ancestors are visible.
    bool isVisibleInTree() const;
    engine::Touch* trackedTouch(std::size_t i) const;
    void dropTrackedTouch(engine::Touch* touch);
    void startFling();

    // Per-frame fling steps; each unschedules itself when its axis rests.
    void computeScrollX(float dt);
    void computeScrollY(float dt);
    void flingStep(bool vertical, float dt);
    void performedAnimatedScroll(float dt);
    void stoppedAnimatedScroll(engine::Node* node);

    NoloScrollViewDelegate* mDelegate = nullptr;
    bool mDragging = false;
    engine::Ref<engine::Node> mContainer;  // also a child of the view
    bool mTouchMoved = false;
    bool mClippingToBounds = false;
    engine::Point mTouchPoint;
    float mTouchLength = 0.f;
    engine::Ref<engine::Array> mTouches;
    float mMinScale = 0.f;
    float mMaxScale = 0.f;
    engine::Size mViewSize;
    engine::Rect mParentScissorRect;
    bool mScissorRestored = false;
    float mHeadBounceWidth = 0.f;
    float mTailBounceWidth = 0.f;
    float mHeadBounceHeight = 0.f;
    float mTailBounceHeight = 0.f;
    std::int64_t mLastMoveTime = 0;
    std::int64_t mMoveInterval = 0;
    float mVelocityY = 0.f;
    float mInitialVelocityY = 0.f;
    std::int32_t mBounceStateY = 0;
    float mVelocityX = 0.f;
    float mInitialVelocityX = 0.f;
    std::int32_t mBounceStateX = 0;
    bool mZoomEnabled = false;
    std::deque<TouchSample> mTouchSamples;
    int mDirection = kDirectionVertical;
};
