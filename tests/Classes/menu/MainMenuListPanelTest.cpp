/*
 * Calls the main menu's list callbacks directly and checks the rows, selections and banner
 * requests that result. The menu state decides which list is shown, and with it the row size,
 * layout file, child tag and row count. Tests that read friend rows put their friends into the
 * layer's fields before opening the list, because rows are filled from those fields. Rows are then
 * found by child tag and cast to their cell class before labels are read. A list is closed through
 * onCloseTableView before another one is opened, which takes the menu back to idle and drops both
 * selection sets.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "CashItemCell.h"
#include "FBFriendAskCell.h"
#include "FBFriendCell.h"
#include "FBFriendInviteCell.h"
#include "FBManager.h"
#include "FBRequestCell.h"
#include "ListPanelFixture.h"
#include "Utils.h"

using namespace engine;
using testsupport::JavaSide;
using testsupport::ListPanelTest;
using testsupport::PanelMenu;

namespace {

// Gives null for a missing row, a missing child and a child of another class alike, so a single
// ASSERT_NE on the result covers all three before the cell is used.
template <typename T>
T* content(TableCell* cell, int tag) {
    return cell ? dynamic_cast<T*>(cell->getChildByTag(tag)) : nullptr;
}

}  // namespace

// ---- the table's answers ----

TEST_F(ListPanelTest, EachListAnswersItsRowSizeFileTagAndCount) {
    PanelMenu* layer = openPanelMenu();
    ASSERT_NE(layer, nullptr);
    layer->mCashItemList = dm->getCashItemList();
    // The four friend lists get different lengths, 2 to 5, so a state that counted another friend
    // list's entries would give the wrong number.
    layer->mRequestList = friends(2);
    layer->mFriendRankList = friends(3);
    layer->mInviteList = friends(4);
    layer->mAskFriendList = friends(5);
    // Costume rows are counted from the loaded shop data instead of a fixed number. The count must
    // be above zero because row 0 is requested for every case below.
    const unsigned costumes = static_cast<unsigned>(dm->getShopItemUidsRemoveDuplicated().size());
    ASSERT_GT(costumes, 0u);

    // Expected values are written out by hand and compared twice, with the static listRowSpec and
    // with the live table. Most rows put their child at half the row width, such as 904 / 2 = 452
    // or 678 / 2 = 339. The cash row is the exception, at 92 where half of 192 would be 96.
    struct Case {
        MainMenuState state;
        Size size;
        const char* file;
        Point at;
        int tag;
        unsigned count;
    } cases[] = {
        {MENU_CASH_LIST, Size(192, 205), "ui/ui_cell_cashitem.ccbi", Point(92, 205), 999, 4},
        {MENU_REQUEST_LIST, Size(904, 106), "ui/ui_cell_fb_request.ccbi", Point(452, 55), 997, 2},
        {MENU_FRIEND_RANK, Size(904, 106), "ui/ui_cell_fb_friend.ccbi", Point(452, 55), 996, 3},
        {MENU_INVITE_LIST, Size(904, 106), "ui/ui_cell_fb_invite.ccbi", Point(452, 55), 995, 4},
        {MENU_ASK_LIST, Size(678, 106), "ui/ui_cell_fb_ask.ccbi", Point(339, 55), 994, 5},
        {MENU_COSTUME_SHOP, Size(230, 247), "ui/ui_shop_costume_set_cell_new.ccbi", Point(115, 247), 949, costumes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const MainMenuLayer::ListRowSpec spec = MainMenuLayer::listRowSpec(c.state);
        EXPECT_EQ(spec.size, c.size);
        EXPECT_STREQ(spec.layoutFile, c.file);
        EXPECT_EQ(spec.position, c.at);
        EXPECT_EQ(spec.childTag, c.tag);

        // Opening the list puts the menu into this state, which the callbacks below depend on when
        // they answer.
        NoloTableView* table = openList(c.state);
        EXPECT_EQ(layer->cellSizeForTable(table), c.size);
        EXPECT_EQ(layer->numberOfCellsInTableView(table), c.count);
        // Asks the layer for the row directly, not the table, so the check covers the building of
        // the row and the index written to it.
        TableCell* row = layer->tableCellAtIndex(table, 0);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getIndex(), 0u);
        Node* child = row->getChildByTag(c.tag);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->getPosition(), c.at);
        // Back to idle before the next case opens its own list.
        layer->onCloseTableView(nullptr);
    }
    // The loop above only proves that a child with the right tag exists. These two lookups also
    // prove its class.
    EXPECT_NE(content<CashItemCell>(openList(MENU_CASH_LIST, Size(904, 900))->cellAtIndex(0), 999), nullptr);
    layer->onCloseTableView(nullptr);
    EXPECT_NE(content<FBRequestCell>(openList(MENU_REQUEST_LIST)->cellAtIndex(0), 997), nullptr);
    layer->onCloseTableView(nullptr);

    // States without a list must still answer: zero size, zero rows and an empty row that is not
    // null. The table is null here, so these answers cannot come from it.
    for (MainMenuState state : {MENU_IDLE, MENU_DIALOG}) {
        layer->mMenuState = state;
        EXPECT_EQ(layer->cellSizeForTable(nullptr), Size(0, 0));
        EXPECT_EQ(layer->numberOfCellsInTableView(nullptr), 0u);
        TableCell* row = layer->tableCellAtIndex(nullptr, 3);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->getChildren().empty());
        EXPECT_EQ(row->getIndex(), 3u);
        layer->tableCellTouched(nullptr, row);
        layer->tableCellHighlight(nullptr, row);
    }
    // Touches are logged even when the state has no list. Index 3 was used so that the message
    // shows the row's own index and not a default 0.
    EXPECT_TRUE(log.contains(LogLevel::Debug, "MainMenuLayer", "touched cell : 3"));
}

TEST_F(ListPanelTest, ScrollingTheAskListReusesRowsAndEachShowsItsOwnFriend) {
    PanelMenu* layer = openPanelMenu();
    ASSERT_NE(layer, nullptr);
    layer->mAskFriendList = friends(20);
    // Ticks are set before the list opens, so they have to appear through the filling of rows and
    // not through touches. The choice includes the first and the last friend.
    layer->mAskFriendSelection.emplace(std::set<std::string>{"id.0", "id.4", "id.13", "id.19"});
    NoloTableView* table = openList(MENU_ASK_LIST, Size(678, 320));

    std::set<const TableCell*> rowsSeen;
    std::set<unsigned> indicesSeen;
    // Twenty rows of 106 make 2120, and less the 320 of the view that leaves 1800 to scroll.
    const float travel = 20 * 106 - 320;
    // Moves by half a row, from -1800 up to -51. The next step would be 2, past the limit. At -51
    // less than half a row remains hidden at that end, so its last row is still seen.
    for (float y = -travel; y <= 0.5f; y += 53) {
        table->setContentOffset(Point(0, y), false);
        for (unsigned i = 0; i < 20; ++i) {
            TableCell* row = table->cellAtIndex(i);
            // No row exists at the moment for an index out of view, so those friends are checked
            // at another offset.
            if (!row) continue;
            auto* ask = content<FBFriendAskCell>(row, MAINMENU_CELL_TAG_ASK);
            ASSERT_NE(ask, nullptr) << i;
            const std::string id = "id." + std::to_string(i);
            EXPECT_EQ(ask->getFriendNameLabel()->getString(), "Friend " + std::to_string(i));
            EXPECT_EQ(ask->getFBID(), id);
            // Compares both ways: a row last used for a ticked friend must hide its mark again
            // when it is refilled for one without a tick.
            EXPECT_EQ(ask->getCheckImage()->isVisible(), layer->mAskFriendSelection->count(id) > 0) << id;
            rowsSeen.insert(row);
            indicesSeen.insert(i);
        }
    }
    EXPECT_EQ(indicesSeen.size(), 20u) << "every friend came into view";
    // A view of 320 holds just over three rows of 106, so four or five can touch it at once. Six
    // leaves room for a spare, far below the 20 a row per friend would need.
    EXPECT_LE(rowsSeen.size(), 6u) << "rows are recycled, not made per friend";
}

TEST_F(ListPanelTest, ARowWithoutItsTaggedChildIsLeftUnfilledAndTouchesPassHarmlessly) {
    // An invite file whose root is another row class, and an ask file with a
    // plain root.
    stageFiles.write("ui/ui_cell_fb_invite.ccbi", R"({"root": {"class": "FBFriendAskCell"}})");
    stageFiles.write("ui/ui_cell_fb_ask.ccbi", R"({"root": {"class": "Node"}})");
    PanelMenu* layer = openPanelMenu();
    ASSERT_NE(layer, nullptr);
    layer->mInviteList = friends(2);
    layer->mAskFriendList = friends(2);

    NoloTableView* invite = openList(MENU_INVITE_LIST);
    TableCell* row = invite->cellAtIndex(1);
    ASSERT_NE(row, nullptr);
    // The child carries the invite tag although its class is the ask cell, so finding a child by
    // tag does not prove that it can be filled as an invite.
    auto* wrongClass = content<FBFriendAskCell>(row, MAINMENU_CELL_TAG_INVITE);
    ASSERT_NE(wrongClass, nullptr);
    EXPECT_EQ(wrongClass->getFBID(), "") << "unfilled";
    // No expectation follows these calls: the test is that they return when the tagged child has
    // the wrong class.
    layer->tableCellHighlight(invite, row);
    layer->tableCellUnhighlight(invite, row);
    layer->tableCellTouched(invite, row);
    layer->onCloseTableView(nullptr);

    NoloTableView* ask = openList(MENU_ASK_LIST);
    row = ask->cellAtIndex(0);
    ASSERT_NE(row, nullptr);
    layer->tableCellHighlight(ask, row);
    layer->tableCellTouched(ask, row);
    // The touch must stop before the selection is created. On a proper ask row, the first touch
    // would have made the set.
    EXPECT_FALSE(layer->mAskFriendSelection.has_value()) << "nothing was ticked";
    EXPECT_TRUE(log.contains(LogLevel::Debug, "MainMenuLayer", "touched cell : 0"));

    // A row made by hand with nothing in it.
    TableCell* bare = TableCell::create();
    for (MainMenuState state : {MENU_CASH_LIST, MENU_REQUEST_LIST, MENU_FRIEND_RANK, MENU_INVITE_LIST,
                                MENU_ASK_LIST, MENU_COSTUME_SHOP}) {
        // Only the state changes between rounds while the same ask table is passed, so each
        // state's own handling meets a row without children.
        layer->mMenuState = state;
        layer->tableCellHighlight(ask, bare);
        layer->tableCellUnhighlight(ask, bare);
        layer->tableCellTouched(ask, bare);
        EXPECT_EQ(layer->mMenuState, state);
    }
}

// ---- the friend lists ----

TEST_F(ListPanelTest, TheRankingShowsTheLocalStageForThePlayerAndTheServersForFriends) {
    // Three saved stages make the fourth the next one to play, which gives the player's row its
    // number 4.
    loadSave(saveText({"stage.w1.s1", "stage.w1.s2", "stage.w1.s3"}));
    openMenu();
    auto* layer = dynamic_cast<PanelMenu*>(menu());
    ASSERT_NE(layer, nullptr);
    std::vector<FacebookUser> ranking = friends(2);
    // The player's own row is recognised by this ID, not by its name or its place in the ranking.
    ranking[0].setID(FBManager::sharedManager()->getCurrUserID().c_str());
    ranking[0].setName("Me");
    // Clearing the name replaces the "Friend 1" that the helper gave, so the label must stay
    // empty.
    ranking[1].setName("");
    layer->mFriendRankList = ranking;
    NoloTableView* table = openList(MENU_FRIEND_RANK);

    auto* own = content<FBFriendCell>(table->cellAtIndex(0), MAINMENU_CELL_TAG_FRIEND);
    auto* other = content<FBFriendCell>(table->cellAtIndex(1), MAINMENU_CELL_TAG_FRIEND);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(other, nullptr);

    const std::string next = dm->getStageToChallangeMergeAllWorld();
    ASSERT_EQ(next, "stage.w1.s4");
    EXPECT_EQ(own->getFriendNameLabel()->getString(), "Me");
    EXPECT_EQ(own->getChallangingLabel()->getString(), dm->getLocalizedString("world01") + " 4");
    EXPECT_NE(Utils::getChildByTagRecursive(own, FRIEND_CELL_TAG_MY_BORDER), nullptr);
    EXPECT_EQ(Utils::getChildByTagRecursive(own, FRIEND_CELL_TAG_DIAMOND), nullptr) << "no gift for oneself";
    EXPECT_EQ(own->getRankLabel()->getString(), "1");

    EXPECT_EQ(other->getFriendNameLabel()->getString(), "") << "an empty name is not set";
    EXPECT_EQ(other->getFBID(), "id.1");
    EXPECT_EQ(other->getChallangingLabel()->getString(), dm->getLocalizedString("world01") + " 1")
        << "no progress on the server";
    EXPECT_EQ(Utils::getChildByTagRecursive(other, FRIEND_CELL_TAG_MY_BORDER), nullptr);
    EXPECT_NE(Utils::getChildByTagRecursive(other, FRIEND_CELL_TAG_DIAMOND), nullptr) << "a gift can be sent";
    EXPECT_EQ(other->getRankLabel()->getString(), "2");

    const std::vector<std::string> stages = dm->getStageList();
    // Two words stand for the ends of the stage list: everything cleared gives the last stage,
    // nothing cleared the first. Any other text, like the uid below, is passed through.
    EXPECT_EQ(MainMenuLayer::rankingStageUid("all_cleared"), stages.back());
    EXPECT_EQ(MainMenuLayer::rankingStageUid("no_cleared_stage"), stages.front());
    EXPECT_EQ(MainMenuLayer::rankingStageUid("stage.w2.s3"), "stage.w2.s3");
}

TEST_F(ListPanelTest, InvitesGoOnlyToFriendsNotInvitedAndAskRowsToggle) {
    PanelMenu* layer = openPanelMenu();
    ASSERT_NE(layer, nullptr);
    // Recorded before the list opens, so row 0 finds the invitation when it is filled while row 1
    // does not.
    dm->sendInviteComplete("id.0");
    layer->mInviteList = friends(2);
    NoloTableView* invite = openList(MENU_INVITE_LIST);
    auto* invited = content<FBFriendInviteCell>(invite->cellAtIndex(0), MAINMENU_CELL_TAG_INVITE);
    auto* fresh = content<FBFriendInviteCell>(invite->cellAtIndex(1), MAINMENU_CELL_TAG_INVITE);
    ASSERT_NE(invited, nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(invited->getInvited()->isVisible());
    EXPECT_FALSE(fresh->getInvited()->isVisible());
    EXPECT_EQ(fresh->getFriendNameLabel()->getString(), "Friend 1");

    // Nothing is sent in this build: the rows wait for a report that never comes.
    layer->tableCellTouched(invite, invite->cellAtIndex(0));
    layer->tableCellTouched(invite, invite->cellAtIndex(1));
    EXPECT_TRUE(invited->getInvited()->isVisible());
    EXPECT_FALSE(fresh->getInvited()->isVisible()) << "the row waits for the report";
    layer->onCloseTableView(nullptr);

    layer->mAskFriendList = friends(2);
    NoloTableView* ask = openList(MENU_ASK_LIST);
    // Opening the list alone must not create the selection.
    ASSERT_FALSE(layer->mAskFriendSelection.has_value());
    TableCell* row = ask->cellAtIndex(1);
    auto* friendRow = content<FBFriendAskCell>(row, MAINMENU_CELL_TAG_ASK);
    ASSERT_NE(friendRow, nullptr);
    layer->tableCellTouched(ask, row);
    ASSERT_TRUE(layer->mAskFriendSelection.has_value()) << "the first tick makes the set";
    EXPECT_EQ(layer->mAskFriendSelection->count("id.1"), 1u);
    EXPECT_TRUE(friendRow->getCheckImage()->isVisible());
    // A second touch takes the id out but keeps the set itself, which is why it can still be
    // dereferenced below.
    layer->tableCellTouched(ask, row);
    EXPECT_EQ(layer->mAskFriendSelection->count("id.1"), 0u);
    EXPECT_FALSE(friendRow->getCheckImage()->isVisible());
}

// ---- closing ----

TEST_F(ListPanelTest, ClosingAListReturnsToIdleAndOnlyTheCostumeShopBringsTheBannerBack) {
    // With a banner loaded, a missing show request means that the closing did not ask for one, not
    // that there was none to show.
    bannerReady();
    PanelMenu* layer = openPanelMenu();
    ASSERT_NE(layer, nullptr);
    for (MainMenuState state : {MENU_CASH_LIST, MENU_REQUEST_LIST, MENU_FRIEND_RANK, MENU_INVITE_LIST,
                                MENU_ASK_LIST, MENU_COSTUME_SHOP}) {
        SCOPED_TRACE(static_cast<int>(state));
        openList(state);
        // Holds the panel alive after the layer lets go of it, so its parent can still be read
        // below.
        Ref<Node> panel(layer->mListPanel);
        // Both sets are filled for each state, even for lists that do not use them, to show that
        // closing clears them regardless of the list.
        layer->mPendingRequests.emplace(std::set<std::string>{"a"});
        layer->mAskFriendSelection.emplace(std::set<std::string>{"b"});
        // Drops what opening the list recorded, so that only requests made by the closing count.
        ads.clear();
        layer->onCloseTableView(nullptr);
        EXPECT_EQ(layer->mMenuState, MENU_IDLE);
        EXPECT_EQ(layer->mListPanel.get(), nullptr);
        EXPECT_EQ(layer->mListTable.get(), nullptr);
        EXPECT_EQ(panel->getParent(), nullptr);
        EXPECT_FALSE(layer->mPendingRequests.has_value());
        EXPECT_FALSE(layer->mAskFriendSelection.has_value());
        // One comparison checks both directions: the costume shop must ask for the banner and the
        // other five lists must not.
        EXPECT_EQ(ads.called("showAd(banner)"), state == MENU_COSTUME_SHOP);
        EXPECT_EQ(layer->costumeOpens, 0);
    }

    // The credits panel of the settings.
    Node* credits = Node::create();
    // Sets up by hand the tag, popup and state that the close handler works with, so the settings
    // dialog is not needed here.
    layer->addChild(credits, 20, MAINMENU_TAG_TEXT_PANEL);
    layer->mPopup = credits;
    layer->mMenuState = MENU_DIALOG;
    ads.clear();
    layer->onCloseScrollView(nullptr);
    EXPECT_EQ(layer->getChildByTag(MAINMENU_TAG_TEXT_PANEL), nullptr);
    EXPECT_EQ(layer->mPopup.get(), nullptr);
    EXPECT_EQ(layer->mMenuState, MENU_IDLE);
    EXPECT_TRUE(ads.called("showAd(banner)"));

    // Without ads nothing is asked for.
    JavaSide::setAdsOn(false);
    // Uses the costume shop because it is the list whose closing otherwise asks for the banner.
    openList(MENU_COSTUME_SHOP);
    ads.clear();
    layer->onCloseTableView(nullptr);
    EXPECT_FALSE(ads.called("showAd(banner)"));
}

TEST_F(ListPanelTest, AClosingListReopensTheCostumeShopOnceWhenItWasAsked) {
    PanelMenu* layer = openPanelMenu();
    ASSERT_NE(layer, nullptr);
    openList(MENU_INVITE_LIST);
    layer->mReopenCostumeShop = true;
    layer->onCloseTableView(nullptr);
    EXPECT_EQ(layer->costumeOpens, 1);
    // Closing the shop runs the same handler, so a flag still set at that point could open the
    // shop again and again.
    EXPECT_FALSE(layer->flagWhenCostumeOpened) << "cleared before the shop opens";
    EXPECT_FALSE(layer->mReopenCostumeShop);
    // A second list closes without a new request, and the count staying at 1 shows that the first
    // request was used up.
    openList(MENU_ASK_LIST);
    layer->onCloseTableView(nullptr);
    EXPECT_EQ(layer->costumeOpens, 1);
}
