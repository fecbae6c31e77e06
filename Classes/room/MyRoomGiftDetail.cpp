/*
 * Fills the popup for a single gift and opens the share dialog for it. setUid does the main work:
 * it records the gift as checked, looks the visitor up and writes texts and pictures into nodes
 * found by tag, so the layout must already be loaded. onEnter then sets fonts, touch priority and
 * the share caption. onGiftClick uses the stored uid again to prepare the dialog, which goes on
 * the running layer and not inside this popup.
 */
#include "MyRoomGiftDetail.h"

#include "AgitShareDialog.h"
#include "BaseLayer.h"
#include "DataManager.h"
#include "Dialog.h"
#include "MyRoomLayer.h"
#include "RoomPicture.h"
#include "SoundManager.h"
#include "Utils.h"
#include "engine/base/Log.h"
#include "engine/text/LabelTTF.h"

using namespace engine;

namespace {

constexpr const char* kTag = "MyRoomGiftDetail";

// A missing node or one that is not a label is skipped, because the cast gives null for both.
void setText(Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<LabelTTF*>(node)) label->setString(text);
}

}  // namespace

MyRoomGiftDetail::~MyRoomGiftDetail() { log(LogLevel::Debug, kTag, "~MyRoomGiftDetail()"); }

void MyRoomGiftDetail::setUid(std::string uid) {
    mUid = std::move(uid);
    DataManager* dm = DataManager::sharedManager();
    // Runs before the lookup, so the gift is reported as checked even when no visitor matches the
    // uid; in that case the layout keeps its own texts and pictures.
    dm->setCheckedGift(mUid);
    if (RoomVisitor* visitor = dm->getRoomVisitorByUid(mUid)) {
        setText(Utils::getChildByTagRecursive(this, TAG_GIFT_DETAIL_GIFT_NAME), visitor->reward_name);
        setText(Utils::getChildByTagRecursive(this, TAG_GIFT_DETAIL_VISITOR_NAME), visitor->name);
        setText(Utils::getChildByTagRecursive(this, TAG_GIFT_DETAIL_COMMENT), visitor->comment_gift);
        RoomPicture::setFrame(Utils::getChildByTagRecursive(this, TAG_GIFT_DETAIL_REWARD_PICTURE),
                              visitor->reward_file_name);
        // The uid and the image number are joined without a separator: uid "7" with number "2"
        // gives "agit_friend_72.png".
        RoomPicture::setFrame(
            Utils::getChildByTagRecursive(this, TAG_GIFT_DETAIL_VISITOR_PICTURE),
            Utils::stringFormat("agit_friend_%s%s.png", mUid.c_str(), visitor->default_image_number.c_str()));
    }
    if (dm->agitTutorialRunning) Utils::changeAllMenuItemToTouchBegin(this);
}

void MyRoomGiftDetail::onEnter() {
    ColoredNode::onEnter();
    Utils::changeAllLabelFontRecursive(this);
    // Below the collection's lowest value of -590, so the detail gets touches before the
    // collection it lies over.
    updateMenuTouchPriority(this, GIFT_DETAIL_TOUCH_PRIORITY);
    setText(Utils::getChildByTagRecursive(this, TAG_GIFT_DETAIL_SHARE_TEXT),
            DataManager::sharedManager()->getLocalizedString("msg_share_gift"));
}

void MyRoomGiftDetail::onExit() {
    log(LogLevel::Debug, kTag, "MyRoomGiftDetail onexit");
    mBlockLayer = nullptr;
    removeAllChildrenWithCleanup(true);
    ColoredNode::onExit();
}

SelMenuHandler MyRoomGiftDetail::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    LAYOUT_MENU_SELECTOR(this, "onGiftClick", MyRoomGiftDetail::onGiftClick);
    LAYOUT_MENU_SELECTOR(this, "onClose", MyRoomGiftDetail::onClose);
    return nullptr;
}

bool MyRoomGiftDetail::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mBlockLayer", LayerColor, mBlockLayer);
    return false;
}

void MyRoomGiftDetail::updateMenuTouchPriority(Node* node, int priority) {
    Dialog::updateMenuTouchPriority(node, priority);
}

void MyRoomGiftDetail::onGiftClick(Object*) {
    RoomVisitor* visitor = DataManager::sharedManager()->getRoomVisitorByUid(mUid);
    BaseLayer* running = BaseLayer::getRunningLayer();
    if (!running) return;
    auto* share = dynamic_cast<AgitShareDialog*>(
        Utils::readNodeFromLayoutFile("ui/ui_myroom_share.ccbi", MyRoomLayer::kDialogX, MyRoomLayer::kDialogY));
    if (!share) return;
    // The uid, type and path are all set before addChild, so they are in place when the dialog
    // enters the scene. An unknown visitor gives an empty path.
    share->setUid(mUid);
    share->setDialogType(SHARE_GIFT);
    share->setFilePath(Utils::stringFormat("%s", visitor ? visitor->reward_file_name.c_str() : ""));
    // A collected gift's share earns nothing: no delegate.
    running->addChild(share, MyRoomLayer::kShareDialogZOrder);
}

void MyRoomGiftDetail::onClose(Object*) {
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    MyRoomLayer::closePopup(this);
}
