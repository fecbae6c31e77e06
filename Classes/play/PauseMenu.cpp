/*
 * Runs the pause menu as a small shop: a horizontal table shows either the play items or the
 * diamond offers, and mShowingDiamondShop decides which list feeds it. onEnter builds both lists
 * and restores the items bought earlier from mBoughtFlags, so these must be set before the menu
 * enters. Touches on items change only mSelectedItems; refreshSelection then works out the
 * remaining diamonds and the row buttons from it. Diamonds are spent only in onResume, which hands
 * the chosen items to the delegate as flags. While mTutorialShown is set, touches on the list,
 * view changes and both ways out are ignored.
 */
#include "PauseMenu.h"

#include "AdmobManager.h"
#include "CashItemCell.h"
#include "DataManager.h"
#include "GameItemCell.h"
#include "GameLayer.h"
#include "NoloTableView.h"
#include "NoloUtil.h"
#include "PauseMenuDelegate.h"
#include "QVGameMsgBox.h"
#include "SoundManager.h"
#include "SpecialWorldInfo.h"
#include "TNKManager.h"
#include "Tutorial.h"
#include "Utils.h"
#include "strutil.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/text/LabelTTF.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Alert.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TableCell.h"

using namespace engine;

namespace {

const char* kTag = "PauseMenu";

const Size kCellSize(192, 205);
const Size kTableSize(880, 450);
// With the anchor at (0, 0), x is minus half the table's width, so the table spans -440 to 440,
// centred on the menu's origin; in y it spans -275 to 175.
const Point kTableOrigin(-440, -275);
const Point kCellAt(92, 205);

// The selectable items and their flags; "item1" (the skip) ends the stage,
// so it is never found taken.
struct ItemUidFlag {
    const char* uid;
    int flag;
};
const ItemUidFlag kItemFlags[] = {
    {"item1", ITEM_SKIP_STAGE}, {"item2", ITEM_INFINITE_DOUBLE_JUMP}, {"item3", ITEM_RAINBOW},
    {"item4", ITEM_REMOVE_ENEMY}, {"item5", ITEM_REMOVE_OBSTACLE},
};

std::string localized(const char* key) {
    return DataManager::sharedManager()->getLocalizedString(key);
}

bool has(const std::set<std::string>& set, const std::string& uid) {
    return set.count(uid) > 0;
}

}  // namespace

PauseMenu::~PauseMenu() {
    log(LogLevel::Debug, kTag, "~PauseMenu");
}

bool PauseMenu::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mBtnPlay", MenuItem, mBtnPlay);
    LAYOUT_MEMBER(this, "mTitleLabel", LabelTTF, mTitleLabel);
    LAYOUT_MEMBER(this, "mCurrentStage", LabelTTF, mCurrentStage);
    LAYOUT_MEMBER(this, "mUserDiamondLabel", LabelTTF, mUserDiamondLabel);
    LAYOUT_MEMBER(this, "mBtnBuyClose", MenuItemImage, mBtnBuyClose);
    LAYOUT_MEMBER(this, "mBtnHome", MenuItemImage, mBtnHome);
    return false;
}

SelMenuHandler PauseMenu::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    LAYOUT_MENU_SELECTOR(this, "onResume", PauseMenu::onResume);
    // The layout's "onExit" button must not reach the method onExit, which is the node's own hook
    // for leaving the running scene.
    LAYOUT_MENU_SELECTOR(this, "onExit", PauseMenu::onExitToStage);
    LAYOUT_MENU_SELECTOR(this, "onBuyCloseBtn", PauseMenu::onBuyCloseBtn);
    return nullptr;
}

// ---- entering and leaving ----

