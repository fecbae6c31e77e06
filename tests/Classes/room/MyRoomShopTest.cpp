// The room shop over the room: opening, tabs, what each cell shows, what a
// tap offers the room, the stage an object comes from, and closing.
#include <gtest/gtest.h>

#include <algorithm>

#include "DataManager.h"
#include "GameScene.h"
#include "MyRoomShop.h"
#include "NoloUtil.h"
#include "RoomItemCell.h"
#include "SpecialWorldInfo.h"
#include "Utils.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/LabelTTF.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "support/jvm/RoomDriver.h"

using namespace engine;
using testsupport::JavaSide;

namespace {

// Drives the room shop through a real room layer and checks what the player would see or trigger.
// Most checks start from openShop, which loads a save, adds currency and purchases, opens the room
// and presses its shop button. Taps then go through the table's own cell and touch methods, and
// results are read from a recording delegate, the shop's dialogs, the calls made to Java, or the
// shared data manager. That manager holds the item table too, so a check that rewrites an item's
// stage puts it back afterwards. The last group covers the formatter behind the dialog texts.
const char* const kRoom = R"("room_status":{"item_location":{"1":"wall1","2":"floor1","3":"window1","4":"table1",)"
                          R"("5":"rug1","9":"lamp1"},"visitor_location":{},"food":{}})";

// Records what the shop offers.
struct Choices : MyRoomShopDelegate {
    // One string per callback, the kind followed by the uid, such as "item sofa1". Comparing the
    // whole vector checks which callback ran, with what uid, and that nothing else was offered.
    std::vector<std::string> calls;
    void onRoomItemClick(std::string uid) override { calls.push_back("item " + uid); }
    void onRoomFoodClick(std::string uid) override { calls.push_back("food " + uid); }
    void onRoomGoldClick(std::string uid) override { calls.push_back("gold " + uid); }
    void onTnkClick() override {}
    void updateLabels() override {}
};

}  // namespace

class MyRoomShopTest : public testsupport::RoomTest {
protected:
    // The save must be loaded before gold and purchases are added to it, and all of that must be
    // done before the room opens. Purchases made here leave the balance whole: with sofa1 bought
    // and 30 diamonds given, sofa3 at 30 can still be paid for. Returns null when the room does
    // not open or its popup is not the shop, so callers assert on the result.
    MyRoomShop* openShop(int gold, int diamonds, const std::string& bought = "") {
        std::string room = kRoom;
        if (!bought.empty()) room += R"(,"bought_extra":0)";
        loadSave(savePastTutorial(room + R"(,"check_time":")" + timeFrom(kNow, -60) + "\"", diamonds));
        dm->gainGold(gold, false);
        if (!bought.empty()) dm->buyRoomItem(bought, true);
        // kRoom already places lamp1, so it is bought here to be owned as well; the object can
        // then be both placed and removable.
        dm->buyRoomItem("lamp1", true);
        MyRoomLayer* layer = openRoom();
        if (!layer) return nullptr;
        layer->onBtnShop(nullptr);
        return dynamic_cast<MyRoomShop*>(layer->getCurrentPopup());
    }
    MenuItem* tab(MyRoomShop* shop, int tag) {
        // Tab buttons carry their ROOM_SHOP_TAB value as tag, so the same constant finds the
        // button and names the current tab.
        return dynamic_cast<MenuItem*>(shop->getChildByTag(MyRoomShop::kTabMenuTag)->getChildByTag(tag));
    }
    RoomItemCell* cellAt(MyRoomShop* shop, unsigned i) {
        TableCell* cell = shop->tableCellAtIndex(shop->getTable(), i);
        // Retain followed by autorelease keeps the cell alive until the pool drains, so the caller
        // can use the result without releasing it.
        cell->retain();
        cell->autorelease();
        return dynamic_cast<RoomItemCell*>(cell->getChildByTag(MyRoomShop::kCellTag));
    }
    // Taps the entry of that uid on the current tab.
    void tapEntry(MyRoomShop* shop, const std::vector<std::string>& list, const std::string& uid) {
        // The position in the list is used as the table index, so the list must be the one the
        // current tab shows, in the same order. A missing uid fails the assertion and leaves only
        // this helper; the calling test runs on.
        auto at = std::find(list.begin(), list.end(), uid);
        ASSERT_NE(at, list.end()) << uid;
        TableCell* cell = shop->tableCellAtIndex(shop->getTable(), static_cast<unsigned>(at - list.begin()));
        cell->retain();
        cell->autorelease();
        shop->tableCellTouched(shop->getTable(), cell);
    }
    static std::string text(Node* node) {
        auto* label = dynamic_cast<LabelTTF*>(node);
        // A missing node, or one that is not a label, gives "?", so the comparison fails with a
        // readable value instead of a null access.
        return label ? label->getString() : "?";
    }
    // The framework builds a new fixture for each test, so this starts empty there; a test that
    // loops over cases has to clear it itself.
    Choices choices;
};

