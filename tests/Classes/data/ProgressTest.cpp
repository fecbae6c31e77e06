/*
 * Checks how stages are numbered and how progress through them is judged: the furthest stage
 * passed, the next one to play, which may be entered, and the best times. Tests start from the
 * sample catalogue with a new user's save, mark stages as cleared or skipped, and then ask for the
 * result. Worlds come in two orders, which many expectations depend on: the play list has hell
 * worlds between normal ones, while the show order puts them after the normal ones. Times are kept
 * in the save data under "clear_record", where the tests also look directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoxedNumber.h"
#include "SaveDataFixture.h"
#include "support/ClockScope.h"

using namespace engine;
using testsupport::JavaSide;

// Progress over the sample catalogue, with a new-user save rebuilt.
class ProgressTest : public SaveDataTest {
protected:
    // The save is loaded after the catalogue, and makeDataNewType then rebuilds the working sets
    // from it, so each test begins without progress.
    void SetUp() override {
        SaveDataTest::SetUp();
        loadSampleCatalogue();
        ASSERT_TRUE(dm->loadUserData());
        dm->makeDataNewType();
    }

    void pass(const std::vector<std::string>& cleared, const std::vector<std::string>& skipped = {}) {
        for (const std::string& uid : cleared)
            dm->addClearedStage(uid);
        for (const std::string& uid : skipped)
            dm->addSkippedStage(uid);
    }

    // Reads the live save tree and not the getter, so the key and the milliseconds themselves can
    // be checked. Null stands for no record or one that is no number.
    BoxedNumber* storedRecord(const std::string& key) {
        auto* records = dynamic_cast<Dictionary*>(dm->getUserData()->objectForKey("clear_record"));
        return records ? dynamic_cast<BoxedNumber*>(records->objectForKey(key)) : nullptr;
    }
};

TEST_F(ProgressTest, NamesAndOrderOverEveryWorld) {
    const std::vector<std::string>& play = dm->getWorldIDList();
    // 29 normal worlds of 28 stages and 5 hell worlds of 21 make 812 + 105 = 917 stages, the
    // figure used further down.
    ASSERT_EQ(dm->getTotalNumberOfWorlds(), 34);
    EXPECT_EQ(dm->getNumberOfNormalWorlds(), 29);
    const std::vector<std::string> stages = dm->getStageList();
    int normal = 0, hell = 0;
    for (int w = 0; w < 34; ++w) {
        const std::string& id = play[static_cast<std::size_t>(w)];
        const bool isHell = id.find("hell") != std::string::npos;
        // Each kind is counted on its own, since uids number them apart: the world at index 6 is
        // h1 and the one at index 7 is w7.
        const int k = isHell ? ++hell : ++normal;
        const int last = isHell ? 20 : 27;
        const std::string prefix = std::string(isHell ? "stage.h" : "stage.w") + std::to_string(k) + ".s";
        EXPECT_EQ(dm->getWorldOrderIndexOrderByShowDivisionHell(id), k - 1) << id;

        const std::string first = dm->getUidForStage(w, 0);
        const std::string end = dm->getUidForStage(w, last);
        EXPECT_EQ(first, prefix + "1") << id;
        EXPECT_EQ(end, prefix + std::to_string(last + 1)) << id;
        for (const auto& [uid, stage] : {std::pair<std::string, int>{first, 0}, {end, last}}) {
            const WorldStageIndex p = dm->getWorldStageIdxFromUid(uid);
            EXPECT_EQ(p.world, w) << uid;
            EXPECT_EQ(p.stage, stage) << uid;
            EXPECT_LT(dm->getStageOrderIndex(uid), static_cast<int>(stages.size()) + 1) << uid;
        }
        // Inside a world the next stage is the following number.
        EXPECT_EQ(dm->getNextStageUid(w, 0), prefix + "2") << id;
        EXPECT_EQ(dm->getWorldOrderIndex(id), w);
        // Normal worlds take show positions 0 to 28, so hell01 with k = 1 lands on 29 and hell05
        // on 33.
        EXPECT_EQ(dm->chageWorldDataIndexToShowIndex(w), isHell ? 28 + k : k - 1) << id;
    }
    EXPECT_EQ(dm->getUidForStage(6, 0), "stage.h1.s1");
    EXPECT_EQ(dm->getUidForStage(7, 0), "stage.w7.s1");
    EXPECT_EQ(dm->getUidForStage(99, 4), "stage.w1.s5");  // an index outside the list means world01

    // The run goes through the show order.
    EXPECT_EQ(dm->getNextStageUid(5, 27), "stage.w7.s1");
    // Index 33 is the last normal world, and its last stage leads to the first hell world. Index
    // 22 is hell05, the end of the show order, so its last stage answers itself.
    EXPECT_EQ(dm->getNextStageUid(33, 27), "stage.h1.s1");
    EXPECT_EQ(dm->getNextStageUid(22, 20), "stage.h5.s21");
    EXPECT_EQ(dm->getNextStageUid(6, 20), "stage.h2.s1");

    EXPECT_EQ(dm->getStageOrderIndex("stage.w1.s1"), 1);
    // Counted from 1 in the play list: six normal worlds of 28 stages come first, so 6 * 28 + 1 =
    // 169. Counted by kind, the same stage is 1, and stage.w7.s1 gets 169 because hell01 no longer
    // lies before it.
    EXPECT_EQ(dm->getStageOrderIndex("stage.h1.s1"), 169);
    EXPECT_EQ(dm->getStageOrderIndexDivisionHell("stage.h1.s1"), 1);
    EXPECT_EQ(dm->getStageOrderIndexDivisionHell("stage.w7.s1"), 169);
    EXPECT_EQ(dm->getStageOrderIndex("stage.w29.s28"), 917);
    EXPECT_EQ(dm->getStageOrderIndex("all_cleared"), 916);
    EXPECT_EQ(dm->getStageOrderIndex("no_cleared_stage"), 0);
    // An unknown uid gives the size of the list, 917, in the whole count but 0 in the count by
    // kind.
    EXPECT_EQ(dm->getStageOrderIndex("stage.nowhere"), 917);
    EXPECT_EQ(dm->getStageOrderIndexDivisionHell("stage.nowhere"), 0);
    const WorldStageIndex all = dm->getWorldStageIdxFromUid("all_cleared");
    EXPECT_EQ(dm->getUidForStage(all.world, all.stage), "stage.w29.s28");
    const WorldStageIndex unknown = dm->getWorldStageIdxFromUid("stage.nowhere");
    EXPECT_EQ(unknown.world, 0);
    EXPECT_EQ(unknown.stage, 0);

    EXPECT_EQ(dm->indexOfWorldID("hell01"), 6);
    EXPECT_EQ(dm->indexOfWorldID("world30"), -1);
    EXPECT_EQ(dm->indexOfWorldIDFromShow("hell01"), 29);
    // An unknown world gives the length of the list searched: 34 for all worlds, 29 for normal
    // ones and 5 for an id with "hell" in it. indexOfWorldID gives -1 instead.
    EXPECT_EQ(dm->getWorldOrderIndex("world30"), 34);
    EXPECT_EQ(dm->getWorldOrderIndexOrderByShow("world30"), 34);
    EXPECT_EQ(dm->getWorldOrderIndexOrderByShowDivisionHell("world30"), 29);
    EXPECT_EQ(dm->getWorldOrderIndexOrderByShowDivisionHell("hell09"), 5);
    EXPECT_FALSE(dm->isWorldOpen("world30"));
}

TEST_F(ProgressTest, RecordsOutOfRangeFallBackToTheFirstWorld) {
    dm->parseGameDataFromJSON(R"({"stage": {"order": ["a", "b", "c"], "data": {
        "a": {"uid": "stage.w1.s1", "world": 1, "stage": 1},
        "b": {"uid": "odd.world", "world": 99, "stage": 3},
        "c": {"uid": "odd.stage", "world": 7, "stage": 40}}}})");
    // World and stage are judged apart. World 99 falls back to index 0 while stage 3 keeps index
    // 2; below, world 7 keeps index 6 while stage 40, past the end of any world, falls back to 0.
    const WorldStageIndex world = dm->getWorldStageIdxFromUid("odd.world");
    EXPECT_EQ(world.world, 0);
    EXPECT_EQ(world.stage, 2);
    const WorldStageIndex stage = dm->getWorldStageIdxFromUid("odd.stage");
    EXPECT_EQ(stage.world, 6);
    EXPECT_EQ(stage.stage, 0);
    dm->addClearedStage("odd.world");
    // The answer is built from the indexes (0, 2), so it is not the uid that was cleared.
    EXPECT_EQ(dm->getLastOfClearedStageMergeAllWorld(), "stage.w1.s3");
}

TEST_F(ProgressTest, FurthestAndNextStages) {
    EXPECT_EQ(dm->getStageToChallangeMergeAllWorld(), "stage.w1.s1");
    EXPECT_EQ(dm->getStageToChallange(true), "stage.w1.s1");

    pass({"stage.w3.s5", "stage.w1.s9"});
    // True asks for hell stages. None is passed yet, so the first stage of all is the answer.
    EXPECT_EQ(dm->getLastOfClearedStage(true), "stage.w1.s1");
    EXPECT_EQ(dm->getStageToChallange(true), "stage.w1.s2");  // the emptiness test looks at both kinds
    // The furthest stage counts, not the latest added: stage.w3.s5 lies beyond stage.w1.s9, so s6
    // follows.
    EXPECT_EQ(dm->getStageToChallange(false), "stage.w3.s6");

    // A later world wins whatever its stage; a skip counts as passed.
    pass({"stage.w7.s2"}, {"stage.w7.s10", "stage.h1.s3"});
    EXPECT_EQ(dm->getLastOfClearedStage(false), "stage.w7.s10");
    EXPECT_EQ(dm->getLastOfClearedStage(true), "stage.h1.s3");
    EXPECT_EQ(dm->getStageToChallange(true), "stage.h1.s4");
    // Over all worlds a hell stage ranks after every normal one.
    EXPECT_EQ(dm->getLastOfClearedStageMergeAllWorld(), "stage.h1.s3");
    pass({"stage.w29.s28"});
    EXPECT_EQ(dm->getLastOfClearedStageMergeAllWorld(), "stage.h1.s3");
    // After the last normal stage the search by kind crosses over to the first hell world, as the
    // show order does.
    EXPECT_EQ(dm->getStageToChallange(false), "stage.h1.s1");

    // A stage both cleared and skipped counts once in each set.
    pass({"stage.w1.s9"}, {"stage.w1.s9"});
    EXPECT_TRUE(dm->worldCompleteCheckWithLastStageUid("stage.w1.s9"));
    // stage.w3.s5, stage.w1.s9, stage.w7.s2 and stage.w29.s28; the second clear of stage.w1.s9
    // adds nothing, and skipped stages are not counted.
    EXPECT_EQ(dm->getClearedStageCount(), 4);
}

TEST_F(ProgressTest, WorldWaitingToBeUnlocked) {
    pass({"stage.w5.s20"});
    dm->unlockWorld("world05");
    // The search starts at the world of the furthest stage and goes on to the first locked one:
    // world05 is open, so world06 at index 5.
    EXPECT_EQ(dm->getWorldIDToUnlock(), "world06");
    EXPECT_EQ(dm->getWorldIndexToUnlock(), 5);

    // Everything from the furthest world on unlocked: the walk ends on the last world.
    for (const std::string& id : dm->getWorldIDListOrderByShow())
        dm->unlockWorld(id);
    EXPECT_EQ(dm->getWorldIDToUnlock(), "hell05");
    // The index belongs to the play list, where hell05 stands at 22 although it is shown last.
    EXPECT_EQ(dm->getWorldIndexToUnlock(), 22);
}

TEST_F(ProgressTest, ClearRecords) {
    dm->setClearRecord("stage.w1.s1", false, false, 12.3456f);
    ASSERT_NE(storedRecord("stage_1"), nullptr);
    // Milliseconds, cut and not rounded: 12.3456 seconds would round to 12346.
    EXPECT_EQ(storedRecord("stage_1")->getIntValue(), 12345);
    dm->setClearRecord("stage.w1.s1", false, false, 12.345f);  // a tie keeps the stored time
    dm->setClearRecord("stage.w1.s1", false, false, 20.0f);
    EXPECT_EQ(storedRecord("stage_1")->getIntValue(), 12345);
    EXPECT_FLOAT_EQ(dm->getClearRecord("stage.w1.s1"), 12.345f);
    // Shorter than the stored time, so it replaces it; the tie and the longer time above did not.
    dm->setClearRecord("stage.w1.s1", false, false, 9.5f);
    EXPECT_FLOAT_EQ(dm->getClearRecord("stage.w1.s1"), 9.5f);

    // Keys: a hell stage by its place among hell stages, a normal one in the whole list.
    dm->setClearRecord("stage.h1.s1", true, false, 1.0f);
    dm->setClearRecord("stage.w7.s1", false, false, 2.0f);
    EXPECT_EQ(storedRecord("hell_1")->getIntValue(), 1000);
    // Six normal worlds and hell01 come before it in the whole list: 6 * 28 + 21 + 1 = 190.
    EXPECT_EQ(storedRecord("stage_190")->getIntValue(), 2000);
    EXPECT_FLOAT_EQ(dm->getClearRecord("stage.h1.s1"), 1.0f);
    EXPECT_FLOAT_EQ(dm->getClearRecord("stage.w7.s1"), 2.0f);
    EXPECT_FLOAT_EQ(dm->getClearRecord("stage.w7.s2"), -1.0f);
    // The stored text has them too.
    auto* records = dynamic_cast<Dictionary*>(stored()->objectForKey("clear_record"));
    ASSERT_NE(records, nullptr);
    // stage_1, hell_1 and stage_190; asking for the missing record of stage.w7.s2 has not added
    // one.
    EXPECT_EQ(records->count(), 3u);
}

TEST_F(ProgressTest, ClearRecordsOfWrongTypes) {
    ASSERT_TRUE(dm->loadUserData(R"({"clear_record": {"stage_1": "fast", "stage_2": 4000}})"));
    dm->makeDataNewType();
    EXPECT_FLOAT_EQ(dm->getClearRecord("stage.w1.s1"), -1.0f);
    EXPECT_FLOAT_EQ(dm->getClearRecord("stage.w1.s2"), 4.0f);
    dm->setClearRecord("stage.w1.s1", false, false, 30.0f);
    // The string "fast" does not count as a time to beat, so even 30 seconds are stored over it.
    EXPECT_EQ(storedRecord("stage_1")->getIntValue(), 30000);

    // A "clear_record" that is no object is replaced, by reading and by writing.
    for (bool readFirst : {true, false}) {
        ASSERT_TRUE(dm->loadUserData(R"({"clear_record": [1, 2]})"));
        // Run with and without a read first, so that the write has to cope with the array by
        // itself in the second round.
        if (readFirst) {
            EXPECT_FLOAT_EQ(dm->getClearRecord("stage.w1.s1"), -1.0f);
        }
        dm->setClearRecord("stage.w1.s1", false, false, 3.0f);
        EXPECT_FLOAT_EQ(dm->getClearRecord("stage.w1.s1"), 3.0f) << readFirst;
        EXPECT_NE(dynamic_cast<Dictionary*>(stored()->objectForKey("clear_record")), nullptr);
    }
}

TEST_F(ProgressTest, SpecialWorldRecordsReadBackWhatTheyWrote) {
    loadWeekendWorld();
    struct {
        const char* uid;
        bool flag;
    } cases[] = {{"weekend_2", false}, {"weekend_3", true}, {"special01_4", false}};
    // The times rise on purpose: if two uids shared a key, the later and slower time would be
    // ignored and the earlier one read back.
    float seconds = 5.0f;
    for (const auto& c : cases) {
        // The flag goes into writing but not into reading, so a record has to be found under its
        // uid whichever way the flag was set.
        dm->setClearRecord(c.uid, false, c.flag, seconds);
        ASSERT_NE(storedRecord(c.uid), nullptr) << c.uid;
        EXPECT_FLOAT_EQ(dm->getClearRecord(c.uid), seconds) << c.uid;
        seconds += 1.0f;
    }
}

TEST_F(ProgressTest, NormalStageEntry) {
    pass({"stage.w2.s4"}, {"stage.w1.s7"});
    EXPECT_TRUE(dm->canEnterStage("stage.w2.s4", false));
    EXPECT_TRUE(dm->canEnterStage("stage.w1.s7", false));
    EXPECT_TRUE(dm->canEnterStage("stage.w2.s5", false));  // the next to challenge
    EXPECT_FALSE(dm->canEnterStage("stage.w2.s6", false));
    // Being behind the furthest stage is not enough: stage.w1.s8 was neither passed nor is it the
    // next to challenge.
    EXPECT_FALSE(dm->canEnterStage("stage.w1.s8", false));
}

TEST_F(ProgressTest, SpecialStageEntryFollowsDatesWeekdaysAndProgress) {
    // Process and Java clock both use UTC, so dates and weekdays do not shift with the zone of the
    // machine.
    TzScope tz("UTC");
    loadWeekendWorld();
    JavaSide::setClock("20140802100000", "UTC");  // Saturday 2 August 2014
    EXPECT_TRUE(dm->canEnterStage("weekend_1", true));
    EXPECT_FALSE(dm->canEnterStage("weekend_2", true));
    // The first stage needs no progress, but each further one waits for the stage before it: this
    // opens weekend_2 and leaves weekend_3 closed.
    dm->addClearedStage("weekend_1");
    EXPECT_TRUE(dm->canEnterStage("weekend_1", true));
    EXPECT_TRUE(dm->canEnterStage("weekend_2", true));
    EXPECT_FALSE(dm->canEnterStage("weekend_3", true));
    EXPECT_FALSE(dm->canEnterStage("nowhere_1", true));

    for (const char* closed : {"20140801100000", "20140906100000", "20140731235959"}) {
        JavaSide::setClock(closed, "UTC");  // a Friday; a Saturday after the close; before the open
        // weekend_1 is cleared by now, so having passed a stage does not open it outside its days.
        EXPECT_FALSE(dm->canEnterStage("weekend_1", true)) << closed;
    }
    JavaSide::setClock("20140830235959", "UTC");  // the last Saturday, last second
    EXPECT_TRUE(dm->canEnterStage("weekend_2", true));
}

TEST_F(ProgressTest, SpecialStageToChallenge) {
    EXPECT_EQ(dm->getStageToChallangeForSpecialWorld("special01"), "special01_1");
    pass({"special01_1", "special01_2", "special10_5"}, {"special01_3"});
    // A skipped stage counts as passed, so the highest number is 3 and stage 4 follows. Gaps are
    // not filled: special10_5 on its own leads to special10_6.
    EXPECT_EQ(dm->getStageToChallangeForSpecialWorld("special01"), "special01_4");
    // Ids must match whole: special10_5 starts with "special1" but belongs to another world.
    EXPECT_EQ(dm->getStageToChallangeForSpecialWorld("special1"), "special1_1");
    EXPECT_EQ(dm->getStageToChallangeForSpecialWorld("special10"), "special10_6");
    // Digits are read up to the first non-digit; none count as 0.
    pass({"special02_x", "special02_2b"});
    // "x" counts as 0 and "2b" as 2, so the highest is 2 and stage 3 comes next.
    EXPECT_EQ(dm->getStageToChallangeForSpecialWorld("special02"), "special02_3");
}
