#pragma once

#include "engine/scene/Layer.h"

// The editor's grid lines: 21 columns of lines and 14 rows of them over the
// 768 x 499.2 grid, drawn every frame under everything else of the editor.
class GridView : public engine::Layer {
public:
    static GridView* create();
    void draw() override;
};
