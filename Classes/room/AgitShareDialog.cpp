#include "AgitShareDialog.h"

using namespace engine;

void AgitShareDialog::onEnter() {
    ColoredNode::onEnter();
    setTag(kTag);
}

SelMenuHandler AgitShareDialog::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    LAYOUT_MENU_SELECTOR(this, "onClose", AgitShareDialog::onClose);
    return nullptr;
}

void AgitShareDialog::onClose(Object*) { removeFromParentAndCleanup(true); }
