// The gift box: its rows, the receive-all payout with its events, saves and
// share offer, the diamond limit and closing.
#include <gtest/gtest.h>

#include <json/json.h>

#include <algorithm>
#include <sstream>

#include "support/JsonText.h"
#include "AgitShareDialog.h"
#include "DataManager.h"
#include "MyRoomMessage.h"
#include "Utils.h"
#include "VisitorMessageCell.h"
#include "engine/base/Random.h"
#include "engine/nodes/Sprite.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "support/jvm/RoomDriver.h"

using namespace engine;
using testsupport::JavaSide;

namespace {

// Gold 30 from bora at sofa1 (missed), diamonds 5 from bo (found), bo's own
// gift (no "missed").
const char* const kBox = R"("gift_not_received":[)"
                         R"({"uid":"bora","itemId":"sofa1","type":1,"amount":30,"missed":true},)"
                         R"({"uid":"bo","itemId":"lamp1","type":2,"amount":5,"missed":false},)"
                         R"({"uid":"bo","itemId":"lamp1","type":0,"amount":1}])";

// Entries that are not strings are passed over. A missing list reads as null and has no elements,
// so a save made before the first gift simply gives false.
bool contains(const Json::Value& list, const std::string& text) {
    for (const Json::Value& v : list)
        if (v.isString() && v.asString() == text) return true;
    return false;
}

}  // namespace

// Opens a room past the tutorial with a given gift box, opens the box as the player does, and
// reads its rows, labels and dialogs through their tags.
class GiftBoxTest : public testsupport::RoomTest {
protected:
    // The scripted numbers are shared by the whole program, so a script not used up would
    // otherwise feed the next test.
    void TearDown() override {
        Random::reset();
        RoomTest::TearDown();
    }
    // The room argument is a list of JSON members without the braces. They are joined to
    // "check_time" by a comma only when there are any, or an empty list would give broken JSON.
    // The last check lies 60 s back, so hardly any time has passed when the room opens.
    MyRoomLayer* openWith(const std::string& room, int diamonds = 0) {
        logIn();
        loadSave(savePastTutorial(room + (room.empty() ? "" : ",") + R"("check_time":")" + timeFrom(kNow, -60) + "\"",
                                  diamonds));
        return openRoom();
    }
    // Goes through the room's own button handler, so that the box becomes the room's current popup
    // and closing it can be checked there. Gives nullptr if something else was opened.
    MyRoomMessage* openBox(MyRoomLayer* layer) {
        layer->onBtnMessage(nullptr);
        return dynamic_cast<MyRoomMessage*>(layer->getCurrentPopup());
    }
    // Gives nullptr without a table, for a missing cell, and for a cell that holds no row, which
    // is how the empty last one is told apart.
    static VisitorMessageCell* row(MyRoomMessage* box, unsigned i) {
        TableCell* cell = box->getTable() ? box->getTable()->cellAtIndex(i) : nullptr;
        return cell ? dynamic_cast<VisitorMessageCell*>(cell->getChildByTag(MyRoomMessage::kCellTag)) : nullptr;
    }
    // The "?" stands for a node that is missing or no label, so that it cannot pass for a label
    // with an empty text.
    static std::string textOf(Node* node) {
        auto* label = dynamic_cast<LabelTTF*>(node);
        return label ? label->getString() : "?";
    }
    static bool shown(Node* node) { return node && node->isVisible(); }
    // Searches the room's children by type and also checks that there is at most one, because a
    // second dialog would hide beneath the first.
    AgitShareDialog* shareDialog() {
        AgitShareDialog* found = nullptr;
        int n = 0;
        for (Node* child : room()->getChildren())
            if (auto* d = dynamic_cast<AgitShareDialog*>(child)) {
                found = d;
                ++n;
            }
        EXPECT_LE(n, 1);
        return found;
    }
    std::string localized(const char* key) { return dm->getLocalizedString(key); }
};

