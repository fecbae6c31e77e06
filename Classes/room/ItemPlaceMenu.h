#pragma once

#include "engine/nodes/Node.h"

// Interim: the slot chooser, only so that its layout file can be read; the
// chooser with its slot buttons replaces it.
class ItemPlaceMenu : public engine::ColoredNode {
public:
    static ItemPlaceMenu* create() { return engine::createAutoreleased<ItemPlaceMenu>(); }
};
