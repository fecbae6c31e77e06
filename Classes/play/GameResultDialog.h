#pragma once

#include "BuilderLoader.h"
#include "engine/nodes/Node.h"

// The clear-time result dialog. Interim: the class and its loader, so the play
// scene can register it; the full class replaces it.
class GameResultDialog : public engine::ColoredNode {
public:
    static GameResultDialog* create() { return engine::createAutoreleased<GameResultDialog>(); }
};

using GameResultDialogBuilderLoader = BuilderLoader<GameResultDialog, engine::NodeLoader>;
