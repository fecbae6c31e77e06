/*
 * Hands touches on to the stock menu but calls off the press when the finger turns out to have
 * scrolled. Each way of building one ends in initWithArray, which applies the touch settings after
 * the base set-up. touchBegan keeps the point where the finger went down, and touchEnded measures
 * from it before it lets the base menu fire an item.
 */
#include "ScrollMenu.h"

#include <cmath>

#include "engine/base/Containers.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

using namespace engine;

ScrollMenu* ScrollMenu::create(MenuItem* item, ...) {
    va_list more;
    va_start(more, item);
    ScrollMenu* menu = createWithItems(item, more);
    va_end(more);
    return menu;
}

ScrollMenu* ScrollMenu::createWithItems(MenuItem* first, va_list more) {
    Array* items = Array::create();
    for (MenuItem* item = first; item; item = va_arg(more, MenuItem*))
        items->addObject(item);
    return createWithArray(items);
}

ScrollMenu* ScrollMenu::createWithArray(Array* items) {
    auto* menu = new ScrollMenu();
    if (!menu->initWithArray(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool ScrollMenu::init() {
    return initWithArray(nullptr);
}

bool ScrollMenu::initWithArray(Array* items) {
    if (!Menu::initWithArray(items)) return false;
    touchPriority_ = 0;
    swallowsTouches_ = false;
    return true;
}

void ScrollMenu::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addOneByOneDelegate(this, 0, false);
}

bool ScrollMenu::touchBegan(Touch* touch) {
    mTouchDownLocation = touch->getLocation();
    return Menu::touchBegan(touch);
}

void ScrollMenu::touchMoved(Touch* touch) {
    Menu::touchMoved(touch);
}

void ScrollMenu::touchEnded(Touch* touch) {
    mTouchUpLocation = touch->getLocation();
    const Point moved = mTouchUpLocation - mTouchDownLocation;
    // Each axis is tested by itself: 25 points right and 25 up still count as a press, though the
    // finger ended some 35 points away.
    if (std::fabs(moved.x) > kDragTolerance || std::fabs(moved.y) > kDragTolerance) {
        // A drag of the scroll view, not a press.
        if (touch == trackedTouch_) cancelTouch();
        return;
    }
    Menu::touchEnded(touch);
}
