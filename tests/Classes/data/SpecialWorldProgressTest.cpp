/*
 * Checks progress through the special worlds: which stage comes next, when a world counts as
 * cleared and how the mine's first reward is recorded. The tests share the small catalogue parsed
 * in SetUp. A stage uid is the world's uid, an underscore and a number from 1, so entries of
 * special10 must not be taken for those of special1.
 */
#include <gtest/gtest.h>

#include <string>

#include "PlayerDataFixture.h"

using namespace engine;

// Two stage worlds of three stages whose uids are prefixes of one another,
// and a mine.
class SpecialWorldProgressTest : public PlayerDataTest {
protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        dm->parseGameDataFromJSON(R"({"special_world.v2": {"order": ["special1", "special10", "mine"], "data": {
            "special1": {"type": "normal", "uid": "special1", "reward_share": [1, 2, 3]},
            "special10": {"type": "normal", "uid": "special10", "reward_share": [1, 2, 3]},
            "mine": {"type": "mine", "uid": "mine", "open_cost": 10, "mine_data": []}}}})");
        // The three reward_share entries give three stages. A wrong count would make the cases
        // below meaningless, and a failed assertion here keeps the test body from running.
        ASSERT_EQ(dm->getSpecialWorldInfoByUid("special1")->stage_count, 3);
    }
};

TEST_F(SpecialWorldProgressTest, TheNextStageStopsAtTheLast) {
    // The index counts from 0 and the uid from 1, so index 0 is stage 1 and its next is
    // special1_2.
    struct Case {
        const char* world;
        int index;
        const char* next;
    } cases[] = {
        {"special1", 0, "special1_2"},
        {"special1", 1, "special1_3"},
        {"special1", 2, "special1_3"},  // the last stage stays itself
        {"gone", 4, "gone_5"},          // a world the catalogue lacks: its own stage
    };
    for (const Case& c : cases) {
        dm->setSelectedSpecialWorldId(c.world);
        dm->setSelectedSpecialWorldStage(c.index);
        EXPECT_EQ(dm->getNextStageUidForSpecialWorld(), c.next) << c.world << " " << c.index;
    }
}

TEST_F(SpecialWorldProgressTest, AWorldIsClearedWhenEachOfItsOwnStagesIsClearedOrSkipped) {
    // The mine has no stages to clear, so an empty save is enough. Counting entries would not do:
    // with stage 2 both cleared and skipped there are three entries but stage 3 is still open, and
    // special1_4 or xspecial1_3 cannot fill that gap.
    struct Case {
        const char* save;
        const char* world;
        bool cleared;
    } cases[] = {
        {"{}", "mine", true},
        {"{}", "special1", false},
        {R"({"cleared_stages": ["special10_1", "special10_2", "special10_3"]})", "special1", false},
        {R"({"cleared_stages": ["special10_1", "special10_2", "special10_3"]})", "special10", true},
        {R"({"cleared_stages": ["special1_1", "special1_2"], "skipped_stages": ["special1_3"]})", "special1", true},
        {R"({"cleared_stages": ["special1_1", "special1_2"], "skipped_stages": ["special1_2"]})", "special1", false},
        {R"({"cleared_stages": ["special1_1", "special1_2", "special1_4", "xspecial1_3"]})", "special1", false},
        {R"({"cleared_stages": ["gone_1"]})", "gone", false},
    };
    for (const Case& c : cases) {
        useSave(c.save);
        EXPECT_EQ(dm->didClearSpecialWorld(c.world), c.cleared) << c.world << " " << c.save;
    }
}

TEST_F(SpecialWorldProgressTest, TheMinesFirstRewardIsTakenOnceAndUploaded) {
    EXPECT_EQ(dm->getMineProbData(), nullptr);
    useSave("{}");
    EXPECT_TRUE(dm->isFirstMineReward());
    logIn();
    dm->completeFirstMineReward();
    EXPECT_FALSE(dm->isFirstMineReward());
    EXPECT_EQ(storedNumber("did_receive_first_mine_reward"), 1);
    // The whole save goes up, equal to the stored text.
    EXPECT_EQ(serverCopy(), storedText());

    // Unlike the share flags, a stored 0 already means the reward was taken.
    useSave(R"({"did_receive_first_mine_reward": 0})");
    EXPECT_FALSE(dm->isFirstMineReward()) << "the key alone counts";
}
