#pragma once

#include "engine/nodes/LayerColor.h"

// The transparent layer a dialog puts on its panel: one step behind the
// dialog's buttons, it claims and swallows every other touch, wherever it
// lands, ahead of everything opened earlier.
class DialogDimmedLayer : public engine::LayerColor {
public:
    static DialogDimmedLayer* create();
    // One of the area's size, centred in it, one-by-one at the priority.
    static DialogDimmedLayer* addTo(engine::Node* area, int priority);
    bool touchBegan(engine::Touch* touch) override;
};
