#pragma once

#include <string>

#include "engine/layout/NodeLoader.h"

// Builds "NoloMaskSprite" nodes of layout files: a sprite's properties and
// "useMask" (check box). The engine's default registration installs this
// loader.
class NoloMaskSpriteLoader : public engine::SpriteLoader {
public:
    static NoloMaskSpriteLoader* create() { return engine::createAutoreleased<NoloMaskSpriteLoader>(); }

    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
    bool onHandleProperty(engine::Node* node, engine::Node* parent, const std::string& name,
                          const engine::LayoutValue& value, engine::LayoutReader* reader) override;
};
