/*
 * Checks the rule functions behind the two stage lists with plain values, so no scene, save or
 * catalogue has to be built first. StageGrid holds what concerns the grid, such as crowns, titles
 * and button places, while the two layers add their own rules for which stages open, share badges
 * and board keys. The functions under test are static and the tests share no state, so they can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SelectStageLayer.h"
#include "SpecialWorldSelectStageLayer.h"
#include "StageGrid.h"

using Crown = StageGrid::Crown;

// A crown needs a session, a cleared stage and an own time; an own time of 0 or -1 counts as none.
// After that the lower time wins: 10.0 against a best of 12.3 is gold, 12.3 against 10.0 is gray.
TEST(StageListRulesTest, TheCrownWeighsTheOwnTimeAgainstTheFriendsBest) {
    struct Case {
        bool session, cleared;
        float own, best;
        Crown crown;
    } cases[] = {
        {true, true, 12.3f, 12.3f, Crown::Gray},  // a tie is no win
        {true, true, 12.3f, -1.f, Crown::Gold},   // no friend has a time
        {true, true, 10.0f, 12.3f, Crown::Gold},
        {true, true, 12.3f, 10.0f, Crown::Gray},
        {true, true, -1.f, 10.0f, Crown::None},   // no own time
        {true, true, 0.f, -1.f, Crown::None},
        {false, true, 10.0f, 12.3f, Crown::None},  // no session
        {true, false, 10.0f, 12.3f, Crown::None},  // skipped, not cleared
    };
    for (const Case& c : cases)
        EXPECT_EQ(StageGrid::crownFor(c.session, c.cleared, c.own, c.best), c.crown)
            << c.session << c.cleared << " " << c.own << " / " << c.best;
    for (int k : {0, 3, 28}) EXPECT_EQ(StageGrid::crownCountText(k, 28), std::to_string(k) + " / 28");
}

TEST(StageListRulesTest, WhatMayBePlayedOnEachList) {
    // cleared, skipped, the stage to challenge, position among its kind.
    EXPECT_TRUE(SelectStageLayer::isPlayable(true, false, false, 5));
    // Position 5 would not open by itself, so each of these lines shows that its one true flag is
    // enough.
    EXPECT_TRUE(SelectStageLayer::isPlayable(false, true, false, 5));
    EXPECT_TRUE(SelectStageLayer::isPlayable(false, false, true, 5));
    // With no flag set the position decides. It counts from 1 here, so 1 opens, while 2 and 0 stay
    // shut.
    EXPECT_TRUE(SelectStageLayer::isPlayable(false, false, false, 1));
    EXPECT_FALSE(SelectStageLayer::isPlayable(false, false, false, 2));
    EXPECT_FALSE(SelectStageLayer::isPlayable(false, false, false, 0));
    // cleared, skipped, the stage to challenge, index in the world.
    EXPECT_TRUE(SpecialWorldSelectStageLayer::isEnabled(true, false, false, 4));
    EXPECT_TRUE(SpecialWorldSelectStageLayer::isEnabled(false, true, false, 4));
    EXPECT_TRUE(SpecialWorldSelectStageLayer::isEnabled(false, false, true, 4));
    // This list passes an index counted from 0, so its first stage is 0, where the world list's is
    // 1.
    EXPECT_TRUE(SpecialWorldSelectStageLayer::isEnabled(false, false, false, 0));
    EXPECT_FALSE(SpecialWorldSelectStageLayer::isEnabled(false, false, false, 1));
}

TEST(StageListRulesTest, TheShareBadgeNeedsAPayingRewardNotYetReceived) {
    const std::vector<int> share = {0, 5, 5, 5, 0, 5};
    const bool want[] = {false, true, true, true, false, true};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(SpecialWorldSelectStageLayer::showsShareBadge(share, i, false), want[i]) << i;
        // Once the reward has been received the badge is gone, also for the stages that pay 5.
        EXPECT_FALSE(SpecialWorldSelectStageLayer::showsShareBadge(share, i, true)) << i;
    }
    // A list shorter than the world's stages pays nothing past its end.
    EXPECT_FALSE(SpecialWorldSelectStageLayer::showsShareBadge(share, 6, false));
    EXPECT_FALSE(SpecialWorldSelectStageLayer::showsShareBadge({}, 0, false));
    // A negative index must give false too, not read before the start of the list.
    EXPECT_FALSE(SpecialWorldSelectStageLayer::showsShareBadge(share, -1, false));
}

TEST(StageListRulesTest, TitlesBoardKeysAndColours) {
    EXPECT_EQ(StageGrid::upperAscii("green hills 2"), "GREEN HILLS 2");
    // Korean (and any other UTF-8) bytes stay as they are.
    EXPECT_EQ(StageGrid::upperAscii("\xec\xb4\x88\xeb\xa1\x9d hills \xc3\xa9z"), "\xec\xb4\x88\xeb\xa1\x9d HILLS \xc3\xa9Z");
    EXPECT_EQ(StageGrid::upperAscii(""), "");
    EXPECT_EQ(SelectStageLayer::boardKey("hell03", "en"), "hell03.en");
    // Japanese shares the English board; of the languages tried, only Korean uses the bare world
    // id.
    EXPECT_EQ(SelectStageLayer::boardKey("hell03", "ja"), "hell03.en");
    EXPECT_EQ(SelectStageLayer::boardKey("hell03", "ko"), "hell03");
    // The grey titles are not a range: world08 and world10 lie between them and stay black.
    for (const char* grey : {"world07", "world09", "world11", "world13"})
        EXPECT_EQ(SelectStageLayer::titleColor(grey), engine::Color3B(220, 220, 220)) << grey;
    for (const char* black : {"world01", "world08", "world10", "hell01"})
        EXPECT_EQ(SelectStageLayer::titleColor(black), engine::Color3B(0, 0, 0)) << black;
}

TEST(StageListRulesTest, TheGridsBuildAndRestingPlaces) {
    EXPECT_EQ(StageGrid::buildPosition(0), engine::Point(95, 420));
    // With seven buttons to a row, index 8 is column 1 of row 1: x 95 + 127 = 222, y 420 - 130 =
    // 290.
    EXPECT_EQ(StageGrid::buildPosition(8), engine::Point(95 + 127, 420 - 130));
    EXPECT_EQ(StageGrid::restPosition(0), engine::Point(95, 450));
    // Index 20 is column 6 of row 2. Two rows at rest drop 250 in total, less than two of the 130
    // steps used when building.
    EXPECT_EQ(StageGrid::restPosition(20), engine::Point(95 + 127 * 6, 450 - 250));
}
