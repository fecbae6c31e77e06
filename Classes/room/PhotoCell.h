#pragma once

#include "engine/nodes/Node.h"

// Interim: one photo slot of the visitor detail, only so that its layout file can
// be read; the detail's full photo slot replaces it.
class PhotoCell : public engine::ColoredNode {
public:
    static PhotoCell* create() { return engine::createAutoreleased<PhotoCell>(); }
};
