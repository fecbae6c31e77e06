#pragma once

#include "engine/nodes/Node.h"

// Interim: one card of the visitor collection, only so that its layout file can
// be read; the collection's full card replaces it.
class VisitorCell : public engine::ColoredNode {
public:
    static VisitorCell* create() { return engine::createAutoreleased<VisitorCell>(); }
};
