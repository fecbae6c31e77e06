/*
 * Fills one gift row by writing into tagged children of the layout and hiding the marks that do
 * not apply. The uid must be set before the gift, because the gift step looks up the visitor by
 * the stored uid. Missing children are skipped.
 */
#include "VisitorMessageCell.h"

#include "DataManager.h"
#include "RoomPicture.h"
#include "Utils.h"
#include "engine/text/LabelTTF.h"

using namespace engine;

namespace {

void setText(Node* node, const std::string& text) {
    // The cast gives null for a missing node as well as for one that is no label, so callers pass
    // lookups straight in.
    if (auto* label = dynamic_cast<LabelTTF*>(node)) label->setString(text);
}

void hide(Node* node) {
    if (node) node->setVisible(false);
}

}  // namespace

void VisitorMessageCell::onEnter() {
    ColoredNode::onEnter();
    Utils::changeAllLabelFontRecursive(this);
}

void VisitorMessageCell::onExit() {
    removeAllChildrenWithCleanup(true);
    stopAllActions();
    unscheduleAllSelectors();
    ColoredNode::onExit();
}

void VisitorMessageCell::setUid(std::string uid) {
    mUid = std::move(uid);
    RoomVisitor* visitor = DataManager::sharedManager()->getRoomVisitorByUid(mUid);
    // An unknown uid writes an empty text, which clears whatever name the layout came with.
    setText(getChildByTag(kNameTag), visitor ? visitor->name : std::string());
}

void VisitorMessageCell::setMissed(bool missed) {
    setText(getChildByTag(kFoundTag),
            DataManager::sharedManager()->getLocalizedString(missed ? "msg_missed_visitor" : "msg_found_visitor"));
}

void VisitorMessageCell::setGiftTypeAndAmount(int type, int amount, std::string itemId) {
    DataManager* dm = DataManager::sharedManager();
    RoomVisitor* visitor = dm->getRoomVisitorByUid(mUid);
    if (visitor) {
        Node* picture = getChildByTag(kVisitorPictureTag);
        RoomPicture::setFrame(picture,
                              Utils::stringFormat("agit_friend_%s%s.png", mUid.c_str(), visitor->default_image_number.c_str()));
        // Runs after the frame change so that the new picture's size is the one measured.
        RoomPicture::shrinkToFit(picture, 100, 100);
    }
    if (RoomItem* item = dm->getRoomItemByUid(itemId)) {
        Node* picture = getChildByTag(kObjectPictureTag);
        RoomPicture::setFrame(picture, item->shop_file_name);
        RoomPicture::shrinkToFit(picture, 138, 108);
    }
    // Each case only hides what belongs to the other kinds and nothing is shown again, so a row is
    // filled for one gift type. A type outside these three leaves the marks, gift picture and
    // amount as the layout has them.
    switch (type) {
        case ROOM_GIFT_DIAMOND:
            hide(getChildByTag(kGoldMarkTag));
            hide(getChildByTag(kGiftPictureTag));
            setText(getChildByTag(kAmountTag), std::to_string(amount));
            break;
        case ROOM_GIFT_GOLD:
            hide(getChildByTag(kDiamondMarkTag));
            hide(getChildByTag(kGiftPictureTag));
            setText(getChildByTag(kAmountTag), std::to_string(amount));
            break;
        case ROOM_GIFT_VISITOR_GIFT: {
            hide(getChildByTag(kGoldMarkTag));
            hide(getChildByTag(kDiamondMarkTag));
            hide(getChildByTag(kAmountTag));
            Node* gift = getChildByTag(kGiftPictureTag);
            if (visitor) RoomPicture::setFrame(gift, visitor->reward_file_name);
            // Also runs without a visitor, fitting the layout's own picture into the box; the
            // amount is not used for this type.
            RoomPicture::shrinkToFit(gift, 90, 90);
            break;
        }
        default:
            break;
    }
}
