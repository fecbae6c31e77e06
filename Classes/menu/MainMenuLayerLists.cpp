// The main menu's list panel (the table answers of its six lists, closing
// it and the credits panel) and the diamond shop with the offer wall.

#include "AdmobManager.h"
#include "CashItemCell.h"
#include "DataManager.h"
#include "FBFriendAskCell.h"
#include "FBFriendCell.h"
#include "FBFriendInviteCell.h"
#include "FBManager.h"
#include "FBRequestCell.h"
#include "MainMenuLayer.h"
#include "PlayerAPIManager.h"
#include "ShopCostumeCell.h"
#include "SoundManager.h"
#include "TNKManager.h"
#include "Utils.h"
#include "engine/base/Log.h"
#include "engine/nodes/LayerColor.h"
#include "engine/ui/Menu.h"

using namespace engine;

namespace {

constexpr const char* kTag = "MainMenuLayer";
// Neither word is a stage uid. rankingStageUid compares them by exact spelling and swaps the first
// for the front of the stage list and the second for its back.
constexpr const char* kNoClearedStage = "no_cleared_stage";
constexpr const char* kAllCleared = "all_cleared";
// What DataManager answers for a stage when the catalogue has none.
constexpr const char* kFirstStage = "stage.w1.s1";
constexpr float kLabelRefreshDelay = 0.5f;
constexpr int kPanelZOrder = 10;
constexpr float kShopTableWidth = 880.f;
constexpr float kShopTableHeight = 450.f;

// Returns the string by value. A c_str() taken from the result lives only until the end of the
// full expression, so callers pass it straight into a call and don't store the pointer.
std::string localized(const char* key) {
    return DataManager::sharedManager()->getLocalizedString(key);
}

void showNotice(const char* messageKey) {
    QVGameMsgBox::sharedInstance()->show(nullptr, 0, localized("notice").c_str(), localized(messageKey).c_str(),
                                         localized("ok").c_str(), nullptr);
}

// Accepts null, so the table callbacks can hand over the result of rowContent without testing it
// themselves.
template <typename T>
void highlightRow(T* row, bool on) {
    if (!row) return;
    if (on)
        row->onHighlight();
    else
        row->onUnHighlight();
}

}  // namespace

// Builds the panel around its own origin and returns it unattached. The caller still has to add
// the table and button, position and scale the panel, and attach it. Because the children are laid
// out around (0, 0), scaling the panel keeps them centred.
Node* MainMenuLayer::createShopPanel(const char* backgroundFrame, const std::string& titleKey, float titleY,
                                     float backgroundY) {
    Node* panel = Node::create();

    // The square is 1136 on a side and is moved by half of that, -568, so it covers -568 to 568 on
    // both axes around the panel's origin. An alpha of 204 out of 255 lets a fifth of what lies
    // behind show through.
    LayerColor* dim = LayerColor::create(Color4B(208, 233, 244, 204), 1136, 1136);
    dim->setPosition(Point(-568, -568));
    panel->addChild(dim);

    Sprite* background = frameSprite(backgroundFrame);
    background->setScale(2);
    background->setPosition(Point(0, backgroundY));
    panel->addChild(background);

    if (LabelTTF* title = LabelTTF::create(localized(titleKey.c_str()), Utils::getFontName(), 40, Size(960, 60),
                                           TextAlignment::Center, VerticalTextAlignment::Center)) {
        title->setColor(Color3B(0, 0, 0));
        title->setPosition(Point(0, titleY));
        panel->addChild(title);
    }
    return panel;
}

// Returns null without touching the panel if the table can't be made. The row answers depend on
// mMenuState, so the caller has to set the state and load the row data before calling this.
NoloTableView* MainMenuLayer::addShopTable(Node* panel, NoloTableViewDataSource* source,
                                           NoloTableViewDelegate* delegate, const Size& size, const Point& at) {
    NoloTableView* table = NoloTableView::create(source, size);
    if (!table) return nullptr;
    table->setDirection(NoloScrollView::kDirectionHorizontal);
    // Either end can be pulled by half the table's width, which is 440 for the diamond shop's 880.
    table->setHeadBounceWidth(size.width / 2);
    table->setTailBounceWidth(size.width / 2);
    table->setAnchorPoint(Point(0, 0));
    table->setPosition(at);
    table->setVerticalFillOrder(NoloTableView::kFillBottomUp);
    // Set before the reload, so the table already has its delegate when the rows are built.
    table->tableDelegate = delegate;
    table->reloadData();
    panel->addChild(table);
    return table;
}

