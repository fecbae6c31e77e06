#pragma once

#include "engine/nodes/Node.h"

// Interim: one row of the gift box, only so that its layout file can be read;
// the gift box's full row replaces it.
class VisitorMessageCell : public engine::ColoredNode {
public:
    static VisitorMessageCell* create() { return engine::createAutoreleased<VisitorMessageCell>(); }
};
