#include "Tutorial.h"

#include "engine/actions/Actions.h"

using namespace engine;

Tutorial::~Tutorial() {
    // The manager may outlive this node; it must not call back into it.
    AnimationManager* manager = AnimationManager::fromNode(this);
    if (manager && manager->getDelegate() == this) manager->setDelegate(nullptr);
}

void Tutorial::onEnter() {
    ColoredNode::onEnter();
    AnimationManager* manager = AnimationManager::fromNode(this);
    const bool timeline = manager && !manager->getAutoPlaySequenceName().empty();
    if (manager) manager->setDelegate(this);
    if (!timeline) {
        // Nothing would ever end a pass: the player must still be able to go on.
        showDoneButton();
        return;
    }
    if (mBtnDone) mBtnDone->setVisible(false);
}

void Tutorial::animationCompleted(const std::string& sequenceName) {
    showDoneButton();
    if (AnimationManager* manager = AnimationManager::fromNode(this)) manager->runSequence(sequenceName);
}

void Tutorial::showDoneButton() {
    if (!mBtnDone) return;
    mBtnDone->setVisible(true);
    // One pulse for the overlay's life, not one more for every pass.
    if (mPulsing) return;
    mPulsing = true;
    Action* pulse = RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 1.15f), ScaleTo::create(0.5f, 1.f)));
    pulse->setTag(kPulseTag);
    mBtnDone->runAction(pulse);
}

void Tutorial::updateBackgroundScale() {
    Node* background = getChildByTag(kBackgroundTag);
    Node* parent = getParent();
    if (!background || !parent || parent->getScale() == 0) return;
    background->setScale(1.f / parent->getScale());
}

void Tutorial::onBtnDone(Object*) {
    Ref keep(this);
    if (mDelegate) mDelegate->onTutorialClose();
    removeFromParentAndCleanup(true);
}

bool Tutorial::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mBtnDone", MenuItemImage, mBtnDone);
    return false;
}

SelMenuHandler Tutorial::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    LAYOUT_MENU_SELECTOR(this, "onBtnDone", Tutorial::onBtnDone);
    return nullptr;
}
