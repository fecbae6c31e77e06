/*
 * Covers the state DataManager keeps in memory between screens: the two world orders, the current
 * selection, the cells of the map being edited and a keyed object store. World names are not
 * stored but worked out from the selected index. For cells and stored objects the tests read
 * reference counts, because the manager holds its own reference and must give it up when the
 * object is replaced.
 */
#include <gtest/gtest.h>

#include "BoxedNumber.h"
#include "GameDataFixture.h"
#include "MapData.h"

using namespace engine;

using DataManagerTest = GameDataTest;

TEST_F(DataManagerTest, OneObjectWithBothWorldOrders) {
    EXPECT_EQ(DataManager::sharedManager(), dm);

    // The h worlds sit between the others in this order, so an index is not a world number: 6 is
    // hell01 and 7 is world07.
    const std::vector<std::string> play = {"world01", "world02", "world03", "world04", "world05", "world06", "hell01",
                                           "world07", "world08", "world09", "hell02",  "world10", "world11", "hell03",
                                           "world12", "world13", "hell04",  "world14", "world15", "world16", "world17",
                                           "world18", "hell05",  "world19", "world20", "world21", "world22", "world23",
                                           "world24", "world25", "world26", "world27", "world28", "world29"};
    ASSERT_EQ(play.size(), 34u);
    for (int i = 0; i < 34; ++i)
        EXPECT_EQ(dm->getWorldID(i), play[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(dm->getWorldID(-1), "world01");
    EXPECT_EQ(dm->getWorldID(34), "world01");

    const auto& show = DataManagerTestAccess::worldIdListOrderByShow(dm);
    ASSERT_EQ(show.size(), 34u);
    EXPECT_EQ(show.front(), "world01");
    EXPECT_EQ(show[28], "world29");
    EXPECT_EQ(show[29], "hell01");
    EXPECT_EQ(show.back(), "hell05");
    // Sets ignore order, so this says that both lists name the same 34 worlds. The show order has
    // the 29 numbered worlds first and the five h worlds from index 29.
    EXPECT_EQ(std::set<std::string>(show.begin(), show.end()), std::set<std::string>(play.begin(), play.end()));

    // A fresh manager starts from the constructor's state.
    dm->setSelectedStageIndex(5);
    dm->mWorldChangePending = true;
    DataManager* fresh = renew();
    EXPECT_EQ(fresh->getSelectedStageIndex(), 0);
    EXPECT_FALSE(fresh->mWorldChangePending);
    EXPECT_TRUE(fresh->getStageList().empty());
}

TEST_F(DataManagerTest, EditingMapIsACopyAndKeepsItsCells) {
    MapData* a = MapData::create();
    a->setObject(BoxedNumber::create(3), "type");
    MapData* b = MapData::create();
    // A type that is not a number reads as -1, the same as no type at all.
    b->setObject(String::create("x"), "type");
    MapData c;
    EXPECT_EQ(a->getType(), 3);
    EXPECT_EQ(b->getType(), -1);
    EXPECT_EQ(c.getType(), -1);

    dm->setEditingMapData({a, b});
    pool.drain();  // the creator's reference is gone
    // The vector is a copy but its pointers are not retained: the count of 1 below is the
    // manager's own. The cells must not be used after the manager drops them.
    std::vector<MapData*> copy = dm->getEditingMapData();
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy[0]->referenceCount(), 1u);
    EXPECT_EQ(copy[0]->getType(), 3);
    copy.pop_back();
    EXPECT_EQ(dm->getEditingMapData().size(), 2u);

    // Setting the same cells again keeps them; replacing drops the manager's hold.
    a->retain();
    // The second cell has no holder but the manager, so the setter has to take the new references
    // before it lets the old ones go. The count of 2 is the test's and the manager's.
    dm->setEditingMapData(dm->getEditingMapData());
    EXPECT_EQ(a->referenceCount(), 2u);
    dm->setEditingMapData({});
    EXPECT_TRUE(dm->getEditingMapData().empty());
    EXPECT_EQ(a->referenceCount(), 1u);
    a->release();
}

TEST_F(DataManagerTest, SelectionAccessors) {
    dm->parseGameDataFromJSON(R"({"string":{"en":{"world01":"Green Hills","hell01":"Fire Pit"}}})");
    // The name has no storage of its own. It comes from the index, by way of the world id and its
    // text: 0 gives world01 and then "Green Hills".
    dm->setSelectedWorldName("ignored");
    EXPECT_EQ(dm->getSelectedWorldName(), "Green Hills");
    dm->setSelectedWorldIndex(6);
    EXPECT_EQ(dm->getSelectedWorldName(), "Fire Pit");
    dm->setSelectedWorldIndex(1);
    EXPECT_EQ(dm->getSelectedWorldName(), "world02");  // no text: the key
    // Setters check nothing; out of range names the first world.
    dm->setSelectedWorldIndex(99);
    EXPECT_EQ(dm->getSelectedWorldIndex(), 99);
    EXPECT_EQ(dm->getSelectedWorldName(), "Green Hills");

    dm->setSelectedStageIndex(-3);
    dm->setSelectedSpecialWorldId("special01");
    dm->setSelectedSpecialWorldStage(2);
    dm->setIsSpecialWorldSelected(true);
    dm->setDidEnterMineFromMainMenu(true);
    dm->setCurrentFile("mine.dat");
    EXPECT_EQ(dm->getSelectedStageIndex(), -3);
    EXPECT_EQ(dm->getSelectedSpecialWorldId(), "special01");
    EXPECT_EQ(dm->getSelectedSpecialWorldStage(), 2);
    EXPECT_TRUE(dm->getIsSpecialWorldSelected());
    EXPECT_TRUE(dm->getDidEnterMineFromMainMenu());
    EXPECT_EQ(dm->getCurrentFile(), "mine.dat");

    // Written under one name and read under the other: both reach the same flag.
    dm->agitTutorialRunning = true;
    EXPECT_TRUE(dm->mRoomTutorialRunning);
}

TEST_F(DataManagerTest, ObjectStore) {
    EXPECT_EQ(dm->getObjectForKey("never"), nullptr);
    String* first = String::create("first");
    first->retain();
    dm->setObjectForKey(first, "k");
    EXPECT_EQ(dm->getObjectForKey("k"), first);
    // The lookup just above added no reference, so a caller that keeps the object has to retain
    // it.
    EXPECT_EQ(first->referenceCount(), 3u);  // ours, the pool's, the store's
    // Replacing a key releases the object it held, which leaves the test's and the pool's
    // references.
    dm->setObjectForKey(String::create("second"), "k");
    EXPECT_EQ(first->referenceCount(), 2u);
    EXPECT_EQ(dynamic_cast<String*>(dm->getObjectForKey("k"))->str(), "second");
    first->release();
}
