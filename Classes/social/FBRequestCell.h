#pragma once

#include <string>

#include "BuilderLoader.h"
#include "engine/nodes/Node.h"

// An incoming friend request's row ("ui/ui_cell_fb_request.ccbi"), shown as
// its layout file draws it. Interim: a coloured node; the full row with the
// sender's picture, name and message replaces it.
class FBRequestCell : public engine::ColoredNode {
public:
    static FBRequestCell* create();

    void onHighlight() {}
    void onUnHighlight() {}
};

using FBRequestCellBuilderLoader = BuilderLoader<FBRequestCell, engine::NodeLoader>;