TEST_F(GiftBoxTest, ThreeEntriesGiveFourRowsTopDownWithTheReceiveButtonOnTop) {
    MyRoomLayer* layer = openWith(kBox);
    ASSERT_NE(layer, nullptr);
    MyRoomMessage* box = openBox(layer);
    ASSERT_NE(box, nullptr);
    NoloTableView* table = box->getTable();
    ASSERT_NE(table, nullptr);
    // One more than the entries: the table ends with a row that stays empty.
    EXPECT_EQ(box->numberOfCellsInTableView(table), 4u);
    EXPECT_EQ(box->cellSizeForTable(table), Size(936, 170));
    EXPECT_EQ(table->getViewSize(), Size(940, 470));
    // Minus half the view's width of 940, so the table is centred on the box's origin. The row
    // likewise sits at 468, half of the cell's 936.
    EXPECT_EQ(table->getPosition(), Point(-470, -135));
    ASSERT_NE(row(box, 0), nullptr);
    ASSERT_NE(row(box, 1), nullptr);
    EXPECT_EQ(row(box, 0)->getPosition(), Point(468, 65));
    // The y axis points up, so the greater y is the upper row.
    EXPECT_GT(table->cellAtIndex(0)->getPositionY(), table->cellAtIndex(1)->getPositionY()) << "first entry on top";
    EXPECT_EQ(row(box, 0)->getUid(), "bora");
    EXPECT_EQ(row(box, 1)->getUid(), "bo");

    EXPECT_EQ(textOf(Utils::getChildByTagRecursive(box, MyRoomMessage::kReceiveLabelTag)), localized("get_all"));
    // The raised node must be drawn above the table, or rows scrolled beneath the receive button
    // would cover it.
    EXPECT_EQ(Utils::getChildByTagRecursive(box, MyRoomMessage::kRaisedNodeTag)->getZOrder(), 5);
    auto* receive = dynamic_cast<MenuItem*>(Utils::getChildByTagRecursive(box, MyRoomMessage::kReceiveItemTag));
    ASSERT_NE(receive, nullptr);
    EXPECT_TRUE(receive->isEnabled());
    auto* menu = dynamic_cast<Menu*>(receive->getParent());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getTouchPriority(), -500);
    EXPECT_EQ(menu->getTouchMode(), TouchMode::OneByOne);
    EXPECT_FALSE(shown(Utils::getChildByTagRecursive(box, MyRoomMessage::kEmptyLabelTag)));
    // The receive label sits where the tutorial points.
    Node* label = Utils::getChildByTagRecursive(box, MyRoomMessage::kReceiveLabelTag);
    // The label lies inside other nodes, so its own position says little. Its middle is taken to
    // world coordinates and from there into those of the box.
    const Point at = box->convertToNodeSpace(label->convertToWorldSpace(
        Point(label->getContentSize().width / 2, label->getContentSize().height / 2)));
    EXPECT_NEAR(at.x, 0, 1);
    EXPECT_NEAR(at.y, -76, 1);
}

// A box never written and a box written empty look the same to the player but differ in the number
// of rows.
TEST_F(GiftBoxTest, AnEmptyOrMissingBoxShowsTheNoGiftTextAndDisablesReceiving) {
    std::string expected = localized("msg_no_gift");
    Utils::replaceAll(expected, "|", "\n");
    // Makes sure that the sample text has a break at all; without one, the conversion of "|" would
    // not be tested.
    ASSERT_NE(expected.find('\n'), std::string::npos);
    struct Case {
        const char* name;
        std::string room;
        // No array gives no rows, while an empty array still gives the empty last row, 0 + 1 = 1.
        unsigned rows;
    } cases[] = {{"no box", "", 0}, {"box []", R"("gift_not_received":[])", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MyRoomLayer* layer = openWith(c.room);
        ASSERT_NE(layer, nullptr);
        MyRoomMessage* box = openBox(layer);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->numberOfCellsInTableView(box->getTable()), c.rows);
        if (c.rows) {
            EXPECT_EQ(row(box, 0), nullptr) << "the last row stays empty";
        }
        Node* empty = Utils::getChildByTagRecursive(box, MyRoomMessage::kEmptyLabelTag);
        EXPECT_TRUE(shown(empty));
        EXPECT_EQ(textOf(empty), expected);
        auto* receive = dynamic_cast<MenuItem*>(Utils::getChildByTagRecursive(box, MyRoomMessage::kReceiveItemTag));
        ASSERT_NE(receive, nullptr);
        EXPECT_FALSE(receive->isEnabled());
    }
}

