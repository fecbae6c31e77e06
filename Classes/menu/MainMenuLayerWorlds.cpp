// The main menu's world taps: the stage lists, unlocking a world (by
// friends' keys or diamonds, or asking friends for keys) and the hell gates
// with their challenger counts.

#include "DataManager.h"
#include "FBManager.h"
#include "MainMenuLayer.h"
#include "NoloUtil.h"
#include "PlayerAPIManager.h"
#include "QVGameBoard.h"
#include "QVGameWebLog.h"
#include "SoundManager.h"
#include "UnlockDialog.h"
#include "UnlockHellDialog.h"
#include "Utils.h"
#include "AnimatingButton.h"
#include "strutil.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/nodes/LayerColor.h"
#include "engine/ui/Alert.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Scale9Sprite.h"

using namespace engine;

namespace {

constexpr const char* kTag = "MainMenuLayer";
constexpr const char* kHellGateFile = "ui/ui_dialog_enter_hell.ccbi";
constexpr const char* kLaterHellGateFile = "ui/ui_dialog_enter_hell02.ccbi";
// Joined with the world's id, as in "flingdrop_count_hell01". The gate reads this counter and a
// paid unlock raises it, so both must build the name the same way.
constexpr const char* kHellCounterPrefix = "flingdrop_count_";
constexpr int kUnlockDialogZOrder = 100;
constexpr int kHellGateZOrder = 10;
constexpr int kAskPanelZOrder = 10;
constexpr float kUnlockAnimation = 0.3f;
// Friends' keys that open a world for free.
constexpr std::size_t kKeysToOpen = 3;

std::string localized(const char* key) { return DataManager::sharedManager()->getLocalizedString(key); }

void alertNotice(const char* messageKey) { Alert::show(localized(messageKey), localized("notice")); }

// The friends whose keys came, in order: only text entries count.
std::vector<std::string> keySenders() {
    // A missing list gives an empty result, so callers can go by the size alone.
    std::vector<std::string> ids;
    if (Array* senders = DataManager::sharedManager()->getKeySenders())
        for (Object* entry : *senders)
            if (auto* text = dynamic_cast<String*>(entry)) ids.push_back(text->str());
    return ids;
}

// A world counts as having data when its first stage, index 0, has an order index above zero.
bool hasStageData(DataManager* dm, int worldIndex) {
    return dm->getStageOrderIndexDivisionHell(dm->getUidForStage(worldIndex, 0)) > 0;
}

void logUnlock(const char* event, const std::string& world) {
    QVGameWebLog::sharedInstance()->log(event, "world", world.c_str(), nullptr);
}

}  // namespace

// ---- the tap ----

MainMenuLayer::WorldTap MainMenuLayer::worldTapFor(int tag, MainMenuState state, bool leaving) {
    if (state != MENU_IDLE || leaving) return WorldTap::kIgnored;
    DataManager* dm = DataManager::sharedManager();
    const std::string id = dm->getWorldID(tag);
    // Unlike kIgnored, this answer still plays the button sound in onBtnTouchUp; nothing opens
    // after it.
    if (!dm->isWorldOpen(id)) return WorldTap::kNothing;
    const bool hell = strutil::contains(id, "hell");
    if (dm->didUnlockWorld(id)) return WorldTap::kStageList;
    if (!hasStageData(dm, tag)) return WorldTap::kNoWorldData;

    // Finished: the last stage of the world before it in the show order is
    // cleared or skipped. The first world of that order has none before it.
    bool finished = true;
    const int show = dm->indexOfWorldIDFromShow(id);
    const std::vector<std::string>& order = dm->getWorldIDListOrderByShow();
    // Only the entry at show - 1 is read, so an index equal to the list's size is still in range.
    // With show at 3 the world before is order[2]. An index outside these bounds leaves the world
    // counted as finished.
    if (show > 0 && static_cast<std::size_t>(show) <= order.size()) {
        const std::string& previous = order[static_cast<std::size_t>(show - 1)];
        // Stage indexes start at 0, so 20 is the twenty-first stage and 27 the twenty-eighth. The
        // tapped world's kind picks the number, not the previous world's; for hell01 the result
        // makes no difference, as it gets a payable gate either way.
        const std::string last = dm->getUidForStage(dm->indexOfWorldID(previous), hell ? 20 : 27);
        finished = dm->isClearedStageUid(last) || dm->isSkippedStageUid(last);
    }
    if (!hell) return finished ? WorldTap::kUnlockDialog : WorldTap::kNeedBeforeWorldClear;
    // A locked hell world with stage data always shows its gate; the earlier world only decides
    // whether the gate is payable.
    if (id == "hell01" || finished) return WorldTap::kHellGate;
    return WorldTap::kHellGateNotPayable;
}

