// What the room does when touched: the side menu's popups and details, the
// food bowl, wiggling objects, the slot chooser with its purchases, the
// room's dialog answers, the share reward and the offer wall.
#include <gtest/gtest.h>

#include "AdmobManager.h"
#include "DataManager.h"
#include "GameActivity.h"
#include "ItemPlaceMenu.h"
#include "MyRoomGiftCollection.h"
#include "MyRoomGiftDetail.h"
#include "MyRoomMessage.h"
#include "MyRoomShop.h"
#include "MyRoomVisitorCollection.h"
#include "MyRoomVisitorDetail.h"
#include "ChatDialog.h"
#include "DialogNickName.h"
#include "QVChatManager.h"
#include "TNKManager.h"
#include "Utils.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "support/TouchInjector.h"
#include "support/jvm/LauncherFrames.h"
#include "support/jvm/RoomDriver.h"

using namespace engine;
using testsupport::JavaSide;

namespace {

// bo sits at the lamp on slot 9; lamp1 and sofa1 are owned.
const char* const kRoom = R"("room_status":{"item_location":{"1":"wall1","2":"floor1","3":"window1","4":"table1",)"
                          R"("5":"rug1","9":"lamp1"},"visitor_location":{"bo":{"location":"9","itemId":"lamp1"}},)"
                          R"("food":{}})";

}  // namespace

// Tests either call the layer's handlers directly, which skips hit testing, or send a real tap
// through tapAt where the place touched matters. The looping tests reset the Director after a
// case, so that the next one opens its room on an empty stage.
class RoomInteractionsTest : public testsupport::RoomTest {
protected:
    // The room argument is one or more JSON members without outer braces; check_time is appended
    // after a comma, so it must not be empty. Diamonds go into the save itself, whereas gold is
    // added after the load. The saved gold is zero, so a test that passes 500 starts at exactly
    // 500. The room opens last and builds its labels from the finished balances.
    MyRoomLayer* openWith(const std::string& room, int gold = 0, int diamonds = 0) {
        logIn();
        loadSave(savePastTutorial(room + R"(,"check_time":")" + timeFrom(kNow, -60) + "\"", diamonds));
        dm->gainGold(gold, false);
        return openRoom();
    }
    // The pump between the request and the check lets the simulated Java side answer. A failing
    // ASSERT returns from this helper alone, and the calling test carries on.
    static void loadBanner() {
        JavaSide::setAdsOn(true);
        AdBridge::sharedManager()->Cache("banner");
        JavaSide::pump();
        ASSERT_TRUE(AdmobManager::sharedManager()->availableAd("banner"));
    }
    // False means hidden or not there at all, so EXPECT_FALSE(visible(tag)) also passes when no
    // node has that tag.
    bool visible(int tag) {
        Node* node = tagged(tag);
        return node && node->isVisible();
    }
    // Finds the menu by its type among the room's direct children. Null stands for no chooser
    // open, which the tests use to see that it closed.
    ItemPlaceMenu* chooser() {
        for (Node* child : room()->getChildren())
            if (auto* menu = dynamic_cast<ItemPlaceMenu*>(child)) return menu;
        return nullptr;
    }
    // The point is in screen space. A position inside the layer must go through
    // convertToWorldSpace first, as the wiggle test does.
    void tapAt(const Point& p) { testsupport::TouchInjector(testsupport::TouchInjector::Coords::GL).tap(p); }
};

// ---- popups ----

