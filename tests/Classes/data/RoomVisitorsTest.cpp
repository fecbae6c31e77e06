/*
 * Tests how a DataManager keeps a room's visitors, gifts and photos in the player's save. Each
 * test drives the manager through its calls, then checks both what its getters return and what
 * lies in the room dictionary itself. The records kept on the JavaSide tell how often the save was
 * stored and whether it was uploaded, so a test that wants the figures of one call clears them
 * first. The clock there also dates a missed visit, which makes advancing it part of a test's
 * steps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RoomDataFixture.h"
#include "support/jvm/JavaSide.h"

using namespace engine;
using testsupport::JavaSide;

namespace {

using Uids = std::vector<std::string>;

class RoomVisitorsTest : public RoomDataTest {
protected:
    void SetUp() override {
        RoomDataTest::SetUp();
        logIn();
        useNewRoom();
    }

    // Reads the raw entry, so a test can tell an "observed" that was never set from one that is
    // false; didFoundVisitor answers false to both.
    Dictionary* history(const std::string& uid) { return child(child(room(), "visit_history"), uid); }

    // The stored-text check in GiftBoxKeepsItsOwnArray expects these keys in this order and a
    // closing brace right after the amount, so a new field here changes that text too.
    static Dictionary* gift(const std::string& uid, int type, int amount) {
        Dictionary* entry = Dictionary::create();
        entry->setObject(String::create(uid), "uid");
        entry->setObject(String::create("sofa1"), "itemId");
        entry->setObject(BoxedNumber::create(type), "type");
        entry->setObject(BoxedNumber::create(amount), "amount");
        return entry;
    }
};

// The stored date is the first eight digits of the visit's time: 20140731130509 gives 20140731.
// Seen and missed visits share one count, which goes 1, 2, 3 here.
TEST_F(RoomVisitorsTest, SeenThenMissedVisitsCountAndMoveTheDate) {
    dm->visitorFound("bora", "sofa1", LOCATION_SLOT_7, "20140731130509");
    EXPECT_TRUE(dm->didFoundVisitor("bora"));
    auto* observed = dynamic_cast<Bool*>(history("bora")->objectForKey("observed"));
    ASSERT_NE(observed, nullptr);
    EXPECT_TRUE(observed->getValue());
    EXPECT_EQ(dm->getVisitCount("bora"), 1);
    EXPECT_EQ(dm->getDateOfLastVisit("bora"), "20140731");
    Dictionary* place = child(dm->getRoomVisitorData(), "bora");
    EXPECT_EQ(textIn(place, "location"), "7");
    EXPECT_EQ(textIn(place, "itemId"), "sofa1");

    // 86400 seconds make one day. A missed visit passes no time of its own, so its date comes from
    // the clock and becomes 20140801; the observed flag from the first visit stays as it was.
    JavaSide::advanceClock(86400);
    dm->visitorMissed("bora");
    EXPECT_EQ(dm->getVisitCount("bora"), 2);
    EXPECT_EQ(dm->getDateOfLastVisit("bora"), "20140801");
    EXPECT_TRUE(dm->didFoundVisitor("bora"));

    // An earlier date counts but leaves the date.
    dm->visitorFound("bora", "sofa1", LOCATION_SLOT_7, "20140615090000");
    EXPECT_EQ(dm->getVisitCount("bora"), 3);
    EXPECT_EQ(dm->getDateOfLastVisit("bora"), "20140801");

    // The room check saves once it is done; these do not.
    EXPECT_EQ(userDataStores(), 0);
}

// A miss makes a history entry and counts, but leaves "observed" out instead of storing false, and
// gives the visitor no place in the room.
TEST_F(RoomVisitorsTest, MissedOnlyIsNotFound) {
    dm->visitorMissed("bo");
    EXPECT_EQ(dm->getVisitCount("bo"), 1);
    EXPECT_EQ(dm->getDateOfLastVisit("bo"), "20140731");
    EXPECT_FALSE(dm->didFoundVisitor("bo"));
    EXPECT_EQ(history("bo")->objectForKey("observed"), nullptr);
    EXPECT_EQ(child(dm->getRoomVisitorData(), "bo"), nullptr);
}

// One place is kept per uid: the second find overwrites location and item, so the count of places
// stays 1 while the visit count reaches 2.
TEST_F(RoomVisitorsTest, PlacesAreReplacedAndRemoved) {
    dm->visitorFound("bo", "sofa1", LOCATION_SLOT_8, "20140731");
    dm->visitorFound("bo", "lamp1", LOCATION_SLOT_9, "2014");
    Dictionary* place = child(dm->getRoomVisitorData(), "bo");
    EXPECT_EQ(textIn(place, "location"), "9");
    EXPECT_EQ(textIn(place, "itemId"), "lamp1");
    EXPECT_EQ(dm->getRoomVisitorData()->count(), 1u);
    // A short time gives a short date, which compares below the stored one.
    EXPECT_EQ(dm->getDateOfLastVisit("bo"), "20140731");

    // Removal drops the place but not the history, so both finds still count. A uid without a
    // place changes nothing.
    dm->removeVisitor("bo");
    dm->removeVisitor("nobody");
    EXPECT_EQ(dm->getRoomVisitorData()->count(), 0u);
    EXPECT_EQ(dm->getVisitCount("bo"), 2);
}

// The flag must be a JSON boolean that is true. The number 1 and the text "true" load as other
// types, and a test for the key alone would let all four through.
TEST_F(RoomVisitorsTest, ObservedMustBeTrue) {
    useSave(R"({"room": {"visit_history": {"a": {"observed": 1}, "b": {"observed": "true"},
        "c": {"observed": false}, "d": {"observed": true}}}})");
    EXPECT_FALSE(dm->didFoundVisitor("a"));
    EXPECT_FALSE(dm->didFoundVisitor("b"));
    EXPECT_FALSE(dm->didFoundVisitor("c"));
    EXPECT_TRUE(dm->didFoundVisitor("d"));
}

TEST_F(RoomVisitorsTest, ListsWithoutRepeats) {
    struct Case {
        const char* key;
        std::function<void(DataManager*, const std::string&)> add;
        // Null where there is no getter to compare; an empty std::function tests false, which
        // skips both getter checks.
        std::function<Array*(DataManager*)> list;
        // Total stores after adding the same uid twice, so 1 means that the repeat saved nothing.
        int stores;
        bool upload;
    };
    // The received_gifts row has to stay last, because the checks after the loop ask about the
    // room that its pass leaves behind.
    const Case cases[] = {
        {"share_asked", [](DataManager* d, const std::string& u) { d->setSharedVisitor(u); },
         [](DataManager* d) { return d->getShareAskedVisitorList(); }, 1, true},
        {"share_asked_gift", [](DataManager* d, const std::string& u) { d->setSharedVisitorGift(u); },
         [](DataManager* d) { return d->getShareAskedVisitorGiftList(); }, 1, true},
        {"checked_visitors", [](DataManager* d, const std::string& u) { d->setCheckedVisitor(u); },
         [](DataManager* d) { return d->getCheckedVisitorList(); }, 1, true},
        {"checked_gifts", [](DataManager* d, const std::string& u) { d->setCheckedGift(u); },
         [](DataManager* d) { return d->getCheckedGiftList(); }, 1, true},
        {"checked_photos", [](DataManager* d, const std::string& u) { d->setCheckedPhoto(u); },
         [](DataManager* d) { return d->getCheckedPhotoList(); }, 0, false},
        {"received_gifts", [](DataManager* d, const std::string& u) { d->gainVisitorGift(u, false); }, nullptr, 1,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A new room keeps one row's entries out of the next. The expected figures are per row, so
        // the store and upload records must start again here as well.
        useNewRoom();
        if (c.list) {
            // Before the first add there is no array at all, and the getter gives null, not an
            // empty list.
            EXPECT_EQ(c.list(dm), nullptr);
        }
        c.add(dm, "bora");
        c.add(dm, "bora");
        EXPECT_EQ(texts(dynamic_cast<Array*>(room()->objectForKey(c.key))), (Uids{"bora"}));
        if (c.list) {
            // Compares pointers: the getter hands out the room's own array, not a copy.
            EXPECT_EQ(c.list(dm), room()->objectForKey(c.key));
        }
        EXPECT_EQ(userDataStores(), c.stores);
        EXPECT_EQ(uploaded(), c.upload);
    }
    EXPECT_TRUE(dm->didReceiveGift("bora"));
    // "bo" is the start of "bora", so a match on part of the uid would fail here.
    EXPECT_FALSE(dm->didReceiveGift("bo"));
}

TEST_F(RoomVisitorsTest, GiftBoxKeepsItsOwnArray) {
    Array* mine = Array::create();
    mine->addObject(gift("bora", 0, 1));
    mine->addObject(gift("bo", 1, 50));
    dm->addRemaningGiftInBox(mine);
    Array* box = dm->getRemainingGiftInBox();
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box, mine);
    EXPECT_EQ(box->count(), 2u);
    // The array is new but its entries are shared, so a change made inside one gift would show in
    // both arrays.
    EXPECT_EQ(box->objectAtIndex(0), mine->objectAtIndex(0));
    EXPECT_EQ(userDataStores(), 1);
    EXPECT_TRUE(uploaded());

    Array* more = Array::create();
    more->addObject(gift("bo", 2, 3));
    dm->addRemaningGiftInBox(more);
    EXPECT_EQ(dm->getRemainingGiftInBox(), box);
    ASSERT_EQ(box->count(), 3u);
    EXPECT_EQ(textIn(dynamic_cast<Dictionary*>(box->objectAtIndex(2)), "uid"), "bo");

    // The caller's array goes from bora, bo to bo, late, while the box keeps its three entries
    // with bora first.
    mine->addObject(gift("late", 0, 1));
    mine->removeObjectAtIndex(0);
    EXPECT_EQ(box->count(), 3u);
    EXPECT_EQ(textIn(dynamic_cast<Dictionary*>(box->objectAtIndex(0)), "uid"), "bora");

    // The box handed back to itself doubles.
    dm->addRemaningGiftInBox(box);
    // Three become six only if the number to append is settled beforehand; a loop bounded by the
    // growing count would never end.
    EXPECT_EQ(box->count(), 6u);

    EXPECT_NE(storedText().find(R"("gift_not_received":[{"uid":"bora","itemId":"sofa1","type":0,"amount":1})"),
              std::string::npos);

    // Without this the stores of the earlier adds would be counted with the one that clearing
    // makes.
    JavaSide::clearCalls();
    dm->clearAllGiftInBox();
    // The box is emptied in place, so a pointer fetched earlier still refers to the room's box.
    EXPECT_EQ(dm->getRemainingGiftInBox(), box);
    EXPECT_EQ(box->count(), 0u);
    EXPECT_EQ(userDataStores(), 1);
    EXPECT_TRUE(uploaded());
}

TEST_F(RoomVisitorsTest, ClearingWithoutABoxSavesAndAddsNoKey) {
    dm->clearAllGiftInBox();
    EXPECT_EQ(room()->objectForKey("gift_not_received"), nullptr);
    EXPECT_EQ(userDataStores(), 1);
    EXPECT_TRUE(uploaded());
}

TEST_F(RoomVisitorsTest, RemovingAPhotoTakesTheFirstMatch) {
    for (const char* name : {"a.png", "b.png", "a.png"})
        dm->setCheckedPhoto(name);
    // Added once each.
    EXPECT_EQ(texts(dm->getCheckedPhotoList()), (Uids{"a.png", "b.png"}));
    // Filling a bare array through the getter goes round the repeat check in setCheckedPhoto,
    // which is the way to get a.png in twice.
    room()->setObject(Array::create(), "checked_photos");
    for (const char* name : {"a.png", "b.png", "a.png"})
        dm->getCheckedPhotoList()->addObject(String::create(name));

    dm->removeFromCheckedPhotoList("a.png");
    EXPECT_EQ(texts(dm->getCheckedPhotoList()), (Uids{"b.png", "a.png"}));
    // This one store belongs to the removal, since setCheckedPhoto saves nothing itself.
    EXPECT_EQ(userDataStores(), 1);
    EXPECT_TRUE(uploaded());

    JavaSide::clearCalls();
    // A name that is not in the list leaves it alone and saves nothing.
    dm->removeFromCheckedPhotoList("c.png");
    EXPECT_EQ(texts(dm->getCheckedPhotoList()), (Uids{"b.png", "a.png"}));
    EXPECT_EQ(userDataStores(), 0);
}

// A new room shows the tutorial. Its end is stored as the number 0, not as a boolean, and a save
// holding 1 shows it again.
TEST_F(RoomVisitorsTest, TutorialEnds) {
    EXPECT_TRUE(dm->getShowTutorial());
    dm->setTutorialEnd();
    EXPECT_FALSE(dm->getShowTutorial());
    EXPECT_TRUE(uploaded());
    EXPECT_NE(storedText().find(R"("show_tutorial":0)"), std::string::npos);

    useSave(R"({"room": {"show_tutorial": 1}})");
    EXPECT_TRUE(dm->getShowTutorial());
}

}  // namespace
