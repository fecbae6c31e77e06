#pragma once

#include "BuilderLoader.h"
#include "engine/nodes/Node.h"

// The room-item reward dialog. Interim: the class and its loader, so the play
// scene can register it; the full class replaces it.
class ItemRewardDialog : public engine::ColoredNode {
public:
    static ItemRewardDialog* create() { return engine::createAutoreleased<ItemRewardDialog>(); }
};

using ItemRewardDialogBuilderLoader = BuilderLoader<ItemRewardDialog, engine::NodeLoader>;