// The type of an entry decides which mark shows: 1 the gold mark, 2 the diamond mark, 0 the
// visitor's gift picture. An entry that fits none of the catalogue must still give a row.
TEST_F(GiftBoxTest, RowsTellFoundOrMissedAndShowTheMarkOfWhatWasLeft) {
    const std::string room = R"("gift_not_received":[)"
                             R"({"uid":"bora","itemId":"sofa1","type":1,"amount":30,"missed":true},)"
                             R"({"uid":"bo","itemId":"lamp1","type":2,"amount":5,"missed":false},)"
                             R"({"uid":"bo","itemId":"lamp1","type":0,"amount":1}])";
    MyRoomLayer* layer = openWith(room);
    ASSERT_NE(layer, nullptr);
    MyRoomMessage* box = openBox(layer);
    ASSERT_NE(box, nullptr);
    VisitorMessageCell* gold = row(box, 0);
    VisitorMessageCell* diamond = row(box, 1);
    VisitorMessageCell* gift = row(box, 2);
    ASSERT_TRUE(gold && diamond && gift);
    auto part = [](VisitorMessageCell* cell, int tag) { return cell->getChildByTag(tag); };

    EXPECT_EQ(textOf(part(gold, VisitorMessageCell::kNameTag)), "Bora");
    EXPECT_EQ(textOf(part(gold, VisitorMessageCell::kFoundTag)), localized("msg_missed_visitor"));
    EXPECT_EQ(textOf(part(diamond, VisitorMessageCell::kFoundTag)), localized("msg_found_visitor"));
    // The third entry has no "missed" and is shown as a missed visitor, so absence counts as true
    // here.
    EXPECT_EQ(textOf(part(gift, VisitorMessageCell::kFoundTag)), localized("msg_missed_visitor")) << "no \"missed\"";

    EXPECT_TRUE(shown(part(gold, VisitorMessageCell::kGoldMarkTag)));
    EXPECT_FALSE(shown(part(gold, VisitorMessageCell::kDiamondMarkTag)));
    EXPECT_FALSE(shown(part(gold, VisitorMessageCell::kGiftPictureTag)));
    EXPECT_EQ(textOf(part(gold, VisitorMessageCell::kAmountTag)), "30");

    EXPECT_FALSE(shown(part(diamond, VisitorMessageCell::kGoldMarkTag)));
    EXPECT_TRUE(shown(part(diamond, VisitorMessageCell::kDiamondMarkTag)));
    EXPECT_FALSE(shown(part(diamond, VisitorMessageCell::kGiftPictureTag)));
    EXPECT_EQ(textOf(part(diamond, VisitorMessageCell::kAmountTag)), "5");

    // The entry says 1, yet no amount shows: a gift is told by its picture alone.
    EXPECT_FALSE(shown(part(gift, VisitorMessageCell::kGoldMarkTag)));
    EXPECT_FALSE(shown(part(gift, VisitorMessageCell::kDiamondMarkTag)));
    EXPECT_FALSE(shown(part(gift, VisitorMessageCell::kAmountTag)));
    auto* giftPicture = dynamic_cast<Sprite*>(part(gift, VisitorMessageCell::kGiftPictureTag));
    ASSERT_NE(giftPicture, nullptr);
    EXPECT_TRUE(giftPicture->isVisible());
    // The picture is found by the visitor's uid, so "bo" leads to agit_gift_bo.png.
    EXPECT_TRUE(giftPicture->isFrameDisplayed(SpriteFrameCache::getInstance()->spriteFrameByName("agit_gift_bo.png")));

    // Pictures shrink to their boxes, never grow.
    auto* visitor = dynamic_cast<Sprite*>(part(gold, VisitorMessageCell::kVisitorPictureTag));
    ASSERT_NE(visitor, nullptr);
    EXPECT_TRUE(visitor->isFrameDisplayed(SpriteFrameCache::getInstance()->spriteFrameByName("agit_friend_bora1.png")));
    const Size v = visitor->getContentSize();
    // The smaller of the two ratios keeps the whole picture inside its box of 100 x 100, and the 1
    // keeps small ones at their size: 200 x 150 would give 0.5, 50 x 40 would stay at 1.
    EXPECT_FLOAT_EQ(visitor->getScale(), std::min({1.f, 100 / v.width, 100 / v.height}));
    // Confirms that the sample picture is larger than the box, so that the shrinking really took
    // place.
    EXPECT_LT(visitor->getScale(), 1.f);
    auto* object = dynamic_cast<Sprite*>(part(gold, VisitorMessageCell::kObjectPictureTag));
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->isFrameDisplayed(SpriteFrameCache::getInstance()->spriteFrameByName("agit_shop_sofa1.png")));
    const Size o = object->getContentSize();
    EXPECT_FLOAT_EQ(object->getScale(), std::min({1.f, 138 / o.width, 108 / o.height}));
    const Size g = giftPicture->getContentSize();
    EXPECT_FLOAT_EQ(giftPicture->getScale(), std::min({1.f, 90 / g.width, 90 / g.height}));

    // A visitor and an object the catalogue lacks: no name, the layout's pictures.
    layer->onBtnClose(nullptr);
    layer = openWith(R"("gift_not_received":[{"uid":"nobody","itemId":"nothing","type":1,"amount":3,"missed":false}])");
    ASSERT_NE(layer, nullptr);
    box = openBox(layer);
    ASSERT_NE(box, nullptr);
    VisitorMessageCell* unknown = row(box, 0);
    ASSERT_NE(unknown, nullptr);
    // An empty text and not "?", so the label is there and has been cleared of what the layout put
    // in it.
    EXPECT_EQ(textOf(part(unknown, VisitorMessageCell::kNameTag)), "");
    EXPECT_EQ(textOf(part(unknown, VisitorMessageCell::kAmountTag)), "3");
    auto* plain = dynamic_cast<Sprite*>(part(unknown, VisitorMessageCell::kVisitorPictureTag));
    ASSERT_NE(plain, nullptr);
    // Nothing was found to fit into the box, so the layout's picture keeps its scale.
    EXPECT_EQ(plain->getScale(), 1.f);
}