TEST_F(MyRoomShopTest, TheShopOpensOnTheFoodTabOverAHorizontalTable) {
    useFrame(1024, 768);
    MyRoomShop* shop = openShop(0, 0);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getCurrentTab(), ROOM_SHOP_TAB_FOOD);
    // Relies on the tab constants being consecutive. The active tab stands 3 units higher than the
    // rest, at 283 against 280.
    for (int t = ROOM_SHOP_TAB_CATEGORY_1; t <= ROOM_SHOP_TAB_GOLD; ++t)
        EXPECT_FLOAT_EQ(tab(shop, t)->getPositionY(), t == ROOM_SHOP_TAB_FOOD ? 283.f : 280.f) << t;
    auto* menu = dynamic_cast<Menu*>(shop->getChildByTag(MyRoomShop::kTabMenuTag));
    EXPECT_EQ(menu->getTouchPriority(), MyRoomShop::kTouchPriority);
    // On this 4:3 frame both side nodes move inwards by the same amount, to about -358.667 and
    // 358.667; the tolerance absorbs the rounding of 141.333.
    EXPECT_NEAR(shop->getLeftNode()->getPositionX(), -500 + 141.333, 0.01);
    EXPECT_NEAR(shop->getRightNode()->getPositionX(), 500 - 141.333, 0.01);
    NoloTableView* table = shop->getTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getViewSize(), Size(880, 370));
    // Half of the 880 width, so the view runs from -440 to 440 around the shop's origin.
    EXPECT_EQ(table->getPosition(), Point(-440, -135));
    EXPECT_EQ(table->getDirection(), NoloScrollView::kDirectionHorizontal);
    EXPECT_EQ(shop->cellSizeForTable(table), Size(195, 365));
    // Only the foods sold in the shop.
    EXPECT_EQ(shop->numberOfCellsInTableView(table), 3u);
    RoomItemCell* cell = cellAt(shop, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getPosition(), Point(91, 182));

    // The active tab pressed again stays active, the list back at its start.
    shop->onBtnTab(tab(shop, ROOM_SHOP_TAB_CATEGORY_2));
    // Scrolled by hand first, since an offset already at zero would let the reset check pass
    // without any reset.
    table->setContentOffset(Point(-200, 0));
    shop->onBtnTab(tab(shop, ROOM_SHOP_TAB_CATEGORY_2));
    EXPECT_TRUE(tab(shop, ROOM_SHOP_TAB_CATEGORY_2)->isSelected());
    EXPECT_FLOAT_EQ(tab(shop, ROOM_SHOP_TAB_CATEGORY_2)->getPositionY(), 283.f);
    EXPECT_FALSE(tab(shop, ROOM_SHOP_TAB_FOOD)->isSelected());
    EXPECT_EQ(table->getContentOffset(), Point(0, 0));
}

