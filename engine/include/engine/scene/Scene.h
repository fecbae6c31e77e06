#pragma once

#include "engine/nodes/Node.h"

namespace engine {

// The root of a screen. Its content size is the window's; it ignores its
// anchor point for positioning. A scene may also be added as a child of
// another node (a popup scene over the running one).
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace engine
