/*
 * Follows a save from the property store into the data manager and back. loadUserData fills the
 * tree, makeDataNewType builds the working sets from it, and saveUserData writes those sets into
 * the tree and stores its text. The order matters: a save before the rebuild stores empty sets.
 * Most checks therefore read the stored text back and not just the manager's answers. Further
 * tests cover the adoption of old save files and a one-time repair of locked worlds, both guarded
 * by a flag in UserDefault.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoxedNumber.h"
#include "SaveDataFixture.h"
#include "Utils.h"
#include "engine/platform/UserDefault.h"
#include "support/LogCapture.h"

using namespace engine;
using testsupport::JavaSide;

using Strings = std::vector<std::string>;

// With nothing stored, loading builds a new record and stores it at once, before makeDataNewType
// has run. The arrays reach the store filled only with the save after the rebuild.
TEST_F(SaveDataTest, EmptyStoreGivesTheNewUserRecord) {
    loadSampleCatalogue();
    EXPECT_TRUE(dm->loadUserData());

    Dictionary* tree = dm->getUserData();
    ASSERT_NE(tree, nullptr);
    auto* diamond = dynamic_cast<BoxedNumber*>(tree->objectForKey("diamond"));
    ASSERT_NE(diamond, nullptr);
    EXPECT_EQ(diamond->getIntValue(), 0);
    auto* isNew = dynamic_cast<Bool*>(tree->objectForKey("is_new_user"));
    ASSERT_NE(isNew, nullptr);
    EXPECT_TRUE(isNew->getValue());

    // The first save ran before any rebuild: the working sets were empty.
    Dictionary* first = stored();
    ASSERT_NE(first, nullptr);
    for (const char* key : {"cleared_stages", "skipped_stages", "unlocked_world", "costume_list"})
        EXPECT_EQ(strings(first, key), Strings{}) << key;
    EXPECT_EQ(text(first, "select_costume"), "");
    EXPECT_EQ(text(first, "reached_stage"), "stage.w1.s1");

    // The rebuild opens the first three worlds and adds costume.none, but the store does not show
    // it until saveUserData runs.
    dm->makeDataNewType();
    for (const char* world : {"world01", "world02", "world03"})
        EXPECT_TRUE(dm->didUnlockWorld(world)) << world;
    EXPECT_FALSE(dm->didUnlockWorld("world04"));
    dm->saveUserData(false);
    Dictionary* next = stored();
    EXPECT_EQ(strings(next, "unlocked_world"), (Strings{"world01", "world02", "world03"}));
    EXPECT_EQ(strings(next, "costume_list"), Strings{"costume.none"});
    EXPECT_EQ(text(next, "select_costume"), "costume.none");
    // Neither the first save nor saveUserData(false) sends anything to the server.
    EXPECT_FALSE(uploaded());
}

// Loading and saving work on one tree, so keys the save does not write itself, such as "room",
// must survive the round trip.
TEST_F(SaveDataTest, StoredTextLoadsAndRebuilds) {
    JavaSide::setStringProperty("userdata", R"({"diamond": 12, "cleared_stages": ["stage.w1.s1", "stage.w1.s2"],
        "skipped_stages": ["stage.w1.s3"], "unlocked_world": ["world04"], "room": {"gold": 3}})");
    // Starts the count anew, so that the check below sees stores made by loading alone.
    JavaSide::clearCalls();
    ASSERT_TRUE(dm->loadUserData());
    EXPECT_EQ(userDataStores(), 0);  // a stored text is not written back by loading
    dm->makeDataNewType();
    EXPECT_TRUE(dm->isClearedStageUid("stage.w1.s2"));
    EXPECT_TRUE(dm->isSkippedStageUid("stage.w1.s3"));
    // The skipped stage is not counted: two cleared, one skipped, result 2.
    EXPECT_EQ(dm->getClearedStageCount(), 2);
    for (const char* world : {"world01", "world02", "world03", "world04"})
        EXPECT_TRUE(dm->didUnlockWorld(world)) << world;

    // What the save does not own comes back as it was.
    dm->saveUserData(false);
    Dictionary* back = stored();
    ASSERT_NE(back, nullptr);
    auto* room = dynamic_cast<Dictionary*>(back->objectForKey("room"));
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(dynamic_cast<BoxedNumber*>(room->objectForKey("gold"))->getIntValue(), 3);
    EXPECT_EQ(dynamic_cast<BoxedNumber*>(back->objectForKey("diamond"))->getIntValue(), 12);
}

// An id without the prefix gets it on rebuild, so "captain" becomes "costume.captain". The worn
// costume is checked against the catalogue and not against the owned list: costume.rabbit stays on
// although it is not owned, and without a catalogue it gives way to costume.none.
TEST_F(SaveDataTest, RebuildAdoptsLegacyCostumesAndAlwaysOpensTheFirstWorlds) {
    struct Case {
        bool catalogue;  // the sample catalogue knows costume.rabbit
        const char* worn;
    } cases[] = {{true, "costume.rabbit"}, {false, "costume.none"}};
    for (const Case& c : cases) {
        // The second case needs a manager without the catalogue that the first one loaded.
        renew();
        if (c.catalogue) loadSampleCatalogue();
        ASSERT_TRUE(dm->loadUserData(R"({"costume_list": ["captain"], "select_costume": "rabbit"})"));
        dm->makeDataNewType();
        // The tree keeps the legacy ids until the next save.
        EXPECT_EQ(strings(dm->getUserData(), "costume_list"), Strings{"captain"});
        dm->saveUserData(false);
        Dictionary* back = stored();
        EXPECT_EQ(strings(back, "costume_list"), (Strings{"costume.captain", "costume.none"})) << c.worn;
        EXPECT_EQ(text(back, "select_costume"), c.worn);
        // No "unlocked_world" in the tree: the first three are open anyway.
        EXPECT_EQ(strings(back, "unlocked_world"), (Strings{"world01", "world02", "world03"})) << c.worn;
    }
}

// The two forms of loadUserData treat a bad text differently. Given the text, it returns false and
// leaves the tree alone. Reading the store, it copies the bad text to "userdata_unreadable", logs
// that, and starts a new record, so the player's data can still be recovered.
TEST_F(SaveDataTest, CorruptStoredTextIsKeptAndANewRecordStaysLocal) {
    // The closing brace is missing, which makes the text unreadable as a whole, diamonds included.
    const std::string corrupt = R"({"diamond": 500, "cleared_stages": ["stage.w1.s1")";
    JavaSide::setStringProperty("userdata", corrupt);
    EXPECT_FALSE(dm->loadUserData(corrupt.c_str()));
    EXPECT_EQ(dm->getUserData(), nullptr);  // the form with text changes nothing

    LogCapture log;
    JavaSide::clearCalls();
    EXPECT_TRUE(dm->loadUserData());
    EXPECT_EQ(storedText("userdata_unreadable"), corrupt);
    EXPECT_TRUE(log.contains("does not parse")) << log.dump();
    Dictionary* fresh = stored();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(dynamic_cast<Bool*>(fresh->objectForKey("is_new_user"))->getValue());
    EXPECT_EQ(dynamic_cast<BoxedNumber*>(fresh->objectForKey("diamond"))->getIntValue(), 0);
    // Counts writes to "userdata"; the copy under the other key is not among them.
    EXPECT_EQ(userDataStores(), 1);
    EXPECT_FALSE(uploaded());
}

// The arrays are sorted as text and not by stage number: "stage.w1.s10" comes before "stage.w1.s2"
// because '1' is below '2'.
TEST_F(SaveDataTest, SavedArraysAreInByteOrder) {
    loadSampleCatalogue();
    ASSERT_TRUE(dm->loadUserData());
    dm->makeDataNewType();
    JavaSide::clearCalls();
    dm->addClearedStage("stage.w1.s2");
    dm->addClearedStage("stage.w1.s10");
    dm->addSkippedStage("stage.w1.s12");
    dm->addSkippedStage("stage.w1.s11");
    dm->unlockWorld("world10");
    // Two cleared stages, two skipped ones and one world make five.
    EXPECT_EQ(userDataStores(), 5);  // each change stores
    Dictionary* back = stored();
    EXPECT_EQ(strings(back, "cleared_stages"), (Strings{"stage.w1.s10", "stage.w1.s2"}));
    EXPECT_EQ(strings(back, "skipped_stages"), (Strings{"stage.w1.s11", "stage.w1.s12"}));
    EXPECT_EQ(strings(back, "unlocked_world"), (Strings{"world01", "world02", "world03", "world10"}));
    // Skipped stages count as passed and gaps do not matter: the furthest is s12, so the reached
    // stage is s13, though s3 to s9 are still open.
    EXPECT_EQ(text(back, "reached_stage"), "stage.w1.s13");
}

TEST_F(SaveDataTest, ReachedStageWithoutACatalogue) {
    // A rejected catalogue leaves no stage list: the first stage is still named.
    ASSERT_TRUE(dm->loadUserData());
    EXPECT_EQ(text(stored(), "reached_stage"), "stage.w1.s1");
    dm->makeDataNewType();
    dm->addClearedStage("stage.w2.s5");
    // There is no list to place stage.w2.s5 in, so the last cleared stage is given as stage.w1.s1
    // and the reached one as its successor, stage.w1.s2.
    EXPECT_EQ(text(stored(), "reached_stage"), "stage.w1.s2");
    EXPECT_EQ(dm->getLastOfClearedStageMergeAllWorld(), "stage.w1.s1");
}

// A value of the wrong type counts as missing, and in an array the entries that are not strings
// are dropped while the good ones stay. One bad key must not cost the player the rest of the save.
TEST_F(SaveDataTest, MergedTreeWithWrongTypesLoadsRebuildsAndSaves) {
    loadSampleCatalogue();
    ASSERT_TRUE(dm->loadUserData(R"({"cleared_stages": "x", "skipped_stages": [1, null, "stage.w1.s3", {}],
        "unlocked_world": {"world05": 1}, "costume_list": [true, "invi"], "select_costume": 7,
        "clear_record": [], "diamond": "5", "reached_stage": 3, "is_new_user": "no"})"));
    dm->makeDataNewType();
    EXPECT_EQ(dm->getClearedStageCount(), 0);
    EXPECT_TRUE(dm->isSkippedStageUid("stage.w1.s3"));
    EXPECT_FALSE(dm->didUnlockWorld("world05"));
    // -1 stands for a stage without a record.
    EXPECT_FLOAT_EQ(dm->getClearRecord("stage.w1.s1"), -1.0f);
    // "clear_record" is an array here, so setting a record has to put a usable table in its place.
    dm->setClearRecord("stage.w1.s1", false, false, 2.5f);
    EXPECT_FLOAT_EQ(dm->getClearRecord("stage.w1.s1"), 2.5f);

    Dictionary* back = stored();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(strings(back, "cleared_stages"), Strings{});
    EXPECT_EQ(strings(back, "skipped_stages"), Strings{"stage.w1.s3"});
    EXPECT_EQ(strings(back, "costume_list"), (Strings{"costume.invi", "costume.none"}));
    EXPECT_EQ(text(back, "select_costume"), "costume.none");
    // Worked out from the skipped s3; the 3 in the loaded tree is not used.
    EXPECT_EQ(text(back, "reached_stage"), "stage.w1.s4");
    EXPECT_EQ(text(back, "diamond"), "5");  // not the save's to mend
}

// Without a tree, changes must not stay in the working sets either: a later load would otherwise
// mix them into another save.
TEST_F(SaveDataTest, WithoutATreeNothingIsStoredOrChanged) {
    loadSampleCatalogue();
    LogCapture log;
    JavaSide::clearCalls();
    dm->saveUserData(true);
    dm->addClearedStage("stage.w1.s1");
    dm->addSkippedStage("stage.w1.s2");
    dm->unlockWorld("world09");
    dm->setClearRecord("stage.w1.s1", false, false, 1.0f);
    dm->makeDataNewType();
    dm->unlockWorldForBugUser20140828();
    EXPECT_EQ(userDataStores(), 0);
    // The message appears once for the whole run of calls above, so the other calls turn back
    // without logging it.
    EXPECT_EQ(log.count("nothing stored"), 1u) << log.dump();
    EXPECT_EQ(dm->getUserData(), nullptr);
    EXPECT_FALSE(dm->isClearedStageUid("stage.w1.s1"));
    EXPECT_FALSE(dm->didUnlockWorld("world09"));
    EXPECT_FLOAT_EQ(dm->getClearRecord("stage.w1.s1"), -1.0f);
    EXPECT_EQ(dm->getStageToChallangeMergeAllWorld(), "stage.w1.s1");
    // The repair waits for a save to repair.
    EXPECT_FALSE(UserDefault::getInstance()->getBoolForKey("unlockworlds_for_buguser_20140828", false));
}

// ---- old save files ----

class MigrationTest : public SaveDataTest {
protected:
    // A save file with n stages: cleared ones named after the file, and one skipped.
    void writeSave(const std::string& name, int n) {
        std::string cleared;
        // Stops at n - 1 because the skipped stage makes up the nth: n = 3 gives s1, s2 and
        // "skip".
        for (int i = 1; i < n; ++i)
            cleared += std::string(cleared.empty() ? "" : ",") + "\"" + name + ".s" + std::to_string(i) + "\"";
        writable.write(name, "{\"cleared_stages\": [" + cleared + "], \"skipped_stages\": [\"skip\"]}");
    }
    bool exists(const std::string& name) { return Utils::fileExists(writable.file(name)); }
    static bool flagFlushed() {
        UserDefault::getInstance()->reload();  // drops what was not flushed
        return UserDefault::getInstance()->getBoolForKey("dataMigration20140731", false);
    }
};

// Both readable candidates hold three stages. The plain userdata.sav wins, although '.' comes
// before '_' in byte order. The loser is deleted as well, since it was read; files that were
// passed over or did not parse stay.
TEST_F(MigrationTest, AdoptsTheBestFileAndDeletesWhatItRead) {
    writeSave("userdata_aaaaaa.sav", 3);
    writeSave("userdata.sav", 3);
    writeSave("userdata_12345.sav", 9);  // 18 characters: no candidate, however good
    writable.write("userdata_broken1.sav", "{\"cleared_stages\": [");
    LogCapture log;
    dm->dataMigrationToGameProperty();

    Dictionary* adopted = stored();
    EXPECT_EQ(strings(adopted, "cleared_stages"), (Strings{"userdata.sav.s1", "userdata.sav.s2"}));
    EXPECT_TRUE(log.contains("**** selected filename : userdata.sav")) << log.dump();
    EXPECT_FALSE(log.contains("**** selected filename : userdata_aaaaaa.sav"));
    // The numbers fit the name: 18 characters, "userdata" at position 0 and ".sav" at 14.
    EXPECT_TRUE(log.contains("userdata_12345.sav(18), 0, 14"));
    EXPECT_TRUE(dm->isClearedStageUid("userdata.sav.s2"));  // rebuilt
    EXPECT_FALSE(exists("userdata.sav"));
    EXPECT_FALSE(exists("userdata_aaaaaa.sav"));
    EXPECT_TRUE(exists("userdata_12345.sav"));
    EXPECT_TRUE(exists("userdata_broken1.sav"));  // unreadable: kept for recovery
    EXPECT_TRUE(flagFlushed());
}

TEST_F(MigrationTest, TieGoesToTheCandidateThatSortsLast) {
    writeSave("userdata_aaaaaa.sav", 2);
    writeSave("userdata_zzzzzz.sav", 2);
    dm->dataMigrationToGameProperty();
    EXPECT_EQ(strings(stored(), "cleared_stages"), Strings{"userdata_zzzzzz.sav.s1"});
    EXPECT_FALSE(exists("userdata_aaaaaa.sav"));
    EXPECT_FALSE(exists("userdata_zzzzzz.sav"));
}

// A save already in the store takes precedence: the old file is neither adopted nor deleted, and
// no tree is loaded.
TEST_F(MigrationTest, StoredSaveOrEmptyFolderOnlySetsTheFlag) {
    JavaSide::setStringProperty("userdata", R"({"diamond": 1})");
    writeSave("userdata.sav", 5);
    dm->dataMigrationToGameProperty();
    EXPECT_EQ(storedText(), R"({"diamond": 1})");
    EXPECT_TRUE(exists("userdata.sav"));
    EXPECT_EQ(dm->getUserData(), nullptr);
    EXPECT_TRUE(flagFlushed());

    // Once the flag is set nothing more happens, stored save or not.
    JavaSide::setStringProperty("userdata", "");
    dm->dataMigrationToGameProperty();
    EXPECT_TRUE(exists("userdata.sav"));
    EXPECT_EQ(storedText(), "");
}

// With no file to adopt, the migration creates no record of its own; that is left to loadUserData.
TEST_F(MigrationTest, EmptyFolderSetsTheFlag) {
    dm->dataMigrationToGameProperty();
    EXPECT_EQ(storedText(), "");
    EXPECT_EQ(dm->getUserData(), nullptr);
    EXPECT_TRUE(flagFlushed());
}

// ---- the world-unlock repair ----

TEST_F(SaveDataTest, RepairUnlocksUpToTheFurthestWorldOnce) {
    loadSampleCatalogue();
    // The furthest world comes from stage.w5.s3, whatever the order of the list. The skipped hell
    // stage opens no hell world.
    ASSERT_TRUE(dm->loadUserData(R"({"cleared_stages": ["stage.w5.s3", "stage.w2.s1"],
        "skipped_stages": ["stage.h1.s4"], "unlocked_world": ["world02"]})"));
    dm->makeDataNewType();
    JavaSide::clearCalls();
    dm->unlockWorldForBugUser20140828();
    for (const char* world : {"world01", "world02", "world03", "world04", "world05"})
        EXPECT_TRUE(dm->didUnlockWorld(world)) << world;
    EXPECT_FALSE(dm->didUnlockWorld("world06"));
    EXPECT_FALSE(dm->didUnlockWorld("hell01"));
    // Worlds 1 to 3 are open since the rebuild and cause no store.
    EXPECT_EQ(userDataStores(), 3);  // world04, world05, then the final save
    UserDefault::getInstance()->reload();
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("unlockworlds_for_buguser_20140828", false));

    JavaSide::clearCalls();
    dm->unlockWorldForBugUser20140828();
    EXPECT_EQ(userDataStores(), 0);
}