// Also called by onUnlockHellDialogUnlock, to go straight into a world just paid for. That works
// only with the menu idle and the world already unlocked.
void MainMenuLayer::onBtnTouchUp(int tag) {
    const WorldTap tap = worldTapFor(tag, mMenuState, mLeaving);
    if (tap == WorldTap::kIgnored) return;
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    const std::string id = DataManager::sharedManager()->getWorldID(tag);
    switch (tap) {
        case WorldTap::kStageList:
            replaceSelectStageLayer(tag);
            break;
        case WorldTap::kNoWorldData:
            alertNotice("no_world_data");
            break;
        case WorldTap::kUnlockDialog:
            // The dialog is not told which world was tapped: it offers the one that
            // getWorldIDToUnlock names.
            showWorldUnlockDialog();
            break;
        case WorldTap::kNeedBeforeWorldClear:
            alertNotice("need_before_world_clear");
            break;
        case WorldTap::kHellGate:
            showHellGateUnlockDialog(id, true);
            break;
        case WorldTap::kHellGateNotPayable:
            showHellGateUnlockDialog(id, false);
            break;
        default:
            break;
    }
}

// ---- the world-unlock dialog ----

void MainMenuLayer::showWorldUnlockDialog() {
    // The cross-fade that brought the menu in let go of the frames nothing
    // showed then, the dialog's among them.
    loadSheets();
    auto* dialog =
        dynamic_cast<UnlockDialog*>(Utils::readNodeFromLayoutFile(UnlockDialog::kLayoutFile, kCentreX, kCentreY));
    if (!dialog) {
        log(LogLevel::Warn, kTag, "no unlock dialog in %s", UnlockDialog::kLayoutFile);
        return;
    }
    dialog->mDelegate = this;
    dialog->setTag(MAINMENU_DIALOG_WORLD_UNLOCK);
    DataManager* dm = DataManager::sharedManager();
    // A purchase looks the price up again in the same way instead of taking it from the dialog.
    dialog->setUnlockCost(dm->getCostForUnlockWorld(dm->getWorldIDToUnlock()));
    addChild(dialog, kUnlockDialogZOrder);

    const std::vector<std::string> senders = keySenders();
    // Each photo is set only if there is a sender for it. Two senders fill the first two and leave
    // the dialog locked; three fill all and unlock it; later ones are not shown.
    if (senders.size() > 0) dialog->setPhoto1(senders[0]);
    if (senders.size() > 1) dialog->setPhoto2(senders[1]);
    if (senders.size() > 2) dialog->setPhoto3(senders[2]);
    dialog->setLocked(senders.size() < kKeysToOpen);

    // Shown over whatever is open: the unlock offer after play comes
    // without looking.
    mPopup = dialog;
    mMenuState = MENU_DIALOG;
}

// Only lets go of the reference. Unlike removeHellGate, it does not take the node off its parent.
void MainMenuLayer::forgetPopup() { mPopup = nullptr; }

void MainMenuLayer::onUnlockDialogClose() {
    mMenuState = MENU_IDLE;
    forgetPopup();
}

void MainMenuLayer::onUnlockDialogOpen() {
    mMenuState = MENU_IDLE;
    forgetPopup();
    // The open button shows only with three keys; a layout that shows it
    // anyway must not open a world for nothing.
    if (keySenders().size() < kKeysToOpen) return;
    // Read before unlocking, because the world next in line may be a different one afterwards. The
    // log counts from one, so index 2 is logged as "3".
    const int index = DataManager::sharedManager()->getWorldIndexToUnlock();
    unlockWorld(index);
    logUnlock("unlock_world_by_friend", Utils::to_string(index + 1));
}

void MainMenuLayer::onUnlockDialogPurchase() {
    mMenuState = MENU_IDLE;
    forgetPopup();
    DataManager* dm = DataManager::sharedManager();
    // Both the price and the index are taken before unlockWorld, while the world to unlock is
    // still this one. A balance equal to the price is enough: at a cost of 10, 10 diamonds pay and
    // 9 lead to onBuy.
    const int cost = dm->getCostForUnlockWorld(dm->getWorldIDToUnlock());
    if (dm->getUserDiamond() < cost) {
        onBuy(nullptr);
        return;
    }
    const int index = dm->getWorldIndexToUnlock();
    unlockWorld(index);
    dm->userFirstUseDiamond("unlock_world_by_diamond");
    dm->useDiamond(cost);
    updateDiamondLabel();
    logUnlock("unlock_world_by_diamond", Utils::to_string(index + 1));
}

