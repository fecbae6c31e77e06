/*
 * Hooks clip layers into the layout reader: a static initializer registers the loader, which then
 * creates the nodes and sets their properties.
 */
#include "NoloClipLayerLoader.h"

#include "NoloClipLayer.h"
#include "engine/layout/NodeLoaderLibrary.h"

namespace {

void registerClipLayerLoader(engine::NodeLoaderLibrary* library) {
    library->registerNodeLoader("NoloClipLayer", NoloClipLayerLoader::create());
}

// Joins the default registration when the game library loads, before any
// layout file is read.
[[maybe_unused]] const bool g_registered =
    (engine::NodeLoaderLibrary::addDefaultRegistration(&registerClipLayerLoader), true);

}  // namespace

engine::Node* NoloClipLayerLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return NoloClipLayer::create();
}

bool NoloClipLayerLoader::onHandleProperty(engine::Node* node, engine::Node* parent, const std::string& name,
                                           const engine::LayoutValue& value, engine::LayoutReader* reader) {
    auto* layer = dynamic_cast<NoloClipLayer*>(node);
    // The property is claimed only for a real clip layer; for another node it goes to the base
    // loader like any other name.
    if (layer && name == "useBackgroundColor") {
        layer->setUseBackgroundColor(value.asBool());
        return true;
    }
    // Position, colour and the rest are left to the base, whose result tells whether the name was
    // known.
    return LayerColorLoader::onHandleProperty(node, parent, name, value, reader);
}
