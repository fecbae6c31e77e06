/*
 * Shows the unlock offer and passes the player's choice on. The layout binds its nodes by name
 * through onAssignMember, onEnter fills in the localized texts, and the dialog bounces open once
 * the transition has finished. All four buttons go through answer, which tells the delegate and
 * then removes the dialog. The setters for cost, lock and photos work on the bound nodes, so they
 * have an effect only after the layout is bound and before onExit lets go of them.
 */
#include "UnlockDialog.h"

#include "DataManager.h"
#include "RZImageSprite.h"
#include "Utils.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {

constexpr const char* kTag = "UnlockDialog";

// Sets the font along with the text, so that both suit each other; a label the layout did not bind
// is skipped.
void showLocalized(LabelTTF* label, const char* key) {
    if (!label) return;
    label->setString(DataManager::sharedManager()->getLocalizedString(key));
    label->setFontName(Utils::getFontName());
}

}  // namespace

UnlockDialog* UnlockDialog::create() { return createAutoreleased<UnlockDialog>(); }

UnlockDialog::~UnlockDialog() { log(LogLevel::Debug, kTag, "~UnlockDialog()"); }

SelMenuHandler UnlockDialog::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    LAYOUT_MENU_SELECTOR(this, "onAskFriends", UnlockDialog::onAskFriends);
    LAYOUT_MENU_SELECTOR(this, "onPurchase", UnlockDialog::onPurchase);
    LAYOUT_MENU_SELECTOR(this, "onOpen", UnlockDialog::onOpen);
    LAYOUT_MENU_SELECTOR(this, "onClose", UnlockDialog::onClose);
    return nullptr;
}

SelControlHandler UnlockDialog::onResolveControlSelector(Object*, const std::string&) { return nullptr; }

bool UnlockDialog::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mLabelTitle", LabelTTF, mLabelTitle);
    LAYOUT_MEMBER(this, "mLabelAsk", LabelTTF, mLabelAsk);
    LAYOUT_MEMBER(this, "mLabelOpen", LabelTTF, mLabelOpen);
    LAYOUT_MEMBER(this, "mLabelUnlock", LabelTTF, mLabelUnlock);
    LAYOUT_MEMBER(this, "mLabelCost", LabelTTF, mLabelCost);
    LAYOUT_MEMBER(this, "mPhoto1", Sprite, mPhoto1);
    LAYOUT_MEMBER(this, "mPhoto2", Sprite, mPhoto2);
    LAYOUT_MEMBER(this, "mPhoto3", Sprite, mPhoto3);
    LAYOUT_MEMBER(this, "mNodeLock", Node, mNodeLock);
    LAYOUT_MEMBER(this, "mNodeOpen", Node, mNodeOpen);
    return false;
}

void UnlockDialog::onEnter() {
    ColoredNode::onEnter();
    const char* font = Utils::getFontName();
    // Reaches direct children only; labels deeper in the tree get their font through the bound
    // members below.
    for (Node* child : getChildren())
        if (auto* label = dynamic_cast<LabelTTF*>(child)) label->setFontName(font);
    showLocalized(mLabelTitle, "title_unlock_world");
    showLocalized(mLabelAsk, "title_ask_friends");
    showLocalized(mLabelOpen, "open");
    showLocalized(mLabelUnlock, "unlock");
    // Gets the font only, as its text comes from setUnlockCost.
    if (mLabelCost) mLabelCost->setFontName(font);
}

void UnlockDialog::onEnterTransitionDidFinish() {
    ColoredNode::onEnterTransitionDidFinish();
    // ScaleTo starts from the current scale, so it is set to 0 first to let the dialog grow from
    // nothing.
    setScale(0.f);
    runAction(EaseBounceOut::create(ScaleTo::create(kBounceDuration, 1.f)));
}

void UnlockDialog::onExit() {
    log(LogLevel::Debug, kTag, "UnlockDialog onexit");
    // The members are strong references, so they are cleared for the removal below to be able to
    // free the nodes. With its children gone the dialog cannot be shown again; each showing needs
    // a new one from the layout.
    mLabelTitle = nullptr;
    mLabelAsk = nullptr;
    mLabelOpen = nullptr;
    mLabelUnlock = nullptr;
    mLabelCost = nullptr;
    mPhoto1 = nullptr;
    mPhoto2 = nullptr;
    mPhoto3 = nullptr;
    mNodeLock = nullptr;
    mNodeOpen = nullptr;
    removeAllChildrenWithCleanup(true);
    ColoredNode::onExit();
}

void UnlockDialog::setUnlockCost(int cost) {
    if (mLabelCost) mLabelCost->setString(Utils::to_string(cost));
}

// Keeps exactly one of the two nodes visible when both are bound.
void UnlockDialog::setLocked(bool locked) {
    if (mNodeLock) mNodeLock->setVisible(locked);
    if (mNodeOpen) mNodeOpen->setVisible(!locked);
}

void UnlockDialog::showPhoto(Sprite* holder, const std::string& facebookId) {
    if (!holder) return;
    // Clears an earlier photo, so that a repeated call replaces it instead of stacking another on
    // top.
    holder->removeAllChildrenWithCleanup(true);
    RZImageSprite::createWithRZInfo(holder, RZImageSprite::photoUrl(facebookId));
}

// Showing a photo is separate from setSender1 to setSender3, which only store the ids.
void UnlockDialog::setPhoto1(const std::string& facebookId) { showPhoto(mPhoto1, facebookId); }
void UnlockDialog::setPhoto2(const std::string& facebookId) { showPhoto(mPhoto2, facebookId); }
void UnlockDialog::setPhoto3(const std::string& facebookId) { showPhoto(mPhoto3, facebookId); }

void UnlockDialog::answer(void (UnlockDialogDelegate::*button)()) {
    // The answer may let go of the dialog; it stays alive until it is off.
    Ref<UnlockDialog> keep(this);
    // The delegate is called while the dialog is still on its parent, so it can still read the
    // senders. With no delegate the button just closes the dialog. As the pointer is not owned,
    // the delegate must outlive the dialog or be reset to null.
    if (mDelegate) (mDelegate->*button)();
    removeFromParentAndCleanup(true);
}

void UnlockDialog::onAskFriends(Object*) { answer(&UnlockDialogDelegate::onUnlockDialogAskFriend); }
void UnlockDialog::onPurchase(Object*) { answer(&UnlockDialogDelegate::onUnlockDialogPurchase); }
void UnlockDialog::onOpen(Object*) { answer(&UnlockDialogDelegate::onUnlockDialogOpen); }
void UnlockDialog::onClose(Object*) { answer(&UnlockDialogDelegate::onUnlockDialogClose); }