void MainMenuLayer::addShopCloseButton(Node* panel, Object* target, SelMenuHandler selector, const Point& at) {
    // Both states use the same frame but get a sprite each, because a node can have only one
    // parent.
    MenuItemSprite* close =
        MenuItemSprite::create(frameSprite("btn_cancel.png"), frameSprite("btn_cancel.png"), target, selector);
    close->setPosition(at);
    Menu* menu = Menu::createWithItem(close);
    // With the menu at the panel's origin, the button's position reads directly in panel
    // coordinates.
    menu->setPosition(Point(0, 0));
    panel->addChild(menu);
}

// ---- the table's answers ----

MainMenuLayer::ListRowSpec MainMenuLayer::listRowSpec(MainMenuState state) {
    // Row creation, sizing and the later search for a row's content all read this one record, so
    // the tag given to the content is the tag rowContent looks for. A new list needs a case here
    // as well as in the other switches on the state.
    switch (state) {
        case MENU_CASH_LIST:
            return {Size(192, 205), CashItemCell::kLayoutFile, Point(CashItemCell::kRowX, CashItemCell::kRowY),
                    MAINMENU_CELL_TAG_CASH};
        case MENU_REQUEST_LIST:
            // The x position is half the row's width, which centres the content: 904 / 2 = 452
            // here, 678 / 2 = 339 for the ask rows and 230 / 2 = 115 for the costumes.
            return {Size(904, 106), "ui/ui_cell_fb_request.ccbi", Point(452, 55), MAINMENU_CELL_TAG_REQUEST};
        case MENU_FRIEND_RANK:
            return {Size(904, 106), "ui/ui_cell_fb_friend.ccbi", Point(452, 55), MAINMENU_CELL_TAG_FRIEND};
        case MENU_INVITE_LIST:
            return {Size(904, 106), "ui/ui_cell_fb_invite.ccbi", Point(452, 55), MAINMENU_CELL_TAG_INVITE};
        case MENU_ASK_LIST:
            return {Size(678, 106), "ui/ui_cell_fb_ask.ccbi", Point(339, 55), MAINMENU_CELL_TAG_ASK};
        case MENU_COSTUME_SHOP:
            return {Size(230, 247), "ui/ui_shop_costume_set_cell_new.ccbi", Point(115, 247), MAINMENU_CELL_TAG_COSTUME};
        // States without a list get a default-built record, and tableCellAtIndex then checks its
        // layout file for null before reading it.
        default:
            return {};
    }
}

// Turns the two progress words into a real stage and passes other uids through, without checking
// that they are listed. With stages a, b and c, no_cleared_stage gives a and all_cleared gives c.
// With an empty list both give kFirstStage, so front() and back() are never called on an empty
// vector.
std::string MainMenuLayer::rankingStageUid(const std::string& uid) {
    if (uid != kNoClearedStage && uid != kAllCleared) return uid;
    const std::vector<std::string> stages = DataManager::sharedManager()->getStageList();
    if (stages.empty()) return kFirstStage;
    return uid == kNoClearedStage ? stages.front() : stages.back();
}

// The answer follows the menu state, not the table passed in, so the state must not change while a
// table of another list is still on screen.
Size MainMenuLayer::cellSizeForTable(NoloTableView*) {
    return listRowSpec(mMenuState).size;
}

unsigned MainMenuLayer::numberOfCellsInTableView(NoloTableView*) {
    std::size_t count = 0;
    switch (mMenuState) {
        case MENU_CASH_LIST:
            count = mCashItemList.size();
            break;
        case MENU_REQUEST_LIST:
            count = mRequestList.size();
            break;
        case MENU_FRIEND_RANK:
            count = mFriendRankList.size();
            break;
        case MENU_INVITE_LIST:
            count = mInviteList.size();
            break;
        case MENU_ASK_LIST:
            count = mAskFriendList.size();
            break;
        case MENU_COSTUME_SHOP:
            // Costumes have no member list of their own here; the count is fetched from
            // DataManager each time the table asks.
            count = DataManager::sharedManager()->getShopItemUidsRemoveDuplicated().size();
            break;
        default:
            break;
    }
    return static_cast<unsigned>(count);
}

