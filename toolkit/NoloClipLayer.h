#pragma once

#include "engine/base/Geometry.h"
#include "engine/nodes/LayerColor.h"

// A colour layer that cuts its children to its own rectangle (0, 0, content
// size) through one stencil level, so clip layers nest up to eight deep; a
// ninth, and everything in it, is not drawn. Its colour is drawn beneath the
// children only with useBackgroundColor. Hit tests are cut to the same
// rectangle.
class NoloClipLayer : public engine::LayerColor {
public:
    // Transparent black, the window's size (the layout loader's form).
    static NoloClipLayer* create();

    void setUseBackgroundColor(bool use) { useBackgroundColor = use; }
    bool getUseBackgroundColor() const { return useBackgroundColor; }

    // The layer's rectangle on screen, after the scales of the layer and
    // every ancestor.
    engine::Rect getViewRect() const;

    bool hasClippingArea() const override { return true; }
    // A point in the layer's space outside its rectangle is cut; otherwise
    // the parent decides.
    bool checkClipped(const engine::Point& p) const override;

    void visit() override;
    // The colour is drawn by visit, under the stencil.
    void draw() override {}

protected:
    bool useBackgroundColor = false;
};