// Cells are loaded straight from the layout, without the table, so only setTypeAndUid decides what
// they show. The opened shop supplies the player state: wall1 and table1 are placed for good, rug1
// and lamp1 are placed but removable, and sofa1 is bought yet has no location, hence merely owned.
TEST_F(MyRoomShopTest, EachCellShowsWhatThePlayerHasDoneWithItsEntry) {
    MyRoomShop* shop = openShop(0, 0, "sofa1");
    ASSERT_NE(shop, nullptr);
    struct Case {
        int type;
        const char* uid;
        RoomItemCellState state;
        // The price label doubles as a status text: a price for things still to buy, an action or
        // "placed" otherwise, and the stage to clear for statue1.
        std::string label;
        const char* button;
    } cases[] = {
        {ROOM_SHOP_CELL_OBJECT, "wall1", ROOM_ITEM_PLACED_FIXED, dm->getLocalizedString("placed"), "agit_btn_placed.png"},
        {ROOM_SHOP_CELL_OBJECT, "table1", ROOM_ITEM_PLACED_FIXED, dm->getLocalizedString("placed"), "agit_btn_placed.png"},
        {ROOM_SHOP_CELL_OBJECT, "rug1", ROOM_ITEM_PLACED, dm->getLocalizedString("item_remove"), "agit_btn_storage.png"},
        {ROOM_SHOP_CELL_OBJECT, "lamp1", ROOM_ITEM_PLACED, dm->getLocalizedString("item_remove"), "agit_btn_storage.png"},
        {ROOM_SHOP_CELL_OBJECT, "sofa1", ROOM_ITEM_OWNED, dm->getLocalizedString("place"), "agit_btn_place.png"},
        {ROOM_SHOP_CELL_OBJECT, "sofa3", ROOM_ITEM_NOT_OWNED, "30", "agit_btn_buy_diamond.png"},
        {ROOM_SHOP_CELL_OBJECT, "shelf1", ROOM_ITEM_NOT_OWNED, "150", "agit_btn_buy_gold.png"},
        {ROOM_SHOP_CELL_OBJECT, "statue1", ROOM_ITEM_NOT_OWNED,
         Utils::formatLocalized(dm->getLocalizedString("format_clear_stage"), 3), "agit_btn_buy_stage.png"},
        {ROOM_SHOP_CELL_FOOD, "food3", ROOM_ITEM_NOT_OWNED, "5", "agit_btn_buy_diamond.png"},
        {ROOM_SHOP_CELL_GOLD, "gold.small", ROOM_ITEM_NOT_OWNED, "10", "agit_btn_buy_diamond.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uid);
        auto* cell = dynamic_cast<RoomItemCell*>(Utils::readNodeFromLayoutFile("ui/ui_myroom_item_cell.ccbi", 0, 0));
        ASSERT_NE(cell, nullptr);
        cell->setTypeAndUid(c.type, c.uid);
        EXPECT_EQ(cell->getState(), c.state);
        EXPECT_EQ(cell->getUid(), c.uid);
        EXPECT_EQ(text(cell->getChildByTag(RoomItemCell::kPriceTag)), c.label);
        auto* button = dynamic_cast<Sprite*>(cell->getChildByTag(RoomItemCell::kButtonTag));
        EXPECT_TRUE(button->isFrameDisplayed(SpriteFrameCache::getInstance()->spriteFrameByName(c.button)));
        auto* price = dynamic_cast<LabelTTF*>(cell->getChildByTag(RoomItemCell::kPriceTag));
        ASSERT_NE(price, nullptr);
        if (c.state == ROOM_ITEM_PLACED_FIXED) {
            EXPECT_EQ(price->getColor(), Color3B(127, 115, 108));
        }
        if (c.state == ROOM_ITEM_PLACED || c.state == ROOM_ITEM_OWNED) {
            EXPECT_EQ(price->getColor(), Color3B(128, 90, 48));
        }
        // Fixed objects and the stage-priced statue1 have their label at 0; the other cells,
        // including those for placing and storing, have it shifted to 16.
        if (c.state == ROOM_ITEM_PLACED_FIXED || std::string(c.uid) == "statue1") {
            EXPECT_EQ(price->getPositionX(), 0.f);
        } else {
            EXPECT_EQ(price->getPositionX(), 16.f);
        }
        EXPECT_EQ(cell->getFoodNode()->isVisible(), c.type == ROOM_SHOP_CELL_FOOD);
        if (c.type == ROOM_SHOP_CELL_FOOD) {
            // Three stars of each kind, in two rows.
            std::vector<Point> stars;
            // Labels are filtered out because a LabelTTF also passes the cast to Sprite. The
            // comparison depends on child order: three stars 22 apart, then the second row 23
            // lower.
            for (Node* child : cell->getFoodNode()->getChildren())
                if (dynamic_cast<Sprite*>(child) && !dynamic_cast<LabelTTF*>(child)) stars.push_back(child->getPosition());
            EXPECT_EQ(stars, (std::vector<Point>{{-15, -48}, {7, -48}, {29, -48}, {-15, -71}, {7, -71}, {29, -71}}));
        }
    }
}

// Prices are tried at the exact amount and one below it: shelf1 at 150 gold is offered with 150
// and not with 149, sofa3 at 30 diamonds with 30 and not with 29. An owned object is offered with
// no money at all.
TEST_F(MyRoomShopTest, ATapOffersTheRoomOnlyWhatThePlayerOwnsOrCanPay) {
    struct Case {
        const char* name;
        int tab;
        const char* uid;
        int gold, diamonds;
        std::string offered;  // "" for nothing
        // Only a shortage of gold brings up the Java message box; a shortage of diamonds offers
        // nothing and shows no such box.
        bool goldNotice;
    } cases[] = {
        {"fixed", ROOM_SHOP_TAB_CATEGORY_1, "wall1", 0, 0, "", false},
        {"owned, no money", ROOM_SHOP_TAB_CATEGORY_2, "sofa1", 0, 0, "item sofa1", false},
        {"diamonds enough", ROOM_SHOP_TAB_CATEGORY_2, "sofa3", 0, 30, "item sofa3", false},
        {"diamonds short", ROOM_SHOP_TAB_CATEGORY_2, "sofa3", 0, 29, "", false},
        {"gold enough", ROOM_SHOP_TAB_CATEGORY_3, "shelf1", 150, 0, "item shelf1", false},
        {"gold short", ROOM_SHOP_TAB_CATEGORY_3, "shelf1", 149, 0, "", true},
        {"food gold enough", ROOM_SHOP_TAB_FOOD, "food2", 30, 0, "food food2", false},
        {"food gold short", ROOM_SHOP_TAB_FOOD, "food2", 29, 0, "", true},
        {"food diamonds short", ROOM_SHOP_TAB_FOOD, "food3", 0, 4, "", false},
        {"gold pack", ROOM_SHOP_TAB_GOLD, "gold.large", 0, 40, "gold gold.large", false},
        {"gold pack short", ROOM_SHOP_TAB_GOLD, "gold.large", 0, 39, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MyRoomShop* shop = openShop(c.gold, c.diamonds, "sofa1");
        ASSERT_NE(shop, nullptr);
        // Takes the taps away from the shop's previous delegate, so an offer is recorded and not
        // carried out by the room.
        shop->setDelegate(&choices);
        choices.calls.clear();
        shop->onBtnTab(tab(shop, c.tab));
        // Cleared after the shop is open and the tab chosen, so that the boxes counted below come
        // from the tap alone.
        JavaSide::clearCalls();
        std::vector<std::string> list;
        // Picks the list behind the chosen tab. For an object tab the distance from the first
        // category tab is the category, so ROOM_SHOP_TAB_CATEGORY_3 is expected to land on
        // CATEGORY_3.
        if (c.tab == ROOM_SHOP_TAB_FOOD) list = dm->getRoomFoodList();
        else if (c.tab == ROOM_SHOP_TAB_GOLD) list = dm->getRoomGoldList();
        else list = dm->getRoomItemListByCategory(static_cast<CATEGORY>(c.tab - ROOM_SHOP_TAB_CATEGORY_1));
        tapEntry(shop, list, c.uid);
        EXPECT_EQ(choices.calls, c.offered.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.offered});
        const auto boxes = JavaSide::calls("QVGameMsgBox.showMsgBox");
        EXPECT_EQ(boxes.size(), c.goldNotice ? 1u : 0u);
        // Drops this case's scene before the next pass loads another save and opens another room.
        Director::getInstance()->reset();
    }
}

TEST_F(MyRoomShopTest, InTutorialModeTapsDoNothingAndTheTableDoesNotDrag) {
    // Needed for the room it opens; the shop under test is the second one below. With 500 of each
    // currency, gold.small at 10 diamonds is affordable, so an empty record cannot be blamed on
    // lack of money.
    MyRoomShop* open = openShop(500, 500);
    ASSERT_NE(open, nullptr);
    auto* shop = dynamic_cast<MyRoomShop*>(Utils::readNodeFromLayoutFile("ui/ui_myroom_shop.ccbi", 568, 250));
    ASSERT_NE(shop, nullptr);
    // Set before the shop joins the room's tree, so the mode is already on when the shop enters
    // it.
    shop->setTutorialMode(true);
    shop->setDelegate(&choices);
    room()->getRootDialog()->addChild(shop);
    EXPECT_FALSE(shop->getTable()->isTouchEnabled());
    shop->onBtnTab(tab(shop, ROOM_SHOP_TAB_GOLD));
    tapEntry(shop, dm->getRoomGoldList(), "gold.small");
    EXPECT_TRUE(choices.calls.empty());
}

TEST_F(MyRoomShopTest, APlacedObjectIsStoredAwayAndTheShopCloses) {
    MyRoomShop* shop = openShop(0, 0);
    ASSERT_NE(shop, nullptr);
    // The delegate is left as the room set it up, so this follows the real path of a tap on a
    // placed, removable object.
    shop->onBtnTab(tab(shop, ROOM_SHOP_TAB_CATEGORY_3));
    tapEntry(shop, dm->getRoomItemListByCategory(CATEGORY_3), "lamp1");
    EXPECT_FALSE(dm->isRoomItemPlaced("lamp1"));
    // No frame is run after the tap, so storing the object, clearing the room's popup and
    // detaching the shop must all happen within the touch call.
    EXPECT_EQ(room()->getCurrentPopup(), nullptr);
    EXPECT_EQ(shop->getParent(), nullptr);
}

TEST_F(MyRoomShopTest, AStagePricedObjectOffersItsStageAndStartsItWhenItCanBeEntered) {
    MyRoomShop* shop = openShop(0, 0);
    ASSERT_NE(shop, nullptr);
    // Serves as a marker: entering the stage clears the flag, a refusal leaves it set, and the two
    // outcomes can be told apart below.
    dm->isEditorTestPlay = true;
    shop->onBtnTab(tab(shop, ROOM_SHOP_TAB_CATEGORY_3));
    tapEntry(shop, dm->getRoomItemListByCategory(CATEGORY_3), "trophy1");
    Dialog* dialog = shop->getOpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTag(), MyRoomShop::kGoStageDialogTag);
    // The dialog hangs on the room, not on the shop, although the shop keeps track of it.
    EXPECT_EQ(dialog->getParent(), room());
    EXPECT_EQ(dialog->mMsgStr, Utils::formatLocalized(dm->getLocalizedString("format_go_stage"),
                                                      dm->getWorldNameFromStageUid("stage.w1.s5"),
                                                      dm->getStageOrderIndex("stage.w1.s5")));
    EXPECT_EQ(shop->getPendingStage(), "stage.w1.s5");
    // Asked before the click, because the click may start the stage and change the answer. Either
    // answer is accepted, and each has its own expected result.
    const bool enterable = dm->canEnterStage("stage.w1.s5", false);
    shop->onDialogClicked(dialog, 0);
    if (enterable) {
        EXPECT_FALSE(dm->isEditorTestPlay);
    } else {
        // Fetched again because the refusal is a new dialog that takes the place of the question
        // as the shop's open one.
        Dialog* refused = shop->getOpenDialog();
        ASSERT_NE(refused, nullptr);
        EXPECT_EQ(refused->mMsgStr, dm->getLocalizedString("msg_cannot_enter_stage"));
        EXPECT_FALSE(refused->mCloseBtn->isVisible());
        EXPECT_TRUE(dm->isEditorTestPlay);
    }
}

