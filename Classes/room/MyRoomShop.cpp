/*
 * Runs the shop popup: a tab picks a list of uids, a horizontal table shows it, and a tap on a
 * cell is checked against price and ownership before the delegate hears of it. mCurrentTab decides
 * both what the table shows and how a tap is read, so it has to change before the table reloads.
 * An object priced by a stage opens a dialog instead, which can lead straight into that stage. At
 * most one such dialog is tracked in mOpenDialog, and it is detached from the shop before the shop
 * leaves.
 */
#include "MyRoomShop.h"

#include "DataManager.h"
#include "GameScene.h"
#include "MyRoomLayer.h"
#include "NoloUtil.h"
#include "RoomItemCell.h"
#include "SoundManager.h"
#include "SpecialWorldInfo.h"
#include "Utils.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

using namespace engine;

namespace {

constexpr const char* kTag = "MyRoomShop";
const Size kTableSize(880, 370);
const Point kTablePosition(-440, -135);
constexpr float kBounceWidth = 420.f;
const Size kCellSize(195, 365);
const Point kCellAt(91, 182);
constexpr float kStageFade = 0.5f;
// Gives currentList something lasting to return by reference when the tab is unknown.
const std::vector<std::string> kNoEntries;

std::string localized(const char* key) { return DataManager::sharedManager()->getLocalizedString(key); }

MyRoomLayer* runningRoom() { return dynamic_cast<MyRoomLayer*>(BaseLayer::getRunningLayer()); }

// A special world's stage as a stage price names it: "<world>_<n>", n from 1.
struct SpecialStage {
    std::string world;
    int number = 0;
    // Stays null when the uid has no underscore or the data manager finds no such world; callers
    // test it before use.
    SpecialWorldInfo* info = nullptr;
};

// "special1_3" gives the world "special1" and the number 3. The world is the text before the first
// underscore.
SpecialStage specialStageOf(const std::string& stageGet) {
    SpecialStage stage;
    stage.number = RoomItemCell::stageNumberOf(stageGet);
    const std::size_t cut = stageGet.find('_');
    if (cut == std::string::npos) return stage;
    stage.world = stageGet.substr(0, cut);
    stage.info = DataManager::sharedManager()->getSpecialWorldInfoByUid(stage.world);
    return stage;
}

// Matches the word anywhere in the uid, so an ordinary stage uid must not contain it.
bool isSpecial(const std::string& stageGet) { return stageGet.find("special") != std::string::npos; }

}  // namespace

MyRoomShop::~MyRoomShop() { log(LogLevel::Debug, kTag, "~MyRoomShop()"); }

void MyRoomShop::onEnter() {
    ColoredNode::onEnter();
    DataManager* dm = DataManager::sharedManager();
    Utils::changeAllLabelFontRecursive(this);
    if (dm->agitTutorialRunning) Utils::changeAllMenuItemToTouchBegin(this);
    updateMenuTouchPriority(this, kTouchPriority);

    const Size& frame = Director::getInstance()->getFrameSize();
    // The height test avoids a division by zero. On a narrow frame both side nodes move inwards by
    // half the width lost against 1136 units at a height of 640: a ratio of 1.5, as in 960 by 640,
    // gives d = (1136 - 960) / 2 = 88.
    if (frame.height > 0 && frame.width / frame.height < kNarrowRatio) {
        const float d = (1136.f - frame.width * 640.f / frame.height) / 2;
        if (mLeftNode) mLeftNode->setPositionX(mLeftNode->getPositionX() + d);
        if (mRightNode) mRightNode->setPositionX(mRightNode->getPositionX() - d);
    }

    // The category lists are read once per entry, while food and gold are asked for each time they
    // are needed.
    mCategory1 = dm->getRoomItemListByCategory(CATEGORY_1);
    mCategory2 = dm->getRoomItemListByCategory(CATEGORY_2);
    mCategory3 = dm->getRoomItemListByCategory(CATEGORY_3);

    if (NoloTableView* table = NoloTableView::create(this, kTableSize)) {
        table->tableDelegate = this;
        table->setHeadBounceWidth(kBounceWidth);
        table->setTailBounceWidth(kBounceWidth);
        table->setAnchorPoint(Point(0, 0));
        table->setPosition(kTablePosition);
        table->setDirection(NoloScrollView::kDirectionHorizontal);
        table->setVerticalFillOrder(NoloTableView::kFillBottomUp);
        addChild(table);
        // During the tutorial the table cannot be scrolled or tapped; tableCellTouched checks the
        // same flag again.
        if (mTutorialMode) table->setTouchEnabled(false);
        mTable = table;
    }

    // Opens the food tab through the same path as a tap. This has to follow the creation of the
    // table, as onBtnTab is what loads the first rows.
    if (Node* tabs = getChildByTag(kTabMenuTag))
        if (Node* food = tabs->getChildByTag(ROOM_SHOP_TAB_FOOD)) onBtnTab(food);
    // Repeated because the table and its first rows did not exist at the earlier call.
    if (dm->agitTutorialRunning) Utils::changeAllMenuItemToTouchBegin(this);
}

