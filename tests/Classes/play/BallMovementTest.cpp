/*
 * Steps a ball by sixtieths of a second and checks the exact speeds, flags and names that result.
 * The speed checks call the ball's update directly, so no contact takes part. Checks of delayed
 * effects first put the ball on a running scene and then advance frames until the delay has
 * passed. The fixture makes a new ball at the middle of the field for each test and holds it from
 * set-up to tear-down. Flags and rates are set and read through the access helpers.
 */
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
// One frame at sixty a second. The speeds expected below are amounts per step of this length, so
// another value would change nearly every number.
const float kStep = 1.f / 60.f;
}

// The ball's own step, input, launch, death by falling, timers and looks.
class BallMovementTest : public PlayFieldTest {
protected:
    void SetUp() override {
        PlayFieldTest::SetUp();
        // The base set-up must run first, so that the field is ready when the ball is made.
        ball = makeBall(Point(480, 320));
        // The test's own reference keeps the pointer valid whatever a parent does with the ball.
        // TearDown gives it back before the base class clears the field.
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
            out.push_back(ball->getVx());
        }
        return out;
    }
    // The ball alone on a running scene, so its timers run.
    void onStage() {
        Scene* scene = Scene::create();
        scene->addChild(ball);
        Director::getInstance()->runWithScene(scene);
        // One frame lets the new scene take over before the test goes on.
        FrameDriver::frame();
    }

    Ball* ball = nullptr;
};

TEST_F(BallMovementTest, HoldingASideAcceleratesToTheCap) {
    ball->accelerateTo(1);
    // Each step adds 20, so the ninth reaches 180 and the tenth stays there.
    EXPECT_EQ(vxOver(10), (std::vector<float>{20, 40, 60, 80, 100, 120, 140, 160, 180, 180}));
    // Gravity acts while the input is held.
    EXPECT_LT(ball->getVy(), 0);
}

TEST_F(BallMovementTest, AboveTheCapTheBallSlowsBackOrTurnsWithoutLimit) {
    ball->setVx(375);
    ball->accelerateTo(1);
    std::vector<float> v = vxOver(30);
    EXPECT_EQ(v[0], 367);
    EXPECT_EQ(v[1], 359);
    // Above the cap a step takes off 8 even though the side is held: 375 is 183 after 24 steps and
    // 175 after 25, the first value at or under 180. The step after that adds 20 again and is held
    // to 180.
    const auto under = std::find_if(v.begin(), v.end(), [](float x) { return x <= 180; });
    ASSERT_NE(under, v.end());
    for (auto it = v.begin(); it != under; ++it)
        EXPECT_GT(*it, 180);
    EXPECT_EQ(v.back(), 180);

    ball->setVx(375);
    ball->accelerateTo(-1);
    // Opposite input takes off the full 20 from the first step, and the speed is not cut to the
    // cap: 375 - 9 x 20 = 195 is still above 180.
    v = vxOver(12);
    EXPECT_EQ(v[0], 355);
    EXPECT_EQ(v[8], 195);
    EXPECT_EQ(v[9], 175);
    // Back under the cap, the normal rule: -20 per step, limited at -180.
    EXPECT_EQ(v[10], 155);
}

TEST_F(BallMovementTest, ReleasingSlowsToZeroWithoutTurning) {
    ball->setVx(13);
    ball->accelerateTo(0);
    // 13 - 8 = 5, and a further 8 would give -3, so the step ends at 0 instead of turning the
    // ball.
    EXPECT_EQ(vxOver(3), (std::vector<float>{5, 0, 0}));
    ball->setVx(-13);
    EXPECT_EQ(vxOver(2), (std::vector<float>{-5, 0}));
}

