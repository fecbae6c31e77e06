#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "MineProbData.h"
#include "MineStep.h"

// One visit of a mine, without the screen: the step being played, its hits
// and fingers, its clock, the rock's picture, the digits of the taps still
// needed and the rewards. Time comes in as frame lengths and chance as the
// random numbers drawn by the screen, so every outcome can be replayed.
class MineVisit {
public:
    // What one event of touches that began did.
    struct Tap {
        bool counted = false;
        // The rock's new frame; empty for no change.
        std::string frame;
        // The rock breaks exactly on this event: it jumps.
        bool jump = false;
        // The rock is broken: the step stops and its reward follows.
        bool broken = false;
    };

    MineVisit(std::vector<MineStep> steps, float weightDia, float weightHit);

    // The rock's frame after a tap took the hits from `before` to `hits`:
    // "diamond02.png" to "diamond05.png" ("finaldiamond..." on the last
    // step) at a quarter, a half, three quarters and all of the hits; the
    // first threshold crossed wins. Empty when none is crossed.
    static std::string rockFrame(int before, int hits, int hitCount, bool lastStep);
    // The hint line's key for a random number.
    static const char* hintKey(std::uint32_t r);
    // The rock's shake sequence for a random number.
    static const char* shakeSequence(std::uint32_t r);

    // Starts step `index` from nothing, running.
    void startStep(int index);
    Tap touchesBegan(int n);
    void touchesEnded(int n);
    // Adds a frame's time to a running step; true when its time is up (the
    // step stops).
    bool advance(float dt);
    void setRunning(bool running) { mRunning = running; }
    // The reward of the broken rock for the random number r: the drawn
    // value (7 for the player's first reward ever) times ceil(weightDia).
    int reward(const MineProbData& prob, std::uint32_t r, bool firstReward);

    // ceil(limit - elapsed).
    int secondsLeft() const;
    // The elapsed share of the time limit, 0 to 1 and more.
    float timeFraction() const;
    // Hundreds, tens and ones of the taps still needed; 0, 0, 0 when none.
    std::array<int, 3> digits() const;

    int step() const { return mStep; }
    int stepCount() const { return static_cast<int>(mSteps.size()); }
    bool validStep() const { return mStep >= 0 && mStep < stepCount(); }
    bool isLastStep() const { return mStep + 1 == stepCount(); }
    // The step after this one is the last.
    bool nextIsLast() const { return mStep + 2 == stepCount(); }
    const MineStep& current() const;
    int hits() const { return mHits; }
    int hitCount() const { return mHitCount; }
    int timeLimit() const { return mTimeLimit; }
    float elapsed() const { return mElapsed; }
    int fingersDown() const { return mFingersDown; }
    bool running() const { return mRunning; }
    int totalReward() const { return mTotalReward; }
    float weightDia() const { return mDiaWeight; }
    float weightHit() const { return mHitWeight; }

private:
    std::vector<MineStep> mSteps;
    float mDiaWeight = 1.0f;
    float mHitWeight = 1.0f;
    int mStep = 0;
    int mHits = 0;
    int mHitCount = 0;
    int mTimeLimit = 0;
    int mTotalReward = 0;
    int mFingersDown = 0;
    bool mRunning = false;
    float mElapsed = 0;
};
