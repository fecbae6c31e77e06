/*
 * Lets layout files create and configure scroll views. A static initialiser hands the library a
 * registration function, which installs the loader under the node's class name when it is called.
 * The loader builds a default view, then takes its properties one at a time: those it knows are
 * applied or swallowed, and the rest go to the base loader.
 */
#include "NoloScrollViewLoader.h"

#include "NoloScrollView.h"
#include "engine/layout/NodeLoaderLibrary.h"

namespace {

void registerScrollViewLoader(engine::NodeLoaderLibrary* library) {
    library->registerNodeLoader("NoloScrollView", NoloScrollViewLoader::create());
}

// Joins the default registration when the game library loads, before any
// layout file is read.
[[maybe_unused]] const bool g_registered =
    (engine::NodeLoaderLibrary::addDefaultRegistration(&registerScrollViewLoader), true);

}  // namespace

engine::Node* NoloScrollViewLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return NoloScrollView::create();
}

bool NoloScrollViewLoader::onHandleProperty(engine::Node* node, engine::Node* parent, const std::string& name,
                                            const engine::LayoutValue& value, engine::LayoutReader* reader) {
    using Kind = engine::LayoutValue::Kind;
    auto* view = dynamic_cast<NoloScrollView*>(node);
    if (!view) return LayerLoader::onHandleProperty(node, parent, name, value, reader);
    if (name == "size") {
        view->setViewSize(value.asSize());
    } else if (name == "container" && value.kind() == Kind::File) {
        view->setContainer(value.asNode());
    } else if (name == "scale" && value.isNumber()) {
        view->setScale(value.asFloat());
    } else if (name == "direction" || name == "clipsToBounds" || name == "bounces") {
        // Accepted as the layout editor writes them; code decides these.
    } else {
        // A "container" that is not a file or a "scale" that is not a number also ends up here,
        // under its own name.
        return LayerLoader::onHandleProperty(node, parent, name, value, reader);
    }
    return true;
}