void MainMenuLayer::onUnlockDialogAskFriend() {
    forgetPopup();
    FBManager* facebook = FBManager::sharedManager();
    // Without a session this only starts the login and frees the menu; the player has to ask again
    // afterwards. With one, the panel sets its own state, MENU_ASK_LIST.
    if (!facebook->isSessionActive()) {
        facebook->performLogin(false);
        mMenuState = MENU_IDLE;
        return;
    }
    showAskFriendPanel();
}

// Shared by the friends' keys and the diamond purchase. Either way the collected keys and the list
// of asked friends are cleared, so they don't count towards the next world. The unlock is saved
// before any animation, so a missing button costs only the effect.
void MainMenuLayer::unlockWorld(int worldIndex) {
    SoundManager::sharedManager()->playFX(FX_DIALOG);
    DataManager* dm = DataManager::sharedManager();
    const std::string id = dm->getWorldID(worldIndex);
    dm->unlockWorld(id);
    dm->removeAllKeys();
    dm->removeAskedList();
    dm->saveUserData(true);

    AnimatingButton* button = worldButtonFor(id);
    if (!button) return;
    if (Node* lock = Utils::getChildByTagRecursive(button, WORLD_BUTTON_TAG_LOCK)) {
        // The lock shrinks to nothing before removeNode is called for it; removing it directly
        // would cut the animation short. The name grows in over the same 0.3 seconds.
        lock->runAction(Sequence::create(ScaleTo::create(kUnlockAnimation, 0.f),
                                         CallFuncN::create(this, selCallFuncN(&MainMenuLayer::removeNode))));
    }
    if (LabelTTF* name = makeLabel(dm->getLocalizedString(id), 48, Size(960, 100), Color3B(0, 0, 0))) {
        name->setPosition(Point(0, 0));
        name->setScale(0.f);
        button->addChild(name, 1);
        name->runAction(EaseBounceOut::create(ScaleTo::create(kUnlockAnimation, 1.f)));
    }
}

// ---- asking friends for keys ----

void MainMenuLayer::showAskFriendPanel() {
    mAskFriendSelection.emplace();
    mMenuState = MENU_ASK_LIST;
    loadSheets();
    Node* panel = Node::create();
    mListPanel = panel;

    LayerColor* dim = LayerColor::create(Color4B(208, 233, 244, 204), 1136, 640);
    dim->setPosition(Point(-568, -320));
    panel->addChild(dim);

    addPanelBackground(panel, Size(693, 604), Point(0, 0));

    if (LabelTTF* title = makeLabel(localized("title_ask_friends"), 40, Size(960, 60), Color3B(0, 0, 0))) {
        title->setPosition(Point(0, 255));
        panel->addChild(title);
    }

    // Fetched before the table is made and reloaded, since the table has this layer as its source.
    mAskFriendList = FBManager::sharedManager()->getInstalledFriendList();
    NoloTableView* table = NoloTableView::create(this, Size(680, 360));
    if (table) {
        table->tableDelegate = this;
        table->setHeadBounceHeight(180);
        table->setTailBounceHeight(180);
        table->setAnchorPoint(Point(0, 0));
        // With the anchor at its lower left corner, the table spans -340 to 340 across and -160 to
        // 200 up, which keeps it between the title at 255 and the buttons at -225.
        table->setPosition(Point(-340, -160));
        table->setDirection(NoloScrollView::kDirectionVertical);
        table->setVerticalFillOrder(NoloTableView::kFillTopDown);
        panel->addChild(table);
        table->reloadData();
    }
    // Stored even when null, so that it can't go on pointing at the table of an earlier panel.
    mListTable = table;

    MenuItemSprite* close = MenuItemSprite::create(frameSprite("btn_cancel.png"), frameSprite("btn_cancel.png"), this,
                                                   selMenu(&MainMenuLayer::onCloseTableView));
    close->setPosition(Point(305, 258));

    MenuItemSprite* checkAll = checkAllButton(Point(-180, -225));

    MenuItemSprite* accept = MenuItemSprite::create(frameSprite("btn_accept.png"), frameSprite("btn_accept.png"), this,
                                                    selMenu(&MainMenuLayer::onAccept));
    accept->setPosition(Point(180, -225));
    const Size acceptSize = accept->getContentSize();
    if (LabelTTF* label = LabelTTF::create(localized("ask"), Utils::getFontName(), 50)) {
        label->setColor(Color3B(255, 255, 255));
        label->setPosition(Point(acceptSize.width / 2, acceptSize.height / 2));
        accept->addChild(label);
    }

    Menu* menu = Menu::create();
    menu->addChild(close);
    menu->addChild(checkAll);
    menu->addChild(accept);
    menu->setPosition(Point(0, 0));
    panel->addChild(menu);

    panel->setPosition(Point(kCentreX, kCentreY));
    addChild(panel, kAskPanelZOrder);
}

