#pragma once

#include <string>

#include "engine/layout/NodeLoader.h"
#include "engine/layout/NodeLoaderLibrary.h"

// The one way the game builds its classes from layout files: a loader named
// after the class with "BuilderLoader" appended only creates the object (its
// create() runs the class's initialisation and hands it to the release pool;
// a failed initialisation yields null and no node).
template <typename T, typename Base = engine::LayerLoader>
class BuilderLoader : public Base {
public:
    static BuilderLoader* create() { return engine::createAutoreleased<BuilderLoader>(); }
    bool init() { return true; }
    engine::Node* createNode(engine::Node*, engine::LayoutReader*) override { return T::create(); }
};

// Registers a class's loader in the shared library under the custom-class
// name the layout files use. A name registered before keeps its first loader.
template <typename T, typename Base = engine::LayerLoader>
void registerBuilderLoader(const std::string& className) {
    engine::NodeLoaderLibrary::getInstance()->registerNodeLoader(className, BuilderLoader<T, Base>::create());
}
