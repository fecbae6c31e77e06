/*
 * Binds a layout's labels and buttons to the dialog, writes the localized texts and the price when
 * it enters the scene, and hands button presses to a delegate. Labels arrive by name through
 * onAssignMember, so they have to be bound before onEnter or setChallanger writes to them; one
 * that is still null is skipped. Without a delegate, presses have no listener to reach.
 */
#include "UnlockHellDialog.h"

#include <cstdint>

#include "DataManager.h"
#include "Utils.h"
#include "engine/ui/Alert.h"

using namespace engine;

namespace {

std::string localized(const char* key) { return DataManager::sharedManager()->getLocalizedString(key); }

void showLocalized(LabelTTF* label, const char* key) {
    if (!label) return;
    label->setString(localized(key));
    label->setFontName(Utils::getFontName());
}

}  // namespace

UnlockHellDialog* UnlockHellDialog::create() { return createAutoreleased<UnlockHellDialog>(); }

SelMenuHandler UnlockHellDialog::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    LAYOUT_MENU_SELECTOR(this, "onView", UnlockHellDialog::onView);
    LAYOUT_MENU_SELECTOR(this, "onUnlock", UnlockHellDialog::onUnlock);
    LAYOUT_MENU_SELECTOR(this, "onClose", UnlockHellDialog::onClose);
    return nullptr;
}

SelControlHandler UnlockHellDialog::onResolveControlSelector(Object*, const std::string&) { return nullptr; }

bool UnlockHellDialog::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mTitleLabel", LabelTTF, mTitleLabel);
    LAYOUT_MEMBER(this, "mMsgLabel1", LabelTTF, mMsgLabel1);
    LAYOUT_MEMBER(this, "mMsgLabel2", LabelTTF, mMsgLabel2);
    LAYOUT_MEMBER(this, "mChallangerLabel", LabelTTF, mChallangerLabel);
    LAYOUT_MEMBER(this, "mLastwordLabel", LabelTTF, mLastwordLabel);
    LAYOUT_MEMBER(this, "mUnlcokLabel", LabelTTF, mUnlcokLabel);
    LAYOUT_MEMBER(this, "mViewLabel", LabelTTF, mViewLabel);
    return false;
}

void UnlockHellDialog::onEnter() {
    ColoredNode::onEnter();
    showLocalized(mTitleLabel, "warning");
    showLocalized(mMsgLabel1, "msg_enter_hell01");
    showLocalized(mMsgLabel2, "msg_enter_hell02");
    showLocalized(mLastwordLabel, "title_last_word");
    showLocalized(mViewLabel, "title_view");
    showLocalized(mUnlcokLabel, "unlock");
    // The price label isn't a bound member but is looked up by tag below this node. The cast gives
    // null both for a missing node and for one that isn't a label, and the price is then left out.
    if (auto* cost = dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(this, TAG_HELL_COST_LABEL))) {
        cost->setString(Utils::stringFormat("%d", DataManager::sharedManager()->getCostForUnlockHell()));
        cost->setFontName(Utils::getFontName());
    }
}

std::string UnlockHellDialog::groupedCount(int count) {
    // The magnitude in 64 bits, so the lowest int has one too.
    const std::int64_t value = count;
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits left are a multiple of three: 1234567 gets one with
        // 6 left and one with 3 left, giving "1,234,567". The i > 0 test keeps 123456 from
        // starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    // The sign joins after grouping; counted as a digit, it would turn -123456 into "-,123,456".
    return value < 0 ? "-" + grouped : grouped;
}

void UnlockHellDialog::setChallanger(int count) {
    // The count isn't stored, so a call made before the label is bound has no later effect.
    if (!mChallangerLabel) return;
    mChallangerLabel->setString(localized("challenger") + " " + groupedCount(count));
    mChallangerLabel->setFontName(Utils::getFontName());
}

void UnlockHellDialog::onView(Object*) {
    if (mDelegate) mDelegate->onUnlockHellDialogView(this);
}

void UnlockHellDialog::onClose(Object*) {
    if (mDelegate) mDelegate->onUnlockHellDialogClose(this);
}

void UnlockHellDialog::onUnlock(Object*) {
    // While locked, the press ends in an alert and the delegate isn't told.
    if (!mUnlockable) {
        Alert::show(localized("need_before_world_clear"), localized("notice"));
        return;
    }
    if (mDelegate) mDelegate->onUnlockHellDialogUnlock(this);
}
