#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ball.h"
#include "DataManager.h"
#include "GameObject.h"
#include "SoundManager.h"
#include "Utils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/text/LabelTTF.h"
#include "support/TouchInjector.h"
#include "support/jvm/PlayDriver.h"

using namespace engine;
using testsupport::TouchInjector;

namespace {

constexpr int kWorld01 = 0;
// Far more frames than any of these runs needs: the bound of a failure.
constexpr int kFrameCap = 60 * 30;
const Point kRight(1000, 320);
const Point kLeft(100, 320);

bool playedFX(int fx) {
    const std::string file = SoundManager::getFXFileName(fx);
    for (const AudioCall& call : AudioEngine::getInstance()->calls("playEffect"))
        if (call.path == file) return true;
    return false;
}

}  // namespace

// Whole stages played headless with injected touches, one frame of 1/60 s at
// a time.
class PlayRunTest : public testsupport::PlayTest {
protected:
    std::string catalogue() const override { return playCatalogue(); }

    // Frames until the condition holds; false when the cap is reached.
    template <typename Condition>
    bool runUntil(Condition done) {
        for (int i = 0; i < kFrameCap; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }

    TouchInjector touch;
};

TEST_F(PlayRunTest, HoldingEachSideInTurnClearsTheStage) {
    selectStage(kWorld01, 1);
    const std::string uid = dm->getUidForStage(kWorld01, 1);
    ASSERT_EQ(uid, "stage.w1.s2");
    ASSERT_GE(dm->getStageClearReward(uid), 1);
    const int diamonds = dm->getUserDiamond();
    GameLayer* game = open();
    ASSERT_TRUE(runUntil([&] { return game->mGameState == STATE_PLAYING && game->mBall; }));
    ASSERT_EQ(game->mGoalsLeft, 2);

    touch.began(0, kRight);
    ASSERT_TRUE(runUntil([&] { return game->mGoalsLeft == 1; }));
    touch.ended(0, kRight);
    touch.began(0, kLeft);
    ASSERT_TRUE(runUntil([&] { return dm->isClearedStageUid(uid); }));
    touch.ended(0, kLeft);
    EXPECT_EQ(dm->getUserDiamond(), diamonds + dm->getStageClearReward(uid));

    // The frame step is stopped: nothing moves any more.
    const Point at = game->mBall->getPosition();
    const float time = game->mPlayTime;
    frames(10);
    EXPECT_EQ(game->mBall->getPosition(), at);
    EXPECT_EQ(game->mPlayTime, time);
}

TEST_F(PlayRunTest, ASpikeKillsAndTheStageIsRebuilt) {
    selectStage(kWorld01, 2);
    GameLayer* game = open();
    ASSERT_TRUE(runUntil([&] { return game->mGameState == STATE_PLAYING && game->mBall; }));
    std::vector<Point> cells;
    for (GameObject* o : objects())
        cells.push_back(o->getPosition());

    AudioEngine::getInstance()->clearCalls();
    touch.began(0, kRight);
    Ball* ball = game->mBall;
    ball->retain();
    ASSERT_TRUE(runUntil([&] { return ball->mDead; }));
    touch.ended(0, kRight);
    EXPECT_EQ(ball->mDeathCause, OBJ_SPIKE);
    EXPECT_TRUE(playedFX(FX_DIE));
    EXPECT_FALSE(ball->isVisible());

    // The report comes 1.5 s later; the next frame rebuilds.
    int frameCount = 0;
    ASSERT_TRUE(runUntil([&] {
        ++frameCount;
        return game->mGameOverPending;
    }));
    EXPECT_NEAR(frameCount / 60.f, 1.5f, 0.05f);
    frame();
    ball->release();
    EXPECT_FALSE(game->mGameOverPending);
    EXPECT_EQ(game->mDeathCount, 1);
    EXPECT_EQ(game->mResetCount, 0);
    EXPECT_EQ(game->mDeathCause, OBJ_SPIKE);
    EXPECT_EQ(game->mTimeLabel->getString(), "00:00:00");
    ASSERT_NE(game->mBall, nullptr);
    EXPECT_NE(game->mBall, ball);
    std::vector<Point> rebuilt;
    for (GameObject* o : objects())
        rebuilt.push_back(o->getPosition());
    EXPECT_EQ(rebuilt, cells);

    // The frame after the rebuild advances nothing; play goes on after it.
    const Point start = game->mBall->getPosition();
    frame();
    EXPECT_EQ(game->mBall->getPosition(), start);
    EXPECT_EQ(game->mPlayTime, 0);
    frame();
    EXPECT_GT(game->mPlayTime, 0);
    // Gravity acts from this step; the move uses the speed held before it.
    EXPECT_LT(game->mBall->mVy, 0);
}

TEST_F(PlayRunTest, AFallInTestPlayRebuildsSoonAfter) {
    // A ball and a goal, no floor.
    testPlay(mapText({{cellIndex(6, 9), R"({"type": 0})"}, {cellIndex(6, 15), R"({"type": 1})"}}));
    GameLayer* game = open();
    ASSERT_TRUE(runUntil([&] { return game->mGameState == STATE_PLAYING && game->mBall; }));
    Ball* ball = game->mBall;
    ASSERT_TRUE(runUntil([&] { return ball->mDead; }));
    EXPECT_EQ(ball->mDeathCause, DEATH_FALL);
    int frameCount = 0;
    ASSERT_TRUE(runUntil([&] {
        ++frameCount;
        return game->mGameOverPending;
    }));
    EXPECT_NEAR(frameCount / 60.f, 0.7f, 0.05f);
    frame();
    EXPECT_EQ(game->mDeathCount, 1);
    EXPECT_EQ(game->mDeathCause, DEATH_FALL);
    ASSERT_NE(game->mBall, nullptr);
    EXPECT_FALSE(game->mBall->mDead);
}

TEST_F(PlayRunTest, TheFirstStageTeachesBothHands) {
    selectStage(kWorld01, 0);
    GameLayer* game = open();
    auto tagged = [game](int tag) { return Utils::getChildByTagRecursive(game, tag); };
    ASSERT_TRUE(runUntil([&] { return tagged(TAG_START_TUTORIAL) != nullptr; }));
    frames(5);
    ASSERT_EQ(game->mTutorialPhase, 0);
    ASSERT_NE(game->mBall, nullptr);

    // The first touch starts the clock and freezes the world.
    touch.began(0, kLeft);
    touch.ended(0, kLeft);
    EXPECT_EQ(game->mTutorialPhase, 1);
    EXPECT_EQ(game->mGameState, STATE_PLAYING);
    const Point at = game->mBall->getPosition();
    frames(10);
    EXPECT_EQ(game->mBall->getPosition(), at);

    // A right touch lets it run; lifting freezes it with the hint shown.
    touch.began(0, kRight);
    frames(10);
    EXPECT_NE(game->mBall->getPosition(), at);
    touch.ended(0, kRight);
    ASSERT_NE(tagged(TAG_TUTORIAL_HINT), nullptr);
    EXPECT_TRUE(tagged(TAG_TUTORIAL_HINT)->isVisible());
    const Point frozen = game->mBall->getPosition();
    frames(10);
    EXPECT_EQ(game->mBall->getPosition(), frozen);

    // Right until one goal is left: then the left hand.
    touch.began(0, kRight);
    ASSERT_TRUE(runUntil([&] { return game->mGoalsLeft == 1; }));
    EXPECT_EQ(game->mTutorialPhase, 2);
    touch.ended(0, kRight);
    touch.began(0, kLeft);
    ASSERT_TRUE(runUntil([&] { return dm->isClearedStageUid("stage.w1.s1"); }));
    touch.ended(0, kLeft);
    EXPECT_EQ(tagged(TAG_START_TUTORIAL), nullptr);
    ASSERT_NE(tagged(TAG_GAME_HUD_1), nullptr);
    EXPECT_TRUE(tagged(TAG_GAME_HUD_1)->isVisible());
    EXPECT_TRUE(tagged(TAG_GAME_HUD_2)->isVisible());
}
