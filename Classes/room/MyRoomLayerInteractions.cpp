// What the room does when the player touches it: the side menu's popups,
// the details over the collections, the food bowl, wiggling objects, the
// slot chooser with its purchases, the room's dialogs, the shop's choices,
// the balances and the offer wall.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "AdmobManager.h"
#include "AgitShareDialog.h"
#include "BoxedNumber.h"
#include "DataManager.h"
#include "ItemPlaceMenu.h"
#include "MyRoomGiftCollection.h"
#include "MyRoomGiftDetail.h"
#include "MyRoomLayer.h"
#include "MyRoomMessage.h"
#include "MyRoomShop.h"
#include "MyRoomVisitorCollection.h"
#include "MyRoomVisitorDetail.h"
#include "QVChatManager.h"
#include "QVGameUtils.h"
#include "QVGameWebLog.h"
#include "RoomTexts.h"
#include "SoundManager.h"
#include "TNKManager.h"
#include "Utils.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/Touch.h"

using namespace engine;

namespace {

constexpr const char* kTag = "MyRoomLayer";
// In the room's own space this covers x from 287 to 540 and y from 6 to 115. touchesEnded converts
// the touch to that space before testing it.
const Rect kFoodBowlRect(287, 6, 253, 109);
constexpr float kWiggleStep = 0.07f;
constexpr float kWiggleDegrees = 3.f;
constexpr float kLabelsDelay = 0.5f;

std::string localized(const char* key) { return DataManager::sharedManager()->getLocalizedString(key); }

// A room-status member that may be a text or a number, as an integer; 0
// for anything else.
int integerOf(Object* value) {
    // A missing key arrives as null, fails both casts and gives 0, the same result as an object of
    // some other type.
    if (auto* s = dynamic_cast<String*>(value)) return RoomTexts::slotOf(s->str());
    if (auto* n = dynamic_cast<BoxedNumber*>(value)) return n->getIntValue();
    return 0;
}

// Slots left out of the wiggle's hit test altogether. Because they are skipped rather than hit and
// ignored, a touch over the wall or floor can still reach an object drawn in front of it.
bool isStill(int tag) {
    return tag == ROOM_OBJECT_TAG_BASE + LOCATION_WALL || tag == ROOM_OBJECT_TAG_BASE + LOCATION_FLOOR ||
           tag == ROOM_OBJECT_TAG_BASE + LOCATION_WINDOW || tag == ROOM_OBJECT_TAG_BASE + LOCATION_FOOD;
}

}  // namespace

// ---- popups ----

void MyRoomLayer::showBannerOutsideTutorial() {
    if (!mTutorialRunning) AdmobManager::sharedManager()->showBannerIfAvailable();
}

// Shared by the side menu and the food bowl. The delegate is chosen by the type the layout
// produced, so callers pass only a file and a tag, and it is set before openPopup puts the popup
// on screen.
void MyRoomLayer::openMenuPopup(const char* file, int tag, bool banner, bool toggleMenu) {
    if (banner) showBannerOutsideTutorial();
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    if (toggleMenu) onBtnExpend(nullptr);
    setFoodProgreeBarVisible(false);
    Node* popup = Utils::readNodeFromLayoutFile(file, kPopupX, kPopupY);
    if (!popup) return;
    if (auto* shop = dynamic_cast<MyRoomShop*>(popup)) {
        shop->setDelegate(this);
        // The bowl's shortcut leaves the shop in its ordinary mode.
        shop->setTutorialMode(toggleMenu && mTutorialRunning);
    } else if (auto* visitors = dynamic_cast<MyRoomVisitorCollection*>(popup)) {
        visitors->mDelegate = this;
    } else if (auto* gifts = dynamic_cast<MyRoomGiftCollection*>(popup)) {
        gifts->mDelegate = this;
    }
    openPopup(popup, tag);
}

