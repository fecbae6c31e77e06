#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "CostumeSetInfo.h"
#include "DataManager.h"
#include "PlayFieldFixture.h"

using namespace engine;
using testsupport::FrameDriver;

namespace {
const float kStep = 1.f / 60.f;
}

// The ball's own step, input, launch, death by falling, timers and looks.
class BallMovementTest : public PlayFieldTest {
protected:
    void SetUp() override {
        PlayFieldTest::SetUp();
        ball = makeBall(Point(480, 320));
        ball->retain();
    }
    void TearDown() override {
        ball->release();
        PlayFieldTest::TearDown();
    }
    // vx after each of n steps.
    std::vector<float> vxOver(int n) {
        std::vector<float> out;
        for (int i = 0; i < n; ++i) {
            ball->update(kStep);
            out.push_back(ball->mVx);
        }
        return out;
    }
    // The ball alone on a running scene, so its timers run.
    void onStage() {
        Scene* scene = Scene::create();
        scene->addChild(ball);
        Director::getInstance()->runWithScene(scene);
        FrameDriver::frame();
    }

    Ball* ball = nullptr;
};

TEST_F(BallMovementTest, HoldingASideAcceleratesToTheCap) {
    ball->accelerateTo(1);
    EXPECT_EQ(vxOver(10), (std::vector<float>{20, 40, 60, 80, 100, 120, 140, 160, 180, 180}));
    // Gravity acts while the input is held.
    EXPECT_LT(ball->mVy, 0);
}

TEST_F(BallMovementTest, AboveTheCapTheBallSlowsBackOrTurnsWithoutLimit) {
    ball->mVx = 375;
    ball->accelerateTo(1);
    std::vector<float> v = vxOver(30);
    EXPECT_EQ(v[0], 367);
    EXPECT_EQ(v[1], 359);
    const auto under = std::find_if(v.begin(), v.end(), [](float x) { return x <= 180; });
    ASSERT_NE(under, v.end());
    for (auto it = v.begin(); it != under; ++it)
        EXPECT_GT(*it, 180);
    EXPECT_EQ(v.back(), 180);

    ball->mVx = 375;
    ball->accelerateTo(-1);
    v = vxOver(12);
    EXPECT_EQ(v[0], 355);
    EXPECT_EQ(v[8], 195);
    EXPECT_EQ(v[9], 175);
    // Back under the cap, the normal rule: -20 per step, limited at -180.
    EXPECT_EQ(v[10], 155);
}

TEST_F(BallMovementTest, ReleasingSlowsToZeroWithoutTurning) {
    ball->mVx = 13;
    ball->accelerateTo(0);
    EXPECT_EQ(vxOver(3), (std::vector<float>{5, 0, 0}));
    ball->mVx = -13;
    EXPECT_EQ(vxOver(2), (std::vector<float>{-5, 0}));
}

TEST_F(BallMovementTest, FloatModeSinksAndRises) {
    ball->mFloat = true;
    ball->update(kStep);
    ball->update(kStep);
    EXPECT_FLOAT_EQ(ball->mVy, -16);
    ball->mVy = -500;
    ball->update(kStep);
    // No limit on the way down.
    EXPECT_FLOAT_EQ(ball->mVy, -508);

    ball->mVy = 0;
    ball->accelerateTo(1);
    ball->update(kStep);
    EXPECT_FLOAT_EQ(ball->mVy, 9.333f);
    EXPECT_FLOAT_EQ(ball->mVx, 12);
    for (int i = 0; i < 60; ++i)
        ball->update(kStep);
    EXPECT_FLOAT_EQ(ball->mVy, 400);
    EXPECT_FLOAT_EQ(ball->mVx, 300);
}

TEST_F(BallMovementTest, ThirtyFramesASecondDoubleTheInputNotTheGravity) {
    layer->mBall = ball;
    layer->addChild(ball, 5);
    ball->accelerateTo(1);
    layer->update(1.f / 30.f);
    EXPECT_FLOAT_EQ(ball->mVx, 40);
    EXPECT_NEAR(ball->mVy, -1000.f / 30.f, 1e-3);
}

TEST_F(BallMovementTest, LaunchAngleAndSpeed) {
    const struct {
        float rotation, factor, vx, vy;
    } cases[] = {
        {0, 1, 0, 500},
        {90, 1, 500, 0},
        {0, 1.5f, 0, 750},
        {45, 1, 353.5534f, 353.5534f},
    };
    for (const auto& c : cases) {
        MapTile* rocket = makeTile(OBJ_ROCKET, Point(480, 320));
        rocket->setRocketFireFactor(c.factor);
        ball->setRocket(rocket);
        ball->mInRocket = true;
        ball->setVisible(false);
        ball->mAccelerating = true;
        ball->fire(c.rotation);
        EXPECT_NEAR(ball->mVx, c.vx, 1e-3) << c.rotation;
        EXPECT_NEAR(ball->mVy, c.vy, 1e-3) << c.rotation;
        EXPECT_FALSE(ball->mInRocket);
        EXPECT_TRUE(ball->isVisible());
        EXPECT_FALSE(ball->mAccelerating);
        EXPECT_EQ(ball->mRocket, nullptr);
        EXPECT_EQ(ball->mLastRocket, rocket);
        EXPECT_EQ(ball->mGravity, 1000);
        EXPECT_EQ(ball->mDeceleration, 0);
    }
}