TEST_F(BallMovementTest, FloatModeSinksAndRises) {
    BallAccess::floating(ball) = true;
    ball->update(kStep);
    ball->update(kStep);
    // Without input each step takes 8 from vy, about half of what a gravity of 1000 takes in a
    // sixtieth of a second.
    EXPECT_FLOAT_EQ(ball->getVy(), -16);
    ball->setVy(-500);
    ball->update(kStep);
    // No limit on the way down.
    EXPECT_FLOAT_EQ(ball->getVy(), -508);

    ball->setVy(0);
    ball->accelerateTo(1);
    ball->update(kStep);
    EXPECT_FLOAT_EQ(ball->getVy(), 9.333f);
    EXPECT_FLOAT_EQ(ball->getVx(), 12);
    for (int i = 0; i < 60; ++i)
        ball->update(kStep);
    // 61 steps of 9.333 and 12 would add up to about 569 and 732, so 400 and 300 are limits on the
    // rise and on the sideways speed.
    EXPECT_FLOAT_EQ(ball->getVy(), 400);
    EXPECT_FLOAT_EQ(ball->getVx(), 300);
}

TEST_F(BallMovementTest, ThirtyFramesASecondDoubleTheInputNotTheGravity) {
    LayerAccess::ball(layer) = ball;
    layer->addChild(ball, 5);
    ball->accelerateTo(1);
    // The frame goes through the layer here, not straight to the ball. The expected 40 is two
    // steps' worth of input, while vy is 1000 x 1/30, the gravity for the real time that passed.
    layer->update(1.f / 30.f);
    EXPECT_FLOAT_EQ(ball->getVx(), 40);
    EXPECT_NEAR(ball->getVy(), -1000.f / 30.f, 1e-3);
}

TEST_F(BallMovementTest, LaunchAngleAndSpeed) {
    // Rotation is in degrees clockwise from straight up: vx is 500 x factor x sine and vy is 500 x
    // factor x cosine. At 45 degrees both are 500 x 0.7071 = 353.55.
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
        // The ball is put into the state that firing must undo: inside the rocket, hidden and
        // accelerating. It is set again for each case because the previous launch cleared it.
        BallAccess::inRocket(ball) = true;
        ball->setVisible(false);
        BallAccess::accelerating(ball) = true;
        ball->fire(c.rotation);
        EXPECT_NEAR(ball->getVx(), c.vx, 1e-3) << c.rotation;
        EXPECT_NEAR(ball->getVy(), c.vy, 1e-3) << c.rotation;
        EXPECT_FALSE(BallAccess::inRocket(ball));
        EXPECT_TRUE(ball->isVisible());
        EXPECT_FALSE(BallAccess::accelerating(ball));
        EXPECT_EQ(ball->getRocket(), nullptr);
        EXPECT_EQ(BallAccess::lastRocket(ball), rocket);
        EXPECT_EQ(BallAccess::gravity(ball), 1000);
        EXPECT_EQ(BallAccess::deceleration(ball), 0);
    }
}

TEST_F(BallMovementTest, ReverseControlsTurnInputButNotDoubleJumps) {
    BallAccess::reverse(ball) = true;
    ball->accelerateTo(1);
    ball->update(kStep);
    EXPECT_EQ(ball->getVx(), -20);
    BallAccess::doubleJump(ball) = true;
    ball->doubleJumpTo(1);
    // The jump sets the speed and does not add to it: from -20 an addition would give 410.
    EXPECT_EQ(ball->getVx(), 430);
    EXPECT_EQ(ball->getVy(), 300);
    EXPECT_FALSE(BallAccess::doubleJump(ball));
    // An infinite double jump is not used up.
    BallAccess::doubleJump(ball) = BallAccess::infiniteDoubleJump(ball) = true;
    ball->doubleJumpTo(-1);
    EXPECT_TRUE(BallAccess::doubleJump(ball));
    EXPECT_EQ(ball->getVx(), -430);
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
        BallAccess::gravity(b) = 0;
        // Zero gravity and a step of no length leave the ball exactly at the case's position, so
        // only the limits are tested. On the sides they lie 940 beyond a field 960 wide, at -940
        // and 1900.
        b->update(0);
        EXPECT_EQ(BallAccess::dead(b), c.dies) << c.at.x << "," << c.at.y;
        EXPECT_EQ(b->mDisabled, c.dies);
        EXPECT_EQ(BallAccess::deathCause(b), c.dies ? DEATH_FALL : 0);
        EXPECT_TRUE(b->isVisible());
    }

    onStage();
    clearPlayed();
    ball->setPosition(Point(480, -119));
    // At -600 one step moves the ball at least 10 down, from -119 past the limit at -120.
    ball->setVy(-600);
    ball->update(kStep);
    ASSERT_TRUE(BallAccess::dead(ball));
    EXPECT_EQ(played(), std::vector<int>{FX_DIE});
    // A dead ball neither moves nor double-jumps.
    const Point at = ball->getPosition();
    BallAccess::doubleJump(ball) = true;
    ball->doubleJumpTo(1);
    ball->update(kStep);
    EXPECT_EQ(ball->getPosition(), at);
    EXPECT_EQ(ball->getVx(), 0);

    // The two checks, at 0.65 s and 0.75 s, bracket the delay between the death and its report to
    // the layer.
    FrameDriver::advance(0.65f);
    EXPECT_FALSE(LayerAccess::gameOverPending(layer));
    FrameDriver::advance(0.1f);
    EXPECT_TRUE(LayerAccess::gameOverPending(layer));
    EXPECT_EQ(LayerAccess::deathCause(layer), DEATH_FALL);
}