// The number is what follows the underscore, and 0 means there is none. A number alone is not
// enough to enter: special99_2 yields 2 and is still refused, as is special01_0.
TEST_F(MyRoomShopTest, SpecialStagePricesNameTheirWorldAndMalformedOnesCannotBeEntered) {
    EXPECT_EQ(RoomItemCell::stageNumberOf("special01_5"), 5);
    EXPECT_EQ(RoomItemCell::stageNumberOf("special01"), 0);
    EXPECT_EQ(RoomItemCell::stageNumberOf("special01_x"), 0);
    EXPECT_EQ(RoomItemCell::stageNumberOf("special99_2"), 2);
    for (const char* stage : {"special01", "special01_x", "special99_2", "special01_0"}) {
        SCOPED_TRACE(stage);
        MyRoomShop* shop = openShop(0, 0);
        ASSERT_NE(shop, nullptr);
        // Changes the item in the shared data, so it is done before the tab switch and the tap
        // that read the price.
        dm->getRoomItemByUid("statue1")->stage_get = stage;
        shop->onBtnTab(tab(shop, ROOM_SHOP_TAB_CATEGORY_3));
        // An arbitrary earlier selection; a refused stage must leave it at 7, not overwrite it
        // with an index worked out from the bad name.
        dm->setSelectedSpecialWorldStage(7);
        tapEntry(shop, dm->getRoomItemListByCategory(CATEGORY_3), "statue1");
        Dialog* dialog = shop->getOpenDialog();
        ASSERT_NE(dialog, nullptr);
        shop->onDialogClicked(dialog, 0);
        Dialog* refused = shop->getOpenDialog();
        ASSERT_NE(refused, nullptr);
        EXPECT_EQ(refused->mMsgStr, dm->getLocalizedString("msg_cannot_enter_stage"));
        EXPECT_EQ(dm->getSelectedSpecialWorldStage(), 7);
        Director::getInstance()->reset();
    }
    // Puts back the stage that the cell check relies on when it expects statue1 to show stage 3.
    dm->getRoomItemByUid("statue1")->stage_get = "special01_3";
}