void PauseMenu::onEnter() {
    ColoredNode::onEnter();
    AdmobManager::sharedManager()->hideAll();
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ccbResources/ui001.plist");
    const std::string font = Utils::getFontName();
    for (Node* child : getChildren())
        if (auto* label = dynamic_cast<LabelTTF*>(child)) label->setFontName(font);

    if (auto* text = dynamic_cast<LabelTTF*>(getChildByTag(TAG_PAUSE_SHOP_TEXT)))
        text->setString(localized("msg_dialog_shop"));
    if (mTitleLabel) mTitleLabel->setString(localized("title_item_shop"));
    if (mCurrentStage) mCurrentStage->setString(stageName());

    DataManager* dm = DataManager::sharedManager();
    // A special stage is no hell stage, whatever world was last selected.
    mHellStage = !dm->getIsSpecialWorldSelected() &&
                 strutil::contains(dm->getWorldID(dm->getSelectedWorldIndex()), "hell");

    mFreeItems = dm->getFreeItemsForCurrentStage();
    mGameItems.clear();
    for (const std::optional<GameItem>& item : dm->getGameItemList())
        if (item) mGameItems.push_back(*item);
    // Walking the catalogue order, each free item goes to the front.
    std::vector<GameItem> sorted;
    // Inserting at the front also reverses the free items: with A, B and C in the catalogue and B
    // and C free, the row order becomes C, B, A.
    for (const GameItem& item : mGameItems)
        if (isFree(item.uid)) sorted.insert(sorted.begin(), item);
    for (const GameItem& item : mGameItems)
        if (!isFree(item.uid)) sorted.push_back(item);
    mGameItems = sorted;
    mCashItems = dm->getCashItemList();

    // Items already bought start out selected as well as bought: they count as chosen in
    // selectionFlags but add nothing in selectionCost.
    for (const ItemUidFlag& entry : kItemFlags) {
        if (entry.flag == ITEM_SKIP_STAGE || !(mBoughtFlags & entry.flag)) continue;
        mSelectedItems.insert(entry.uid);
        mBoughtItems.insert(entry.uid);
    }

    NoloTableView* table = NoloTableView::create(this, kTableSize);
    if (table) {
        table->setDirection(NoloScrollView::kDirectionHorizontal);
        table->setHeadBounceWidth(kTableSize.width / 2);
        table->setTailBounceWidth(kTableSize.width / 2);
        table->setAnchorPoint(Point(0, 0));
        table->setPosition(kTableOrigin);
        table->tableDelegate = this;
        // The lists, the hell flag and the selection are ready by now, as the table asks this menu
        // for its rows.
        table->reloadData();
        addChild(table);
    }
    mTableView = table;
    refreshSelection();

    if (mBtnPlay)
        mBtnPlay->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.5f, 1.15f), ScaleTo::create(0.5f, 1.f))));
}

void PauseMenu::onExit() {
    // A grant reported after the menu is gone must not reach it.
    TNKManager* tnk = TNKManager::sharedManager();
    if (tnk->delegate == this) tnk->delegate = nullptr;
    unscheduleAllSelectors();
    if (mTableView) {
        mTableView->dataSource = nullptr;
        mTableView->tableDelegate = nullptr;
    }
    mBtnPlay = nullptr;
    mTitleLabel = nullptr;
    mCurrentStage = nullptr;
    mUserDiamondLabel = nullptr;
    mBtnBuyClose = nullptr;
    mBtnHome = nullptr;
    mTableView = nullptr;
    mGameItems.clear();
    mCashItems.clear();
    mSelectedItems.clear();
    mBoughtItems.clear();
    ColoredNode::onExit();
}

// Makes a name such as "World-3". A special world counts its stages from 0, so index 2 shows as 3,
// and an unknown world falls back to its uid; a normal stage takes its number from the stage's uid
// through getStageOrderIndex.
std::string PauseMenu::stageName() const {
    DataManager* dm = DataManager::sharedManager();
    if (dm->getIsSpecialWorldSelected()) {
        const std::string uid = dm->getSelectedSpecialWorldId();
        const SpecialWorldInfo* world = dm->getSpecialWorldInfoByUid(uid);
        std::string name = uid;
        if (world) name = NoloUtil::getCurrentLanguageCode() == "ko" ? world->name_ko : world->name;
        return name + "-" + std::to_string(dm->getSelectedSpecialWorldStage() + 1);
    }
    const std::string world = dm->getWorldID(dm->getSelectedWorldIndex());
    const std::string stage = dm->getUidForStage(dm->getSelectedWorldIndex(), dm->getSelectedStageIndex());
    return dm->getLocalizedString(world) + "-" + std::to_string(dm->getStageOrderIndex(stage));
}