// The shop gets no tag of its own. The two collections need theirs, because a detail opened over
// one becomes mCurrentPopup and the collection beneath can then be found only by tag.
void MyRoomLayer::onBtnShop(Object*) { openMenuPopup("ui/ui_myroom_shop.ccbi", Node::kInvalidTag, true, true); }

void MyRoomLayer::onBtnVisitorCollection(Object*) {
    openMenuPopup("ui/ui_myroom_visitor_collection.ccbi", ROOM_POPUP_VISITOR_COLLECTION, true, true);
}

void MyRoomLayer::onBtnGiftCollection(Object*) {
    openMenuPopup("ui/ui_myroom_gift_collection.ccbi", ROOM_POPUP_GIFT_COLLECTION, true, true);
}

// Unlike the other menu entries, this one can replace a popup that is already open, so it first
// clears away what is there. With the gift box itself open it goes no further than the banner.
void MyRoomLayer::onBtnMessage(Object*) {
    showBannerOutsideTutorial();
    if (mCurrentPopup) {
        if (mCurrentPopup->getTag() == ROOM_POPUP_GIFT_BOX) return;
        // A detail goes together with the collection beneath it.
        const int tag = mCurrentPopup->getTag();
        // Only the topmost popup is held in mCurrentPopup. With a gift detail open (tag 105), the
        // gift collection (tag 103) is taken off here by tag, and the detail itself goes through
        // the member below.
        if (tag == ROOM_POPUP_VISITOR_DETAIL) removeLater(tagged(ROOM_POPUP_VISITOR_COLLECTION));
        if (tag == ROOM_POPUP_GIFT_DETAIL) removeLater(tagged(ROOM_POPUP_GIFT_COLLECTION));
        // The local Ref keeps the popup alive after the member lets go of it, so removeLater still
        // receives a valid node.
        Ref<Node> open = mCurrentPopup;
        mCurrentPopup = nullptr;
        removeLater(open);
    }
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    // Here the menu may be open or closed, so its handler runs only when it is expanded;
    // openMenuPopup leaves that choice to its caller.
    if (mMenuExpanded) onBtnExpend(nullptr);
    setFoodProgreeBarVisible(false);
    auto* box = dynamic_cast<MyRoomMessage*>(Utils::readNodeFromLayoutFile("ui/ui_myroom_message.ccbi", kPopupX, kPopupY));
    if (!box || !mRootDialog) {
        swapPopupButtons();
        return;
    }
    box->mDelegate = this;
    // The list is kept in the member because onReceiveAllGift pays out from it later, without
    // asking the popup what it showed.
    mGiftList = DataManager::sharedManager()->getRemainingGiftInBox();
    openPopup(box, ROOM_POPUP_GIFT_BOX);
    box->setData(mGiftList);
}