TEST_F(MyRoomShopTest, TheBackKeyUnderAnOpenStageDialogTakesTheDialogWithTheShop) {
    MyRoomShop* shop = openShop(0, 0);
    ASSERT_NE(shop, nullptr);
    shop->onBtnTab(tab(shop, ROOM_SHOP_TAB_CATEGORY_3));
    tapEntry(shop, dm->getRoomItemListByCategory(CATEGORY_3), "trophy1");
    // Holds a reference so the dialog can still be inspected after the room has let go of it.
    Ref<Dialog> dialog(shop->getOpenDialog());
    ASSERT_NE(dialog, nullptr);
    // The key goes to the room while the dialog lies on top; one press has to remove both the shop
    // and the dialog.
    room()->onBackBtnClicked();
    frame();
    EXPECT_EQ(room()->getCurrentPopup(), nullptr);
    EXPECT_EQ(dialog->getParent(), nullptr);
    // The dialog outlives the shop here through the reference, so its link back must be cut or a
    // later click would reach a closed shop.
    EXPECT_EQ(dialog->mDelegate, nullptr);
}

// Closing from the shop's side must also update the room: its popup is cleared and its back button
// shows again.
TEST_F(MyRoomShopTest, TheShopsOwnCloseReturnsTheRoomToItsRoomView) {
    MyRoomShop* shop = openShop(0, 0);
    ASSERT_NE(shop, nullptr);
    shop->onClose(nullptr);
    frame();
    EXPECT_EQ(room()->getCurrentPopup(), nullptr);
    EXPECT_TRUE(room()->getBackBtn()->isVisible());
}

