#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CreateMapScene.h"
#include "DataManager.h"
#include "PlayFieldFixture.h"

using namespace engine;

// Counting goals and scutepi, the clear with its first-clear diamonds, and
// the game over's rebuild request.
class GoalsTest : public PlayFieldTest {
protected:
    void SetUp() override {
        PlayFieldTest::SetUp();
        dm->setIsSpecialWorldSelected(false);
        dm->setSelectedWorldIndex(0);
        dm->setSelectedStageIndex(1);
        uid = dm->getUidForStage(0, 1);
        ball = addBall(Point(500, 500));
    }
    bool cleared() { return dm->isClearedStageUid(uid); }

    std::string uid;
    Ball* ball = nullptr;
};

TEST_F(GoalsTest, TheClearComesWithTheLastGoalOrScutepi) {
    // 'g' a goal, 's' a stomped scutepi; the index of the call that clears.
    const struct {
        int goals, scutepi;
        std::string events;
        int clearsAt;
    } cases[] = {
        {2, 0, "gg", 1},  {1, 2, "gss", 2}, {1, 2, "sgs", 2}, {1, 2, "ssg", 2},
        {0, 2, "ss", 1},  {1, 0, "sg", 1},
    };
    for (const auto& c : cases) {
        layer->mGoalsLeft = c.goals;
        layer->mScutepiLeft = c.scutepi;
        layer->mCleared = false;
        int clearedAt = -1;
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            MapTile* object = makeTile(c.events[i] == 'g' ? OBJ_GOAL : OBJ_SCUTEPI, Point(100, 100));
            if (c.events[i] == 'g')
                layer->collideWithGoal(object);
            else
                layer->kill_a_Scutepi(object);
            if (clearedAt < 0 && layer->mCleared) clearedAt = static_cast<int>(i);
        }
        EXPECT_EQ(clearedAt, c.clearsAt) << c.goals << " goals, " << c.scutepi << " scutepi, " << c.events;
    }
}

TEST_F(GoalsTest, AStageWithNeitherNeverClears) {
    layer->mGoalsLeft = 0;
    layer->mScutepiLeft = 0;
    ball->mGravity = 0;
    for (int i = 0; i < 10; ++i)
        layer->updateGameObjects(1.f / 60.f);
    EXPECT_FALSE(layer->mCleared);
    EXPECT_FALSE(cleared());
}

TEST_F(GoalsTest, AGoalLeavesAStarBelowTheBall) {
    layer->mGoalsLeft = 2;
    layer->collideWithGoal(makeTile(OBJ_GOAL, Point(100, 100)));
    EXPECT_EQ(effectsOn(ball->getZOrder() - 1), 1);
    EXPECT_EQ(layer->mGoalsLeft, 1);
    EXPECT_FALSE(cleared());
}

TEST_F(GoalsTest, FirstClearPaysItsDiamondsOnce) {
    ASSERT_EQ(dm->getStageClearReward(uid), 3);
    const int before = dm->getUserDiamond();
    layer->mGoalsLeft = 1;
    layer->collideWithGoal(makeTile(OBJ_GOAL, Point(100, 100)));
    EXPECT_TRUE(cleared());
    EXPECT_EQ(dm->getUserDiamond(), before + 3);
    EXPECT_EQ(effectsOn(10), 3);

    // Cleared before: no diamonds, no effects.
    layer->removeAllChildrenWithCleanup(true);
    ball = addBall(Point(500, 500));
    layer->mCleared = false;
    layer->mGoalsLeft = 1;
    layer->collideWithGoal(makeTile(OBJ_GOAL, Point(100, 100)));
    EXPECT_EQ(dm->getUserDiamond(), before + 3);
    EXPECT_EQ(effectsOn(10), 0);
}

TEST_F(GoalsTest, NoDiamondEffectsAtTheFreeLimit) {
    dm->gainDiamond(FREE_DIAMOND_LIMIT, false);
    ASSERT_GE(dm->getUserDiamond(), FREE_DIAMOND_LIMIT);
    layer->mGoalsLeft = 1;
    layer->collideWithGoal(makeTile(OBJ_GOAL, Point(100, 100)));
    EXPECT_TRUE(cleared());
    EXPECT_EQ(effectsOn(10), 0);
}

TEST_F(GoalsTest, OneClearPerAttempt) {
    layer->mGoalsLeft = 0;
    layer->mScutepiLeft = 1;
    const int before = dm->getUserDiamond();
    layer->kill_a_Scutepi(makeTile(OBJ_SCUTEPI, Point(100, 100)));
    EXPECT_EQ(dm->getUserDiamond(), before + 3);
    EXPECT_EQ(effectsOn(10), 3);
    // A later stomp finds both counts at 0 again, and must not clear again.
    layer->kill_a_Scutepi(makeTile(OBJ_SCUTEPI, Point(100, 100)));
    EXPECT_EQ(effectsOn(10), 3);
    // A rebuilt stage may clear again.
    layer->initMap({});
    EXPECT_FALSE(layer->mCleared);
}

TEST_F(GoalsTest, AClearEndsTheFramesSubSteps) {
    ball->mGravity = 0;
    layer->mGoalsLeft = 1;
    MapTile* goal = makeTile(OBJ_GOAL, ball->getPosition());
    layer->addChild(goal, 1);
    // Three sub-steps; the first collects the goal and clears.
    layer->update(0.05f);
    EXPECT_TRUE(cleared());
    EXPECT_NEAR(layer->mPlayTime, 0.05f / 3, 1e-6);
}

TEST_F(GoalsTest, TestPlayGoesBackToTheEditorWithNoReward) {
    showLayer();
    dm->isEditorTestPlay = true;
    layer->mGameState = STATE_PLAYING;
    layer->mGoalsLeft = 1;
    const int before = dm->getUserDiamond();
    layer->collideWithGoal(makeTile(OBJ_GOAL, Point(100, 100)));
    dm->isEditorTestPlay = false;
    EXPECT_EQ(dm->getUserDiamond(), before);
    EXPECT_FALSE(cleared());
    testsupport::FrameDriver::frames(30);
    EXPECT_NE(dynamic_cast<CreateMapScene*>(Director::getInstance()->getRunningScene()), nullptr);
}

TEST_F(GoalsTest, NoBallNoGoalsAndNoClear) {
    layer->removeAllChildrenWithCleanup(true);
    layer->mBall = nullptr;
    layer->mGoalsLeft = 1;
    layer->collideWithGoal(makeTile(OBJ_GOAL, Point(100, 100)));
    EXPECT_EQ(layer->mGoalsLeft, 1);
    EXPECT_FALSE(cleared());
}
