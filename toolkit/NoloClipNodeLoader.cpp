#include "NoloClipNodeLoader.h"

#include "NoloClipNode.h"
#include "engine/layout/NodeLoaderLibrary.h"

namespace {

void registerClipNodeLoader(engine::NodeLoaderLibrary* library) {
    library->registerNodeLoader("NoloClipNode", NoloClipNodeLoader::create());
}

// Joins the default registration when the game library loads, before any
// layout file is read.
[[maybe_unused]] const bool g_registered =
    (engine::NodeLoaderLibrary::addDefaultRegistration(&registerClipNodeLoader), true);

}  // namespace

engine::Node* NoloClipNodeLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return NoloClipNode::create();
}