TEST_F(BallMovementTest, ReverseControlsTurnInputButNotDoubleJumps) {
    ball->mReverse = true;
    ball->accelerateTo(1);
    ball->update(kStep);
    EXPECT_EQ(ball->mVx, -20);
    ball->mDoubleJump = true;
    ball->doubleJumpTo(1);
    EXPECT_EQ(ball->mVx, 430);
    EXPECT_EQ(ball->mVy, 300);
    EXPECT_FALSE(ball->mDoubleJump);
    // An infinite double jump is not used up.
    ball->mDoubleJump = ball->mInfiniteDoubleJump = true;
    ball->doubleJumpTo(-1);
    EXPECT_TRUE(ball->mDoubleJump);
    EXPECT_EQ(ball->mVx, -430);
}

TEST_F(BallMovementTest, LeavingTheFieldKillsAndReportsLater) {
    const struct {
        Point at;
        bool dies;
    } cases[] = {
        {{480, -119}, false}, {{480, -121}, true}, {{480, 861}, true},  {{-939, 320}, false},
        {{-941, 320}, true},  {{1899, 320}, false}, {{1901, 320}, true},
    };
    for (const auto& c : cases) {
        Ball* b = makeBall(c.at);
        b->mGravity = 0;
        b->update(0);
        EXPECT_EQ(b->mDead, c.dies) << c.at.x << "," << c.at.y;
        EXPECT_EQ(b->mDisabled, c.dies);
        EXPECT_EQ(b->mDeathCause, c.dies ? DEATH_FALL : 0);
        EXPECT_TRUE(b->isVisible());
    }

    onStage();
    clearPlayed();
    ball->setPosition(Point(480, -119));
    ball->mVy = -600;
    ball->update(kStep);
    ASSERT_TRUE(ball->mDead);
    EXPECT_EQ(played(), std::vector<int>{FX_DIE});
    // A dead ball neither moves nor double-jumps.
    const Point at = ball->getPosition();
    ball->mDoubleJump = true;
    ball->doubleJumpTo(1);
    ball->update(kStep);
    EXPECT_EQ(ball->getPosition(), at);
    EXPECT_EQ(ball->mVx, 0);

    FrameDriver::advance(0.65f);
    EXPECT_FALSE(layer->mGameOverPending);
    FrameDriver::advance(0.1f);
    EXPECT_TRUE(layer->mGameOverPending);
    EXPECT_EQ(layer->mDeathCause, DEATH_FALL);
}

TEST_F(BallMovementTest, TheLauncherTakesBallsAgainAfterATenthOfASecond) {
    onStage();
    MapTile* rocket = makeTile(OBJ_ROCKET, Point(480, 320));
    ball->getParent()->addChild(rocket);
    rocket->mDisabled = true;
    ball->setRocket(rocket);
    ball->mInRocket = true;
    ball->fire(0);
    FrameDriver::advance(0.08f);
    EXPECT_TRUE(rocket->mDisabled);
    FrameDriver::advance(0.04f);
    EXPECT_FALSE(rocket->mDisabled);
    EXPECT_EQ(ball->mLastRocket, nullptr);
}

TEST_F(BallMovementTest, CostumeNamesWithTheirFallBacks) {
    const struct {
        const char* uid;
        const char* bounce;
        const char* vertical;
        const char* horizontal;
    } cases[] = {
        {"costume.captain", "captain_normal", "captain_v", "captain_h"},
        {"costume.unknown", "normal", "bounce_vertical", "bounce_horizontal"},
    };
    for (const auto& c : cases) {
        dm->setSelectedCostumeUid(c.uid);
        Ball* b = makeBall(Point(100, 100));
        Scene* scene = Scene::create();
        scene->addChild(b);
        Director::getInstance()->runWithScene(scene);
        FrameDriver::frame();
        EXPECT_EQ(b->mBounceAnim, c.bounce) << c.uid;
        EXPECT_EQ(b->mVerticalBounceAnim, c.vertical) << c.uid;
        EXPECT_EQ(b->mHorizontalBounceAnim, c.horizontal) << c.uid;
        EXPECT_TRUE(b->mMover);
        EXPECT_EQ(b->mGravity, 1000);
        EXPECT_EQ(b->mDeceleration, 8);
        Director::getInstance()->reset();
    }
}

TEST_F(BallMovementTest, WorldEightIsAlwaysNaked) {
    loadSampleCatalogue();
    const std::vector<std::string>& worlds = dm->getWorldIDList();
    const auto it = std::find(worlds.begin(), worlds.end(), "world08");
    ASSERT_NE(it, worlds.end());
    dm->setIsSpecialWorldSelected(false);
    dm->setSelectedWorldIndex(static_cast<int>(it - worlds.begin()));
    dm->setSelectedCostumeUid("costume.none");
    onStage();
    EXPECT_EQ(ball->mBounceAnim, "naked");
    EXPECT_EQ(ball->mVerticalBounceAnim, "bounce_vertical_naked");
    EXPECT_EQ(ball->mHorizontalBounceAnim, "bounce_horizontal_naked");
}
