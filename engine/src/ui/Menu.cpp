/*
 * Turns one finger's touch into highlighting and activation of menu items. touchBegan picks the
 * item under the finger and retains both touch and item; touchMoved shifts the highlight, and
 * touchEnded activates what lies under the finger when it lifts. trackedTouch_ ties these
 * together: while it is set a second finger is refused, and once it is cleared later events of the
 * same finger are ignored. A handler may release the menu or the item, so the code that activates
 * one holds references to both first.
 */
#include "engine/ui/Menu.h"

#include <cmath>
#include <cstdarg>

#include "engine/base/Containers.h"
#include "engine/scene/Director.h"

namespace engine {

Menu* Menu::create() { return createWithArray(nullptr); }

// The arguments must end with a null pointer: the loop stops at the first null, and without one
// va_arg would read past the list.
Menu* Menu::create(MenuItem* item, ...) {
    Array* items = Array::create();
    va_list args;
    va_start(args, item);
    for (MenuItem* i = item; i; i = va_arg(args, MenuItem*)) items->addObject(i);
    va_end(args);
    return createWithArray(items);
}

Menu* Menu::createWithItem(MenuItem* item) { return create(item, nullptr); }

Menu* Menu::createWithArray(Array* items) {
    auto* menu = new Menu();
    if (!menu->initWithArray(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

Menu::~Menu() {
    safeRelease(trackedTouch_);
    safeRelease(selectedItem_);
}

bool Menu::init() { return initWithArray(nullptr); }

bool Menu::initWithArray(Array* items) {
    if (!Layer::init()) return false;
    touchEnabled_ = true;
    touchMode_ = TouchMode::OneByOne;
    touchPriority_ = kDefaultPriority;
    swallowsTouches_ = true;
    enabled_ = true;
    const Size& win = Director::getInstance()->getWinSize();
    // Item positions count from the window's centre; in a 960 by 640 window the menu sits at (480,
    // 320).
    setPosition(Point(win.width / 2.f, win.height / 2.f));
    if (items) {
        int z = 0;
        for (Object* o : *items)
            if (auto* item = dynamic_cast<MenuItem*>(o)) addChild(item, z++);
    }
    return true;
}

void Menu::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addOneByOneDelegate(this, touchPriority_, swallowsTouches_);
}

void Menu::setIgnoreTouchWhileScrolling(bool on, float tolerance) {
    ignoreWhileScrolling_ = on;
    scrollTolerance_ = tolerance;
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    const Point location = touch->getLocation();
    // Goes from the last child to the first, so where two items overlap the later one gets the
    // touch.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        Point local = item->convertToNodeSpace(location);
        const Size& size = item->getContentSize();
        if (Rect(0, 0, size.width, size.height).containsPoint(local) && !item->checkClipped(local)) return item;
    }
    return nullptr;
}

void Menu::setSelected(MenuItem* item) {
    if (item == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    assignRetained(selectedItem_, item);
    if (selectedItem_) selectedItem_->selected();
}

// Drops the references without calling unselected(), so a caller that must clear the highlight
// keeps the item itself, as touchEnded and cancelTouch do.
void Menu::stopTracking() {
    releaseAndNull(trackedTouch_);
    releaseAndNull(selectedItem_);
    firedOnBegan_ = false;
}

bool Menu::movedTooFar(Touch* touch) const {
    if (!ignoreWhileScrolling_) return false;
    Point d = touch->getLocationInView() - touch->getStartLocationInView();
    // The axes are checked separately: with a tolerance of 10, a drag of (8, 8) still counts as a
    // tap and one of (11, 0) does not.
    return std::fabs(d.x) > scrollTolerance_ || std::fabs(d.y) > scrollTolerance_;
}

bool Menu::touchBegan(Touch* touch) {
    if (trackedTouch_) {
        if (Director::getInstance()->getTouchDispatcher()->isTouchActive(trackedTouch_)) return false;
        // Its end never came (dispatch was off when it lifted).
        cancelTouch();
    }
    if (!visible_ || !enabled_) return false;
    for (Node* p = parent_; p; p = p->getParent())
        if (!p->isVisible()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    Ref keep(this);
    assignRetained(trackedTouch_, touch);
    if (activateOnBegan_) {
        Ref keepItem(item);
        // Set before the handler runs, so the rest of this touch neither moves the highlight nor
        // fires again.
        firedOnBegan_ = true;
        item->selected();
        item->unselected();
        item->activate();
        return true;
    }
    setSelected(item);
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (touch != trackedTouch_ || firedOnBegan_) return;
    if (movedTooFar(touch)) {
        // This clears trackedTouch_, so dragging back onto the item does not revive the press.
        cancelTouch();
        return;
    }
    setSelected(itemForTouch(touch));
}

void Menu::touchEnded(Touch* touch) {
    if (touch != trackedTouch_) return;
    if (firedOnBegan_) {
        stopTracking();
        return;
    }
    if (movedTooFar(touch)) {
        cancelTouch();
        return;
    }
    Ref keep(this);
    setSelected(itemForTouch(touch));
    MenuItem* item = selectedItem_;
    Ref keepItem(item);
    // Tracking ends before the handler runs, so if the handler takes the menu off the stage,
    // onExit finds no press to cancel.
    stopTracking();
    if (!item) return;
    item->unselected();
    // An item taken out of the menu meanwhile does not fire.
    if (item->getParent() == this) item->activate();
}

void Menu::touchCancelled(Touch* touch) {
    if (touch == trackedTouch_) cancelTouch();
}

void Menu::cancelTouch() {
    if (!trackedTouch_) return;
    Ref keep(selectedItem_);
    MenuItem* item = selectedItem_;
    stopTracking();
    if (item) item->unselected();
}

void Menu::onExit() {
    Ref keep(this);
    cancelTouch();
    Layer::onExit();
}

}  // namespace engine