// ---- prices and the selection ----

bool PauseMenu::isFree(const std::string& uid) const {
    if (DataManager::sharedManager()->isEditorTestPlay) return true;
    for (const std::string& free : mFreeItems)
        if (free == uid) return true;
    return false;
}

// Being free wins over the hell surcharge: an item of cost 10 is 0 when free, 30 on a hell stage
// and 10 otherwise.
int PauseMenu::priceOf(const GameItem& item) const {
    if (isFree(item.uid)) return 0;
    return mHellStage ? item.cost * 3 : item.cost;
}

// Sums only what is newly chosen. With item2 bought earlier, and item4 at 20 and item5 at 30
// selected and not free, the result is 50 on a normal stage and 150 on a hell stage.
int PauseMenu::selectionCost() const {
    int cost = 0;
    for (const GameItem& item : mGameItems)
        if (has(mSelectedItems, item.uid) && !has(mBoughtItems, item.uid)) cost += priceOf(item);
    return cost;
}

// Goes by the selection alone, so a bought item swapped out for another is left out: with item2
// bought and item3 chosen in its place, only ITEM_RAINBOW is returned.
int PauseMenu::selectionFlags() const {
    int flags = 0;
    for (const ItemUidFlag& entry : kItemFlags)
        if (has(mSelectedItems, entry.uid)) flags |= entry.flag;
    return flags;
}

// Starts again from the real balance each time instead of adjusting the last figure, so it can be
// called after any change. A balance of 100 with new items at 30 and 20 selected shows 50.
void PauseMenu::refreshSelection() {
    mRemainingDiamonds = DataManager::sharedManager()->getUserDiamond();
    for (std::size_t i = 0; i < mGameItems.size(); ++i) {
        const GameItem& item = mGameItems[i];
        const bool selected = has(mSelectedItems, item.uid);
        if (selected && !has(mBoughtItems, item.uid)) mRemainingDiamonds -= priceOf(item);
        // The diamond shop's rows are cash offers, so only the figure is worked out while it is
        // open.
        if (mShowingDiamondShop || !mTableView) continue;
        if (TableCell* cell = mTableView->cellAtIndex(static_cast<unsigned>(i)))
            if (auto* row = dynamic_cast<GameItemCell*>(cell->getChildByTag(TAG_GAME_ITEM_CELL)))
                row->toggleButtonImage(selected);
    }
    showDiamonds(mRemainingDiamonds);
}

void PauseMenu::showDiamonds(int diamonds) {
    if (auto* label = dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(this, TAG_PAUSE_DIAMOND_LABEL)))
        label->setString(std::to_string(diamonds));
}

// ---- the list ----

Size PauseMenu::cellSizeForTable(NoloTableView*) {
    return kCellSize;
}

unsigned PauseMenu::numberOfCellsInTableView(NoloTableView*) {
    return static_cast<unsigned>(mShowingDiamondShop ? mCashItems.size() : mGameItems.size());
}

// Makes a new cell each time rather than reusing one. The index stored in the cell is what
// tableCellTouched later uses to find the item.
TableCell* PauseMenu::tableCellAtIndex(NoloTableView*, unsigned idx) {
    if (mShowingDiamondShop) {
        TableCell* cell = CashItemCell::createTableCell(TAG_CASH_ITEM_CELL);
        cell->setIndex(idx);
        if (auto* row = dynamic_cast<CashItemCell*>(cell->getChildByTag(TAG_CASH_ITEM_CELL)))
            if (idx < mCashItems.size()) row->setCashItem(mCashItems[idx]);
        return cell;
    }
    TableCell* cell = TableCell::create();
    cell->setIndex(idx);
    auto* row = dynamic_cast<GameItemCell*>(Utils::readNodeFromLayoutFile(GameItemCell::kLayoutFile, kCellAt.x,
                                                                           kCellAt.y));
    if (!row || idx >= mGameItems.size()) return cell;
    row->setTag(TAG_GAME_ITEM_CELL);
    cell->addChild(row);
    const GameItem& item = mGameItems[idx];
    if (Node* mark = row->getChildByTag(TAG_HELL_ITEM_MARK)) mark->setVisible(mHellStage && item.uid == "item1");
    row->setIconImage(item.icon_file);
    row->setItemName(item.name);
    row->setItemCost(priceOf(item));
    // A row made after the last refresh shows its state too.
    row->toggleButtonImage(has(mSelectedItems, item.uid));
    return cell;
}