TEST_F(RoomInteractionsTest, TheSideMenuButtonsOpenTheirPopupsWithTheRoomAsListener) {
    // The shop's popup has no tag of its own, hence kInvalidTag; further down it is told apart by
    // its type. It appears twice because the tutorial changes its mode and the banner.
    struct Case {
        void (MyRoomLayer::*button)(Object*);
        int tag;
        bool tutorial;
    } cases[] = {
        {&MyRoomLayer::onBtnShop, Node::kInvalidTag, false},
        {&MyRoomLayer::onBtnShop, Node::kInvalidTag, true},
        {&MyRoomLayer::onBtnVisitorCollection, ROOM_POPUP_VISITOR_COLLECTION, false},
        {&MyRoomLayer::onBtnGiftCollection, ROOM_POPUP_GIFT_COLLECTION, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // This bare save lacks the members that savePastTutorial adds, so the room starts in its
        // tutorial. The assertion on isTutorialRunning guards that assumption before anything else
        // is checked.
        if (c.tutorial) {
            loadSave(R"({"diamond":0,"is_new_user":false})");
        } else {
            loadSave(savePastTutorial(kRoom));
        }
        // With a banner ready in every case, the later showAd check depends on the tutorial alone
        // and not on whether an ad had arrived.
        loadBanner();
        MyRoomLayer* layer = openRoom();
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ(layer->isTutorialRunning(), c.tutorial);
        // Kept from before the click, because the check is that the button flips the menu,
        // whichever way it started.
        const bool expanded = layer->isMenuExpanded();
        // Drops the ad calls made while the room opened, so that a banner seen later comes from
        // the button.
        ads.clear();
        (layer->*c.button)(nullptr);
        Node* popup = layer->getCurrentPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getParent(), layer->getRootDialog());
        EXPECT_EQ(popup->getPosition(), Point(568, 250));
        EXPECT_EQ(popup->getTag(), c.tag);
        EXPECT_NE(layer->isMenuExpanded(), expanded);
        // kRoom has an empty food entry and the tutorial save none, so there may be no progress
        // bar; a missing bar counts as hidden here.
        EXPECT_FALSE(layer->getFoodProgressBar() && layer->getFoodProgressBar()->isVisible());
        EXPECT_FALSE(visible(ROOM_MENU_TOGGLE_TAG));
        EXPECT_TRUE(visible(ROOM_POPUP_CLOSE_TAG));
        EXPECT_FALSE(layer->getBackBtn()->isVisible());
        EXPECT_EQ(ads.called("showAd(banner)"), !c.tutorial);
        // The popup's type picks the delegate check. The last branch asserts the gift collection,
        // so a popup of some other type fails instead of slipping through.
        if (auto* shop = dynamic_cast<MyRoomShop*>(popup)) {
            EXPECT_EQ(shop->getDelegate(), layer);
            EXPECT_EQ(shop->isTutorialMode(), c.tutorial);
        } else if (auto* visitors = dynamic_cast<MyRoomVisitorCollection*>(popup)) {
            EXPECT_EQ(visitors->mDelegate, layer);
        } else {
            auto* gifts = dynamic_cast<MyRoomGiftCollection*>(popup);
            ASSERT_NE(gifts, nullptr);
            EXPECT_EQ(gifts->mDelegate, layer);
        }
        Director::getInstance()->reset();
    }
}

