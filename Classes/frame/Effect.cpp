#include "Effect.h"

#include "engine/nodes/ParticleSystem.h"

using namespace engine;

Effect* Effect::create() {
    return createAutoreleased<Effect>();
}

Effect::~Effect() {
    // The manager may outlive this node (others can hold it); it must not
    // call back into it.
    AnimationManager* manager = AnimationManager::fromNode(this);
    if (manager && manager->getDelegate() == this) manager->setDelegate(nullptr);
}

void Effect::onEnter() {
    ColoredNode::onEnter();
    // The layout reader keeps the file's manager as the root's user object;
    // an effect made in code has none and only waits to be removed.
    if (AnimationManager* manager = AnimationManager::fromNode(this)) manager->setDelegate(this);
}

void Effect::onExit() {
    removeAllChildrenWithCleanup(true);
    stopAllActions();
    unscheduleAllSelectors();
    ColoredNode::onExit();
}

void Effect::animationCompleted(const std::string& sequenceName) {
    if (mLoop) {
        if (AnimationManager* manager = AnimationManager::fromNode(this)) manager->runSequence(sequenceName);
        return;
    }
    removeFromParentAndCleanup(true);
}

bool Effect::onAssignMember(Object*, const std::string&, Node*) {
    return false;
}

void Effect::setTotalParticle(int count) {
    for (Node* child : getChildren())
        if (auto* particles = dynamic_cast<ParticleSystem*>(child))
            particles->setTotalParticles(static_cast<unsigned>(count));
}

void Effect::restartAnimation() {
    if (AnimationManager* manager = AnimationManager::fromNode(this)) manager->runSequence(kDefaultTimeline);
}