void PauseMenu::tableCellHighlight(NoloTableView*, TableCell* cell) {
    if (!cell) return;
    if (auto* row = dynamic_cast<GameItemCell*>(cell->getChildByTag(TAG_GAME_ITEM_CELL))) row->onHighlight();
    if (auto* row = dynamic_cast<CashItemCell*>(cell->getChildByTag(TAG_CASH_ITEM_CELL))) row->onHighlight();
}

void PauseMenu::tableCellUnhighlight(NoloTableView*, TableCell* cell) {
    if (!cell) return;
    if (auto* row = dynamic_cast<GameItemCell*>(cell->getChildByTag(TAG_GAME_ITEM_CELL))) row->onUnHighlight();
    if (auto* row = dynamic_cast<CashItemCell*>(cell->getChildByTag(TAG_CASH_ITEM_CELL))) row->onUnHighlight();
}

void PauseMenu::tableCellTouched(NoloTableView*, TableCell* cell) {
    if (mTutorialShown || !cell) return;
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    const unsigned index = cell->getIndex();
    if (mShowingDiamondShop) {
        if (index >= mCashItems.size()) return;
        const CashItem& item = mCashItems[index];
        // Among the cash offers only the free diamonds one reacts; the menu registers itself first
        // so that the grant comes back to onTnkPurchaseItem.
        if (item.is_social_item && item.social_type == SOCIAL_FREE_DIAMONDS) {
            TNKManager* tnk = TNKManager::sharedManager();
            tnk->delegate = this;
            tnk->showAdList();
        }
        return;
    }
    touchItem(index);
}

void PauseMenu::touchItem(unsigned index) {
    if (index >= mGameItems.size()) return;
    const GameItem item = mGameItems[index];
    const std::string& uid = item.uid;
    // A hell stage does not sell the skip, wherever it stands in the list.
    if (mHellStage && uid == "item1") {
        Alert::show(localized("unavailable_hell_mode"), localized("notice"));
        return;
    }
    if (has(mSelectedItems, uid)) {
        // An item bought earlier cannot be switched off by touching it; only choosing the other of
        // the item2 and item3 pair displaces it.
        if (has(mBoughtItems, uid)) return;
        mSelectedItems.erase(uid);
        // Unlimited double jumps and float exclude each other: the one taken
        // before comes back.
        if (uid == "item3" && has(mBoughtItems, "item2")) mSelectedItems.insert("item2");
        if (uid == "item2" && has(mBoughtItems, "item3")) mSelectedItems.insert("item3");
    } else {
        // mRemainingDiamonds already has the other new choices taken off, so the price is compared
        // with what is left: 20 left and a price of 30 opens the diamond shop. A bought item that
        // was displaced comes back without this test.
        if (!has(mBoughtItems, uid) && mRemainingDiamonds < priceOf(item)) {
            switchView(false);
            return;
        }
        mSelectedItems.insert(uid);
        if (uid == "item3") mSelectedItems.erase("item2");
        if (uid == "item2") mSelectedItems.erase("item3");
    }
    if (uid == "item2" || uid == "item3") showItemTutorial(uid);
    refreshSelection();
}

