#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CreateMapScene.h"
#include "DataManager.h"
#include "MapData.h"
#include "PlayFieldFixture.h"
#include "Utils.h"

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
    // A stage of a special world per case, so that each clear leaves its own
    // record; the screen runs its frame step.
    dm->setIsSpecialWorldSelected(true);
    dm->setSelectedSpecialWorldId("goals");
    showLayer();
    BallAccess::gravity(ball) = 0;
    // 'g' a goal, 's' a stomped scutepi; the index of the call that clears.
    const struct {
        int goals, scutepi;
        std::string events;
        int clearsAt;
    } cases[] = {
        {2, 0, "gg", 1},  {1, 2, "gss", 2}, {1, 2, "sgs", 2}, {1, 2, "ssg", 2},
        {0, 2, "ss", 1},  {1, 0, "sg", 1},
    };
    int stage = 0;
    for (const auto& c : cases) {
        dm->setSelectedSpecialWorldStage(stage);
        const std::string record = "goals_" + std::to_string(++stage);
        // A clear of a stage outside the catalogue leaves for the menu: the
        // layer is put back on a running scene for the next case.
        if (stage > 1) {
            layer->removeFromParentAndCleanup(false);
            Director::getInstance()->reset();
            showLayer();
        }
        // The stage rebuilt with these counts, and started.
        layer->initMap({});
        LayerAccess::goalsLeft(layer) = c.goals;
        LayerAccess::scutepiLeft(layer) = c.scutepi;
        layer->gameRealStart();
        testsupport::FrameDriver::frame();
        int clearedAt = -1;
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            MapTile* object = makeTile(c.events[i] == 'g' ? OBJ_GOAL : OBJ_SCUTEPI, Point(100, 100));
            if (c.events[i] == 'g')
                layer->collideWithGoal(object);
            else
                layer->kill_a_Scutepi(object);
            if (clearedAt < 0 && dm->isClearedStageUid(record)) clearedAt = static_cast<int>(i);
            // Play goes on up to the clear, which stops the frame step.
            const float before = LayerAccess::playTime(layer);
            testsupport::FrameDriver::frame();
            EXPECT_EQ(LayerAccess::playTime(layer) > before, clearedAt < 0) << c.events << " after " << i;
        }
        EXPECT_EQ(clearedAt, c.clearsAt) << c.goals << " goals, " << c.scutepi << " scutepi, " << c.events;
    }
}

TEST_F(GoalsTest, AStageWithNeitherNeverClears) {
    registerBuilderLoader<MapTile, GameObjectLoader>("MapTile");
    dm->setIsSpecialWorldSelected(true);
    dm->setSelectedSpecialWorldId("plain");
    dm->setSelectedSpecialWorldStage(0);
    showLayer();
    // A floor, and a pick-up above it; no goal, no scutepi.
    std::vector<MapData*> cells;
    for (int i = 0; i < GRID_CELL_COUNT; ++i)
        cells.push_back(MapData::create());
    for (int column = 9; column <= 11; ++column)
        cells[static_cast<std::size_t>(2 * GRID_COLUMNS + column)]->setType(OBJ_NORMAL);
    cells[static_cast<std::size_t>(4 * GRID_COLUMNS + 10)]->setType(OBJ_ITEM_DOUBLEJUMP);
    layer->initMap(cells);
    ASSERT_EQ(LayerAccess::goalsLeft(layer), 0);
    ASSERT_EQ(LayerAccess::scutepiLeft(layer), 0);

    // Dropped through the pick-up onto the floor, and bouncing on it.
    ball->setPosition(Utils::getOriginForGrid(5, 10, false));
    clearPlayed();
    testsupport::FrameDriver::frames(120);
    EXPECT_TRUE(BallAccess::doubleJump(ball)) << "the pick-up was taken";
    const std::vector<int> fx = played();
    EXPECT_GE(std::count(fx.begin(), fx.end(), FX_BOUNCE), 2) << "the floor was met again and again";
    EXPECT_FALSE(dm->isClearedStageUid("plain_1"));
    const float before = LayerAccess::playTime(layer);
    testsupport::FrameDriver::frame();
    EXPECT_GT(LayerAccess::playTime(layer), before) << "the frame step goes on";
}