TEST_F(RoomInteractionsTest, TheGiftBoxOpensOnceReplacesOtherPopupsAndTakesADetailWithItsCollection) {
    MyRoomLayer* layer = openWith(kRoom);
    ASSERT_NE(layer, nullptr);
    layer->onBtnMessage(nullptr);
    auto* box = dynamic_cast<MyRoomMessage*>(layer->getCurrentPopup());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getTag(), ROOM_POPUP_GIFT_BOX);
    EXPECT_EQ(box->getData(), layer->getGiftList());
    EXPECT_EQ(box->mDelegate, layer);
    EXPECT_FALSE(layer->isMenuExpanded());

    // Pressing the button again must keep the very same box, hence the pointer comparison; a
    // rebuilt box with the same tag would not do.
    layer->onBtnMessage(nullptr);
    EXPECT_EQ(layer->getCurrentPopup(), box);
    layer->onBtnClose(nullptr);

    // Over the shop, the shop goes first.
    layer->onBtnShop(nullptr);
    Node* shop = layer->getCurrentPopup();
    // The shop leaves the menu unfolded and the gift box leaves it folded, so this flag has to
    // drop again when the box takes the shop's place.
    EXPECT_TRUE(layer->isMenuExpanded());
    layer->onBtnMessage(nullptr);
    EXPECT_EQ(shop->getParent(), nullptr);
    EXPECT_EQ(layer->getCurrentPopup()->getTag(), ROOM_POPUP_GIFT_BOX);
    EXPECT_FALSE(layer->isMenuExpanded());
    layer->onBtnClose(nullptr);

    // Over a detail, the detail and its collection go.
    layer->onBtnVisitorCollection(nullptr);
    auto* collection = dynamic_cast<MyRoomVisitorCollection*>(layer->getCurrentPopup());
    ASSERT_NE(collection, nullptr);
    // The detail becomes the current popup while its collection stays beneath it with touches off.
    // From here two popups are open, and the gift box has to clear both.
    layer->onVisitorCollectionClick("bo");
    EXPECT_FALSE(collection->isTouchEnabled());
    auto* detail = dynamic_cast<MyRoomVisitorDetail*>(layer->getCurrentPopup());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getUid(), "bo");
    EXPECT_EQ(detail->getTag(), ROOM_POPUP_VISITOR_DETAIL);
    layer->onBtnMessage(nullptr);
    EXPECT_EQ(collection->getParent(), nullptr);
    EXPECT_EQ(detail->getParent(), nullptr);
    EXPECT_EQ(layer->getCurrentPopup()->getTag(), ROOM_POPUP_GIFT_BOX);
    // One child left in the root dialog means the box is alone there; a check of the current popup
    // would miss a leftover underneath.
    EXPECT_EQ(layer->getRootDialog()->getChildren().size(), 1u);
}

TEST_F(RoomInteractionsTest, AGiftDetailLiesOverItsCollectionWithTheCollectionsItemsOff) {
    MyRoomLayer* layer = openWith(kRoom);
    ASSERT_NE(layer, nullptr);
    layer->onBtnGiftCollection(nullptr);
    auto* collection = dynamic_cast<MyRoomGiftCollection*>(layer->getCurrentPopup());
    ASSERT_NE(collection, nullptr);
    layer->onGiftCollectionClick("bo");
    // The gift collection has its menu items switched off, where the visitor collection has its
    // touches switched off; the two are blocked by different means.
    EXPECT_FALSE(collection->isMenuItemsEnabled());
    auto* detail = dynamic_cast<MyRoomGiftDetail*>(layer->getCurrentPopup());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getUid(), "bo");
    EXPECT_EQ(detail->getTag(), ROOM_POPUP_GIFT_DETAIL);
    EXPECT_EQ(collection->getParent(), layer->getRootDialog());
}

// ---- the food bowl ----

