#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/MenuItem.h"

namespace engine {

class Array;

// A layer of menu items. While on stage it takes touches one by one at its
// priority (−128 unless set), swallowing what it claims. It claims a touch
// only when it lands on a visible, enabled item while the menu and all its
// ancestors are visible and the menu is enabled; it follows one touch at a
// time. The item under the finger is selected; it is activated when the
// finger is lifted on it. Options:
//  - activate on touch-began: the item fires at once on the touch that
//    lands on it;
//  - ignore a touch while scrolling: once the finger has moved more than the
//    tolerance (points, on x or on y) from where it went down, the touch is
//    dropped: the item is unselected and nothing fires.
// Subclasses may replace the registration and the touch callbacks and call
// the menu's own behaviour from theirs.
class Menu : public Layer {
public:
    static constexpr int kDefaultPriority = -128;
    static constexpr float kDefaultScrollTolerance = 30.f;

    static Menu* create();
    // Items up to the first null.
    static Menu* create(MenuItem* item, ...);
    static Menu* createWithItem(MenuItem* item);
    static Menu* createWithArray(Array* items);

    bool init() override;
    bool initWithArray(Array* items);

    void registerWithTouchDispatcher() override;
    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    void onExit() override;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void setActivateOnTouchBegan(bool on) { activateOnBegan_ = on; }
    bool isActivateOnTouchBegan() const { return activateOnBegan_; }
    void setIgnoreTouchWhileScrolling(bool on, float tolerance = kDefaultScrollTolerance);
    bool isIgnoreTouchWhileScrolling() const { return ignoreWhileScrolling_; }
    float getScrollTolerance() const { return scrollTolerance_; }

    // Drops the touch being followed: the selected item is unselected and
    // nothing fires.
    void cancelTouch();
    bool isTrackingTouch() const { return trackedTouch_ != nullptr; }
    MenuItem* getSelectedItem() const { return selectedItem_; }

    // The top-most visible, enabled item under the touch, or null.
    MenuItem* itemForTouch(Touch* touch) const;

    ~Menu() override;

protected:
    void setSelected(MenuItem* item);
    void stopTracking();
    bool movedTooFar(Touch* touch) const;

    bool enabled_ = true;
    bool activateOnBegan_ = false;
    bool firedOnBegan_ = false;
    bool ignoreWhileScrolling_ = false;
    float scrollTolerance_ = kDefaultScrollTolerance;
    Touch* trackedTouch_ = nullptr;     // retained
    MenuItem* selectedItem_ = nullptr;  // retained
};

}  // namespace engine
