#pragma once

#include "engine/nodes/Node.h"

// Interim: the take-photo menu, only so that its layout file can be read; the
// menu with its capture frame replaces it.
class TakePhotoMenu : public engine::ColoredNode {
public:
    static TakePhotoMenu* create() { return engine::createAutoreleased<TakePhotoMenu>(); }
};