void MyRoomShop::onExit() {
    log(LogLevel::Debug, kTag, "MyRoomShop onexit");
    // A dialog of the shop's must not answer a shop that is gone.
    dropOpenDialog();
    // Cleared before the children are removed, so that no member still refers to a node of the old
    // tree.
    mTable = nullptr;
    mBlockLayer = nullptr;
    mLeftNode = nullptr;
    mRightNode = nullptr;
    removeAllChildrenWithCleanup(true);
    ColoredNode::onExit();
}

void MyRoomShop::updateMenuTouchPriority(Node* node, int priority) { Dialog::updateMenuTouchPriority(node, priority); }

// ---- tabs and the table ----

void MyRoomShop::onBtnTab(Object* sender) {
    auto* pressed = dynamic_cast<MenuItem*>(sender);
    if (!pressed) return;
    if (mTable) {
        // A scroll still in motion would otherwise go on moving the container after the offset is
        // reset for the new list.
        if (Node* container = mTable->getContainer()) container->stopAllActions();
        mTable->setContentOffset(Point(0, 0));
    }
    // The tag of the button is the tab id; currentList switches on it during the reload at the
    // end.
    mCurrentTab = pressed->getTag();
    if (Node* tabs = getChildByTag(kTabMenuTag))
        for (Node* child : tabs->getChildren()) {
            auto* tab = dynamic_cast<MenuItem*>(child);
            if (!tab || !tab->isSelected()) continue;
            tab->unselected();
            tab->setPositionY(kTabY);
        }
    // Pressed again, the active tab is unselected above and so stays active.
    pressed->selected();
    pressed->setPositionY(kActiveTabY);
    if (mTable) mTable->reloadData();
}

// Returns a reference, not a copy, and follows mCurrentTab, so a caller should not keep the result
// across a tab change.
const std::vector<std::string>& MyRoomShop::currentList() {
    DataManager* dm = DataManager::sharedManager();
    switch (mCurrentTab) {
        case ROOM_SHOP_TAB_CATEGORY_1: return mCategory1;
        case ROOM_SHOP_TAB_CATEGORY_2: return mCategory2;
        case ROOM_SHOP_TAB_CATEGORY_3: return mCategory3;
        case ROOM_SHOP_TAB_FOOD: return dm->getRoomFoodList();
        case ROOM_SHOP_TAB_GOLD: return dm->getRoomGoldList();
        default: return kNoEntries;
    }
}

Size MyRoomShop::cellSizeForTable(NoloTableView*) { return kCellSize; }

unsigned MyRoomShop::numberOfCellsInTableView(NoloTableView*) {
    return static_cast<unsigned>(currentList().size());
}

TableCell* MyRoomShop::tableCellAtIndex(NoloTableView* table, unsigned idx) {
    TableCell* cell = table ? table->dequeueCell() : nullptr;
    if (!cell) cell = TableCell::create();
    cell->removeAllChildrenWithCleanup(true);
    const std::vector<std::string>& list = currentList();
    if (auto* row = dynamic_cast<RoomItemCell*>(
            Utils::readNodeFromLayoutFile("ui/ui_myroom_item_cell.ccbi", kCellAt.x, kCellAt.y))) {
        // The tag is how tableCellTouched finds this row again to ask for its state.
        row->setTag(kCellTag);
        cell->addChild(row);
        cell->setIndex(idx);
        // The three category tabs share the object type; only food and gold differ.
        int type = ROOM_SHOP_CELL_OBJECT;
        if (mCurrentTab == ROOM_SHOP_TAB_FOOD) type = ROOM_SHOP_CELL_FOOD;
        if (mCurrentTab == ROOM_SHOP_TAB_GOLD) type = ROOM_SHOP_CELL_GOLD;
        if (idx < list.size()) row->setTypeAndUid(type, list[idx]);
    } else {
        cell->setIndex(idx);
    }
    return cell;
}

// ---- taps ----