TEST_F(GiftBoxTest, ReceivingAllPaysEveryEntryOnceLogsItAndEmptiesTheSavedBox) {
    // Drops the closing bracket of the list and adds a fourth entry of type 7, which is neither
    // gold, diamonds nor a gift. It must be logged and removed like the others while paying
    // nothing.
    const std::string room = std::string(kBox).substr(0, std::string(kBox).size() - 1) +
                             R"(,{"uid":"momo","itemId":"sofa1","type":7,"amount":2}])";
    MyRoomLayer* layer = openWith(room);
    ASSERT_NE(layer, nullptr);
    MyRoomMessage* box = openBox(layer);
    ASSERT_NE(box, nullptr);
    // Cleared after the room has opened, so that only the saves of the payout are looked at below.
    JavaSide::clearCalls();
    // One number for the single draw that picks the gift to share; the test later checks that it
    // has been used.
    Random::script({0});
    box->onReceive(nullptr);

    EXPECT_EQ(layer->getCurrentPopup(), nullptr);
    EXPECT_EQ(box->getParent(), nullptr) << "closed as by the close button";
    EXPECT_EQ(dm->getUserGold(), 30);
    EXPECT_EQ(dm->getUserDiamond(), 5);
    EXPECT_TRUE(dm->didReceiveGift("bo"));
    // Afterwards the box is an empty array and not a missing one, and the room's own list is that
    // same array, so the two cannot drift apart.
    ASSERT_NE(dm->getRemainingGiftInBox(), nullptr);
    EXPECT_EQ(dm->getRemainingGiftInBox()->count(), 0u);
    EXPECT_EQ(layer->getGiftList(), dm->getRemainingGiftInBox());

    const std::vector<std::string> events = webLogOf("agit_receive_reward");
    ASSERT_EQ(events.size(), 4u);
    // One event for each entry, in the order of the box. The unknown type 7 is logged with an
    // empty name and its amount of 2.
    const char* const expected[][3] = {
        {"bora", "GOLD", "30"}, {"bo", "DIAMOND", "5"}, {"bo", "GIFT", "1"}, {"momo", "", "2"}};
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Json::Value pairs = testsupport::parseJson(events[i])["pairs"];
        ASSERT_EQ(pairs.size(), 3u) << events[i];
        EXPECT_EQ(pairs[0][0].asString(), "visitor");
        EXPECT_EQ(pairs[0][1].asString(), expected[i][0]);
        EXPECT_EQ(pairs[1][0].asString(), "type");
        EXPECT_EQ(pairs[1][1].asString(), expected[i][1]);
        EXPECT_EQ(pairs[2][0].asString(), "amount");
        EXPECT_EQ(pairs[2][1].asString(), expected[i][2]);
    }

    // The room behind the box is brought up to date in the same step: the gift signs go, the
    // balances change and the badge for a new gift appears.
    EXPECT_FALSE(shown(tagged(ROOM_GIFT_SIGN_TAG)));
    EXPECT_FALSE(shown(tagged(ROOM_GIFT_SIGN2_TAG)));
    EXPECT_EQ(textOf(tagged(ROOM_GOLD_LABEL_TAG)), "30");
    EXPECT_EQ(textOf(tagged(ROOM_DIAMOND_LABEL_TAG)), "5");
    EXPECT_TRUE(shown(tagged(ROOM_NEW_GIFT_BADGE_TAG))) << "bo's gift is new";
    EXPECT_GE(uploads(), 1);

    // Every save of the payout holds each entry exactly once: granted, or
    // still in the box.
    int saves = 0;
    for (const testsupport::JavaCall& call : JavaSide::calls("QVGameProperty.setString")) {
        // Other properties are saved by the same call, so only those under the key "userdata" are
        // read. A null argument counts as empty.
        if (call.args.size() < 2 || call.args[0].value_or("") != "userdata") continue;
        ++saves;
        const Json::Value save = testsupport::parseJson(call.args[1].value_or(""));
        const Json::Value& saved = save["room"];
        int gold = 0, diamonds = 0, gifts = 0;
        for (const Json::Value& entry : saved["gift_not_received"]) {
            const int type = entry["type"].asInt();
            if (type == 1) ++gold;
            if (type == 2) ++diamonds;
            if (type == 0) ++gifts;
        }
        // The sum must be 1 in each save. Before the gold is paid it is 1 in the box + 0 granted,
        // afterwards 0 + 1. A save made between paying and removing would give 2, one made after
        // removing but before paying 0, and a stop at that point would double or lose the gift.
        EXPECT_EQ(gold + (saved["gold"].asInt() == 30 ? 1 : 0), 1) << "save " << saves;
        EXPECT_EQ(diamonds + (save["diamond"].asInt() == 5 ? 1 : 0), 1) << "save " << saves;
        EXPECT_EQ(gifts + (contains(saved["received_gifts"], "bo") ? 1 : 0), 1) << "save " << saves;
    }
    // At least one save for each of the four entries, so the loop above has seen the steps in
    // between and not just the result.
    EXPECT_GE(saves, 4);

    // The one new gift is offered for sharing, drawn among one.
    EXPECT_EQ(Random::scriptedRemaining(), 0u);
    AgitShareDialog* share = shareDialog();
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->getUid(), "bo");
}