TEST_F(RoomInteractionsTest, ABowlTapTogglesTheBarsOrOpensTheShopOnceTheFoodIsUsedUp) {
    // Both records hold food1, which lasts an hour: served 60 s ago it still has most of its time,
    // served 3600 s ago it is used up to the second.
    const std::string lasting = R"("food":{"id":"food1","time":")" + timeFrom(kNow, -60) + "\"}";
    const std::string usedUp = R"("food":{"id":"food1","time":")" + timeFrom(kNow, -3600) + "\"}";
    // The last two fields are the expected outcome of one tap. A missing food key still toggles
    // the bars, but an empty or unknown food does neither thing, so "no key" and "{}" are not the
    // same to the bowl.
    struct Case {
        const char* name;
        std::string food;  // room_status member, "" for none
        bool toggles;
        bool opensShop;
    } cases[] = {
        {"no food key", "", true, false},
        {"empty food", R"("food":{})", false, false},
        {"unknown food", R"("food":{"id":"food99","time":")" + std::string(kNow) + "\"}", false, false},
        {"food lasting", lasting, true, false},
        {"food used up", usedUp, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string room = R"("room_status":{"item_location":{"1":"wall1","2":"floor1"})";
        // The comma comes with the food member, so the case without food stays valid JSON.
        if (!c.food.empty()) room += "," + c.food;
        room += "}";
        loadBanner();
        MyRoomLayer* layer = openWith(room);
        ASSERT_NE(layer, nullptr);
        Node* bar = tagged(ROOM_FOOD_BAR_TAG);
        ASSERT_NE(bar, nullptr);
        // Both bars start hidden, so one tap has a known result: visible if it toggled, hidden if
        // not. The progress bar may be missing when the room has no usable food, hence the test
        // for null.
        bar->setVisible(false);
        if (layer->getFoodProgressBar()) layer->getFoodProgressBar()->setVisible(false);
        ads.clear();
        const bool expanded = layer->isMenuExpanded();
        tapAt(Point(400, 60));
        EXPECT_EQ(bar->isVisible(), c.toggles);
        auto* shop = dynamic_cast<MyRoomShop*>(layer->getCurrentPopup());
        EXPECT_EQ(shop != nullptr, c.opensShop);
        // Reached by way of the bowl, the shop opens on its food tab, shows no banner although one
        // is cached, and leaves the side menu as it was. The side menu's own shop button does the
        // opposite on the last two.
        if (shop) {
            EXPECT_EQ(shop->getCurrentTab(), ROOM_SHOP_TAB_FOOD);
            EXPECT_FALSE(ads.called("showAd(banner)"));
            EXPECT_EQ(layer->isMenuExpanded(), expanded);
        }
        if (c.toggles) {
            // The second tap hides the bar again, which leaves it in the state that the next two
            // taps must not change.
            tapAt(Point(400, 60));
            EXPECT_FALSE(bar->isVisible());
            // Outside the bowl, or under a popup, the bars stay as they are.
            tapAt(Point(700, 60));
            EXPECT_FALSE(bar->isVisible());
            // The same spot that toggled the bar before is now under a popup, so a change here
            // would mean that the touch went through.
            layer->onBtnVisitorCollection(nullptr);
            tapAt(Point(400, 60));
            EXPECT_FALSE(bar->isVisible());
        }
        Director::getInstance()->reset();
    }
}

TEST_F(RoomInteractionsTest, OnAWideScreenTheBowlAnswersWhereItIsDrawn) {
    // The layer is 1136 wide and is centred in the 1280 wide frame, which leaves (1280 - 1136) / 2
    // = 72 on either side. Layer x 300 is therefore drawn at 372, and the tap must be measured in
    // the layer's space, not the screen's.
    useFrame(1280, 640);
    // With no food key at all a bowl tap toggles the bars, so the bar's visibility tells whether
    // the tap was recognised.
    MyRoomLayer* layer = openWith(R"("room_status":{"item_location":{"1":"wall1"}})");
    ASSERT_NE(layer, nullptr);
    Node* bar = tagged(ROOM_FOOD_BAR_TAG);
    ASSERT_NE(bar, nullptr);
    bar->setVisible(false);
    const Point drawn = layer->convertToWorldSpace(Point(300, 60));
    EXPECT_FLOAT_EQ(drawn.x, 372.f);
    tapAt(drawn);
    EXPECT_TRUE(bar->isVisible());
}

// ---- wiggling objects ----