// Closes the popup first, then pays each entry, empties the box, offers at most one newly received
// visitor gift for sharing, and saves. With no list or an empty one, closing is all that happens.
void MyRoomLayer::onReceiveAllGift() {
    onBtnClose(nullptr);
    if (!mGiftList || mGiftList->count() == 0) return;
    DataManager* dm = DataManager::sharedManager();
    SoundManager::sharedManager()->playFX(FX_GOAL);
    Array* asked = dm->getShareAskedVisitorGiftList();
    // Visitor gifts from this payout that may be offered for sharing. Each uid is held once, so a
    // gift received twice has no better odds in the draw below, and those already in the asked
    // list stay out.
    std::vector<std::string> newGifts;

    // Each entry leaves the saved box just before its grant, so the grant's
    // own save holds it granted and gone together: a payout cut short pays
    // nothing twice.
    std::vector<Ref<Object>> entries(mGiftList->begin(), mGiftList->end());
    // The loop walks a copy because its body removes objects from the saved box, which can be the
    // very array mGiftList refers to. The Refs keep each entry alive after its removal.
    for (const Ref<Object>& object : entries) {
        const RoomGiftEntryFields entry = MyRoomMessage::readEntry(object);
        if (Array* box = dm->getRemainingGiftInBox()) box->removeObject(object);
        const char* typeName = "";
        switch (entry.type) {
            case ROOM_GIFT_GOLD:
                dm->gainGold(entry.amount, false);
                typeName = "GOLD";
                break;
            case ROOM_GIFT_DIAMOND:
                dm->gainDiamond(entry.amount, false);
                typeName = "DIAMOND";
                break;
            case ROOM_GIFT_VISITOR_GIFT:
                dm->gainVisitorGift(entry.uid, false);
                typeName = "GIFT";
                // Without a catalogue record there is no picture to share.
                if (dm->getRoomVisitorByUid(entry.uid) && !Utils::arrayContainsString(asked, entry.uid) &&
                    std::find(newGifts.begin(), newGifts.end(), entry.uid) == newGifts.end())
                    newGifts.push_back(entry.uid);
                break;
            // An entry of another type grants nothing, yet it has already left the box and is
            // still logged, with an empty type name.
            default:
                break;
        }
        // Held in a named local so that its characters stay valid during the log call, whose name
        // and value pairs end with nullptr.
        const std::string amount = std::to_string(entry.amount);
        QVGameWebLog::sharedInstance()->log("agit_receive_reward", "visitor", entry.uid.c_str(), "type", typeName,
                                            "amount", amount.c_str(), nullptr);
    }

    dm->clearAllGiftInBox();
    // Taken again after the clearing, so the member follows the saved box and a repeated call does
    // not start from the list just paid.
    mGiftList = dm->getRemainingGiftInBox();
    setTaggedVisible(ROOM_GIFT_SIGN_TAG, false);
    setTaggedVisible(ROOM_GIFT_SIGN2_TAG, false);
    updateGoldDiamondLabel();

    if (!newGifts.empty()) {
        // The remainder keeps the index inside the list: with three candidates, a draw of 7 picks
        // index 1. The check for an empty list above also prevents a division by zero.
        const std::string uid = newGifts[Random::next32() % static_cast<std::uint32_t>(newGifts.size())];
        RoomVisitor* visitor = dm->getRoomVisitorByUid(uid);
        auto* share =
            dynamic_cast<AgitShareDialog*>(Utils::readNodeFromLayoutFile("ui/ui_myroom_share.ccbi", kDialogX, kDialogY));
        if (share) {
            share->delegate = this;
            share->setUid(uid);
            share->setDialogType(SHARE_NEW_GIFT);
            share->setFilePath(visitor ? visitor->reward_file_name : "");
            // Added to the layer itself at z 1000, above the ordinary dialogs at 100, and not
            // recorded as mCurrentPopup.
            addChild(share, kShareDialogZOrder);
        }
        // Recorded before the save below, so that save carries it. The other candidates are not
        // marked here.
        dm->setSharedVisitorGift(uid);
    }
    dm->saveUserData(true);
    checkExistNewGift();
}

void MyRoomLayer::onVisitorCollectionClick(std::string uid) { showVisitorDetail(uid); }
void MyRoomLayer::onGiftCollectionClick(std::string uid) { showGiftDetail(uid); }

// The detail is stacked on the collection, which stays in place with its touch switched off. It
// goes straight into mRootDialog instead of through openPopup, and becomes mCurrentPopup so that
// later closing and replacing start from the top.
void MyRoomLayer::showVisitorDetail(std::string uid) {
    if (mCurrentPopup && mCurrentPopup->getTag() == ROOM_POPUP_VISITOR_COLLECTION)
        if (auto* collection = dynamic_cast<MyRoomVisitorCollection*>(mCurrentPopup.get()))
            collection->setTouchEnabled(false);
    auto* detail = dynamic_cast<MyRoomVisitorDetail*>(
        Utils::readNodeFromLayoutFile("ui/ui_myroom_visitor_detail.ccbi", kPopupX, kPopupY));
    if (!detail || !mRootDialog) return;
    mRootDialog->addChild(detail, 0, ROOM_POPUP_VISITOR_DETAIL);
    detail->setUid(uid);
    mCurrentPopup = detail;
}

