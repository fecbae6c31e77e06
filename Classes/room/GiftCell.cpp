/*
 * Fills one cell of a gift list from the visitor whose uid it is given and reports taps on it to a
 * delegate. setUid reads DataManager to choose between the received and the not yet received look,
 * and setClickEnabled later applies the same condition to the button. The parts are found by tag
 * in the loaded layout, so setUid needs the children in place.
 */
#include "GiftCell.h"

#include "DataManager.h"
#include "RoomPicture.h"
#include "SoundManager.h"
#include "Utils.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

using namespace engine;

namespace {

const Point kGiftPictureAt(0, 30);
constexpr int kGiftPictureZOrder = 2;
constexpr float kScrollTolerance = 30.f;

}  // namespace

void GiftCell::setUid(std::string uid) {
    mUid = std::move(uid);
    DataManager* dm = DataManager::sharedManager();
    const bool received = dm->didReceiveGift(mUid);
    auto* name = dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(this, TAG_GIFT_CELL_NAME));
    if (received) {
        // The picture changes only for a received gift; otherwise the one from the layout stays,
        // the name is hidden and the button is disabled.
        RoomPicture::setFrame(Utils::getChildByTagRecursive(this, TAG_GIFT_CELL_PICTURE), "agit_pic_found.png");
        RoomVisitor* visitor = dm->getRoomVisitorByUid(mUid);
        // The frame is looked up in the cache first, so a reward picture that is not loaded is
        // left out while the name still shows.
        if (visitor && SpriteFrameCache::getInstance()->spriteFrameByName(visitor->reward_file_name))
            if (Sprite* gift = Sprite::createWithSpriteFrameName(visitor->reward_file_name)) {
                gift->setPosition(kGiftPictureAt);
                addChild(gift, kGiftPictureZOrder);
            }
        if (name) name->setString(visitor ? visitor->reward_name : std::string());
    }
    if (name) name->setVisible(received);
    if (auto* button = dynamic_cast<MenuItem*>(Utils::getChildByTagRecursive(this, TAG_GIFT_CELL_BUTTON)))
        button->setEnabled(received);
}

// Enabling cannot unlock a gift that was not received: the state is asked again for mUid, so
// setUid has to come first.
void GiftCell::setClickEnabled(bool enabled) {
    if (auto* button = dynamic_cast<MenuItem*>(Utils::getChildByTagRecursive(this, TAG_GIFT_CELL_BUTTON)))
        button->setEnabled(enabled && DataManager::sharedManager()->didReceiveGift(mUid));
}

void GiftCell::onClick(Object*) {
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    // The badge goes at the first tap; later taps find none and only notify the delegate.
    if (Node* badge = getChildByTag(TAG_GIFT_NEW_BADGE)) badge->removeFromParentAndCleanup(true);
    if (mDelegate) mDelegate->onGiftCellClick(mUid);
}

void GiftCell::onEnter() {
    ColoredNode::onEnter();
    // A finger that drags the list is not a touch on the gift.
    for (Node* child : getChildren())
        if (auto* menu = dynamic_cast<Menu*>(child)) menu->setIgnoreTouchWhileScrolling(true, kScrollTolerance);
    Utils::changeAllLabelFontRecursive(this);
    if (DataManager::sharedManager()->agitTutorialRunning) Utils::changeAllMenuItemToTouchBegin(this);
}

// Dropping the children also drops the layout's labels and button, so tag lookups on a cell that
// has left the screen find nothing.
void GiftCell::onExit() {
    removeAllChildrenWithCleanup(true);
    stopAllActions();
    unscheduleAllSelectors();
    ColoredNode::onExit();
}

SelMenuHandler GiftCell::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    // Only "onClick" is bound; other selector names fall through to nullptr.
    LAYOUT_MENU_SELECTOR(this, "onClick", GiftCell::onClick);
    return nullptr;
}
