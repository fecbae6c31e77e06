#pragma once

#include "engine/nodes/Node.h"

// Interim: the room shop's popup, only so that its layout file can be read; the
// shop with its tabs, lists and purchases replaces it.
class MyRoomShop : public engine::ColoredNode {
public:
    static MyRoomShop* create() { return engine::createAutoreleased<MyRoomShop>(); }
};
