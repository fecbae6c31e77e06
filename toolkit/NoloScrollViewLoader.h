#pragma once

#include <string>

#include "engine/layout/NodeLoader.h"

// Builds "NoloScrollView" nodes of layout files. The file's "size" is the
// view size (the content size is the container's), "container" names the
// nested layout file that becomes the container, and "scale" is the view's
// own scale. "direction", "clipsToBounds" and "bounces" are accepted and
// ignored: code sets the direction. The engine's default registration
// installs this loader.
class NoloScrollViewLoader : public engine::LayerLoader {
public:
    static NoloScrollViewLoader* create() { return engine::createAutoreleased<NoloScrollViewLoader>(); }

    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
    bool onHandleProperty(engine::Node* node, engine::Node* parent, const std::string& name,
                          const engine::LayoutValue& value, engine::LayoutReader* reader) override;
};
