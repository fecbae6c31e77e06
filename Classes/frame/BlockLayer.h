#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

// Darkens the screen behind a popup and swallows every touch that gets past
// the popup's own controls, while it is on stage.
class BlockLayer : public engine::Layer {
public:
    static constexpr int kTouchPriority = -800;

    static BlockLayer* create();

    void onEnter() override;
    void onExit() override;
    bool touchBegan(engine::Touch* touch) override;

    // Every colour-layer child takes the colour, and the alpha as its opacity.
    void setDimColor(const engine::Color4B& color);
};
