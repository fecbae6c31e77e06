#include "Tutorial.h"


using namespace engine;

Tutorial::~Tutorial() = default;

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
