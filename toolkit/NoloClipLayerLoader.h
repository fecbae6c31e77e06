#pragma once

#include <string>

#include "engine/layout/NodeLoader.h"

// Builds "NoloClipLayer" nodes of layout files: a colour layer's properties
// and "useBackgroundColor" (check box). The engine's default registration
// installs this loader.
class NoloClipLayerLoader : public engine::LayerColorLoader {
public:
    static NoloClipLayerLoader* create() { return engine::createAutoreleased<NoloClipLayerLoader>(); }

    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
    bool onHandleProperty(engine::Node* node, engine::Node* parent, const std::string& name,
                          const engine::LayoutValue& value, engine::LayoutReader* reader) override;
};
