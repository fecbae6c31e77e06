#pragma once

#include <cstdarg>

#include "engine/base/Geometry.h"
#include "engine/ui/Menu.h"

// A menu that sits inside a scroll view: it lets every touch through to the
// scroll view beneath, and a finger that ends more than 30 points from where
// it went down (on x or on y) fires nothing.
class ScrollMenu : public engine::Menu {
public:
    static constexpr float kDragTolerance = 30.f;

    // Items up to the first null; an empty menu when the first is null.
    static ScrollMenu* create(engine::MenuItem* item, ...);
    static ScrollMenu* createWithItems(engine::MenuItem* first, va_list more);
    // Null items or array: an empty menu. Null when set-up fails.
    static ScrollMenu* createWithArray(engine::Array* items);

    bool init() override;
    bool initWithArray(engine::Array* items);

    // At 0, not swallowing.
    void registerWithTouchDispatcher() override;
    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;

    // World points of the last touch's start and end.
    const engine::Point& getTouchDownLocation() const { return mTouchDownLocation; }
    const engine::Point& getTouchUpLocation() const { return mTouchUpLocation; }

private:
    engine::Point mTouchDownLocation;
    engine::Point mTouchUpLocation;
};