TEST_F(RoomInteractionsTest, OfOverlappingObjectsTheHigherWigglesOnceAtATime) {
    MyRoomLayer* layer = openWith(kRoom);
    ASSERT_NE(layer, nullptr);
    Node* root = layer->getRootObject();
    // Adds a plain sprite to the room's object root under an object tag, which is 1000 plus the
    // slot. All five share one picture, so only position, depth and slot tell them apart.
    auto sprite = [&](int tag, int z, const Point& at) {
        Sprite* s = Sprite::createWithSpriteFrameName("agit_shop_sofa1.png");
        s->setPosition(at);
        root->addChild(s, z, tag);
        return s;
    };
    Sprite* low = sprite(1012, 2, Point(600, 300));
    Sprite* high = sprite(1013, 3, Point(620, 300));
    Sprite* first = sprite(1008, 4, Point(900, 300));
    Sprite* second = sprite(1014, 4, Point(910, 300));
    Sprite* wall = sprite(1001, 9, Point(200, 300));
    // x 610 lies between the sprites at 600 and 620 and within both; depth 3 must win over depth
    // 2.
    tapAt(layer->convertToWorldSpace(Point(610, 300)));
    EXPECT_EQ(low->getActionByTag(ROOM_WIGGLE_ACTION_TAG), nullptr);
    Action* wiggle = high->getActionByTag(ROOM_WIGGLE_ACTION_TAG);
    ASSERT_NE(wiggle, nullptr);
    // A tenth of a second is less than the 0.21 s a wiggle takes, so the action is still running
    // at the next tap. Finding the same Action object afterwards shows that it was neither
    // restarted nor replaced.
    frame(0.1f);
    tapAt(layer->convertToWorldSpace(Point(610, 300)));
    EXPECT_EQ(high->getActionByTag(ROOM_WIGGLE_ACTION_TAG), wiggle);
    // Both sprites here have depth 4, so depth cannot decide; the one added first wiggles.
    tapAt(layer->convertToWorldSpace(Point(905, 300)));
    EXPECT_NE(first->getActionByTag(ROOM_WIGGLE_ACTION_TAG), nullptr);
    EXPECT_EQ(second->getActionByTag(ROOM_WIGGLE_ACTION_TAG), nullptr);
    // The wall's sprite has the greatest depth of the five and still stays still, so its slot
    // excludes it and not its order.
    tapAt(layer->convertToWorldSpace(Point(200, 300)));
    EXPECT_EQ(wall->getActionByTag(ROOM_WIGGLE_ACTION_TAG), nullptr);
    // +3, -6, +3 degrees over 0.21 s end where they began.
    for (int i = 0; i < 30; ++i) frame(0.01f);
    // The 0.1 s frame and thirty of 0.01 s make 0.4 s, well past the end. The rotation gets a
    // small tolerance because it is summed from frame steps.
    EXPECT_EQ(high->getActionByTag(ROOM_WIGGLE_ACTION_TAG), nullptr);
    EXPECT_NEAR(high->getRotation(), 0.f, 0.01f);

    // With a popup open, or once leaving, nothing wiggles.
    layer->onBtnVisitorCollection(nullptr);
    tapAt(layer->convertToWorldSpace(Point(610, 300)));
    EXPECT_EQ(high->getActionByTag(ROOM_WIGGLE_ACTION_TAG), nullptr);
    // The popup is closed before going home, so that the last tap is refused for leaving and not
    // for the popup again.
    layer->onBtnClose(nullptr);
    layer->onBtnHome(nullptr);
    tapAt(layer->convertToWorldSpace(Point(610, 300)));
    EXPECT_EQ(high->getActionByTag(ROOM_WIGGLE_ACTION_TAG), nullptr);
}

// ---- placing ----