// Stacks like showVisitorDetail, but here the collection is quieted by disabling its menu items.
void MyRoomLayer::showGiftDetail(std::string uid) {
    if (mCurrentPopup && mCurrentPopup->getTag() == ROOM_POPUP_GIFT_COLLECTION)
        if (auto* collection = dynamic_cast<MyRoomGiftCollection*>(mCurrentPopup.get()))
            collection->setMenuItemsEnabled(false);
    auto* detail = dynamic_cast<MyRoomGiftDetail*>(
        Utils::readNodeFromLayoutFile("ui/ui_myroom_gift_detail.ccbi", kPopupX, kPopupY));
    if (!detail || !mRootDialog) return;
    detail->setUid(uid);
    mRootDialog->addChild(detail, 0, ROOM_POPUP_GIFT_DETAIL);
    mCurrentPopup = detail;
}

// ---- touches ----

void MyRoomLayer::touchesBegan(Set* touches) {
    // One touch of the set is enough for the photo menu. A null set, or one holding no touch, is
    // ignored.
    auto* touch = touches ? dynamic_cast<Touch*>(touches->anyObject()) : nullptr;
    if (touch) takePhotoTouchBegan(touch->getLocation());
}

void MyRoomLayer::touchesMoved(Set* touches) {
    auto* touch = touches ? dynamic_cast<Touch*>(touches->anyObject()) : nullptr;
    if (touch) takePhotoTouchMoved(touch->getLocation());
}

// A cancelled touch only ends the drag; none of the actions of a finished touch run.
void MyRoomLayer::touchesCancelled(Set*) { mDragging = false; }

void MyRoomLayer::touchesEnded(Set* touches) {
    auto* touch = touches ? dynamic_cast<Touch*>(touches->anyObject()) : nullptr;
    if (!touch) return;
    // The photo menu has first claim on the touch; when it takes it, neither the bowl nor the
    // objects react.
    if (takePhotoTouchEnded(touch->getLocation())) return;
    const Point point = convertToNodeSpace(touch->getLocation());
    // The bowl is tested before the check for leaving and the tutorial, so it answers during the
    // tutorial while objects do not wiggle. An open popup blocks both.
    if (!mCurrentPopup && kFoodBowlRect.containsPoint(point)) {
        onBowlTouched();
        return;
    }
    if (mLeaving || mTutorialRunning || mCurrentPopup) return;
    wiggleObjectAt(point);
}

void MyRoomLayer::onBowlTouched() {
    // The bar made at run time is preferred; without one, the layout's own node stands in. Its
    // visibility is read before anything changes it, since the toggles below need the old state.
    Node* bar = mFoodProgressBar ? static_cast<Node*>(mFoodProgressBar) : tagged(ROOM_FOOD_BAR_TAG);
    const bool shown = bar && bar->isVisible();
    Dictionary* status = nullptr;
    if (RoomData* room = DataManager::sharedManager()->getRoomData())
        status = dynamic_cast<Dictionary*>(room->objectForKey("room_status"));
    Object* served = status ? status->objectForKey("food") : nullptr;
    // With nothing served, a touch just shows or hides the bar.
    if (!served) {
        setFoodProgreeBarVisible(!shown);
        return;
    }
    auto* food = dynamic_cast<Dictionary*>(served);
    auto* id = food ? dynamic_cast<String*>(food->objectForKey("id")) : nullptr;
    RoomFood* record = id ? DataManager::sharedManager()->getRoomFoodByUid(id->str()) : nullptr;
    // Something is served but its id leads to no catalogue record, so there is no duration to
    // compare and the touch does nothing.
    if (!record) return;
    auto* time = dynamic_cast<String*>(food->objectForKey("time"));
    const std::string now = QVGameUtils::sharedInstance()->getLocalTimeWithDelta(0);
    // A missing start time counts as zero seconds elapsed, so food with a positive duration is
    // then treated as still fresh.
    const int elapsed = time ? QVGameUtils::sharedInstance()->getElapsedTimeInSec(time->str(), now) : 0;
    // The limit itself counts as used up. For a duration of 3600, 3599 elapsed seconds toggle the
    // bar and 3600 open the shop.
    if (elapsed >= record->duration) {
        SoundManager::sharedManager()->playFX(FX_BUTTON);
        setFoodProgreeBarVisible(false);
        // Opened without a banner and without touching the side menu, since the player came from
        // the bowl and not from a menu entry.
        openMenuPopup("ui/ui_myroom_shop.ccbi", Node::kInvalidTag, false, false);
        return;
    }
    setFoodProgreeBarVisible(!shown);
}

