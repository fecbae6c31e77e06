#pragma once

#include <string>
#include <vector>

#include "engine/base/Containers.h"

namespace engine {

class NodeLoader;

// Loaders by class name. The process-wide library (getInstance) is where every
// screen registers the loaders of its classes; it keeps them for the whole
// run. The first registration of a name stays: registering the name again
// changes nothing, and the surplus loader, which callers hand over
// autoreleased like every engine object, is simply not kept.
class NodeLoaderLibrary : public Object {
public:
    // Adds loaders to a library: the default registration runs every hook
    // after the engine's own loaders. The game's toolkit adds its loaders
    // ("NoloScrollView", "NoloClipLayer", "NoloClipNode", "NoloMaskSprite")
    // this way, from a static initialiser or before the first read.
    using Registration = void (*)(NodeLoaderLibrary* library);
    // A hook added after the shared library exists runs on it at once.
    static void addDefaultRegistration(Registration hook);

    static NodeLoaderLibrary* getInstance();
    // A library of its own with the default registration (autoreleased).
    static NodeLoaderLibrary* createDefault();
    // An empty one (autoreleased).
    static NodeLoaderLibrary* create();
    bool init();

    // The engine's loaders ("Node", "Layer", "LayerColor", "Sprite",
    // "LabelTTF", "Menu", "MenuItemImage", "MenuItemSprite", "ControlButton",
    // "ParticleSystem", "File"), then every hook.
    void registerDefaultNodeLoaders();

    // True when the loader was kept; false (and nothing changes) for a name
    // already registered, an empty name or a null loader.
    bool registerNodeLoader(const std::string& name, NodeLoader* loader);
    // Null when the name is not registered.
    NodeLoader* getNodeLoader(const std::string& name) const;
    bool hasNodeLoader(const std::string& name) const { return getNodeLoader(name) != nullptr; }
    void unregisterNodeLoader(const std::string& name);
    std::vector<std::string> registeredNames() const { return loaders_->allKeys(); }

    // Back to the default registration (tests: a fresh process).
    void reset();

    ~NodeLoaderLibrary() override;

private:
    Dictionary* loaders_ = nullptr;
};

}  // namespace engine