TEST_F(RoomInteractionsTest, TheSlotChooserShowsTheObjectsSlotsOverABlockAndItsCloseButtonPlacesNothing) {
    MyRoomLayer* layer = openWith(kRoom, 500);
    ASSERT_NE(layer, nullptr);
    layer->onRoomItemClick("sofa1");
    ItemPlaceMenu* menu = chooser();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getZOrder(), MyRoomLayer::kDialogZOrder);
    EXPECT_EQ(menu->mDelegate, layer);
    Node* slots = menu->getChildByTag(ItemPlaceMenu::kSlotMenuTag);
    ASSERT_NE(slots, nullptr);
    // Tag 999 is not a slot; it shows for food too. Besides it, just the slots that sofa1 may take
    // are visible, and the others stay in the menu hidden.
    for (Node* item : slots->getChildren()) {
        const int tag = item->getTag();
        EXPECT_EQ(item->isVisible(), tag == 7 || tag == 8 || tag == 999) << tag;
    }
    EXPECT_FALSE(menu->mRemoveLabel->isVisible());
    EXPECT_FALSE(menu->mRemoveBtn->isVisible());
    EXPECT_EQ(dynamic_cast<Menu*>(slots)->getTouchPriority(), ItemPlaceMenu::kTouchPriority);
    ASSERT_NE(menu->mBlockLayer, nullptr);
    EXPECT_EQ(menu->mBlockLayer->getChildren().size(), 1u);
    menu->onClose(nullptr);
    // The chooser is looked up after a frame has run, so its removal has had time to finish.
    frame();
    EXPECT_EQ(chooser(), nullptr);
    EXPECT_EQ(dm->getUserGold(), 500);
    EXPECT_FALSE(dm->didBuyRoomItem("sofa1"));
}

TEST_F(RoomInteractionsTest, PlacingOnAVisitorsSlotAsksFirstAndPaysOnlyOnceConfirmed) {
    MyRoomLayer* layer = openWith(kRoom, 500);
    ASSERT_NE(layer, nullptr);
    // A figure's tag is 2000 plus its slot and an object's is 1000 plus it, so 2009 is bo and 1009
    // is what stands on slot 9.
    ASSERT_NE(tagged(2009), nullptr);
    // Closing the dialog leaves everything as it was.
    layer->onRoomItemClick("shelf1");
    // Calling the layer directly leaves the chooser open, which is why it is closed by hand below.
    // The second round clicks the slot in the menu itself, and there the chooser goes by itself.
    layer->onLocationClick(9);
    Dialog* dialog = layer->getDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTag(), ROOM_DIALOG_REPLACE_ITEM);
    EXPECT_EQ(dialog->getZOrder(), MyRoomLayer::kDialogZOrder);
    EXPECT_EQ(dialog->mMsgStr, dm->getLocalizedString("msg_remove_visitor"));
    EXPECT_EQ(dialog->mBtnStr, dm->getLocalizedString("item_replace"));
    layer->onDialogClose(dialog);
    chooser()->onClose(nullptr);
    frame();
    EXPECT_EQ(layer->getDialog(), nullptr);
    EXPECT_NE(tagged(2009), nullptr);
    EXPECT_EQ(dm->getUserGold(), 500);

    // Forgets the calls made so far, so that the purchase log and the uploads below belong to this
    // round.
    JavaSide::clearCalls();
    layer->onRoomItemClick("shelf1");
    ItemPlaceMenu* menu = chooser();
    ASSERT_NE(menu, nullptr);
    Node* nine = menu->getChildByTag(ItemPlaceMenu::kSlotMenuTag)->getChildByTag(9);
    menu->onLocationClick(nine);
    frame();
    EXPECT_EQ(chooser(), nullptr);
    dialog = layer->getDialog();
    ASSERT_NE(dialog, nullptr);
    // Answering runs the whole held-back purchase: bo's figure and entry go, shelf1 is bought for
    // 150 (500 - 150 = 350), and it takes slot 9 in the data and on screen.
    layer->onDialogClicked(dialog, 0);
    EXPECT_EQ(layer->getDialog(), nullptr);
    EXPECT_EQ(tagged(2009), nullptr);
    EXPECT_EQ(dm->getRoomVisitorData()->objectForKey("bo"), nullptr);
    EXPECT_TRUE(dm->didBuyRoomItem("shelf1"));
    EXPECT_EQ(dm->getUserGold(), 350);
    EXPECT_EQ(dm->getRoomItemLocation("shelf1"), 9);
    EXPECT_NE(layer->getRootObject()->getChildByTag(1009), nullptr);
    EXPECT_EQ(webLogOf("agit_buy_object"),
              std::vector<std::string>{
                  R"({"name":"agit_buy_object","pairs":[["uid","shelf1"],["price","150"],["location","9"]]})"});
    // At least one upload is asked for, because how many saves the steps add up to is not part of
    // the rule.
    EXPECT_GE(uploads(), 1);
    auto* gold = dynamic_cast<LabelTTF*>(tagged(ROOM_GOLD_LABEL_TAG));
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->getString(), "350");

    // Owned already: not paid for again, no purchase logged.
    layer->onRoomItemClick("shelf1");
    // Nobody sits at slot 12, so the object is placed at once, without a dialog. The log was not
    // cleared in between, so a size of one means that nothing was added.
    layer->onLocationClick(12);
    EXPECT_EQ(dm->getUserGold(), 350);
    EXPECT_EQ(webLogOf("agit_buy_object").size(), 1u);
    auto* twelve = dynamic_cast<String*>(dm->getRoomItemData()->objectForKey("12"));
    ASSERT_NE(twelve, nullptr);
    EXPECT_EQ(twelve->str(), "shelf1");
}

