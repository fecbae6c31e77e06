#pragma once

#include "BuilderLoader.h"
#include "engine/nodes/Node.h"

// The pause menu and its item shop. Interim: the class and its loader, so the
// play scene can register it; the full class replaces it.
class PauseMenu : public engine::ColoredNode {
public:
    static PauseMenu* create() { return engine::createAutoreleased<PauseMenu>(); }
};

using PauseMenuBuilderLoader = BuilderLoader<PauseMenu, engine::NodeLoader>;