TEST_F(GoalsTest, AGoalLeavesAStarBelowTheBall) {
    LayerAccess::goalsLeft(layer) = 2;
    layer->collideWithGoal(makeTile(OBJ_GOAL, Point(100, 100)));
    EXPECT_EQ(effectsOn(ball->getZOrder() - 1), 1);
    EXPECT_EQ(LayerAccess::goalsLeft(layer), 1);
    EXPECT_FALSE(cleared());
}

TEST_F(GoalsTest, FirstClearPaysItsDiamondsOnce) {
    ASSERT_EQ(dm->getStageClearReward(uid), 3);
    const int before = dm->getUserDiamond();
    LayerAccess::goalsLeft(layer) = 1;
    layer->collideWithGoal(makeTile(OBJ_GOAL, Point(100, 100)));
    EXPECT_TRUE(cleared());
    EXPECT_EQ(dm->getUserDiamond(), before + 3);
    EXPECT_EQ(effectsOn(10), 3);

    // Cleared before: no diamonds, no effects. The clear moved on to the
    // next stage; the same stage again.
    dm->setSelectedStageIndex(1);
    layer->removeAllChildrenWithCleanup(true);
    ball = addBall(Point(500, 500));
    layer->initMap({});
    LayerAccess::goalsLeft(layer) = 1;
    layer->collideWithGoal(makeTile(OBJ_GOAL, Point(100, 100)));
    EXPECT_EQ(dm->getUserDiamond(), before + 3);
    EXPECT_EQ(effectsOn(10), 0);
}

TEST_F(GoalsTest, NoDiamondEffectsAtTheFreeLimit) {
    dm->gainDiamond(FREE_DIAMOND_LIMIT, false);
    ASSERT_GE(dm->getUserDiamond(), FREE_DIAMOND_LIMIT);
    LayerAccess::goalsLeft(layer) = 1;
    layer->collideWithGoal(makeTile(OBJ_GOAL, Point(100, 100)));
    EXPECT_TRUE(cleared());
    EXPECT_EQ(effectsOn(10), 0);
}

TEST_F(GoalsTest, OneClearPerAttempt) {
    LayerAccess::goalsLeft(layer) = 0;
    LayerAccess::scutepiLeft(layer) = 1;
    const int before = dm->getUserDiamond();
    layer->kill_a_Scutepi(makeTile(OBJ_SCUTEPI, Point(100, 100)));
    EXPECT_EQ(dm->getUserDiamond(), before + 3);
    EXPECT_EQ(effectsOn(10), 3);
    // A later stomp finds both counts at 0 again, and must not clear again.
    layer->kill_a_Scutepi(makeTile(OBJ_SCUTEPI, Point(100, 100)));
    EXPECT_EQ(effectsOn(10), 3);
    // A rebuilt stage may clear again: the clear stops the frame's sub-steps.
    layer->initMap({});
    BallAccess::gravity(ball) = 0;
    LayerAccess::goalsLeft(layer) = 1;
    layer->addChild(makeTile(OBJ_GOAL, ball->getPosition()), 1);
    layer->update(0.05f);
    EXPECT_NEAR(LayerAccess::playTime(layer), 0.05f / 3, 1e-6);
}

TEST_F(GoalsTest, AClearEndsTheFramesSubSteps) {
    BallAccess::gravity(ball) = 0;
    LayerAccess::goalsLeft(layer) = 1;
    MapTile* goal = makeTile(OBJ_GOAL, ball->getPosition());
    layer->addChild(goal, 1);
    // Three sub-steps; the first collects the goal and clears.
    layer->update(0.05f);
    EXPECT_TRUE(cleared());
    EXPECT_NEAR(LayerAccess::playTime(layer), 0.05f / 3, 1e-6);
}

TEST_F(GoalsTest, TestPlayGoesBackToTheEditorWithNoReward) {
    showLayer();
    dm->isEditorTestPlay = true;
    LayerAccess::gameState(layer) = STATE_PLAYING;
    LayerAccess::goalsLeft(layer) = 1;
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
    LayerAccess::ball(layer) = nullptr;
    LayerAccess::goalsLeft(layer) = 1;
    layer->collideWithGoal(makeTile(OBJ_GOAL, Point(100, 100)));
    EXPECT_EQ(LayerAccess::goalsLeft(layer), 1);
    EXPECT_FALSE(cleared());
}
