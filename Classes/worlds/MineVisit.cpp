/*
 * Keeps the state of a mine visit: startStep() resets hits, fingers and clock, then touchesBegan()
 * and advance() compete to end the step, by breaking the rock or by running out of time. Both do
 * nothing once mRunning is false. reward() reads the current step, so it must be called before
 * startStep() moves on to the next one; the total it adds to lasts for the whole visit.
 */
#include "MineVisit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "EnterMineDialog.h"

namespace {

// Stands in for an index outside the list: its zero time limit ends the step on the first
// advance().
const MineStep kNoStep;

}  // namespace

MineVisit::MineVisit(std::vector<MineStep> steps, float weightDia, float weightHit)
    : mSteps(std::move(steps)), mDiaWeight(weightDia), mHitWeight(weightHit) {}

std::string MineVisit::rockFrame(int before, int hits, int hitCount, bool lastStep) {
    // The fractions before / hitCount and hits / hitCount, compared in integers.
    const long long g = before;
    const long long h = hits;
    const long long n = hitCount;
    int stage = 0;
    // With hitCount 8, going from 3 to 4 hits gives 2 * 3 < 8 <= 2 * 4, so stage 3. Going from 5
    // to 8 passes three quarters too, but h < n fails there and the rock shows stage 5.
    if (4 * g < n && n <= 4 * h)
        stage = 2;
    else if (2 * g < n && n <= 2 * h)
        stage = 3;
    else if (4 * g < 3 * n && 3 * n <= 4 * h && h < n)
        stage = 4;
    else if (h >= n)
        stage = 5;
    if (stage == 0) return "";
    return std::string(lastStep ? "finaldiamond0" : "diamond0") + std::to_string(stage) + ".png";
}

const char* MineVisit::hintKey(std::uint32_t r) {
    switch (r % 3) {
        case 1:
            return "msg_mine_text2";
        case 2:
            return "msg_mine_text3";
        default:
            return "msg_mine_text1";
    }
}

const char* MineVisit::shakeSequence(std::uint32_t r) {
    static const char* const kSequences[] = {"animation01", "animation02", "animation03", "animation04"};
    return kSequences[r & 3];
}

const MineStep& MineVisit::current() const { return validStep() ? mSteps[static_cast<std::size_t>(mStep)] : kNoStep; }

void MineVisit::startStep(int index) {
    mStep = index;
    const MineStep& step = current();
    mHits = 0;
    mHitCount = step.hit_count;
    mElapsed = 0;
    mTimeLimit = step.time_limit;
    mFingersDown = 0;
    mRunning = true;
}

MineVisit::Tap MineVisit::touchesBegan(int n) {
    Tap tap;
    if (!mRunning || n <= 0) return tap;
    mFingersDown += n;
    // Only an event with one of the first two fingers down counts.
    if (mFingersDown - n >= 2) return tap;
    tap.counted = true;
    const int before = mHits;
    // An event adds one weighted hit whatever n is; two fingers landing together do not count
    // twice.
    const long long grown = static_cast<long long>(mHits) + EnterMineDialog::timesCeil(1, mHitWeight);
    mHits = static_cast<int>(std::min<long long>(std::max<long long>(grown, INT_MIN), INT_MAX));
    tap.frame = rockFrame(before, mHits, mHitCount, isLastStep());
    // A weighted tap can overshoot: from 4 to 6 hits of 5 the rock breaks without the jump.
    tap.jump = mHits == mHitCount;
    if (mHits >= mHitCount) {
        tap.broken = true;
        mRunning = false;
    }
    return tap;
}

// Touches that began while the step was stopped were not added, so their end could push the count
// below 0.
void MineVisit::touchesEnded(int n) { mFingersDown = std::max(0, mFingersDown - n); }

bool MineVisit::advance(float dt) {
    if (!mRunning) return false;
    mElapsed += dt;
    if (mElapsed >= static_cast<float>(mTimeLimit)) {
        mRunning = false;
        return true;
    }
    return false;
}

int MineVisit::reward(const MineProbData& prob, std::uint32_t r, bool firstReward) {
    const MineStep& step = current();
    // The first reward skips the draw, so r and the step's bounds play no part in it.
    const int value = firstReward ? 7 : prob.draw(step.reward_min, step.reward_max, r);
    const int paid = EnterMineDialog::timesCeil(value, mDiaWeight);
    mTotalReward = static_cast<int>(std::min<long long>(static_cast<long long>(mTotalReward) + paid, INT_MAX));
    return paid;
}

int MineVisit::secondsLeft() const {
    return static_cast<int>(std::ceil(static_cast<double>(mTimeLimit) - static_cast<double>(mElapsed)));
}

float MineVisit::timeFraction() const { return mTimeLimit > 0 ? mElapsed / static_cast<float>(mTimeLimit) : 1.f; }

std::array<int, 3> MineVisit::digits() const {
    const int r = mHitCount - mHits;
    if (r < 1) return {0, 0, 0};
    // 125 taps left give 1, 2, 5; from 1000 on the first entry exceeds 9, as 1234 gives 12, 3, 4.
    return {r / 100, (r % 100) / 10, r % 10};
}