TEST_F(BallMovementTest, TheLauncherTakesBallsAgainAfterATenthOfASecond) {
    onStage();
    MapTile* rocket = makeTile(OBJ_ROCKET, Point(480, 320));
    ball->getParent()->addChild(rocket);
    rocket->mDisabled = true;
    ball->setRocket(rocket);
    BallAccess::inRocket(ball) = true;
    ball->fire(0);
    // Checked at 0.08 s and 0.12 s, on both sides of the tenth of a second.
    FrameDriver::advance(0.08f);
    EXPECT_TRUE(rocket->mDisabled);
    FrameDriver::advance(0.04f);
    EXPECT_FALSE(rocket->mDisabled);
    EXPECT_EQ(BallAccess::lastRocket(ball), nullptr);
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
        // The costume is selected before this case's ball goes on stage, where its animation names
        // are settled.
        dm->setSelectedCostumeUid(c.uid);
        Ball* b = makeBall(Point(100, 100));
        Scene* scene = Scene::create();
        scene->addChild(b);
        Director::getInstance()->runWithScene(scene);
        FrameDriver::frame();
        EXPECT_EQ(BallAccess::bounceAnim(b), c.bounce) << c.uid;
        EXPECT_EQ(BallAccess::verticalBounceAnim(b), c.vertical) << c.uid;
        EXPECT_EQ(BallAccess::horizontalBounceAnim(b), c.horizontal) << c.uid;
        EXPECT_TRUE(b->mMover);
        EXPECT_EQ(BallAccess::gravity(b), 1000);
        EXPECT_EQ(BallAccess::deceleration(b), 8);
        // Ends this case's scene so that the next one starts from a reset director.
        Director::getInstance()->reset();
    }
}

TEST_F(BallMovementTest, WorldEightIsAlwaysNaked) {
    loadSampleCatalogue();
    const std::vector<std::string>& worlds = dm->getWorldIDList();
    // The index is looked up by ID, so the test does not depend on the order of the worlds.
    const auto it = std::find(worlds.begin(), worlds.end(), "world08");
    ASSERT_NE(it, worlds.end());
    dm->setIsSpecialWorldSelected(false);
    dm->setSelectedWorldIndex(static_cast<int>(it - worlds.begin()));
    dm->setSelectedCostumeUid("costume.none");
    // The ball was made in SetUp, before the world and costume were selected, so the names must be
    // chosen when it goes on stage and not when it is made.
    onStage();
    EXPECT_EQ(BallAccess::bounceAnim(ball), "naked");
    EXPECT_EQ(BallAccess::verticalBounceAnim(ball), "bounce_vertical_naked");
    EXPECT_EQ(BallAccess::horizontalBounceAnim(ball), "bounce_horizontal_naked");
}
