/*
 * Makes mask sprites available to layout files. A static initialiser hands over a registration
 * function, which stores the loader under the node's class name; the loader then creates an empty
 * sprite and sets its properties one at a time.
 */
#include "NoloMaskSpriteLoader.h"

#include "NoloMaskSprite.h"
#include "engine/layout/NodeLoaderLibrary.h"

namespace {

void registerMaskSpriteLoader(engine::NodeLoaderLibrary* library) {
    library->registerNodeLoader("NoloMaskSprite", NoloMaskSpriteLoader::create());
}

// Joins the default registration when the game library loads, before any
// layout file is read.
[[maybe_unused]] const bool g_registered =
    (engine::NodeLoaderLibrary::addDefaultRegistration(&registerMaskSpriteLoader), true);

}  // namespace

engine::Node* NoloMaskSpriteLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return NoloMaskSprite::create();
}

bool NoloMaskSpriteLoader::onHandleProperty(engine::Node* node, engine::Node* parent, const std::string& name,
                                            const engine::LayoutValue& value, engine::LayoutReader* reader) {
    auto* sprite = dynamic_cast<NoloMaskSprite*>(node);
    // Only this property is handled here. Others go to SpriteLoader, as does this one when the
    // node is not a mask sprite.
    if (sprite && name == "useMask") {
        sprite->setUseMask(value.asBool());
        return true;
    }
    return SpriteLoader::onHandleProperty(node, parent, name, value, reader);
}
