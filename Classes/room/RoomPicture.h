#pragma once

#include <string>

#include "engine/nodes/Node.h"

// The room's pictures as its cells and popups show them.
struct RoomPicture {
    // The sprite shows the frame; a sprite or frame that is missing leaves
    // the picture as it was. Whether the frame was shown.
    static bool setFrame(engine::Node* node, const std::string& frameName);
    // Shrinks the node to fit width x height points: one uniform factor, the
    // smallest of 1, width / its width and height / its height, applied only
    // when it is below 1.
    static void shrinkToFit(engine::Node* node, float width, float height);
};