void MyRoomLayer::wiggleObjectAt(const Point& roomPoint) {
    if (!mRootObject) return;
    // Bounding boxes are expressed in the parent's space, so the point goes through world space
    // into that of mRootObject. Comparing the room point directly would miss whenever that node is
    // moved or scaled.
    const Point point = mRootObject->convertToNodeSpace(convertToWorldSpace(roomPoint));
    Sprite* hit = nullptr;
    for (Node* child : mRootObject->getChildren()) {
        const int tag = child->getTag();
        // Object tags run from 1000 to 1999 and visitors start at 2000, so 1005 is the object in
        // slot 5 while 2005 is the visitor there and is skipped.
        if (tag < ROOM_OBJECT_TAG_BASE || tag >= ROOM_VISITOR_TAG_BASE || isStill(tag)) continue;
        auto* sprite = dynamic_cast<Sprite*>(child);
        if (!sprite || !sprite->boundingBox().containsPoint(point)) continue;
        // The highest z wins where pictures overlap. On a tie the child met first is kept, because
        // the comparison is strict.
        if (!hit || sprite->getZOrder() > hit->getZOrder()) hit = sprite;
    }
    // An object still swinging is left alone, so quick touches cannot start overlapping rotations.
    // The tag set on the action below is what makes this check work.
    if (!hit || hit->getActionByTag(ROOM_WIGGLE_ACTION_TAG)) return;
    // The turns of 3, -6 and 3 degrees add up to zero, so the object ends at its starting angle
    // after 0.21 seconds.
    Action* wiggle = Sequence::create(RotateBy::create(kWiggleStep, kWiggleDegrees),
                                      RotateBy::create(kWiggleStep, -2 * kWiggleDegrees),
                                      RotateBy::create(kWiggleStep, kWiggleDegrees));
    wiggle->setTag(ROOM_WIGGLE_ACTION_TAG);
    hit->runAction(wiggle);
}

// ---- placing objects and food ----

void MyRoomLayer::openSlotChooser(const std::vector<int>& locations) {
    auto* chooser = dynamic_cast<ItemPlaceMenu*>(
        Utils::readNodeFromLayoutFile("ui/ui_myroom_item_place.ccbi", kDialogX, kDialogY));
    if (!chooser) return;
    // The chooser answers through onLocationClick, which receives only a slot. What is being
    // placed has to be in mPlaceMode and mSelectedUid before this opens.
    chooser->mDelegate = this;
    std::vector<LOCATION> slots;
    for (int location : locations) slots.push_back(static_cast<LOCATION>(location));
    chooser->setAvailableLocations(slots);
    addChild(chooser, kDialogZOrder);
}

void MyRoomLayer::onRoomItemClick(std::string uid) {
    onBtnClose(nullptr);
    // Mode 0 places an object and mode 2 serves food; onLocationClick branches on these values.
    mPlaceMode = 0;
    mSelectedUid = uid;
    RoomItem* item = DataManager::sharedManager()->getRoomItemByUid(uid);
    // An unknown uid still opens the chooser, with no slots on offer.
    openSlotChooser(item ? item->location : std::vector<int>());
}

