// The gift collection and the gift detail: the cells' grid, the "new"
// badges, touches on received and unreceived gifts, the priorities of
// successive openings and the detail's texts and share.
#include <gtest/gtest.h>

#include <json/json.h>

#include <sstream>

#include "support/JsonText.h"
#include "AgitShareDialog.h"
#include "DataManager.h"
#include "GiftCell.h"
#include "MyRoomGiftCollection.h"
#include "MyRoomGiftDetail.h"
#include "Utils.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "support/TouchInjector.h"
#include "support/jvm/LauncherFrames.h"
#include "support/jvm/RoomDriver.h"

using namespace engine;
using testsupport::JavaSide;

// Opens the room on a chosen save and works the gift collection through the room layer's handlers
// and real taps. The helpers build on one another: useVisitors may swap the catalogue first,
// openWith then logs in, loads the save and returns the layer, and openCollection returns the
// popup whose cells the other helpers search. The pointers they return belong to the scene tree,
// so after the collection is closed or the room is opened anew, a test has to fetch the collection
// and its cells again.
class GiftCollectionTest : public testsupport::RoomTest {
protected:
    // The content catalogue with `count` copies of bo ("v1", "v2", ...) as
    // its only visitors.
    void useVisitors(int count) {
        Json::Value root = testsupport::parseJson(contentCatalogue());
        // A copy, not a reference: the whole "data" object is replaced further down, and bo's
        // entry has to outlive it.
        Json::Value bo = root["room_visitor"]["data"]["bo"];
        // The catalogue takes only visitors whose picture is loaded: each
        // borrows bo's.
        MyRoomLayer::loadSheets();
        SpriteFrame* picture = SpriteFrameCache::getInstance()->spriteFrameByName("agit_friend_bo1.png");
        ASSERT_NE(picture, nullptr);
        Json::Value order(Json::arrayValue);
        Json::Value data(Json::objectValue);
        for (int i = 1; i <= count; ++i) {
            // For i = 1 the uid is "v1" and the borrowed picture is registered as
            // "agit_friend_v11.png": the uid, then the fixed "1.png".
            const std::string uid = "v" + std::to_string(i);
            order.append(uid);
            SpriteFrameCache::getInstance()->addSpriteFrame(picture, "agit_friend_" + uid + "1.png");
            data[uid] = bo;
        }
        // With a count of 0 the loop adds nothing, and the empty array and empty object typed
        // above go in, which makes a catalogue without visitors.
        root["room_visitor"]["order"] = order;
        root["room_visitor"]["data"] = data;
        loadCatalogue(testsupport::writeJson(root));
        // Stops here if the catalogue dropped a copy, so that a wrong number of cells later on
        // speaks of the grid and not of the data.
        ASSERT_EQ(dm->getRoomVisitorList().size(), static_cast<std::size_t>(count));
    }
    // `room` is a run of JSON fields without braces or a trailing comma. The comma is put in only
    // when there are such fields, since "" would otherwise leave a stray one before check_time.
    // The check time lies 60 seconds back, well within the 1800 second interval, so entering runs
    // no room check.
    MyRoomLayer* openWith(const std::string& room) {
        logIn();
        loadSave(savePastTutorial(room + (room.empty() ? "" : ",") + R"("check_time":")" + timeFrom(kNow, -60) + "\""));
        return openRoom();
    }
    // Returns null when the room's open popup is something other than a gift collection, so
    // callers assert on the result before they use it.
    MyRoomGiftCollection* openCollection(MyRoomLayer* layer) {
        layer->onBtnGiftCollection(nullptr);
        launcherFrame();
        return dynamic_cast<MyRoomGiftCollection*>(layer->getCurrentPopup());
    }
    // Keeps the container's child order, which the grid test reads as catalogue order: index 0 is
    // "v1". Children that are not cells are passed over, and a collection without a scroll view
    // gives an empty list.
    static std::vector<GiftCell*> cells(MyRoomGiftCollection* collection) {
        std::vector<GiftCell*> out;
        if (!collection->getScrollView()) return out;
        for (Node* child : collection->getScrollView()->getContainer()->getChildren())
            if (auto* cell = dynamic_cast<GiftCell*>(child)) out.push_back(cell);
        return out;
    }
    static GiftCell* cellOf(MyRoomGiftCollection* collection, const std::string& uid) {
        for (GiftCell* cell : cells(collection))
            if (cell->getUid() == uid) return cell;
        return nullptr;
    }
    // The search is recursive because the button is not the cell's own child: it sits in a Menu
    // inside the cell. Null when the tag is not found or belongs to another type.
    static MenuItem* button(GiftCell* cell) {
        return dynamic_cast<MenuItem*>(Utils::getChildByTagRecursive(cell, TAG_GIFT_CELL_BUTTON));
    }
    // The qualified name is needed: inside the class a plain launcherFrame() would find this
    // function again and call itself without end.
    static void launcherFrame() { testsupport::launcherFrame(); }
    // Taps the node's local origin, turned into world coordinates, which is why the injector is
    // set to GL coordinates. The frame afterwards lets the scene act on the touch before the test
    // looks at it.
    static void tapOn(Node* node) {
        testsupport::TouchInjector(testsupport::TouchInjector::Coords::GL).tap(node->convertToWorldSpace(Point(0, 0)));
        launcherFrame();
    }
    // "?" stands for a missing node or one that is not a label, and so differs from a label with
    // empty text. A null node is fine, as dynamic_cast turns null into null.
    static std::string textOf(Node* node) {
        auto* label = dynamic_cast<LabelTTF*>(node);
        return label ? label->getString() : "?";
    }
};

