/*
 * Maps names to node loaders, filling each default table with the built-in loaders and then with
 * whatever the registered hooks add. Hooks sit in a process-wide list outside any library, so they
 * can be added before the shared library exists. init has to run first, since the other methods
 * use loaders_ unchecked. Nothing here locks, so calls must not overlap across threads.
 */
#include "engine/layout/NodeLoaderLibrary.h"

#include "engine/layout/NodeLoader.h"

namespace engine {

namespace {

std::vector<NodeLoaderLibrary::Registration>& hooks() {
    // Built on first use, so hooks can be added during static initialisation in any order, and
    // never destroyed.
    static std::vector<NodeLoaderLibrary::Registration>* list = new std::vector<NodeLoaderLibrary::Registration>();
    return *list;
}

NodeLoaderLibrary*& shared() {
    static NodeLoaderLibrary* library = nullptr;
    return library;
}

}  // namespace

void NodeLoaderLibrary::addDefaultRegistration(Registration hook) {
    if (!hook) return;
    hooks().push_back(hook);
    // An existing shared library gets the hook at once; other libraries see it only on their next
    // default registration.
    if (shared()) hook(shared());
}

NodeLoaderLibrary* NodeLoaderLibrary::getInstance() {
    if (!shared()) {
        // Never freed: loaders live for the whole run.
        shared() = new NodeLoaderLibrary();
        // The pointer is already set, so a hook that calls getInstance gets this library instead
        // of starting a second one.
        shared()->init();
        shared()->registerDefaultNodeLoaders();
    }
    return shared();
}

NodeLoaderLibrary* NodeLoaderLibrary::create() {
    return createAutoreleased<NodeLoaderLibrary>();
}

NodeLoaderLibrary* NodeLoaderLibrary::createDefault() {
    NodeLoaderLibrary* library = create();
    if (library) library->registerDefaultNodeLoaders();
    return library;
}

bool NodeLoaderLibrary::init() {
    if (!loaders_) {
        loaders_ = Dictionary::create();
        // Paired with the release in the destructor.
        loaders_->retain();
    }
    return true;
}

NodeLoaderLibrary::~NodeLoaderLibrary() {
    safeRelease(loaders_);
}

void NodeLoaderLibrary::registerDefaultNodeLoaders() {
    registerNodeLoader("Node", NodeLoader::create());
    registerNodeLoader("Layer", LayerLoader::create());
    registerNodeLoader("LayerColor", LayerColorLoader::create());
    registerNodeLoader("Sprite", SpriteLoader::create());
    registerNodeLoader("LabelTTF", LabelTTFLoader::create());
    registerNodeLoader("Menu", MenuLoader::create());
    registerNodeLoader("MenuItemImage", MenuItemImageLoader::create());
    registerNodeLoader("MenuItemSprite", MenuItemSpriteLoader::create());
    registerNodeLoader("ControlButton", ControlButtonLoader::create());
    registerNodeLoader("Scale9Sprite", Scale9SpriteLoader::create());
    registerNodeLoader("ParticleSystem", ParticleSystemLoader::create());
    registerNodeLoader("File", FileLoader::create());
    // A hook may add hooks; walk by index over a list that can grow.
    for (std::size_t i = 0; i < hooks().size(); ++i)
        hooks()[i](this);
}

bool NodeLoaderLibrary::registerNodeLoader(const std::string& name, NodeLoader* loader) {
    // The first loader for a name wins; replacing a built-in one means unregistering it first.
    if (name.empty() || !loader || loaders_->objectForKey(name)) return false;
    loaders_->setObject(loader, name);
    return true;
}

NodeLoader* NodeLoaderLibrary::getNodeLoader(const std::string& name) const {
    return static_cast<NodeLoader*>(loaders_->objectForKey(name));
}

void NodeLoaderLibrary::unregisterNodeLoader(const std::string& name) {
    loaders_->removeObjectForKey(name);
}

void NodeLoaderLibrary::reset() {
    // Loaders registered directly, not through a hook, are lost here.
    loaders_->removeAllObjects();
    registerDefaultNodeLoaders();
}

}  // namespace engine