// Shows the tutorial once for each item, remembered under a key such as "did_show_tutorialitem2".
void PauseMenu::showItemTutorial(const std::string& uid) {
    UserDefault* store = UserDefault::getInstance();
    const std::string key = "did_show_tutorial" + uid;
    if (store->getBoolForKey(key.c_str(), false)) return;
    const std::string file = uid == "item2" ? "tutorial/tutorial_04.ccbi" : "tutorial/tutorial_05.ccbi";
    auto* tutorial = dynamic_cast<Tutorial*>(Utils::readNodeFromLayoutFile(file, 0, 0));
    if (!tutorial) {
        log(LogLevel::Warn, kTag, "no tutorial in %s", file.c_str());
        return;
    }
    // The delegate must be set for onTutorialClose to arrive; without it mTutorialShown would stay
    // true and the menu would stay locked.
    tutorial->mDelegate = this;
    addChild(tutorial, 10);
    mTutorialShown = true;
    // Stored only after the tutorial has been added, so a failed read is tried again at the next
    // touch.
    store->setBoolForKey(key.c_str(), true);
    store->flush();
}

void PauseMenu::onTutorialClose() {
    mTutorialShown = false;
}

// ---- the views ----

void PauseMenu::onBuyCloseBtn(Object*) {
    switchView(true);
}

// Flips between the two lists. The limit applies only to entering the diamond shop by the button:
// a balance above kShopLimit is refused, one equal to it is let in. touchItem passes false, as the
// player is short of diamonds there.
void PauseMenu::switchView(bool testLimit) {
    if (mTutorialShown) return;
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    DataManager* dm = DataManager::sharedManager();
    if (testLimit && !mShowingDiamondShop && dm->getUserDiamond() > kShopLimit) {
        QVGameMsgBox::sharedInstance()->show(nullptr, 0, localized("notice").c_str(),
                                             localized("msg_cannot_enter_shop").c_str(), localized("ok").c_str(),
                                             nullptr);
        return;
    }
    // Flipped first, because the title, the button picture and the rows made by reloadData all
    // follow the new value.
    mShowingDiamondShop = !mShowingDiamondShop;
    if (mTitleLabel) mTitleLabel->setString(localized(mShowingDiamondShop ? "title_diamond_shop" : "title_item_shop"));
    if (mBtnBuyClose)
        if (SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(
                mShowingDiamondShop ? "btn_cancel.png" : "btn_store.png"))
            mBtnBuyClose->setNormalSpriteFrame(frame);
    // Shows the start of the list again.
    if (mTableView) mTableView->reloadData();
    if (!mShowingDiamondShop) refreshSelection();
}

// ---- the offer wall ----

void PauseMenu::onTnkPurchaseItem() {
    // The refresh waits half a second; leaving the menu before then cancels it through
    // unscheduleAllSelectors in onExit.
    scheduleOnce(selSchedule(&PauseMenu::onDiamondsGranted), 0.5f);
}

void PauseMenu::onDiamondsGranted(float) {
    // The granted diamonds join the remaining figure; they are not charged.
    refreshSelection();
}

// ---- leaving ----

void PauseMenu::onResume(Object*) {
    if (mTutorialShown || !mDelegate) return;
    DataManager* dm = DataManager::sharedManager();
    const int cost = selectionCost();
    // The play screen removes the menu while this runs.
    const Ref<PauseMenu> keep(this);
    PauseMenuDelegate* delegate = mDelegate;
    // The balance is read again here, not taken from mRemainingDiamonds. If it does not cover the
    // cost, nothing is charged and the new choices are dropped; a cost equal to the balance goes
    // through.
    if (cost > dm->getUserDiamond()) {
        // What was taken before stays taken.
        Utils::resetLibHandlers();
        delegate->onResume(mBoughtFlags);
        return;
    }
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    dm->userFirstUseDiamond("useitem");
    dm->useDiamond(cost);
    // Collected before the delegate is called, since removing the menu runs onExit, which empties
    // mSelectedItems.
    const int flags = selectionFlags();
    Utils::resetLibHandlers();
    delegate->onResume(flags);
}

void PauseMenu::onExitToStage(Object*) {
    if (mTutorialShown || !mDelegate) return;
    const Ref<PauseMenu> keep(this);
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    Utils::resetLibHandlers();
    mDelegate->onExitToStage();
}