TEST_F(RoomInteractionsTest, StoringAnObjectAVisitorUsesRemovesFigureEntrySlotAndNode) {
    MyRoomLayer* layer = openWith(kRoom);
    ASSERT_NE(layer, nullptr);
    layer->removeRoomItem("lamp1");
    Dialog* dialog = layer->getDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->getTag(), ROOM_DIALOG_REMOVE_ITEM);
    // The answer is the same call as for a replacement; the dialog's tag makes it clear the slot
    // instead of buying something for it.
    layer->onDialogClicked(dialog, 0);
    EXPECT_EQ(tagged(2009), nullptr);
    EXPECT_EQ(dm->getRoomVisitorData()->objectForKey("bo"), nullptr);
    EXPECT_EQ(dm->getRoomItemData()->objectForKey("9"), nullptr);
    EXPECT_EQ(layer->getRootObject()->getChildByTag(1009), nullptr);
    EXPECT_FALSE(dm->isRoomItemPlaced("lamp1"));
    EXPECT_EQ(layer->getDialog(), nullptr);
}

TEST_F(RoomInteractionsTest, FoodGoesToTheBowlAndAGoldPackLeavesTheShopOpen) {
    MyRoomLayer* layer = openWith(kRoom, 100, 50);
    ASSERT_NE(layer, nullptr);
    layer->onRoomFoodClick("food2");
    ItemPlaceMenu* menu = chooser();
    ASSERT_NE(menu, nullptr);
    for (Node* item : menu->getChildByTag(ItemPlaceMenu::kSlotMenuTag)->getChildren())
        EXPECT_EQ(item->isVisible(), item->getTag() == 6 || item->getTag() == 999);
    // Food2 costs 30, so 100 gold becomes 70. The slot passed in is ignored, and the food is
    // recorded with the current time as its serving time.
    layer->onLocationClick(3);  // whatever the slot
    EXPECT_EQ(dm->getUserGold(), 70);
    auto* food = dynamic_cast<Dictionary*>(roomStatus("food"));
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(dynamic_cast<String*>(food->objectForKey("id"))->str(), "food2");
    EXPECT_EQ(dynamic_cast<String*>(food->objectForKey("time"))->str(), kNow);
    EXPECT_EQ(webLogOf("agit_buy_food"),
              std::vector<std::string>{R"({"name":"agit_buy_food","pairs":[["uid","food2"],["price","30"]]})"});

    layer->onBtnShop(nullptr);
    Node* shop = layer->getCurrentPopup();
    // The pack trades 10 diamonds for 300 gold: 50 becomes 40, and the 70 left after the food
    // becomes 370. The shop must remain the current popup.
    layer->onRoomGoldClick("gold.small");
    EXPECT_EQ(dm->getUserDiamond(), 40);
    EXPECT_EQ(dm->getUserGold(), 370);
    EXPECT_EQ(layer->getCurrentPopup(), shop);
    EXPECT_EQ(dynamic_cast<LabelTTF*>(tagged(ROOM_DIAMOND_LABEL_TAG))->getString(), "40");
}