// Both gifts are granted, but only one is offered, chosen by a random number modulo the number of
// candidates.
TEST_F(GiftBoxTest, TwoNewGiftsOfferOneShareAndOnlyItsVisitorIsAsked) {
    const std::string room = R"("gift_not_received":[)"
                             R"({"uid":"bora","itemId":"sofa1","type":0,"amount":1,"missed":true},)"
                             R"({"uid":"bo","itemId":"lamp1","type":0,"amount":1,"missed":false}])";
    MyRoomLayer* layer = openWith(room);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(openBox(layer), nullptr);
    // The number lies beyond the two candidates on purpose: 3 mod 2 = 1 is the second one, bo.
    Random::script({3});
    layer->onReceiveAllGift();
    EXPECT_EQ(Random::scriptedRemaining(), 0u);
    AgitShareDialog* share = shareDialog();
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->getUid(), "bo") << "3 mod 2 picks the second";
    EXPECT_EQ(share->getDialogType(), SHARE_NEW_GIFT);
    EXPECT_EQ(share->getFilePath(), "agit_gift_bo.png");
    // The dialog reports to the room, so the room has to be its delegate.
    EXPECT_EQ(share->delegate, static_cast<AgitShareDialogDelegate*>(layer));
    EXPECT_EQ(share->getZOrder(), MyRoomLayer::kShareDialogZOrder);
    EXPECT_EQ(share->getPosition(), Point(568, 320));
    Array* asked = dm->getShareAskedVisitorGiftList();
    ASSERT_NE(asked, nullptr);
    // Only the visitor whose gift was offered is marked as asked; bora's gift is received without
    // that mark.
    EXPECT_EQ(asked->count(), 1u);
    EXPECT_TRUE(Utils::arrayContainsString(asked, "bo"));
    EXPECT_TRUE(dm->didReceiveGift("bora"));
    EXPECT_TRUE(dm->didReceiveGift("bo"));
}