void MyRoomShop::tableCellTouched(NoloTableView*, TableCell* cell) {
    // onObjectTouched uses mDelegate without a test of its own and relies on this one.
    if (mTutorialMode || !cell || !mDelegate) return;
    const std::vector<std::string>& list = currentList();
    const unsigned idx = cell->getIndex();
    if (idx >= list.size()) return;
    // A copy, so the uid stays valid even if the delegate's work changes the list it came from.
    const std::string uid = list[idx];
    DataManager* dm = DataManager::sharedManager();

    if (mCurrentTab == ROOM_SHOP_TAB_FOOD) {
        RoomFood* food = dm->getRoomFoodByUid(uid);
        if (!food) return;
        // Having exactly the price is enough. Too little gold brings up a notice, whereas too few
        // diamonds end the tap silently.
        if (food->price_type == PRICE_GOLD && dm->getUserGold() < food->price) {
            showGoldNotice();
            return;
        }
        if (food->price_type == PRICE_DIAMOND && dm->getUserDiamond() < food->price) return;
        mDelegate->onRoomFoodClick(uid);
        return;
    }
    if (mCurrentTab == ROOM_SHOP_TAB_GOLD) {
        RoomGold* gold = dm->getRoomGoldByUid(uid);
        if (!gold || dm->getUserDiamond() < gold->price) return;
        mDelegate->onRoomGoldClick(uid);
        return;
    }
    // A range test, which holds only while the three category tab ids are consecutive.
    if (mCurrentTab < ROOM_SHOP_TAB_CATEGORY_1 || mCurrentTab > ROOM_SHOP_TAB_CATEGORY_3) return;
    auto* row = dynamic_cast<RoomItemCell*>(cell->getChildByTag(kCellTag));
    if (!row) return;
    // The state comes from the row on screen, not from a new query of the data manager.
    onObjectTouched(uid, row->getState());
}

// The order of the checks matters: a placed object is taken back, an owned one goes to the
// delegate without a price check, and only an unowned one is judged by its price type. A fixed
// object ignores the tap.
void MyRoomShop::onObjectTouched(const std::string& uid, int state) {
    if (state == ROOM_ITEM_PLACED_FIXED) return;
    DataManager* dm = DataManager::sharedManager();
    if (state == ROOM_ITEM_PLACED) {
        if (MyRoomLayer* room = runningRoom()) {
            // The room closes the shop: keep it alive to the end of this step.
            Ref<MyRoomShop> self(this);
            room->removeRoomItem(uid);
            room->onClose();
        }
        return;
    }
    if (dm->didBuyRoomItem(uid)) {
        mDelegate->onRoomItemClick(uid);
        return;
    }
    RoomItem* item = dm->getRoomItemByUid(uid);
    if (!item) return;
    switch (item->price_type) {
        // Such an object is not bought with currency, so the tap explains where to earn it and the
        // delegate is not called.
        case PRICE_STAGE:
            showGoStageDialog(item->stage_get);
            return;
        case PRICE_DIAMOND:
            if (dm->getUserDiamond() >= item->price) mDelegate->onRoomItemClick(uid);
            return;
        case PRICE_GOLD:
            if (dm->getUserGold() >= item->price)
                mDelegate->onRoomItemClick(uid);
            else
                showGoldNotice();
            return;
        default:
            mDelegate->onRoomItemClick(uid);
            return;
    }
}

void MyRoomShop::showGoldNotice() {
    QVGameMsgBox::sharedInstance()->show(this, 0, localized("notice").c_str(), localized("msg_not_enough_gold").c_str(),
                                         localized("ok").c_str(), nullptr);
}

// The notice has a single button and nothing depends on the answer.
void MyRoomShop::onQVGameMsgBoxResult(int, int) {}

// ---- the stage that gives an object ----

Dialog* MyRoomShop::openDialog(const std::string& message, int tag, bool closeHidden) {
    BaseLayer* layer = BaseLayer::getRunningLayer();
    auto* dialog = dynamic_cast<Dialog*>(Utils::readNodeFromLayoutFile("ui/ui_dialog.ccbi", 568, 320));
    // Checked before the previous dialog is dropped, so a failed attempt leaves that one open.
    if (!layer || !dialog) return nullptr;
    dialog->mTitleStr = localized("notice");
    dialog->mMsgStr = message;
    dialog->mBtnStr = localized("ok");
    dialog->setCloseBtnHidden(closeHidden);
    dialog->mDelegate = this;
    // Without a tag of its own the dialog is a plain notice, and onDialogClicked merely closes it.
    if (tag != Node::kInvalidTag) dialog->setTag(tag);
    dropOpenDialog();
    layer->addChild(dialog, MyRoomLayer::kDialogZOrder);
    mOpenDialog = dialog;
    return dialog;
}

