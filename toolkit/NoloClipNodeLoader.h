#pragma once

#include "engine/layout/NodeLoader.h"

// Builds "NoloClipNode" nodes of layout files; a coloured node's properties
// (the alpha threshold stays 0 unless code sets it). The engine's default
// registration installs this loader.
class NoloClipNodeLoader : public engine::NodeLoader {
public:
    static NoloClipNodeLoader* create() { return engine::createAutoreleased<NoloClipNodeLoader>(); }

    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
};