// Accepts at most one %s followed by at most one %d, with flags and widths, plus %% for a percent
// sign. Any other conversion, order or count returns the text unchanged, so a faulty translation
// cannot make the formatter read arguments that were not passed.
TEST(UtilsFormatLocalized, ATextThenANumberTakesOnlyThoseConversionsInThatOrder) {
    struct Case {
        // With "World" and 5, "%-8s|%03d" pads the name to eight characters and the number to 005,
        // while "%d %s" comes back as written because the order is reversed.
        const char* text;
        const char* out;
    } cases[] = {
        {"Go to %s, stage %d?", "Go to World, stage 5?"},
        {"%s %d %%", "World 5 %"},
        {"%-8s|%03d", "World   |005"},
        {"%s only", "World only"},
        {"none", "none"},
        {"%s%n%d", "%s%n%d"},
        {"%d %s", "%d %s"},
        {"%s %s", "%s %s"},
        {"%s %d %d", "%s %d %d"},
        {"%s %ld", "%s %ld"},
        {"%s %", "%s %"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::formatLocalized(c.text, std::string("World"), 5), c.out) << c.text;
}

TEST_F(MyRoomShopTest, AnEnterableSpecialStageIsSelectedAndTheEditorsTestPlayCleared) {
    // A day the sample's daily special world is open.
    setNow("20260815143005");
    MyRoomShop* shop = openShop(0, 0);
    ASSERT_NE(shop, nullptr);
    const std::string first = dm->getStageToChallangeForSpecialWorld("special01");
    dm->getRoomItemByUid("statue1")->stage_get = first;
    // Stops here if the stage is closed on the chosen day, since the checks below would otherwise
    // fail on the refusal dialog instead.
    ASSERT_TRUE(dm->canEnterStage(first, true)) << first;
    // Both flags start opposite to their expected end values, so the checks prove that the click
    // changed them.
    dm->isEditorTestPlay = true;
    dm->setIsSpecialWorldSelected(false);
    shop->onBtnTab(tab(shop, ROOM_SHOP_TAB_CATEGORY_3));
    tapEntry(shop, dm->getRoomItemListByCategory(CATEGORY_3), "statue1");
    Dialog* dialog = shop->getOpenDialog();
    ASSERT_NE(dialog, nullptr);
    SpecialWorldInfo* world = dm->getSpecialWorldInfoByUid("special01");
    ASSERT_NE(world, nullptr);
    // The text counts stages from 1 while the stored selection counts from 0, so stage 1 in the
    // question becomes index 0 once confirmed.
    EXPECT_EQ(dialog->mMsgStr, Utils::formatLocalized(dm->getLocalizedString("format_go_stage"), world->name, 1));
    shop->onDialogClicked(dialog, 0);
    EXPECT_EQ(dm->getSelectedSpecialWorldId(), "special01");
    EXPECT_EQ(dm->getSelectedSpecialWorldStage(), 0);
    EXPECT_TRUE(dm->getIsSpecialWorldSelected());
    EXPECT_FALSE(dm->isEditorTestPlay);
    dm->getRoomItemByUid("statue1")->stage_get = "special01_3";
}