void MyRoomShop::dropOpenDialog() {
    if (!mOpenDialog) return;
    // The local reference keeps the dialog alive once the member is cleared. Its delegate is
    // cleared too, because the removal comes later and a tap could still arrive before then.
    Ref<Dialog> dialog = mOpenDialog;
    mOpenDialog = nullptr;
    dialog->mDelegate = nullptr;
    MyRoomLayer::removeLater(dialog);
}

void MyRoomShop::showGoStageDialog(const std::string& stageGet) {
    DataManager* dm = DataManager::sharedManager();
    std::string place;
    int n = 0;
    if (isSpecial(stageGet)) {
        const SpecialStage stage = specialStageOf(stageGet);
        n = stage.number;
        // A malformed or unknown special stage leaves the place name empty, yet the dialog still
        // opens; entry is refused when its button is pressed.
        if (stage.info && n >= 1)
            place = NoloUtil::getCurrentLanguageCode() == "ko" ? stage.info->name_ko : stage.info->name;
    } else {
        place = dm->getWorldNameFromStageUid(stageGet);
        n = dm->getStageOrderIndex(stageGet);
    }
    openDialog(Utils::formatLocalized(localized("format_go_stage"), place, n), kGoStageDialogTag, false);
    // Remembered for onDialogClicked, which receives only the dialog and not the stage.
    mPendingStage = stageGet;
}

// The tag tells the stage dialog from a plain notice. The stage is parsed and checked again on the
// press, since the dialog opens without testing whether it can be entered.
void MyRoomShop::onDialogClicked(Node* dialog, int) {
    if (dialog && dialog->getTag() == kGoStageDialogTag) {
        DataManager* dm = DataManager::sharedManager();
        const bool special = isSpecial(mPendingStage);
        bool enterable = false;
        SpecialStage stage;
        if (special) {
            stage = specialStageOf(mPendingStage);
            // A malformed or unknown special stage can never be entered.
            enterable = stage.info && stage.number >= 1 && dm->canEnterStage(mPendingStage, true);
        } else {
            enterable = dm->canEnterStage(mPendingStage, false);
        }
        if (enterable) {
            if (special) {
                dm->setSelectedSpecialWorldId(stage.world);
                // The uid counts stages from 1 and the selection from 0, so "special1_3" selects
                // index 2.
                dm->setSelectedSpecialWorldStage(stage.number - 1);
            } else {
                const WorldStageIndex at = dm->getWorldStageIdxFromUid(mPendingStage);
                dm->setSelectedWorldIndex(at.world);
                dm->setSelectedStageIndex(at.stage);
            }
            // Written for both kinds of stage, so a special choice made earlier does not linger.
            // GameScene::create takes no stage, which is why the whole selection is stored before
            // it is called.
            dm->setIsSpecialWorldSelected(special);
            dm->isEditorTestPlay = false;
            if (dialog == mOpenDialog) mOpenDialog = nullptr;
            MyRoomLayer::removeLater(dialog);
            if (GameScene* play = GameScene::create())
                Utils::replaceScene(TransitionCrossFade::create(kStageFade, play));
            return;
        }
        // Forgotten before the notice opens; otherwise openDialog would drop this same dialog a
        // second time.
        if (dialog == mOpenDialog) mOpenDialog = nullptr;
        MyRoomLayer::removeLater(dialog);
        openDialog(localized("msg_cannot_enter_stage"), Node::kInvalidTag, true);
        return;
    }
    onDialogClose(dialog);
}

void MyRoomShop::onDialogClose(Node* dialog) {
    // Only the tracked dialog clears the member, so a late close from an older one does not lose
    // track of its successor.
    if (dialog && dialog == mOpenDialog) mOpenDialog = nullptr;
    MyRoomLayer::removeLater(dialog);
}

// ---- closing ----

void MyRoomShop::onClose(Object*) {
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    MyRoomLayer* room = runningRoom();
    // As the room's current popup the shop is closed by the room itself; in any other case it
    // removes itself.
    if (room && room->getCurrentPopup() == this) {
        room->onBtnClose(nullptr);
        return;
    }
    MyRoomLayer::removeLater(this);
}

SelMenuHandler MyRoomShop::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    LAYOUT_MENU_SELECTOR(this, "onClose", MyRoomShop::onClose);
    LAYOUT_MENU_SELECTOR(this, "onBtnTab", MyRoomShop::onBtnTab);
    return nullptr;
}

// The names must match those in the layout. The side nodes may be absent, as onEnter tests both
// before moving them.
bool MyRoomShop::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mBlockLayer", LayerColor, mBlockLayer);
    LAYOUT_MEMBER(this, "mLeftNode", Node, mLeftNode);
    LAYOUT_MEMBER(this, "mRightNode", Node, mRightNode);
    return false;
}