// ---- the hell gate ----

void MainMenuLayer::showHellGateUnlockDialog(const std::string& worldId, bool unlockable) {
    // The gate's callbacks hand over only the node, so the world is remembered here for the board
    // page and the unlock.
    mHellGateWorldId = worldId;
    const char* file = worldId == "hell01" ? kHellGateFile : kLaterHellGateFile;
    loadSheets();
    auto* gate = dynamic_cast<UnlockHellDialog*>(Utils::readNodeFromLayoutFile(file, kCentreX, kCentreY));
    if (!gate) {
        log(LogLevel::Warn, kTag, "no hell gate in %s", file);
        return;
    }
    gate->mDelegate = this;
    gate->setTag(MAINMENU_DIALOG_HELL_GATE);
    // The cached count at once; the server's answer goes to the button.
    gate->setChallanger(PlayerAPIManager::sharedManager()->getCounter(kHellCounterPrefix + worldId));
    gate->mUnlockable = unlockable;
    gate->setScale(Utils::getDialogScale());
    addChild(gate, kHellGateZOrder);
    mPopup = gate;
    mMenuState = MENU_DIALOG;
}

// Clears mPopup for a null node or for the popup it holds, and leaves a different popup in place.
// The menu becomes idle in every case.
void MainMenuLayer::removeHellGate(Node* node) {
    // Keeps the node alive while mPopup and the parent let go of it.
    Ref<Node> keep(node);
    if (!node || mPopup.get() == node) mPopup = nullptr;
    if (node) node->removeFromParentAndCleanup(true);
    mMenuState = MENU_IDLE;
}

void MainMenuLayer::onUnlockHellDialogView(Node*) {
    DataManager* dm = DataManager::sharedManager();
    // Korean players get the board under the plain id, all others one with ".en" added, such as
    // "hell02.en". The gate stays open behind it.
    const std::string key =
        NoloUtil::getCurrentLanguageCode() == "ko" ? mHellGateWorldId : mHellGateWorldId + ".en";
    const std::string title = dm->getLocalizedString(mHellGateWorldId);
    QVGameBoard::sharedInstance()->showBoardPage("tumbleroo_hell", key.c_str(), title.c_str(), "", false, "", "", "");
}

void MainMenuLayer::onUnlockHellDialogClose(Node* node) { removeHellGate(node); }

void MainMenuLayer::onUnlockHellDialogUnlock(Node* node) {
    // Has to come first: it makes the menu idle, and without that the onBtnTouchUp call below
    // would be ignored.
    removeHellGate(node);
    DataManager* dm = DataManager::sharedManager();
    const int cost = dm->getCostForUnlockHell();
    if (dm->getUserDiamond() < cost) {
        onBuy(nullptr);
        return;
    }
    // Copied: the stage list's tap below must not see it change.
    const std::string id = mHellGateWorldId;
    PlayerAPIManager::sharedManager()->increaseCounter(kHellCounterPrefix + id);
    // This is the DataManager's unlock, not the layer's own unlockWorld, so friends' keys stay
    // untouched and no button is animated. It must precede onBtnTouchUp, which would otherwise
    // show the gate again instead of the stage list.
    dm->unlockWorld(id);
    dm->userFirstUseDiamond("unlock_hell_world_by_diamond");
    dm->useDiamond(cost);
    updateDiamondLabel();
    onBtnTouchUp(dm->indexOfWorldID(id));
    logUnlock("unlock_hell_by_diamond", id);
}

// An answer for a counter that has no label, or whose label is null, is dropped.
void MainMenuLayer::counterCallback(int value, std::string key) {
    auto found = mHellCounterLabels.find(key);
    if (found == mHellCounterLabels.end() || !found->second) return;
    found->second->setString(Utils::to_string(value));
}