// Finds the row object inside a cell through the tag of the current state's list. It gives null
// for a null cell, an invalid tag, a missing child or a child of another type, so callers must
// test the result.
template <typename T>
T* MainMenuLayer::rowContent(TableCell* cell) const {
    const int tag = listRowSpec(mMenuState).childTag;
    if (!cell || tag == Node::kInvalidTag) return nullptr;
    return dynamic_cast<T*>(cell->getChildByTag(tag));
}

// Reuses a cell the table has let go, or else builds one, then fills it in both cases. If the
// layout file can't be read, the cell is still returned, just without content, and fillRow finds
// nothing to fill.
TableCell* MainMenuLayer::tableCellAtIndex(NoloTableView* table, unsigned index) {
    TableCell* cell = table ? table->dequeueCell() : nullptr;
    if (!cell) {
        const ListRowSpec spec = listRowSpec(mMenuState);
        if (mMenuState == MENU_CASH_LIST) {
            cell = CashItemCell::createTableCell(spec.childTag);
        } else {
            cell = TableCell::create();
            Node* content = spec.layoutFile
                                ? Utils::readNodeFromLayoutFile(spec.layoutFile, spec.position.x, spec.position.y)
                                : nullptr;
            if (content) {
                content->setTag(spec.childTag);
                cell->addChild(content);
            }
        }
    }
    // A recycled cell still carries the index of its former row. tableCellTouched reads this value
    // back to find the data, so it has to be renewed on each use.
    cell->setIndex(index);
    fillRow(cell, index);
    return cell;
}

// Writes the data of one index into the row's content. The index is checked against the list each
// time, so a list that has shrunk since the table counted its rows isn't read past its end.
void MainMenuLayer::fillRow(TableCell* cell, unsigned index) {
    DataManager* dm = DataManager::sharedManager();
    switch (mMenuState) {
        case MENU_CASH_LIST:
            if (auto* row = rowContent<CashItemCell>(cell))
                if (index < mCashItemList.size()) row->setCashItem(mCashItemList[index]);
            return;
        case MENU_ASK_LIST:
            if (auto* row = rowContent<FBFriendAskCell>(cell)) {
                if (index >= mAskFriendList.size()) return;
                const FacebookUser& user = mAskFriendList[index];
                if (*user.getName()) row->setName(user.getName());
                row->setFBID(user.getFBID());
                // A recycled row must not keep another friend's mark.
                row->setChecked(mAskFriendSelection && mAskFriendSelection->count(user.getFBID()) > 0);
            }
            return;
        case MENU_FRIEND_RANK:
            fillRankingRow(cell, index);
            return;
        case MENU_INVITE_LIST:
            if (auto* row = rowContent<FBFriendInviteCell>(cell)) {
                if (index >= mInviteList.size()) return;
                const FacebookUser& user = mInviteList[index];
                if (*user.getName()) row->setName(user.getName());
                row->setFBID(user.getFBID());
                // Set on each fill from the stored record of sent invites, so a recycled row shows
                // the state of its new friend.
                row->toggleInvited(dm->didSendInvite(user.getFBID()));
            }
            return;
        case MENU_COSTUME_SHOP:
            fillCostumeRow(cell, index);
            return;
        default:
            // Request rows show their layout file as it is.
            return;
    }
}

// Works out which stage a ranked player has reached and shows it as world name and stage number.
// The local progress or the server's score gives a uid, rankingStageUid replaces the progress
// words, and the result is split into world and order.
void MainMenuLayer::fillRankingRow(TableCell* cell, unsigned index) {
    auto* row = rowContent<FBFriendCell>(cell);
    if (!row || index >= mFriendRankList.size()) return;
    DataManager* dm = DataManager::sharedManager();
    const FacebookUser& user = mFriendRankList[index];
    if (*user.getName()) row->setName(user.getName());
    const bool own = user.getFBID() == FBManager::sharedManager()->getCurrUserID();
    std::string uid;
    if (own) {
        // The player's own progress is the local one, not the server's.
        uid = dm->getStageToChallangeMergeAllWorld();
    } else {
        const WorldStageIndex score = PlayerAPIManager::sharedManager()->getScore(user.getFBID());
        uid = dm->getUidForStage(score.world, score.stage);
    }
    // This must come before the world lookup, since the progress words name no stage and so belong
    // to no world.
    uid = rankingStageUid(uid);
    const std::string world = dm->getWorldID(dm->getWorldStageIdxFromUid(uid).world);
    // A world named Forest and an order index of 7 give "Forest 7".
    row->setStage(dm->getLocalizedString(world) + " " + std::to_string(dm->getStageOrderIndex(uid)));
    row->setFBID(user.getFBID());
    // The gift check is skipped for the player's own row.
    if (!own) row->checkGiftAvailable();
    row->setIsMyCell(own);
    // The ranking passed on is the zero-based index, so the top row gets 0.
    row->setRanking(static_cast<int>(index));
}