// Nine visitors make rows of 4, 4 and 1, which is enough to see the wrap after the fourth cell, a
// full middle row and a last row with one cell.
TEST_F(GiftCollectionTest, CellsSitFourToARowWithTheFirstRowAtTheTopOfTheView) {
    useVisitors(9);
    MyRoomLayer* layer = openWith("");
    ASSERT_NE(layer, nullptr);
    MyRoomGiftCollection* collection = openCollection(layer);
    ASSERT_NE(collection, nullptr);
    NoloScrollView* view = collection->getScrollView();
    ASSERT_NE(view, nullptr);
    const std::vector<GiftCell*> all = cells(collection);
    ASSERT_EQ(all.size(), 9u);
    // Columns are 230 apart, starting at 223. Rows are 260 apart and counted from the top: 650,
    // then 390 for index 4 and 130 for index 8.
    const float xs[] = {223, 453, 683, 913};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(all[i]->getPosition(), Point(xs[i], 650)) << i;
    EXPECT_EQ(all[4]->getPosition(), Point(223, 390));
    EXPECT_EQ(all[8]->getPosition(), Point(223, 130));
    EXPECT_EQ(all[0]->getUid(), "v1");
    EXPECT_EQ(all[0]->getScale(), 0.8f);
    // The height is rows times 260: 3 x 260 = 780. The first row's 650 is 780 less half a row,
    // 130.
    EXPECT_EQ(view->getContainer()->getContentSize(), Size(1136, 780));
    EXPECT_EQ(view->getViewSize(), Size(1136, 470));
    EXPECT_EQ(view->getPosition(), Point(0, 85));
    EXPECT_EQ(view->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_EQ(view->getZOrder(), MyRoomGiftCollection::kScrollViewZOrder);
    EXPECT_EQ(view->getDirection(), NoloScrollView::kDirectionVertical);

    // The first card lies inside the view as it opens.
    const Rect shown = view->getViewRect();
    const Point card = all[0]->convertToWorldSpace(Point(0, 0));
    EXPECT_TRUE(shown.containsPoint(card)) << card.x << "," << card.y;
    // The content is 780 high and the view 470, so with their tops level 310 of it hang below the
    // view. The first row, at 650, is then 340 above the view's lower edge, and the last, at 130,
    // is 180 beneath it.
    EXPECT_FALSE(shown.containsPoint(all[8]->convertToWorldSpace(Point(0, 0)))) << "the last row below it";

    // The second half opens a new room on an empty catalogue. Both pointers are assigned again,
    // since the earlier layer and collection belong to the room before.
    useVisitors(0);
    layer = openWith("");
    ASSERT_NE(layer, nullptr);
    collection = openCollection(layer);
    ASSERT_NE(collection, nullptr);
    EXPECT_TRUE(cells(collection).empty());
    // No visitors still leave the height of one row, 260, and not 0.
    EXPECT_EQ(collection->getScrollView()->getContainer()->getContentSize(), Size(1136, 260));
}

// bo's gift is received but not in a checked list, and that pair of facts gives the badge. Bora
// has no gift in this save and serves as the counterpart in each step.
TEST_F(GiftCollectionTest, ANewGiftsBadgeGoesAtItsTouchAndStaysAwayAfterItsDetail) {
    MyRoomLayer* layer = openWith(R"("received_gifts":["bo"])");
    ASSERT_NE(layer, nullptr);
    MyRoomGiftCollection* collection = openCollection(layer);
    ASSERT_NE(collection, nullptr);
    GiftCell* bo = cellOf(collection, "bo");
    GiftCell* bora = cellOf(collection, "bora");
    ASSERT_TRUE(bo && bora);

    auto* badge = dynamic_cast<Sprite*>(bo->getChildByTag(TAG_GIFT_NEW_BADGE));
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->isFrameDisplayed(SpriteFrameCache::getInstance()->spriteFrameByName("agit_badge_new.png")));
    EXPECT_EQ(badge->getPosition(), Point(120, 140));
    EXPECT_EQ(badge->getScale(), 1.5f);
    EXPECT_EQ(badge->getZOrder(), 10);
    EXPECT_EQ(bora->getChildByTag(TAG_GIFT_NEW_BADGE), nullptr);

    // Received: the found picture, the gift's name and an open button.
    auto* picture = dynamic_cast<Sprite*>(Utils::getChildByTagRecursive(bo, TAG_GIFT_CELL_PICTURE));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isFrameDisplayed(SpriteFrameCache::getInstance()->spriteFrameByName("agit_pic_found.png")));
    Node* name = Utils::getChildByTagRecursive(bo, TAG_GIFT_CELL_NAME);
    EXPECT_TRUE(name->isVisible());
    EXPECT_EQ(textOf(name), "Bo's Gift");
    EXPECT_TRUE(button(bo)->isEnabled());
    // Not received: nothing to see, nothing to touch.
    EXPECT_FALSE(Utils::getChildByTagRecursive(bora, TAG_GIFT_CELL_NAME)->isVisible());
    EXPECT_FALSE(button(bora)->isEnabled());
    // Sends a real touch to the disabled button: the collection must still be the open popup
    // afterwards, so no detail came up.
    tapOn(button(bora));
    EXPECT_EQ(layer->getCurrentPopup(), collection);

    tapOn(button(bo));
    // Looks at the same cell as before the tap. The collection stays in place beneath the detail,
    // so `bo` is still the cell on show.
    EXPECT_EQ(bo->getChildByTag(TAG_GIFT_NEW_BADGE), nullptr);
    auto* detail = dynamic_cast<MyRoomGiftDetail*>(layer->getCurrentPopup());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getUid(), "bo");
    EXPECT_TRUE(Utils::arrayContainsString(dm->getCheckedGiftList(), "bo"));

    // While the detail is open the collection takes no touch; closed, only
    // received gifts answer again.
    EXPECT_FALSE(collection->getScrollView()->isTouchEnabled());
    EXPECT_FALSE(button(bo)->isEnabled());
    layer->onBtnClose(nullptr);
    EXPECT_EQ(layer->getCurrentPopup(), collection);
    EXPECT_TRUE(collection->getScrollView()->isTouchEnabled());
    EXPECT_TRUE(button(bo)->isEnabled());
    EXPECT_FALSE(button(bora)->isEnabled());

    // The first close took away the detail; this one closes the collection itself. From here on
    // the old cells are not used again, and the reopened collection has to leave the badge out
    // from the checked list alone.
    layer->onBtnClose(nullptr);
    launcherFrame();
    collection = openCollection(layer);
    ASSERT_NE(collection, nullptr);
    ASSERT_NE(cellOf(collection, "bo"), nullptr);
    EXPECT_EQ(cellOf(collection, "bo")->getChildByTag(TAG_GIFT_NEW_BADGE), nullptr);
}

