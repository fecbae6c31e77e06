/*
 * Fills the reward popup in two stages: once the layout reader has bound the labels, setItemId
 * puts in the item's name and picture by uid, and onEnter adds the fixed texts when the dialog
 * goes on screen. It is left either by the close button, which tells the delegate, or by the room
 * button, which replaces the scene without telling it.
 */
#include "ItemRewardDialog.h"

#include "DataManager.h"
#include "MyRoomScene.h"
#include "NoloUtil.h"
#include "RoomItem.h"
#include "engine/scene/Transition.h"
#include "engine/textures/SpriteFrameCache.h"

using namespace engine;

namespace {
const char* kTag = "ItemRewardDialog";
}

ItemRewardDialog* ItemRewardDialog::create() {
    return createAutoreleased<ItemRewardDialog>();
}

bool ItemRewardDialog::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mCommentLabel1", LabelTTF, mCommentLabel1);
    LAYOUT_MEMBER(this, "mBtnTitleLabel", LabelTTF, mBtnTitleLabel);
    LAYOUT_MEMBER(this, "mAgitIcon", Sprite, mAgitIcon);
    // Names not matched above go on to DialogBase, so its own members still get bound.
    return DialogBase::onAssignMember(target, memberName, node);
}

SelMenuHandler ItemRewardDialog::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    LAYOUT_MENU_SELECTOR(this, "onClose", ItemRewardDialog::onClose);
    LAYOUT_MENU_SELECTOR(this, "onClick", ItemRewardDialog::onClick);
    return nullptr;
}

// Works on bound labels, so call it after the layout is read. An unknown uid changes nothing but
// the log, and a missing frame leaves out only the picture.
void ItemRewardDialog::setItemId(const std::string& itemUid) {
    DataManager* dm = DataManager::sharedManager();
    RoomItem* item = dm->getRoomItemByUid(itemUid);
    if (!item) {
        log(LogLevel::Warn, kTag, "no room object %s", itemUid.c_str());
        return;
    }
    // Downloaded text: formatted only when it holds one %s.
    if (mCommentLabel1)
        mCommentLabel1->setString(Utils::formatLocalized(dm->getLocalizedString("msg_popup_item_reward1"), item->name));
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // Frames are looked up by name alone, so all the sheets go into the cache first; i = 1 gives
    // "agit001.plist".
    for (int i = 1; i <= kRoomSheetCount; ++i)
        cache->addSpriteFramesWithFile(Utils::stringFormat("ccbResources/agit%03d.plist", i));
    if (SpriteFrame* frame = cache->spriteFrameByName(item->shop_file_name)) {
        Sprite* picture = Sprite::createWithSpriteFrame(frame);
        picture->setPosition(Point(0, 0));
        addChild(picture, 2);
    }
}

void ItemRewardDialog::onEnter() {
    // The blocker, the fonts, this class's touch priority and the dimmed area.
    DialogBase::onEnter();
    DataManager* dm = DataManager::sharedManager();
    if (mTitleLabel) mTitleLabel->setString(dm->getLocalizedString("title_popup_item_reward"));
    if (mBtnTitleLabel) mBtnTitleLabel->setString(dm->getLocalizedString("go_agit"));
    // Only Korean swaps the icon; other languages, or a missing frame, keep the one from the
    // layout.
    if (mAgitIcon && NoloUtil::getCurrentLanguageCode() == "ko")
        if (SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName("btn_agit.png"))
            mAgitIcon->setDisplayFrame(frame);
}

void ItemRewardDialog::onEnterTransitionDidFinish() {
    DialogBase::onEnterTransitionDidFinish();
    runBounce(1.f, nullptr);
}

void ItemRewardDialog::onClose(Object*) {
    handleClose(&ItemRewardDialogDelegate::onItemRewardDialogClose);
}

void ItemRewardDialog::onClick(Object*) {
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    Utils::replaceScene(TransitionCrossFade::create(0.5f, MyRoomScene::create()));
}
