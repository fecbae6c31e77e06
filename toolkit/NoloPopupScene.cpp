/*
 * Shows a scene as a popup inside another node and silences the input around it. showPopup records
 * the parent and adds the popup, onEnter switches off the handlers found under that parent and
 * remembers them, and onExit switches them on again.
 */
#include "NoloPopupScene.h"

#include "NoloUtil.h"
#include "engine/input/Keypad.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

NoloPopupScene* NoloPopupScene::create() {
    return engine::createAutoreleased<NoloPopupScene>();
}

NoloPopupScene* NoloPopupScene::create(const std::string& file, int mode) {
    return createWithLayoutFile<NoloPopupScene>(file, mode);
}

NoloPopupScene::NoloPopupScene() = default;

NoloPopupScene::~NoloPopupScene() = default;

bool NoloPopupScene::init() {
    return initWithConfig(true, true);
}

bool NoloPopupScene::initWithConfig(bool disableTouches, bool disableKeypad) {
    disableTouchesBeneath = disableTouches;
    disableKeypadBeneath = disableKeypad;
    return engine::Scene::init();
}

void NoloPopupScene::showPopup(engine::Node* parent, int z) {
    if (!parent) parent = engine::Director::getInstance()->getRunningScene();
    if (!parent) return;
    // Set before the popup is added, because onEnter searches from this node.
    popupParent = parent;
    parent->addChild(this, z);
}

void NoloPopupScene::closePopup() {
    // Removal may drop the last reference, so the popup holds itself until the method returns.
    engine::Ref<NoloPopupScene> keep(this);
    removeFromParentAndCleanup(true);
}

void NoloPopupScene::keyBackClicked(const engine::KeyEvent& /*event*/) {
    closePopup();
}

void NoloPopupScene::releaseBackupTouchableAndKeypadable() {
    backupTouchables.clear();
    backupKeypadables.clear();
}

void NoloPopupScene::onEnter() {
    engine::Ref<NoloPopupScene> keep(this);
    NoloScene::onEnter();
    // Starts from empty lists, so a second entrance does not carry over nodes from an earlier one.
    releaseBackupTouchableAndKeypadable();
    // The whole subtree of the parent, the popup's own layout included: only
    // the popup itself is spared. Its own handlers come on after its entrance.
    if (disableTouchesBeneath) {
        for (engine::Node* node : NoloUtil::findAllTouchEnable(popupParent, true)) {
            if (node == this) continue;
            // The reference keeps the node alive until onExit, even if it leaves the tree while
            // the popup is open.
            backupTouchables.emplace_back(node);
            if (auto* s = dynamic_cast<engine::TouchSwitchable*>(node)) s->setTouchEnabled(false);
        }
    }
    if (disableKeypadBeneath) {
        for (engine::Node* node : NoloUtil::findAllKeyPadEnable(popupParent, true)) {
            if (node == this) continue;
            backupKeypadables.emplace_back(node);
            if (auto* s = dynamic_cast<engine::KeypadSwitchable*>(node)) s->setKeypadEnabled(false);
        }
    }
}

void NoloPopupScene::onExit() {
    engine::Ref<NoloPopupScene> keep(this);
    NoloScene::onExit();
    // Only the remembered nodes are switched on, so a handler that was already off before the
    // popup came stays off.
    for (engine::Node* node : backupTouchables)
        if (auto* s = dynamic_cast<engine::TouchSwitchable*>(node)) s->setTouchEnabled(true);
    for (engine::Node* node : backupKeypadables)
        if (auto* s = dynamic_cast<engine::KeypadSwitchable*>(node)) s->setKeypadEnabled(true);
    // Lets go of the nodes, which the popup would otherwise keep alive after leaving the stage.
    releaseBackupTouchableAndKeypadable();
}
