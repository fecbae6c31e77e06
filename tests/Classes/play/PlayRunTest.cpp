/*
 * Plays whole stages through the frame loop with injected touches and checks what the player gets:
 * a clear, a death and rebuild, the first lesson, the passage to the next stage. Each test selects
 * a stage or hands over a map before open(), waits until the ball is there and the stage or its
 * lesson has begun, then holds a touch until a condition on the game is met. Private state of the
 * layer and the ball is read through the access classes, and lasting progress through the shared
 * dm.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ball.h"
#include "BallTestAccess.h"
#include "DataManager.h"
#include "GameLayerTestAccess.h"
#include "GameObject.h"
#include "SoundManager.h"
#include "Utils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/text/LabelTTF.h"
#include "support/TouchInjector.h"
#include "support/jvm/PlayDriver.h"

using namespace engine;
using BallAccess = BallTestAccess;
using LayerAccess = GameLayerTestAccess;
using testsupport::TouchInjector;

namespace {

// Index of the world in the catalogue, used with a zero-based stage index: world 0, stage 1 is
// "stage.w1.s2".
constexpr int kWorld01 = 0;
// Far more frames than any of these runs needs: the bound of a failure.
constexpr int kFrameCap = 60 * 30;
// Touch points well to each side of the field's middle, x = 568 of 1136, so that neither can be
// taken for the other hand.
const Point kRight(1000, 320);
const Point kLeft(100, 320);

// The audio engine records file paths, not effect numbers, so the number is turned into its file
// first. Calls stay recorded until clearCalls(), which a test makes beforehand if the sound must
// come from its own run.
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
        // The condition is asked before each frame, so one that already holds costs no frame. A
        // counter inside the condition therefore ends one above the number of frames run.
        for (int i = 0; i < kFrameCap; ++i) {
            if (done()) return true;
            frame();
        }
        // The last of the 1800 frames, 30 s of play, may have met the condition, so it is asked
        // once more.
        return done();
    }

    TouchInjector touch;
};

TEST_F(PlayRunTest, HoldingEachSideInTurnClearsTheStage) {
    selectStage(kWorld01, 1);
    const std::string uid = dm->getUidForStage(kWorld01, 1);
    ASSERT_EQ(uid, "stage.w1.s2");
    // With a reward of zero the diamond check at the end would pass without any payment.
    ASSERT_GE(dm->getStageClearReward(uid), 1);
    const int diamonds = dm->getUserDiamond();
    GameLayer* game = open();
    ASSERT_TRUE(runUntil([&] { return LayerAccess::gameState(game) == STATE_PLAYING && LayerAccess::ball(game); }));
    ASSERT_EQ(LayerAccess::goalsLeft(game), 2);

    touch.began(0, kRight);
    ASSERT_TRUE(runUntil([&] { return LayerAccess::goalsLeft(game) == 1; }));
    touch.ended(0, kRight);
    touch.began(0, kLeft);
    // Waits for the recorded clear and not for the goal count, because the reward is read from the
    // same data right after.
    ASSERT_TRUE(runUntil([&] { return dm->isClearedStageUid(uid); }));
    touch.ended(0, kLeft);
    EXPECT_EQ(dm->getUserDiamond(), diamonds + dm->getStageClearReward(uid));

    // The frame step is stopped: nothing moves any more.
    const Point at = LayerAccess::ball(game)->getPosition();
    const float time = LayerAccess::playTime(game);
    // The finger is already up and the clear recorded, so ten more frames would show any step
    // still running as a changed position or time.
    frames(10);
    EXPECT_EQ(LayerAccess::ball(game)->getPosition(), at);
    EXPECT_EQ(LayerAccess::playTime(game), time);
}

TEST_F(PlayRunTest, ASpikeKillsAndTheStageIsRebuilt) {
    selectStage(kWorld01, 2);
    GameLayer* game = open();
    ASSERT_TRUE(runUntil([&] { return LayerAccess::gameState(game) == STATE_PLAYING && LayerAccess::ball(game); }));
    std::vector<Point> cells;
    for (GameObject* o : objects())
        cells.push_back(o->getPosition());

    // Drops the sounds of the start, so that FX_DIE can only be found if it was played after this
    // point.
    AudioEngine::getInstance()->clearCalls();
    touch.began(0, kRight);
    Ball* ball = LayerAccess::ball(game);
    // The rebuild lets go of this ball. Holding a reference until the rebuild is over keeps its
    // address taken, so the new ball cannot get the same one and the later comparison of the two
    // pointers means something.
    ball->retain();
    ASSERT_TRUE(runUntil([&] { return BallAccess::dead(ball); }));
    touch.ended(0, kRight);
    EXPECT_EQ(BallAccess::deathCause(ball), OBJ_SPIKE);
    EXPECT_TRUE(playedFX(FX_DIE));
    EXPECT_FALSE(ball->isVisible());

    // The report comes 1.5 s later; the next frame rebuilds.
    int frameCount = 0;
    ASSERT_TRUE(runUntil([&] {
        ++frameCount;
        return LayerAccess::gameOverPending(game);
    }));
    // 1.5 s is 90 frames; the counter, being one ahead, reads about 91, or 1.517 s. The tolerance
    // of 0.05 s is three frames.
    EXPECT_NEAR(frameCount / 60.f, 1.5f, 0.05f);
    frame();
    ball->release();
    EXPECT_FALSE(LayerAccess::gameOverPending(game));
    // Deaths and restarts are counted apart: a death raises the first and leaves the second at
    // zero.
    EXPECT_EQ(LayerAccess::deathCount(game), 1);
    EXPECT_EQ(LayerAccess::resetCount(game), 0);
    EXPECT_EQ(LayerAccess::deathCause(game), OBJ_SPIKE);
    EXPECT_EQ(LayerAccess::timeLabel(game)->getString(), "00:00:00");
    ASSERT_NE(LayerAccess::ball(game), nullptr);
    EXPECT_NE(LayerAccess::ball(game), ball);
    std::vector<Point> rebuilt;
    for (GameObject* o : objects())
        rebuilt.push_back(o->getPosition());
    // Compared element by element, so the rebuilt field must hold as many objects, at the same
    // places and in the same order.
    EXPECT_EQ(rebuilt, cells);

    // The frame after the rebuild advances nothing; play goes on after it.
    const Point start = LayerAccess::ball(game)->getPosition();
    frame();
    EXPECT_EQ(LayerAccess::ball(game)->getPosition(), start);
    EXPECT_EQ(LayerAccess::playTime(game), 0);
    frame();
    EXPECT_GT(LayerAccess::playTime(game), 0);
    // Gravity acts from this step; the move uses the speed held before it.
    EXPECT_LT(LayerAccess::ball(game)->getVy(), 0);
}

TEST_F(PlayRunTest, AFallInTestPlayRebuildsSoonAfter) {
    // A ball and a goal, no floor.
    testPlay(mapText({{cellIndex(6, 9), R"({"type": 0})"}, {cellIndex(6, 15), R"({"type": 1})"}}));
    GameLayer* game = open();
    ASSERT_TRUE(runUntil([&] { return LayerAccess::gameState(game) == STATE_PLAYING && LayerAccess::ball(game); }));
    Ball* ball = LayerAccess::ball(game);
    // No touch is given: with nothing under it, the ball falls until it dies.
    ASSERT_TRUE(runUntil([&] { return BallAccess::dead(ball); }));
    EXPECT_EQ(BallAccess::deathCause(ball), DEATH_FALL);
    int frameCount = 0;
    ASSERT_TRUE(runUntil([&] {
        ++frameCount;
        return LayerAccess::gameOverPending(game);
    }));
    // 0.7 s is 42 frames, less than half of the 1.5 s that the spike test waits for.
    EXPECT_NEAR(frameCount / 60.f, 0.7f, 0.05f);
    frame();
    EXPECT_EQ(LayerAccess::deathCount(game), 1);
    EXPECT_EQ(LayerAccess::deathCause(game), DEATH_FALL);
    ASSERT_NE(LayerAccess::ball(game), nullptr);
    EXPECT_FALSE(BallAccess::dead(LayerAccess::ball(game)));
}

TEST_F(PlayRunTest, TheFirstStageTeachesBothHands) {
    selectStage(kWorld01, 0);
    GameLayer* game = open();
    passStory();
    // Searches again on each call, because the overlay and the hint are looked for at different
    // moments and the overlay is gone at the end.
    auto tagged = [game](int tag) { return Utils::getChildByTagRecursive(game, tag); };
    ASSERT_TRUE(runUntil([&] { return tagged(TAG_START_TUTORIAL) != nullptr; }));
    frames(5);
    ASSERT_EQ(LayerAccess::tutorialPhase(game), 0);
    ASSERT_NE(LayerAccess::ball(game), nullptr);

    // The first touch starts the clock and freezes the world.
    touch.began(0, kLeft);
    touch.ended(0, kLeft);
    // Checked with no frame in between: the touch itself moves the lesson on and starts play.
    EXPECT_EQ(LayerAccess::tutorialPhase(game), 1);
    EXPECT_EQ(LayerAccess::gameState(game), STATE_PLAYING);
    const Point at = LayerAccess::ball(game)->getPosition();
    frames(10);
    EXPECT_EQ(LayerAccess::ball(game)->getPosition(), at);

    // A right touch lets it run; lifting freezes it with the hint shown.
    touch.began(0, kRight);
    frames(10);
    EXPECT_NE(LayerAccess::ball(game)->getPosition(), at);
    touch.ended(0, kRight);
    ASSERT_NE(tagged(TAG_TUTORIAL_HINT), nullptr);
    EXPECT_TRUE(tagged(TAG_TUTORIAL_HINT)->isVisible());
    const Point frozen = LayerAccess::ball(game)->getPosition();
    frames(10);
    EXPECT_EQ(LayerAccess::ball(game)->getPosition(), frozen);

    // Right until one goal is left: then the left hand.
    touch.began(0, kRight);
    // The touch is held through the whole wait, since lifting it would freeze the ball again.
    // Taking the first goal moves the lesson to phase 2.
    ASSERT_TRUE(runUntil([&] { return LayerAccess::goalsLeft(game) == 1; }));
    EXPECT_EQ(LayerAccess::tutorialPhase(game), 2);
    touch.ended(0, kRight);
    touch.began(0, kLeft);
    ASSERT_TRUE(runUntil([&] { return dm->isClearedStageUid("stage.w1.s1"); }));
    touch.ended(0, kLeft);
    EXPECT_EQ(tagged(TAG_START_TUTORIAL), nullptr);
    ASSERT_NE(tagged(TAG_GAME_HUD_1), nullptr);
    EXPECT_TRUE(tagged(TAG_GAME_HUD_1)->isVisible());
    EXPECT_TRUE(tagged(TAG_GAME_HUD_2)->isVisible());
}

TEST_F(PlayRunTest, AClearedStageLeadsToAPlayableNextStageInTheSameLayer) {
    selectStage(kWorld01, 1);
    GameLayer* game = open();
    ASSERT_TRUE(runUntil([&] { return LayerAccess::gameState(game) == STATE_PLAYING && LayerAccess::ball(game); }));
    touch.began(0, kRight);
    ASSERT_TRUE(runUntil([&] { return LayerAccess::goalsLeft(game) == 1; }));
    touch.ended(0, kRight);
    touch.began(0, kLeft);
    ASSERT_TRUE(runUntil([&] { return dm->isClearedStageUid("stage.w1.s2"); }));
    touch.ended(0, kLeft);
    // Serves only as a mark to tell when the ball has been replaced; it is compared and not read,
    // as the old ball may be gone by then.
    Ball* cleared = LayerAccess::ball(game);

    // Built in place a second later, then started.
    EXPECT_EQ(dm->getUidForStage(kWorld01, dm->getSelectedStageIndex()), "stage.w1.s3");
    ASSERT_TRUE(runUntil([&] {
        // Three conditions together: a new ball shows that the field was rebuilt, the state that
        // it was started, and a time above zero that the frame without progress after a rebuild
        // has passed.
        return LayerAccess::ball(game) != cleared && LayerAccess::gameState(game) == STATE_PLAYING &&
               LayerAccess::playTime(game) > 0;
    }));
    EXPECT_EQ(layer(), game);
    EXPECT_GE(LayerAccess::goalsLeft(game), 1);
    EXPECT_EQ(LayerAccess::deathCount(game), 0);
    const Point at = LayerAccess::ball(game)->getPosition();
    touch.began(0, kRight);
    frames(20);
    touch.ended(0, kRight);
    EXPECT_GT(LayerAccess::ball(game)->getPositionX(), at.x) << "steered on the new stage";
}
