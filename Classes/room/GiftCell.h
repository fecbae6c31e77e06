#pragma once

#include "engine/nodes/Node.h"

// Interim: one cell of the gift collection, only so that its layout file can be
// read; the collection's full cell replaces it.
class GiftCell : public engine::ColoredNode {
public:
    static GiftCell* create() { return engine::createAutoreleased<GiftCell>(); }
};