// The state chooses the row's type, because highlightRow has to be instantiated for a concrete
// class. tableCellUnhighlight mirrors this switch, and a list added to one but not the other would
// keep its highlight or never get it.
void MainMenuLayer::tableCellHighlight(NoloTableView*, TableCell* cell) {
    switch (mMenuState) {
        case MENU_CASH_LIST:
            highlightRow(rowContent<CashItemCell>(cell), true);
            break;
        case MENU_REQUEST_LIST:
            highlightRow(rowContent<FBRequestCell>(cell), true);
            break;
        case MENU_FRIEND_RANK:
            highlightRow(rowContent<FBFriendCell>(cell), true);
            break;
        case MENU_INVITE_LIST:
            highlightRow(rowContent<FBFriendInviteCell>(cell), true);
            break;
        case MENU_ASK_LIST:
            highlightRow(rowContent<FBFriendAskCell>(cell), true);
            break;
        case MENU_COSTUME_SHOP:
            highlightRow(rowContent<ShopCostumeCell>(cell), true);
            break;
        default:
            break;
    }
}

void MainMenuLayer::tableCellUnhighlight(NoloTableView*, TableCell* cell) {
    switch (mMenuState) {
        case MENU_CASH_LIST:
            highlightRow(rowContent<CashItemCell>(cell), false);
            break;
        case MENU_REQUEST_LIST:
            highlightRow(rowContent<FBRequestCell>(cell), false);
            break;
        case MENU_FRIEND_RANK:
            highlightRow(rowContent<FBFriendCell>(cell), false);
            break;
        case MENU_INVITE_LIST:
            highlightRow(rowContent<FBFriendInviteCell>(cell), false);
            break;
        case MENU_ASK_LIST:
            highlightRow(rowContent<FBFriendAskCell>(cell), false);
            break;
        case MENU_COSTUME_SHOP:
            highlightRow(rowContent<ShopCostumeCell>(cell), false);
            break;
        default:
            break;
    }
}

// Acts on the row according to the list on show, using the index that tableCellAtIndex stored in
// the cell.
void MainMenuLayer::tableCellTouched(NoloTableView*, TableCell* cell) {
    if (!cell) return;
    const unsigned index = cell->getIndex();
    log(LogLevel::Debug, kTag, "touched cell : %d", static_cast<int>(index));
    switch (mMenuState) {
        case MENU_CASH_LIST: {
            if (!rowContent<CashItemCell>(cell) || index >= mCashItemList.size()) return;
            // Copied by value, since the panel is closed before the item's social type is read.
            const CashItem item = mCashItemList[index];
            // A pack sells nothing here.
            if (!item.is_social_item) return;
            // Closing comes first because onFreeDiamond returns at once unless the menu is idle,
            // and closing is what sets it idle.
            onCloseTableView(nullptr);
            if (item.social_type == SOCIAL_FREE_DIAMONDS) onFreeDiamond(nullptr);
            return;
        }
        case MENU_INVITE_LIST:
            if (auto* row = rowContent<FBFriendInviteCell>(cell)) {
                // The id is taken from the row itself, not from mInviteList. A friend already
                // recorded as invited isn't sent a second invite.
                const std::string id = row->getFBID();
                if (!DataManager::sharedManager()->didSendInvite(id.c_str()))
                    FBManager::sharedManager()->sendInviteTo(id.c_str());
            }
            return;
        case MENU_ASK_LIST:
            if (auto* row = rowContent<FBFriendAskCell>(cell)) {
                if (!mAskFriendSelection) mAskFriendSelection.emplace();
                const std::string id = row->getFBID();
                // erase returns how many entries it removed, which makes this a toggle. On the
                // first touch it returns 0, the id is inserted and the row is checked; on the
                // second it returns 1 and the row is unchecked.
                if (mAskFriendSelection->erase(id) == 0) mAskFriendSelection->insert(id);
                row->setChecked(mAskFriendSelection->count(id) > 0);
            }
            return;
        case MENU_COSTUME_SHOP:
            costumeRowTouched(cell);
            return;
        default:
            // Requests and the ranking take no touch.
            return;
    }
}