void MyRoomLayer::onRoomFoodClick(std::string uid) {
    onBtnClose(nullptr);
    mPlaceMode = 2;
    mSelectedUid = uid;
    openSlotChooser({LOCATION_FOOD});
}

void MyRoomLayer::onLocationClick(int location) {
    DataManager* dm = DataManager::sharedManager();
    if (mPlaceMode == 0) {
        // Stored first because a dialog may come between this choice and the placing, and its
        // answer carries no slot.
        mSelectedLocation = location;
        Dictionary* visitors = dm->getRoomVisitorData();
        if (visitors)
            for (const auto& entry : *visitors) {
                auto* visit = dynamic_cast<Dictionary*>(entry.object);
                if (!visit || integerOf(visit->objectForKey("location")) != location) continue;
                // The slot is taken, so nothing is bought or placed yet. The visitor is remembered
                // and onDialogClicked finishes the job if the player agrees; the first visitor
                // found in the slot decides.
                mVisitorToRemove = entry.key;
                auto* dialog =
                    dynamic_cast<Dialog*>(Utils::readNodeFromLayoutFile("ui/ui_dialog.ccbi", kDialogX, kDialogY));
                if (!dialog) return;
                dialog->mTitleStr = localized("notice");
                dialog->mMsgStr = localized("msg_remove_visitor");
                dialog->mBtnStr = localized("item_replace");
                dialog->mDelegate = this;
                dialog->setTag(ROOM_DIALOG_REPLACE_ITEM);
                addChild(dialog, kDialogZOrder);
                mDialog = dialog;
                return;
            }
        placeSelectedItem();
        return;
    }
    if (mPlaceMode == 2) {
        // Food is bought on each choice, with no ownership check such as placeSelectedItem makes
        // for objects.
        dm->buyRoomFood(mSelectedUid, false);
        locateRoomFood(mSelectedUid);
        const RoomFood* food = dm->getRoomFoodByUid(mSelectedUid);
        const std::string price = std::to_string(food ? food->price : 0);
        QVGameWebLog::sharedInstance()->log("agit_buy_food", "uid", mSelectedUid.c_str(), "price", price.c_str(),
                                            nullptr);
    }
    updateGoldDiamondLabel();
}

// Reached directly for a free slot, or from the dialog once the visitor there has been dismissed.
// An object already owned is only located, without another purchase or log entry.
void MyRoomLayer::placeSelectedItem() {
    DataManager* dm = DataManager::sharedManager();
    if (!dm->didBuyRoomItem(mSelectedUid)) {
        dm->buyRoomItem(mSelectedUid, false);
        const RoomItem* item = dm->getRoomItemByUid(mSelectedUid);
        const std::string price = std::to_string(item ? item->price : 0);
        const std::string location = std::to_string(mSelectedLocation);
        QVGameWebLog::sharedInstance()->log("agit_buy_object", "uid", mSelectedUid.c_str(), "price", price.c_str(),
                                            "location", location.c_str(), nullptr);
    }
    // The slot arrives as a plain integer, so it is checked against the enum's range before the
    // cast.
    if (mSelectedLocation >= LOCATION_WALL && mSelectedLocation <= LOCATION_SLOT_14)
        locateRoomItem(static_cast<LOCATION>(mSelectedLocation), mSelectedUid);
    dm->saveUserData(true);
    updateGoldDiamondLabel();
}

void MyRoomLayer::removeVisitorAtSelectedLocation() {
    // The figure's tag is 2000 plus the slot, so slot 3 is looked up as 2003. For a replacement,
    // onLocationClick has set both the slot and the uid used here.
    if (Node* figure = tagged(ROOM_VISITOR_TAG_BASE + mSelectedLocation)) {
        figure->removeFromParentAndCleanup(true);
        DataManager::sharedManager()->removeVisitor(mVisitorToRemove);
    }
}

