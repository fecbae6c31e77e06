#pragma once

#include "engine/nodes/Node.h"

// Interim: one row of the room shop, only so that its layout file can be read;
// the shop's full row replaces it.
class RoomItemCell : public engine::ColoredNode {
public:
    static RoomItemCell* create() { return engine::createAutoreleased<RoomItemCell>(); }
};
