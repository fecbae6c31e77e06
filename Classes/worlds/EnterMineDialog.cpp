#include "EnterMineDialog.h"

#include "SoundManager.h"
#include "engine/base/Log.h"

using namespace engine;

EnterMineDialog* EnterMineDialog::create() { return createAutoreleased<EnterMineDialog>(); }

EnterMineDialog::~EnterMineDialog() { log(LogLevel::Debug, "EnterMineDialog", "~EnterMineDialog()"); }

SelMenuHandler EnterMineDialog::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    LAYOUT_MENU_SELECTOR(this, "onClose", EnterMineDialog::onEnterMineDialogClose);
    return nullptr;
}

SelControlHandler EnterMineDialog::onResolveControlSelector(Object*, const std::string&) { return nullptr; }

bool EnterMineDialog::onAssignMember(Object*, const std::string&, Node*) { return false; }

void EnterMineDialog::close() { onEnterMineDialogClose(nullptr); }

void EnterMineDialog::onEnterMineDialogClose(Object*) {
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    // The listener may let go of its own reference to the dialog.
    Ref<EnterMineDialog> keep(this);
    if (mDelegate) mDelegate->onEnterMineDialogClose(this);
    removeFromParentAndCleanup(true);
}