TEST_F(GiftCollectionTest, EachOpeningLiesTenBelowTheLastButStaysAboveTheDetail) {
    MyRoomLayer* layer = openWith(R"("received_gifts":["bo"])");
    ASSERT_NE(layer, nullptr);
    // The priority is static and outlives each collection, so other tests in the same process may
    // have lowered it already. The expected values are therefore counted from what it is now and
    // not from a fixed number.
    const int start = MyRoomGiftCollection::getTouchPriority();
    for (int i = 1; i <= 3; ++i) {
        MyRoomGiftCollection* collection = openCollection(layer);
        ASSERT_NE(collection, nullptr);
        // Each opening takes off ten until kLowestPriority is reached, after which the value stays
        // there, whatever the start was.
        const int expected = std::max(start - 10 * i, MyRoomGiftCollection::kLowestPriority);
        EXPECT_EQ(MyRoomGiftCollection::getTouchPriority(), expected);
        EXPECT_EQ(collection->getScrollView()->getTouchPriority(), expected);
        // The touch priority and mode are the Menu's and not the MenuItem's, hence the step up to
        // the parent.
        auto* menu = dynamic_cast<Menu*>(button(cellOf(collection, "bo"))->getParent());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getTouchPriority(), expected);
        EXPECT_EQ(menu->getTouchMode(), TouchMode::OneByOne);
        EXPECT_TRUE(menu->isIgnoreTouchWhileScrolling());
        // Closing does not give the ten back: the next round expects a value lower again, or the
        // floor.
        layer->onBtnClose(nullptr);
        launcherFrame();
    }
    // Ten more openings make thirteen, a drop of up to 130 in all. The value must end at -590,
    // which is still a greater number than the detail's priority.
    for (int i = 0; i < 10; ++i) {
        ASSERT_NE(openCollection(layer), nullptr);
        layer->onBtnClose(nullptr);
        launcherFrame();
    }
    EXPECT_EQ(MyRoomGiftCollection::getTouchPriority(), -590);
    EXPECT_GT(MyRoomGiftCollection::getTouchPriority(), GIFT_DETAIL_TOUCH_PRIORITY);
}