// ---- dialogs, the share reward and the offer wall ----

TEST_F(RoomInteractionsTest, TheChatsDialogsGiveTheRoomItsTouchesBack) {
    MyRoomLayer* layer = openWith(kRoom);
    ASSERT_NE(layer, nullptr);
    QVChatManager::ChatOn(true);
    // With identifier 0 the chat button brings up the nickname dialog first, not the chat window.
    QVChatManager::GetUserInfo().identifier = 0;
    layer->onBtnChat(nullptr);
    // The Ref keeps the dialog alive after the manager lets go of it, so its parent can still be
    // read below. The window is held the same way.
    Ref<DialogNickName> nick(QVChatManager::GetNickNameDialog());
    ASSERT_NE(nick.get(), nullptr);
    EXPECT_FALSE(layer->isTouchEnabled());
    // A name given: the dialog goes, the data is saved with upload and the
    // window comes up in its place.
    QVChatManager::UpdateUserName("Kim");
    JavaSide::clearCalls();
    layer->onDialogClicked(nick, 0);
    testsupport::launcherFrame();
    EXPECT_EQ(nick->getParent(), nullptr);
    EXPECT_EQ(QVChatManager::GetNickNameDialog(), nullptr);
    EXPECT_GE(uploads(), 1);
    Ref<ChatDialog> window(QVChatManager::GetChatDialog());
    ASSERT_NE(window.get(), nullptr);
    // One blocking window has replaced another, so the room's touches must stay off in between and
    // return when the chat window closes.
    EXPECT_FALSE(layer->isTouchEnabled());

    // The window's close hides it and gives the room its touches back.
    layer->onDialogClose(window);
    EXPECT_EQ(QVChatManager::GetChatDialog(), nullptr);
    EXPECT_EQ(window->getParent(), nullptr);
    EXPECT_TRUE(layer->isTouchEnabled());
    // The chat switch is static and would outlast this test, so it is turned off again for those
    // that follow.
    QVChatManager::ChatOn(false);
}

TEST_F(RoomInteractionsTest, TheShareRewardAndTheOfferWallRefreshTheBalances) {
    MyRoomLayer* layer = openWith(kRoom, 0, 5);
    ASSERT_NE(layer, nullptr);
    // The share reward is 10 diamonds, 5 + 10 = 15, and the label follows at once.
    layer->onAgitShareDialogClicked();
    EXPECT_EQ(dm->getUserDiamond(), 15);
    EXPECT_EQ(dynamic_cast<LabelTTF*>(tagged(ROOM_DIAMOND_LABEL_TAG))->getString(), "15");

    JavaSide::clearCalls();
    layer->onTnkClick();
    EXPECT_EQ(TNKManager::sharedManager()->delegate, layer);
    EXPECT_FALSE(JavaSide::calls("GameActivity.showAdList").empty());
    // Raises the balance to 22 behind the label's back, so that the label shows exactly when the
    // refresh happens. It comes with a delay: still 15 after 0.4 s, 22 after 0.6 s.
    dm->gainDiamond(7, false);
    layer->onTnkPurchaseItem();
    frame(0.4f);
    EXPECT_EQ(dynamic_cast<LabelTTF*>(tagged(ROOM_DIAMOND_LABEL_TAG))->getString(), "15");
    frame(0.2f);
    EXPECT_EQ(dynamic_cast<LabelTTF*>(tagged(ROOM_DIAMOND_LABEL_TAG))->getString(), "22");

    // The manager is shared and outlives the room, so a room that goes away must take itself out
    // as delegate; otherwise a later callback would reach a destroyed layer.
    Director::getInstance()->reset();
    frame();
    EXPECT_EQ(TNKManager::sharedManager()->delegate, nullptr);
}
