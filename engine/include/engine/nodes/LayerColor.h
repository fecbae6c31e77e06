/*
 * Holds a fill colour, an opacity and a blend function as separate state beside the inherited
 * content size; the setters only store their value, so their order does not matter.
 */
#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/Layer.h"

namespace engine {

// A layer filled with one colour and opacity; the window's size unless given
// another.
class LayerColor : public Layer, public RGBAProtocol, public BlendProtocol {
public:
    // Black at opacity 0.
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    // Leaves the opacity alone: after create(), which starts at opacity 0, a colour set here still
    // needs setOpacity to show.
    void setColor(const Color3B& color) override { color_ = color; }
    const Color3B& getColor() const override { return color_; }
    void setOpacity(std::uint8_t opacity) override { opacity_ = opacity; }
    std::uint8_t getOpacity() const override { return opacity_; }
    void setBlendFunc(const BlendFunc& f) override { blendFunc_ = f; }
    BlendFunc getBlendFunc() const override { return blendFunc_; }

    // Goes through the virtual setContentSize, so overrides see the change; 100 x 50 with
    // changeWidth(30) becomes 30 x 50.
    void changeWidth(float w) { setContentSize(Size(w, contentSize_.height)); }
    void changeHeight(float h) { setContentSize(Size(contentSize_.width, h)); }
    void changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }

    void draw() override;

protected:
    Color3B color_{0, 0, 0};
    // Starts at 0, unlike ColoredNode, which starts at 255.
    std::uint8_t opacity_ = 0;
    BlendFunc blendFunc_ = BlendFunc::straight();
};

}  // namespace engine
