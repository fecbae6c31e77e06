#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

// An invisible layer that swallows every touch while it is on stage, for the
// moments nothing may be touched (a dialog being built, a screen change).
// At the menus' own priority it wins only because it registers after them.
class TouchConsumeLayer : public engine::Layer {
public:
    static constexpr int kTouchPriority = -128;

    static TouchConsumeLayer* create();

    void onEnter() override;
    void onExit() override;
    // It registers itself when shown, never through the touch switch.
    void registerWithTouchDispatcher() override {}
    bool touchBegan(engine::Touch* touch) override;

    // Replaces the children by one full-screen layer of that colour.
    void setColor(const engine::Color4B& color);
};