TEST_F(GiftCollectionTest, TheDetailShowsTheGiftMarksItSeenAndSharesItWithoutReward) {
    MyRoomLayer* layer = openWith(R"("received_gifts":["bo"])");
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(openCollection(layer), nullptr);
    JavaSide::clearCalls();
    // Calls the handler directly, without a touch on the cell. The gift must still end up on the
    // checked list, so the marking does not hang on the button.
    layer->onGiftCollectionClick("bo");
    launcherFrame();
    auto* detail = dynamic_cast<MyRoomGiftDetail*>(layer->getCurrentPopup());
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(Utils::arrayContainsString(dm->getCheckedGiftList(), "bo"));
    EXPECT_GE(uploads(), 1);
    EXPECT_EQ(textOf(Utils::getChildByTagRecursive(detail, TAG_GIFT_DETAIL_GIFT_NAME)), "Bo's Gift");
    EXPECT_EQ(textOf(Utils::getChildByTagRecursive(detail, TAG_GIFT_DETAIL_VISITOR_NAME)), "Bo");
    RoomVisitor* bo = dm->getRoomVisitorByUid("bo");
    ASSERT_NE(bo, nullptr);
    // Compared with the visitor's own record and not with a literal, so a change of the
    // catalogue's text does not break the test.
    EXPECT_EQ(textOf(Utils::getChildByTagRecursive(detail, TAG_GIFT_DETAIL_COMMENT)), bo->comment_gift);
    EXPECT_EQ(textOf(Utils::getChildByTagRecursive(detail, TAG_GIFT_DETAIL_SHARE_TEXT)),
              dm->getLocalizedString("msg_share_gift"));
    auto* gift = dynamic_cast<Sprite*>(Utils::getChildByTagRecursive(detail, TAG_GIFT_DETAIL_REWARD_PICTURE));
    ASSERT_NE(gift, nullptr);
    EXPECT_TRUE(gift->isFrameDisplayed(SpriteFrameCache::getInstance()->spriteFrameByName("agit_gift_bo.png")));
    int menus = 0;
    // Walks the whole tree below the detail with a stack of its own, as menus may sit at any
    // depth. Menus are pushed as well, so that what lies inside them is visited too.
    std::vector<Node*> pending{detail};
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        for (Node* child : node->getChildren()) {
            if (auto* menu = dynamic_cast<Menu*>(child)) {
                ++menus;
                EXPECT_EQ(menu->getTouchPriority(), GIFT_DETAIL_TOUCH_PRIORITY);
            }
            pending.push_back(child);
        }
    }
    // Without this the walk would also pass on a detail that has no menu at all.
    EXPECT_GE(menus, 1);

    const int diamonds = dm->getUserDiamond();
    detail->onGiftClick(nullptr);
    // Looks by tag first. If the tag gives nothing or a node of another type, the layer's children
    // are searched by type.
    AgitShareDialog* share = dynamic_cast<AgitShareDialog*>(layer->getChildByTag(AgitShareDialog::kTag));
    if (!share)
        for (Node* child : layer->getChildren())
            if ((share = dynamic_cast<AgitShareDialog*>(child))) break;
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->getUid(), "bo");
    EXPECT_EQ(share->getDialogType(), SHARE_GIFT);
    EXPECT_EQ(share->getFilePath(), "agit_gift_bo.png");
    // With no delegate the dialog has nobody to report the share to; together with the unchanged
    // diamonds below, this is the "without reward" of the test's name.
    EXPECT_EQ(share->delegate, nullptr);
    EXPECT_EQ(share->getZOrder(), MyRoomLayer::kShareDialogZOrder);
    EXPECT_EQ(dm->getUserDiamond(), diamonds);
}