void MyRoomLayer::onRoomGoldClick(std::string uid) {
    // Buying gold does not close the shop, unlike choosing an object or food.
    SoundManager::sharedManager()->playFX(FX_GOAL);
    DataManager::sharedManager()->buyRoomGold(uid);
    updateGoldDiamondLabel();
}

// ---- dialogs ----

void MyRoomLayer::onDialogClicked(Node* dialog, int) {
    DataManager* dm = DataManager::sharedManager();
    const int tag = dialog ? dialog->getTag() : Node::kInvalidTag;
    // The nickname dialog belongs to the chat and is not mDialog, so it is handled apart and
    // returns early. Its state is reset and the data saved before the chat is opened again.
    if (tag == QVChatManager::GetNickNameDialogTag()) {
        removeLater(dialog);
        setTouchEnabled(true);
        QVChatManager::ResetNickDialog();
        dm->saveUserData(true);
        onBtnChat(nullptr);
        return;
    }
    if (tag == ROOM_DIALOG_REPLACE_ITEM) {
        // The visitor leaves before the object is placed, and the save at the end of
        // placeSelectedItem covers both changes.
        removeVisitorAtSelectedLocation();
        placeSelectedItem();
    } else if (tag == ROOM_DIALOG_REMOVE_ITEM) {
        removeVisitorAtSelectedLocation();
        // Placed objects are keyed by slot number as text, such as "3". The picture with tag 1000
        // plus the slot is removed next, so the saved room and the screen agree.
        if (Dictionary* placed = dm->getRoomItemData()) placed->removeObjectForKey(std::to_string(mSelectedLocation));
        if (mRootObject)
            if (Node* node = mRootObject->getChildByTag(ROOM_OBJECT_TAG_BASE + mSelectedLocation))
                node->removeFromParentAndCleanup(true);
        dm->saveUserData(true);
    }
    if (!mDialog) return;
    // The member is cleared before the dialog is removed, so a second answer finds no dialog to
    // close; the local Ref keeps the node valid until then.
    Ref<Dialog> open = mDialog;
    mDialog = nullptr;
    removeLater(open);
}

void MyRoomLayer::onDialogClose(Node* dialog) {
    // Closing counts as declining: dialogs are put away and touch is restored for the chat ones,
    // but no visitor or object changes.
    const int tag = dialog ? dialog->getTag() : Node::kInvalidTag;
    if (tag == QVChatManager::GetChatDialogTag()) {
        QVChatManager::HideChatDialog();
        setTouchEnabled(true);
        return;
    }
    if (tag == QVChatManager::GetNickNameDialogTag()) {
        removeLater(dialog);
        setTouchEnabled(true);
        QVChatManager::ResetNickDialog();
        return;
    }
    if (!mDialog) return;
    Ref<Dialog> open = mDialog;
    mDialog = nullptr;
    removeLater(open);
}

void MyRoomLayer::onQVGameMsgBoxResult(int, int) {}
void MyRoomLayer::UpdateNickName(const std::string&) {}

// ---- balances, the share reward and the offer wall ----

void MyRoomLayer::updateLabels() {}

void MyRoomLayer::onAgitShareDialogClicked() {
    DataManager* dm = DataManager::sharedManager();
    dm->gainDiamond(dm->getAgitShareReward(), true);
    updateGoldDiamondLabel();
}

void MyRoomLayer::onTnkClick() {
    // The manager is shared, so the room registers itself each time before showing the list; the
    // purchase callback comes back through this delegate.
    TNKManager::sharedManager()->delegate = this;
    TNKManager::sharedManager()->showAdList();
}

void MyRoomLayer::onTnkPurchaseItem() {
    // The balances are read again half a second after the callback, not inside it, so the labels
    // show what is stored by then.
    scheduleOnce(selSchedule(&MyRoomLayer::refreshLabelsLater), kLabelsDelay);
}

void MyRoomLayer::refreshLabelsLater(float) { updateGoldDiamondLabel(); }
