#pragma once

#include "engine/nodes/Node.h"

namespace engine {

// A full-window node that ignores its anchor point for positioning; touch and
// keypad handling are added by the input layer.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

}  // namespace engine