// Compares three closes: a detail that is the room's open popup, a detail the room never opened,
// and the collection once it is the open popup again.
TEST_F(GiftCollectionTest, APopupsOwnCloseGoesThroughTheRoomOnlyWhenItIsTheOpenOne) {
    MyRoomLayer* layer = openWith(R"("received_gifts":["bo"])");
    ASSERT_NE(layer, nullptr);
    MyRoomGiftCollection* collection = openCollection(layer);
    ASSERT_NE(collection, nullptr);
    layer->onGiftCollectionClick("bo");
    auto* detail = dynamic_cast<MyRoomGiftDetail*>(layer->getCurrentPopup());
    ASSERT_NE(detail, nullptr);
    // The open detail closes as the room's close button closes it: the
    // collection beneath comes back.
    detail->onClose(nullptr);
    EXPECT_EQ(detail->getParent(), nullptr);
    EXPECT_EQ(layer->getCurrentPopup(), collection);
    EXPECT_TRUE(collection->isMenuItemsEnabled());

    // One that is not the room's open popup only takes itself away.
    auto* stray = dynamic_cast<MyRoomGiftDetail*>(Utils::readNodeFromLayoutFile("ui/ui_myroom_gift_detail.ccbi", 568, 250));
    ASSERT_NE(stray, nullptr);
    // Added straight to the root dialog and not through the room, so the room's open popup remains
    // the collection while this one is on screen.
    layer->getRootDialog()->addChild(stray);
    stray->onClose(nullptr);
    EXPECT_EQ(stray->getParent(), nullptr);
    EXPECT_EQ(layer->getCurrentPopup(), collection);

    // Now the collection is the open popup, so its own close goes through the room and leaves no
    // popup open.
    collection->onClose(nullptr);
    EXPECT_EQ(collection->getParent(), nullptr);
    EXPECT_EQ(layer->getCurrentPopup(), nullptr);
}
