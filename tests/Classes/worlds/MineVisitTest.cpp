/*
 * Checks the rules of a mine visit without a screen: which touches count, how the rock and digits
 * follow the hits, how the clock ends a step and how rewards are drawn. A visit is built from its
 * steps, a diamond weight and a hit weight, in that order, and startStep() must come before
 * touches or time. Touch events and advance() then change its state, and the values they return
 * tell a caller what to show. Random numbers are passed in as arguments, so every draw here has a
 * fixed result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JsonTreeConverter.h"
#include "MineVisit.h"

using namespace engine;

namespace {

// Keeps the bounds out of the way for tests that do not look at rewards; most name just the hits
// and the time limit.
MineStep step(int hits, int limit, int low = 1, int high = 10) { return MineStep{hits, limit, low, high}; }

// Uses EXPECT because gtest's ASSERT macros return without a value and cannot stand in a function
// that returns one. Unreadable JSON is therefore reported, and the call still goes on.
MineProbData probFrom(const std::string& json) {
    Ref<Dictionary> root(JsonTreeConverter::sharedConverter()->dictionaryFrom(json.c_str(), nullptr));
    EXPECT_NE(root.get(), nullptr) << json;
    return MineProbData::from(root);
}

// The weights add up to 100 over all four values. A step's bounds take some of them out: for 1 to
// 10 the value 50 drops out and 99 remains.
const char* const kProb = "{\"order\":[1,5,10,50],\"data\":{\"1\":60,\"5\":30,\"10\":9,\"50\":1}}";

}  // namespace

TEST(MineVisitTest, OnlyEventsWithOneOfTheFirstTwoFingersCount) {
    // A hundred hits keep the rock whole throughout, so a refused touch is refused for its finger
    // and not because the step has ended.
    MineVisit visit({step(100, 10)}, 1.f, 1.f);
    visit.startStep(0);
    EXPECT_TRUE(visit.touchesBegan(1).counted);
    EXPECT_TRUE(visit.touchesBegan(1).counted) << "the second finger";
    // The refused finger is still added to those down. That is why lifting one leaves two, and the
    // next touch is refused as well.
    EXPECT_FALSE(visit.touchesBegan(1).counted) << "a third finger";
    visit.touchesEnded(1);
    EXPECT_FALSE(visit.touchesBegan(1).counted) << "two still down";
    visit.touchesEnded(2);
    EXPECT_TRUE(visit.touchesBegan(1).counted) << "one down before it";
    EXPECT_EQ(visit.hits(), 3);
    // Lifting more fingers than are down stops at 0. A negative count would let extra fingers
    // through later.
    visit.touchesEnded(5);
    EXPECT_EQ(visit.fingersDown(), 0) << "never below 0";
    EXPECT_TRUE(visit.touchesBegan(3).counted) << "three at once, none down: once";
    EXPECT_EQ(visit.hits(), 4);

    // Touches that begin while the step is not running are not added.
    visit.touchesEnded(3);
    visit.setRunning(false);
    EXPECT_FALSE(visit.touchesBegan(2).counted);
    EXPECT_EQ(visit.fingersDown(), 0);
    visit.touchesEnded(2);
    EXPECT_EQ(visit.fingersDown(), 0);
}

TEST(MineVisitTest, TheRockChangesAtAQuarterAHalfThreeQuartersAndTheWhole) {
    // Each frame and jump belongs to one tap, in order. With weight 1.5 a tap is worth 2: the hits
    // go 2, 4, 6 of 5. The second tap passes both the half (2.5) and three quarters (3.75) and
    // shows the frame of the half. The jump comes where the hits land exactly on the whole, as
    // with 4 of 4 or 1 of 1; 6 of 5 breaks without it.
    struct Case {
        const char* what;
        float weightHit;
        int hitCount;
        bool last;
        std::vector<std::string> frames;
        std::vector<bool> jumps;
    } cases[] = {
        {"weight 1.5, 5 hits", 1.5f, 5, false, {"diamond02.png", "diamond03.png", "diamond05.png"}, {false, false, false}},
        {"weight 1, 4 hits", 1.f, 4, false,
         {"diamond02.png", "diamond03.png", "diamond04.png", "diamond05.png"}, {false, false, false, true}},
        {"the last step", 1.f, 4, true,
         {"finaldiamond02.png", "finaldiamond03.png", "finaldiamond04.png", "finaldiamond05.png"},
         {false, false, false, true}},
        {"one hit", 1.f, 1, false, {"diamond02.png"}, {true}},
        {"eight hits", 1.f, 8, false, {"", "diamond02.png", "", "diamond03.png"}, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        std::vector<MineStep> steps = {step(c.hitCount, 10)};
        // A second step keeps step 0 from being the last, which would switch the pictures to the
        // "final" set.
        if (!c.last) steps.push_back(step(1, 10));
        MineVisit visit(steps, 1.f, c.weightHit);
        visit.startStep(0);
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            const MineVisit::Tap tap = visit.touchesBegan(1);
            // Lifting the finger each time keeps the two-finger rule out of this test.
            visit.touchesEnded(1);
            EXPECT_TRUE(tap.counted) << c.what << " " << i;
            EXPECT_EQ(tap.frame, c.frames[i]) << c.what << " " << i;
            EXPECT_EQ(tap.jump, c.jumps[i]) << c.what << " " << i;
            // The rock must break with the last tap listed. The eight-hit case stops at 4 of 8 and
            // must not break. The std::string makes this a comparison of text, not of addresses.
            EXPECT_EQ(tap.broken, i + 1 == c.frames.size() && c.what != std::string("eight hits")) << c.what << i;
        }
    }
    MineVisit visit({step(5, 10)}, 1.f, 1.5f);
    visit.startStep(0);
    visit.touchesBegan(1);
    EXPECT_EQ(visit.hits(), 2) << "ceil(1.5) a counted event";
}

TEST(MineVisitTest, TheDigitsAndTheClock) {
    MineVisit visit({step(123, 10), step(0, 0)}, 1.f, 1.f);
    visit.startStep(0);
    // The digits show the hits still needed, hundreds first, with leading zeros: 123 - 120 leaves
    // 0, 0, 3.
    EXPECT_EQ(visit.digits(), (std::array<int, 3>{1, 2, 3}));
    for (int i = 0; i < 120; ++i) {
        visit.touchesBegan(1);
        visit.touchesEnded(1);
    }
    EXPECT_EQ(visit.digits(), (std::array<int, 3>{0, 0, 3}));
    for (int i = 0; i < 3; ++i) {
        visit.touchesBegan(1);
        visit.touchesEnded(1);
    }
    EXPECT_EQ(visit.digits(), (std::array<int, 3>{0, 0, 0}));

    // Starting the same step again clears the hits and the clock and sets it running, although its
    // rock was already broken.
    visit.startStep(0);
    std::vector<int> left;
    bool up = false;
    float at = 0;
    // The bound of 20 s ends the loop if time never runs out. Quarter seconds add up exactly in
    // binary, so the comparisons with == below are reliable.
    while (!up && at < 20) {
        up = visit.advance(0.25f);
        at += 0.25f;
        left.push_back(visit.secondsLeft());
        if (at == 4.75f) {
            EXPECT_EQ(visit.secondsLeft(), 6);
        }
        if (at == 5.0f) {
            EXPECT_EQ(visit.secondsLeft(), 5);
        }
    }
    // After the first quarter 9.75 s are left, and the figure is rounded up.
    EXPECT_EQ(left.front(), 10) << "at the start";
    EXPECT_FLOAT_EQ(at, 10.f) << "time is up at 10.0 s";
    EXPECT_FALSE(visit.running());
    // advance() reports the end once, in the call that reaches it; later calls return false and
    // add no time.
    EXPECT_FALSE(visit.advance(0.25f)) << "a stopped step's clock stands";
    EXPECT_FLOAT_EQ(visit.elapsed(), 10.f);
}

TEST(MineVisitTest, RewardsAreDrawnByWeightWithinTheStepsBounds) {
    const MineProbData prob = probFrom(kProb);
    struct Case {
        int m;
        int value;
    } cases[] = {{1, 1}, {59, 1}, {60, 5}, {89, 5}, {90, 10}, {98, 10}, {99, 0}};
    // With bounds 1 to 10 the running sums of the weights are 60, 90 and 99, and the first sum
    // above M wins. M = 59 gives 1, M = 60 gives 5, M = 90 gives 10. M = 99 is below none of them,
    // so one draw in 99 pays nothing.
    for (const Case& c : cases) {
        // M = (r mod 99) + 1.
        EXPECT_EQ(prob.draw(1, 10, static_cast<std::uint32_t>(c.m - 1)), c.value) << c.m;
        // Adding a multiple of 99 leaves the remainder, and so the value, unchanged.
        EXPECT_EQ(prob.draw(1, 10, static_cast<std::uint32_t>(c.m - 1 + 99 * 1000)), c.value) << c.m;
    }
    EXPECT_EQ(prob.draw(11, 49, 5), 0) << "no candidate";
    EXPECT_EQ(prob.draw(50, 50, 0), 0) << "one candidate of weight 1: M = 1 is not below 1";

    // Bad data: no candidate without an integer weight above 0; none without
    // "order" or "data".
    const MineProbData bad = probFrom("{\"order\":[1,\"x\",5,10],\"data\":{\"1\":0,\"5\":\"3\",\"10\":2.5}}");
    EXPECT_TRUE(bad.candidates(0, 100).empty());
    EXPECT_TRUE(probFrom("{\"order\":[1]}").candidates(0, 100).empty());
    EXPECT_EQ(probFrom("{\"data\":{\"1\":5}}").draw(0, 100, 3), 0);

    struct Weight {
        float dia;
        int first, reward;
    } weights[] = {{1.f, 7, 5}, {1.5f, 14, 10}, {0.5f, 7, 5}};
    // The diamond weight is rounded up before it multiplies: 1.5 counts as 2 and 0.5 as 1. The
    // first reward ever is 7 times that, whatever the bounds; here they allow 5 alone. Later
    // rewards multiply the drawn 5.
    for (const Weight& w : weights) {
        MineVisit visit({step(1, 10, 5, 5)}, w.dia, 1.f);
        visit.startStep(0);
        EXPECT_EQ(visit.reward(prob, 0, true), w.first) << w.dia << ": the first reward ever";
        EXPECT_EQ(visit.reward(prob, 0, false), w.reward) << w.dia;
        EXPECT_EQ(visit.totalReward(), w.first + w.reward);
    }
    MineVisit visit({step(1, 10, 11, 49)}, 1.f, 1.f);
    visit.startStep(0);
    EXPECT_EQ(visit.reward(prob, 3, false), 0);
}

TEST(MineVisitTest, HintsSequencesAndSteps) {
    EXPECT_STREQ(MineVisit::hintKey(0), "msg_mine_text1");
    EXPECT_STREQ(MineVisit::hintKey(4), "msg_mine_text2");
    EXPECT_STREQ(MineVisit::hintKey(5), "msg_mine_text3");
    EXPECT_STREQ(MineVisit::shakeSequence(6), "animation03");
    EXPECT_STREQ(MineVisit::shakeSequence(7), "animation04");
    EXPECT_FALSE(MineStep::playable({}));
    // One step without hits makes the whole mine unplayable, even when the others are good.
    EXPECT_FALSE(MineStep::playable({step(5, 10), step(0, 10)}));
    EXPECT_FALSE(MineStep::playable({step(5, 0)}));
    EXPECT_TRUE(MineStep::playable({step(1, 1)}));
    MineVisit visit({step(5, 10), step(5, 10), step(5, 10)}, 1.f, 1.f);
    visit.startStep(1);
    EXPECT_TRUE(visit.nextIsLast());
    EXPECT_FALSE(visit.isLastStep());
    // Starting past the end is allowed and leaves the visit on an invalid step, which callers have
    // to check before they use it.
    visit.startStep(3);
    EXPECT_FALSE(visit.validStep());
}