// ---- closing ----

void MainMenuLayer::onCloseTableView(Object*) {
    const MainMenuState closing = mMenuState;
    // The table is a child of the panel and goes with it, so both pointers are cleared together. A
    // null mListPanel is also what allows showDiamondShop to open again.
    if (mListPanel) mListPanel->removeFromParentAndCleanup(true);
    mListPanel = nullptr;
    mListTable = nullptr;
    if (closing == MENU_COSTUME_SHOP) AdmobManager::sharedManager()->showBannerIfAvailable();
    // The state and the selections are reset before the reopening below, so the costume shop
    // starts from an idle menu with no panel.
    mMenuState = MENU_IDLE;
    mPendingRequests.reset();
    mAskFriendSelection.reset();
    if (mReopenCostumeShop) {
        // Cleared first, so the reopened shop starts without it.
        mReopenCostumeShop = false;
        onBtnCostume(nullptr);
    }
}

void MainMenuLayer::onCloseScrollView(Object*) {
    if (Node* panel = getChildByTag(MAINMENU_TAG_TEXT_PANEL)) {
        // Holds the panel until the end of this block, so clearing mPopup and detaching the panel
        // can't destroy it halfway through.
        Ref<Node> keep(panel);
        if (mPopup.get() == panel) mPopup = nullptr;
        panel->removeFromParentAndCleanup(true);
    }
    AdmobManager::sharedManager()->showBannerIfAvailable();
    mMenuState = MENU_IDLE;
}

// ---- the diamond shop ----

void MainMenuLayer::onBuy(Object*) {
    // Opens nothing while another panel or dialog holds the menu state or the menu is being left.
    if (mMenuState != MENU_IDLE || mLeaving) return;
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    // A balance exactly at the limit is already refused.
    if (DataManager::sharedManager()->getUserDiamond() >= FREE_DIAMOND_LIMIT) {
        showNotice("msg_cannot_enter_shop");
        return;
    }
    showDiamondShop();
}

void MainMenuLayer::showDiamondShop() {
    // A list panel already on screen makes this call do nothing, so two panels can't be stacked.
    if (mListPanel) return;
    // The table asks for its rows while it is built and the answers depend on this state, so it
    // has to be set before addShopTable.
    mMenuState = MENU_CASH_LIST;
    // The cross-fade that brought the menu in let go of the frames nothing
    // showed then, the panel's and its rows' among them.
    loadSheets();
    Node* panel = createShopPanel("bg_buy.png", "title_diamond_shop", 170);

    // The rows come first: the table asks for them while it is made.
    mCashItemList = DataManager::sharedManager()->getCashItemList();
    // An x of -440 is half of the 880 width, which centres the table on the panel. Vertically it
    // runs from -275 to 175, that is -275 + 450.
    mListTable = addShopTable(panel, this, this, Size(kShopTableWidth, kShopTableHeight), Point(-440, -275));
    addShopCloseButton(panel, this, selMenu(&MainMenuLayer::onCloseTableView), Point(460, 190));

    panel->setPosition(Point(568, 370));
    panel->setScale(Utils::getDialogScale());
    addChild(panel, kPanelZOrder);
    mListPanel = panel;
}

// Reached from the shop's social row after the list has closed, as well as being a menu handler,
// so the sender isn't used.
void MainMenuLayer::onFreeDiamond(Object*) {
    if (mMenuState != MENU_IDLE || mLeaving) return;
    if (DataManager::sharedManager()->getUserDiamond() >= FREE_DIAMOND_LIMIT) {
        showNotice("msg_cannot_enter_free_dia");
        return;
    }
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    TNKManager* wall = TNKManager::sharedManager();
    // The delegate is set before the wall is shown, so this layer is already in place for its
    // answers.
    wall->delegate = this;
    wall->showAdList();
}

void MainMenuLayer::onTnkPurchaseItem() {
    // The label is refreshed after a short delay, not within the wall's own callback.
    scheduleOnce(selSchedule(&MainMenuLayer::updateDiamondLabelLater), kLabelRefreshDelay);
}

// Gives updateDiamondLabel the float parameter the scheduler's selector needs.
void MainMenuLayer::updateDiamondLabelLater(float) {
    updateDiamondLabel();
}
