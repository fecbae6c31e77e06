/*
 * Shared behaviour of the play field's objects: binding to the layout's animation manager, the
 * collision rectangle, pausing, and the report of a game over. An object becomes the manager's
 * delegate when it runs a timeline, and both leaving the scene and destruction undo that. The
 * collision and update hooks are empty here, so a subclass overrides just those it needs.
 */
#include "GameObject.h"

#include "GameLayer.h"
#include "engine/nodes/Sprite.h"

using namespace engine;

GameObject::~GameObject() {
    // A manager kept elsewhere must not call back into a gone object.
    if (AnimationManager* manager = AnimationManager::fromNode(this))
        if (manager->getDelegate() == this) manager->setDelegate(nullptr);
}

void GameObject::animationCompleted(const std::string&) {}

void GameObject::handleCollisionWith(GameObject*) {}

void GameObject::update(float) {}

void GameObject::onEnter() {
    ColoredNode::onEnter();
}

// Children are removed here, so an object that has left the stage can't simply be added again; it
// has to be built anew.
void GameObject::onExit() {
    unscheduleAllSelectors();
    stopAllActions();
    if (AnimationManager* manager = AnimationManager::fromNode(this)) {
        if (manager->getDelegate() == this) manager->setDelegate(nullptr);
        setUserObject(nullptr);
    }
    removeAllChildrenWithCleanup(true);
    ColoredNode::onExit();
}

Rect GameObject::getBoundingRect() const {
    const Point& p = getPosition();
    if (mBoundingBox) {
        Rect box = mBoundingBox->boundingBox();
        return Rect(p.x + box.origin.x, p.y + box.origin.y, box.size.width, box.size.height);
    }
    if (mSprite) {
        const Point& anchor = mSprite->getAnchorPoint();
        // With mWidth and mHeight 48, a centred anchor of 0.5 and the position (100, 200), the box
        // starts at (76, 176).
        return Rect(p.x - anchor.x * mWidth, p.y - anchor.y * mHeight, mWidth, mHeight);
    }
    return Rect();
}

void GameObject::runAnimation(const std::string& name) {
    AnimationManager* manager = AnimationManager::fromNode(this);
    if (!manager) return;
    manager->setDelegate(this);
    manager->runSequence(name);
}

void GameObject::setAnimationStretchFactor(float factor) {
    if (AnimationManager* manager = AnimationManager::fromNode(this)) manager->setStretchFactor(factor);
}

void GameObject::pause() {
    pauseSchedulerAndActions();
    for (Node* child : getChildren())
        child->pauseSchedulerAndActions();
}

void GameObject::resume() {
    resumeSchedulerAndActions();
    for (Node* child : getChildren())
        child->resumeSchedulerAndActions();
}

void GameObject::handleGameover() {
    // Does nothing when the running layer is not the play screen.
    if (auto* game = dynamic_cast<GameLayer*>(BaseLayer::getRunningLayer())) game->handleGameover();
}

bool GameObjectLoader::onHandleProperty(Node* node, Node* parent, const std::string& name, const LayoutValue& value,
                                        LayoutReader* reader) {
    auto* object = dynamic_cast<GameObject*>(node);
    if (object && name == "mType" && value.isNumber()) {
        // Goes through the virtual setter, so a subclass that overrides setType sees the value
        // from the layout file.
        object->setType(value.asInt());
        return true;
    }
    return NodeLoader::onHandleProperty(node, parent, name, value, reader);
}
