/*
 * Drives the player's room through DataManager: setting it up, earning and spending, buying and
 * placing objects, serving food, and coping with damaged saves. A test loads a save, calls
 * operations, and then reads balances, the room's dictionaries or the number of stores and
 * uploads. Those counts run on from step to step, so they are cleared before the calls they are
 * meant to measure. An upload also needs logIn() beforehand; without it, setting up a room only
 * stores locally.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "JsonTreeConverter.h"
#include "RoomDataFixture.h"
#include "engine/base/Random.h"
#include "support/ClockScope.h"
#include "support/jvm/JavaSide.h"

using namespace engine;
using testsupport::JavaSide;

namespace {

using Uids = std::vector<std::string>;

class RoomStateTest : public RoomDataTest {
protected:
    int gold() { return dm->getUserGold(); }
    // Writes into the room's dictionary directly, past the bounds of useGold and gainGold and
    // without a store. That allows a start such as -40 and keeps the store count for the operation
    // under test. The room must exist.
    void setGold(int value) { room()->setObject(BoxedNumber::create(value), "gold"); }
    RandomScope random;
};

TEST_F(RoomStateTest, NewRoomOwnsAndPlacesTheFiveDefaults) {
    // The old room is replaced and not merged: its 40 gold, show_tutorial and weather must all be
    // gone after the set-up. With show_tutorial absent, the tutorial is due again.
    useSave(R"({"diamond": 5, "room": {"gold": 40, "show_tutorial": 0, "weather": "day_sunny.png"}})");
    logIn();
    dm->setUpRoomData();

    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(dm->getBoughtRoomItemUidList(), (Uids{"wall1", "floor1", "window1", "rug1", "table1"}));
    // Slots are keyed by their number as text. rug1 comes before table1 among the owned objects
    // but sits in slot 5, with table1 in slot 4, so the slot does not follow from the buying
    // order.
    std::vector<std::pair<std::string, std::string>> slots;
    for (const auto& entry : *dm->getRoomItemData())
        slots.emplace_back(entry.key, dynamic_cast<String*>(entry.object)->str());
    EXPECT_EQ(slots, (std::vector<std::pair<std::string, std::string>>{
                         {"1", "wall1"}, {"2", "floor1"}, {"3", "window1"}, {"4", "table1"}, {"5", "rug1"}}));
    EXPECT_EQ(dm->getRoomItemLocation("rug1"), 5);
    EXPECT_EQ(dm->getRoomItemLocation("table1"), 4);
    EXPECT_EQ(room()->allKeys(),
              (Uids{"gold", "bought_room_items", "received_gifts", "room_status", "visit_history"}));
    EXPECT_EQ(room()->objectForKey("show_tutorial"), nullptr);
    EXPECT_TRUE(dm->getShowTutorial());
    EXPECT_EQ(dm->getRoomVisitorData()->count(), 0u);

    const std::string server = serverCopy();
    EXPECT_NE(server.find(R"("room":{"gold":0,"bought_room_items":["wall1")"), std::string::npos) << server;
}

TEST_F(RoomStateTest, SetUpWithoutLoginStoresButDoesNotUpload) {
    useSave(R"({"diamond": 5})");
    dm->setUpRoomData();
    EXPECT_EQ(userDataStores(), 1);
    EXPECT_FALSE(uploaded());
    EXPECT_NE(storedText().find(R"("room":{"gold":0)"), std::string::npos);
}

TEST_F(RoomStateTest, GoldStaysWithinItsBounds) {
    struct Case {
        const char* name;
        int start;
        std::function<void(DataManager*)> change;
        int expected;
        bool upload;
    };
    // A negative amount changes nothing, which also keeps INT_MAX minus INT_MIN from overflowing.
    // Spending 30 of 20 stops at 0, and gaining 100 at INT_MAX - 10 stops at INT_MAX. Gaining 10
    // at -40 makes -30, which is raised to 0; the balance is not lifted to 0 first, as that would
    // give 10. useGold uploads in each case, while gainGold goes by its second argument.
    const Case cases[] = {
        {"use more than owned", 20, [](DataManager* d) { d->useGold(30); }, 0, true},
        {"use some", 20, [](DataManager* d) { d->useGold(5); }, 15, true},
        {"use a negative amount", 20, [](DataManager* d) { d->useGold(-5); }, 20, true},
        {"use from a huge balance", INT_MAX, [](DataManager* d) { d->useGold(INT_MIN); }, INT_MAX, true},
        {"gain a negative amount", 20, [](DataManager* d) { d->gainGold(-5, false); }, 20, false},
        {"gain", 20, [](DataManager* d) { d->gainGold(7, true); }, 27, true},
        {"gain past the int range", INT_MAX - 10, [](DataManager* d) { d->gainGold(100, false); }, INT_MAX, false},
        {"gain on a negative balance", -40, [](DataManager* d) { d->gainGold(10, false); }, 0, false},
    };
    logIn();
    for (const Case& c : cases) {
        // A new room for each case clears the counts, so the one store expected below belongs to
        // the change itself.
        useNewRoom();
        setGold(c.start);
        c.change(dm);
        EXPECT_EQ(gold(), c.expected) << c.name;
        EXPECT_EQ(userDataStores(), 1) << c.name;
        EXPECT_EQ(uploaded(), c.upload) << c.name;
        EXPECT_EQ(storedNumber("diamond"), 50) << c.name;
    }
}

TEST_F(RoomStateTest, BuyingObjects) {
    logIn();
    useNewRoom();
    setGold(200);

    // A stage's object costs nothing.
    dm->buyRoomItem("trophy1", false);
    EXPECT_TRUE(dm->didBuyRoomItem("trophy1"));
    EXPECT_EQ(gold(), 200);
    EXPECT_EQ(dm->getUserDiamond(), 50);

    // sofa1 costs 120 gold, leaving 80 of 200; sofa3 costs 30 diamonds, leaving 20 of 50.
    dm->buyRoomItem("sofa1", false);
    dm->buyRoomItem("sofa3", false);
    EXPECT_EQ(gold(), 80);
    EXPECT_EQ(dm->getUserDiamond(), 20);

    // Owned already: no second payment, nothing stored.
    JavaSide::clearCalls();
    dm->buyRoomItem("sofa1", false);
    dm->buyRoomItem("sofa3", false);
    EXPECT_EQ(gold(), 80);
    EXPECT_EQ(dm->getUserDiamond(), 20);
    EXPECT_EQ(userDataStores(), 0);

    // Unknown to the catalogue: only a free gift records it.
    dm->buyRoomItem("mystery", false);
    EXPECT_FALSE(dm->didBuyRoomItem("mystery"));
    EXPECT_EQ(userDataStores(), 0);
    dm->buyRoomItem("mystery", true);
    EXPECT_TRUE(dm->didBuyRoomItem("mystery"));
    EXPECT_TRUE(uploaded());

    EXPECT_EQ(dm->getBoughtRoomItemUidList(), (Uids{"wall1", "floor1", "window1", "rug1", "table1", "trophy1",
                                                    "sofa1", "sofa3", "mystery"}));
    EXPECT_NE(storedText().find(R"("sofa3","mystery"])"), std::string::npos);
}

TEST_F(RoomStateTest, BuyingGoldPacks) {
    useNewRoom();
    dm->buyRoomGold("gold.small");
    EXPECT_EQ(gold(), 300);
    EXPECT_EQ(dm->getUserDiamond(), 40);

    JavaSide::clearCalls();
    // An unknown pack leaves the gold alone, yet the call still stores once, unlike an unknown
    // object or food.
    dm->buyRoomGold("gold.none");
    EXPECT_EQ(gold(), 300);
    EXPECT_EQ(userDataStores(), 1);

    // No room: the diamonds stay where they are.
    useSave(R"({"diamond": 50})");
    dm->buyRoomGold("gold.small");
    EXPECT_EQ(dm->getUserDiamond(), 50);
    EXPECT_EQ(userDataStores(), 0);
}

TEST_F(RoomStateTest, FoodGoesStraightIntoTheBowl) {
    useNewRoom();
    setGold(100);
    // Looks the bowl up on each use, because serving food can put a new dictionary in its place
    // and a kept pointer would go stale.
    auto bowl = [this] { return child(child(room(), "room_status"), "food"); };

    engine::Random::script({7});  // 7 % 5: the third flavour
    dm->buyRoomFood("food4", false);
    EXPECT_EQ(bowl()->allKeys(), (Uids{"id", "time", "type"}));
    EXPECT_EQ(textIn(bowl(), "id"), "food4");
    EXPECT_EQ(textIn(bowl(), "time"), kNow);
    EXPECT_EQ(textIn(bowl(), "type"), "honeychip");
    EXPECT_EQ(gold(), 97);

    // The new food replaces the whole entry: food1 has no flavour, and the "type" left by food4
    // must not survive.
    dm->buyRoomFood("food1", false);
    EXPECT_EQ(bowl()->allKeys(), (Uids{"id", "time"}));
    EXPECT_EQ(textIn(bowl(), "id"), "food1");
    EXPECT_EQ(gold(), 87);

    dm->buyRoomFood("food2", true);
    EXPECT_EQ(dm->getUserDiamond(), 50);
    dm->buyRoomFood("food2", false);
    EXPECT_EQ(dm->getUserDiamond(), 45);

    JavaSide::clearCalls();
    dm->buyRoomFood("food9", false);
    EXPECT_EQ(textIn(bowl(), "id"), "food2");
    EXPECT_EQ(userDataStores(), 0);

    // Served without paying or flavour.
    dm->placeRoomFood("food4");
    EXPECT_EQ(bowl()->allKeys(), (Uids{"id", "time"}));
    EXPECT_EQ(gold(), 87);
    EXPECT_EQ(engine::Random::scriptedRemaining(), 0u);
}

// The end is exclusive: food1 lasts 3600 seconds, so it is still there after 3599 and gone at
// exactly 3600.
TEST_F(RoomStateTest, ServedFoodLastsItsDuration) {
    useNewRoom();
    EXPECT_FALSE(dm->isFoodRemaining());
    dm->buyRoomFood("food1", true);
    JavaSide::advanceClock(3599);
    EXPECT_TRUE(dm->isFoodRemaining());
    JavaSide::advanceClock(1);
    EXPECT_FALSE(dm->isFoodRemaining());
}

// Only a real number counts; the text "2" reads as 0, just like a food that is absent.
TEST_F(RoomStateTest, InventoryCountsReadTheirOwnKey) {
    useSave(R"({"room": {"bought_room_food": {"food1": 3, "food2": "2"}}})");
    EXPECT_EQ(dm->getFoodCountInInventory("food1"), 3);
    EXPECT_EQ(dm->getFoodCountInInventory("food2"), 0);
    EXPECT_EQ(dm->getFoodCountInInventory("food3"), 0);
}

TEST_F(RoomStateTest, PlacementAndTheShopsCategoryOrder) {
    useNewRoom();
    dm->buyRoomItem("shelf1", true);
    dm->buyRoomItem("sofa1", true);
    dm->allocateRoomItem("shelf1", LOCATION_SLOT_12);
    EXPECT_EQ(dm->getRoomItemLocation("shelf1"), 12);
    EXPECT_TRUE(dm->isRoomItemPlaced("shelf1"));
    EXPECT_EQ(dm->getRoomItemLocation("sofa1"), -1);
    EXPECT_FALSE(dm->isRoomItemPlaced("sofa1"));
    // Placed but not owned does not count as placed.
    dm->allocateRoomItem("lamp1", LOCATION_SLOT_9);
    EXPECT_FALSE(dm->isRoomItemPlaced("lamp1"));
    EXPECT_EQ(dm->getRoomItemLocation("lamp1"), 9);

    // Category 3 in catalogue order: shelf1 (placed), trophy1, statue1, trophy2, lamp1.
    EXPECT_EQ(dm->getRoomItemListByCategory(CATEGORY_3), (Uids{"trophy1", "statue1", "trophy2", "lamp1", "shelf1"}));
    // Category 2: rug1 and table1 placed (table1 in the lower slot).
    EXPECT_EQ(dm->getRoomItemListByCategory(CATEGORY_2), (Uids{"sofa1", "sofa3", "rug1", "table1"}));
    dm->allocateRoomItem("sofa1", LOCATION_SLOT_7);
    EXPECT_EQ(dm->getRoomItemListByCategory(CATEGORY_2), (Uids{"sofa3", "rug1", "table1", "sofa1"}));
    // Both stores come from the two purchases; the three placements store nothing by themselves.
    EXPECT_EQ(userDataStores(), 2);
}

// Every operation on rooms that a server merge or an old save may deliver.
TEST_F(RoomStateTest, DamagedOrMissingRoomsNeverCrash) {
    // The damage goes deeper from save to save: no room, a room that is text, a room with parts
    // absent, parts of the wrong type, and wrong types inside those parts.
    const char* const saves[] = {
        R"({"diamond": 9})",
        R"({"diamond": 9, "room": "broken"})",
        R"({"diamond": 9, "room": {"gold": 5, "bought_room_items": ["sofa1"]}})",
        R"({"diamond": 9, "room": {"gold": "5", "bought_room_items": {"a": 1}, "room_status": [],
            "visit_history": ["bo"], "gift_not_received": {}, "received_gifts": "bo", "show_tutorial": "0",
            "checked_photos": 3}})",
        R"({"diamond": 9, "room": {"room_status": {"item_location": ["wall1"], "food": "x",
            "visitor_location": 1}, "visit_history": {"bo": 4, "bora": {"visit_count": "x", "last_visit": 8,
            "observed": 1}}}})",
    };
    for (const char* save : saves) {
        SCOPED_TRACE(save);
        useSave(save);
        const bool hasRoom = dm->getRoomData() != nullptr;
        // The reads come before the writers, which repair the room and would hide how damaged data
        // is read.
        EXPECT_FALSE(dm->didBuyRoomItem("wall1"));
        EXPECT_FALSE(dm->isRoomItemPlaced("wall1"));
        EXPECT_EQ(dm->getRoomItemLocation("wall1"), -1);
        EXPECT_EQ(dm->getRoomItemData(), nullptr);
        EXPECT_EQ(dm->getRoomVisitorData(), nullptr);
        EXPECT_FALSE(dm->isFoodRemaining());
        EXPECT_FALSE(dm->didFoundVisitor("bora"));
        EXPECT_EQ(dm->getVisitCount("bora"), 0);
        EXPECT_EQ(dm->getDateOfLastVisit("bora"), "");
        EXPECT_FALSE(dm->didReceiveGift("bo"));
        EXPECT_EQ(dm->getRemainingGiftInBox(), nullptr);
        EXPECT_EQ(dm->getCheckedPhotoList(), nullptr);
        EXPECT_TRUE(dm->getShowTutorial());

        dm->useGold(1);
        dm->gainGold(3, true);
        dm->buyRoomItem("sofa3", false);
        dm->buyRoomFood("food1", false);
        dm->buyRoomGold("gold.small");
        dm->allocateRoomItem("sofa3", LOCATION_SLOT_10);
        // A count of the wrong type starts again from 0, so bora's "x" becomes 1, and bo's bare 4
        // gives way to a record with 1. A missed visit counts as well, and removing bora leaves
        // her history in place.
        dm->visitorFound("bora", "sofa3", LOCATION_SLOT_10, kNow);
        dm->visitorMissed("bo");
        dm->removeVisitor("bora");
        Array* gifts = Array::create();
        gifts->addObject(Dictionary::create());
        dm->addRemaningGiftInBox(gifts);
        dm->gainVisitorGift("bo", false);
        dm->setCheckedPhoto("p.png");
        dm->removeFromCheckedPhotoList("p.png");
        dm->setTutorialEnd();
        // Without a room the writers must do nothing at all: no store, no payment, and no room
        // created along the way.
        if (!hasRoom) {
            EXPECT_EQ(userDataStores(), 0);
            EXPECT_EQ(dm->getUserDiamond(), 9);
            EXPECT_EQ(dm->getRoomData(), nullptr);
            continue;
        }
        // The writers put fresh containers where the damaged ones were.
        EXPECT_TRUE(dm->didBuyRoomItem("sofa3"));
        EXPECT_TRUE(dm->isRoomItemPlaced("sofa3"));
        EXPECT_TRUE(dm->didFoundVisitor("bora"));
        EXPECT_EQ(dm->getVisitCount("bora"), 1);
        EXPECT_EQ(dm->getVisitCount("bo"), 1);
        EXPECT_EQ(dm->getRemainingGiftInBox()->count(), 1u);
        EXPECT_TRUE(dm->didReceiveGift("bo"));
        EXPECT_EQ(dm->getCheckedPhotoList()->count(), 0u);
        EXPECT_FALSE(dm->getShowTutorial());
        EXPECT_TRUE(dm->isFoodRemaining());
    }
}

}  // namespace