// Each case leaves the list of candidates empty in its own way: no gift among the entries, a gift
// already asked about, and a visitor whom the catalogue lacks.
TEST_F(GiftBoxTest, AskedUnknownOrNoGiftsOpenNoShareButStillSave) {
    struct Case {
        const char* name;
        std::string room;
    } cases[] = {
        {"gold and diamonds", R"("gift_not_received":[{"uid":"bora","itemId":"sofa1","type":1,"amount":3},)"
                              R"({"uid":"bo","itemId":"sofa1","type":2,"amount":1}])"},
        {"already asked", R"("share_asked_gift":["bo"],"gift_not_received":[{"uid":"bo","itemId":"x","type":0,"amount":1}])"},
        {"unknown visitor", R"("gift_not_received":[{"uid":"ghost","itemId":"x","type":0,"amount":1}])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MyRoomLayer* layer = openWith(c.room);
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(openBox(layer), nullptr);
        JavaSide::clearCalls();
        // Without a candidate there must be no draw, since a number modulo zero has no meaning.
        const std::size_t draws = Random::drawCount();
        layer->onReceiveAllGift();
        EXPECT_EQ(shareDialog(), nullptr);
        EXPECT_EQ(Random::drawCount(), draws);
        EXPECT_GE(uploads(), 1);
        EXPECT_EQ(dm->getRemainingGiftInBox()->count(), 0u);
    }
    // Stands after the loop and so reads the data of the last case, where the visitor is unknown:
    // the gift is recorded even though it cannot be shared.
    EXPECT_TRUE(dm->didReceiveGift("ghost")) << "recorded all the same";
}

// The limit is tested before an entry is paid, and the sum is not cut down to it. From 14995 the
// first 10 are paid in full and give 15005; the second 10 find the limit reached and add nothing,
// yet their entry leaves the box too.
TEST_F(GiftBoxTest, DiamondsStopAtTheFreeLimitAndAnEmptyBoxOnlyCloses) {
    MyRoomLayer* layer = openWith(R"("gift_not_received":[{"uid":"bo","itemId":"sofa1","type":2,"amount":10},)"
                                  R"({"uid":"bo","itemId":"sofa1","type":2,"amount":10}])",
                                  14995);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(openBox(layer), nullptr);
    layer->onReceiveAllGift();
    EXPECT_EQ(dm->getUserDiamond(), 15005);
    EXPECT_EQ(dm->getRemainingGiftInBox()->count(), 0u);

    // With no entries the same call goes no further than closing the popup.
    layer = openWith(R"("gift_not_received":[])");
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(openBox(layer), nullptr);
    JavaSide::clearCalls();
    // The count is compared with its value before the call, because the log may still hold the
    // events of the payout above.
    const std::size_t events = webLogOf("agit_receive_reward").size();
    layer->onReceiveAllGift();
    EXPECT_EQ(layer->getCurrentPopup(), nullptr);
    EXPECT_EQ(webLogOf("agit_receive_reward").size(), events);
    // Nothing has changed, so nothing is uploaded.
    EXPECT_EQ(uploads(), 0);
}

// Closing must have no other effect than the view: the entries stay for the next time.
TEST_F(GiftBoxTest, TheBoxsOwnCloseGoesBackToTheRoomView) {
    MyRoomLayer* layer = openWith(kBox);
    ASSERT_NE(layer, nullptr);
    MyRoomMessage* box = openBox(layer);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(shown(tagged(ROOM_POPUP_CLOSE_TAG)));
    // Uses the box's own button and not the room's, so the box has to pass the closing on to the
    // room, which then swaps its close button for the menu toggle.
    box->onClose(nullptr);
    EXPECT_EQ(layer->getCurrentPopup(), nullptr);
    EXPECT_EQ(box->getParent(), nullptr);
    EXPECT_FALSE(shown(tagged(ROOM_POPUP_CLOSE_TAG)));
    EXPECT_TRUE(shown(tagged(ROOM_MENU_TOGGLE_TAG)));
    EXPECT_EQ(dm->getRemainingGiftInBox()->count(), 3u) << "nothing received";
    EXPECT_TRUE(log.contains("MyRoomMessage onexit"));
}
