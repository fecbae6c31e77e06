/*
 * Checks the accessors of the catalogue's "setting" table. An accessor gives the value of its key,
 * or a fixed default when the key is absent or holds another JSON type. One list of defaults is
 * checked with no table, with an empty one and with one full of mistyped values; the other tests
 * cover real values and the popups that depend on the clock.
 */
#include <gtest/gtest.h>

#include "GameDataFixture.h"
#include "support/jvm/JavaSide.h"

using testsupport::JavaSide;

using SettingsTest = GameDataTest;

namespace {

// Every accessor with its key's default, as read by a table lacking them.
void expectDefaults(DataManager* dm, double fadeTime) {
    // The fade time is a parameter because it is the one default that depends on the table: 5
    // seconds' worth of value, 5.0, when there is none, and 0.0 when a table lacks the key.
    EXPECT_EQ(dm->getRewardForNewUser(), 0);
    EXPECT_EQ(dm->getSNSReward(), 20);
    EXPECT_TRUE(dm->isSNSShareEnabled());
    EXPECT_TRUE(dm->isInterstitialAdEnabled());
    EXPECT_FALSE(dm->showInterstialAdAtLaunch());
    EXPECT_EQ(dm->getInterstitalAdPerStage(), 5);
    EXPECT_EQ(dm->getCostForUnlockHell(), 70);
    EXPECT_EQ(dm->getCostForUnlockWorld(), 50);
    // A world without a price of its own costs 50, even a hell world; the 70 above belongs to
    // another key.
    EXPECT_EQ(dm->getCostForUnlockWorld("hell01"), 50);
    EXPECT_EQ(dm->getDailyRewardAmount(3), 1);
    EXPECT_EQ(dm->getAgitShareReward(), 10);
    EXPECT_EQ(dm->getAgitTutorialRewardGold(), 100);
    EXPECT_EQ(dm->getRoomCheckInterval(), 1800);
    EXPECT_EQ(dm->getLimitedPopup(), "");
    EXPECT_EQ(dm->getEventShopPopup(), "");
    EXPECT_EQ(dm->getCpcText(), "");
    EXPECT_EQ(dm->getIndiaEventEndDate(), "");
    EXPECT_EQ(dm->couponAppVersionForIOS(), "1");
    EXPECT_EQ(dm->getMaxChannel(), 9999);
    EXPECT_EQ(dm->getMaxUser(), 100);
    EXPECT_DOUBLE_EQ(dm->messageFadeTime(), fadeTime);
    EXPECT_EQ(dm->getSystemMessageColor(), "");
    EXPECT_EQ(dm->getUserMessageColor(1), "255.255.255");
    EXPECT_EQ(dm->getProhibitRepeatSayingCount(), 3);
}

}  // namespace

TEST_F(SettingsTest, DefaultsWithoutATableAndWithAnEmptyOne) {
    expectDefaults(dm, 5.0);
    dm->parseGameDataFromJSON(R"({"setting": {}})");
    expectDefaults(dm, 0.0);
    // A value of another JSON type counts as absent.
    dm->parseGameDataFromJSON(R"({"setting": {
        "reward_new_user": "9", "sns_share_reward": "0", "sns_share_enabled": false, "interstitial_ad_enabled": false,
        "show_interstitial_ad_at_launch": true, "interstitial_ad_per_stage": [1], "cost_unlock_hell": {},
        "cost_unlock_world": null, "cost_unlock_hell01": "7", "daily_reward_day03": true, "agit_share_reward": "3",
        "agit_initial_gold": "3", "interval_room_check": "3", "limited_popup": 1, "limited_popup_open": "20000101",
        "limited_popup_close": "20991231", "msg_cpc_ad": 3, "event_india_popup_end": 3, "coupon_app_version_ios": 2,
        "chat_max_channel": "5", "chat_max_user_in_channel": "5", "chat_force_display_system_message": "2",
        "chat_message_color_system": 1, "chat_message_color_grade1": 1, "chat_count_prohibit_repeat_saying": "1"}})");
    // The mistyped values differ from the defaults, so a silent conversion would show: "9" read as
    // a number would give 9 and not 0. Flags are numbers in this table, so a JSON false is
    // mistyped too and sharing stays on. The popup's dates are valid, which leaves its text, the
    // number 1, as the reason it stays empty.
    expectDefaults(dm, 0.0);
}

TEST_F(SettingsTest, ValuesFromTheTable) {
    JavaSide::setClock("20240615120000", "UTC");
    dm->parseGameDataFromJSON(R"({"setting": {
        "reward_new_user": 30, "sns_share_reward": 0, "sns_share_enabled": 0, "interstitial_ad_enabled": 0,
        "show_interstitial_ad_at_launch": 2, "interstitial_ad_per_stage": 4, "cost_unlock_hell": 90,
        "cost_unlock_world": 45, "cost_unlock_world07": 60, "cost_unlock_hell02": 75, "daily_reward_day03": 7,
        "daily_reward_day10": 30, "daily_reward_day3": 99, "agit_share_reward": 12, "agit_initial_gold": 150,
        "interval_room_check": 600, "msg_cpc_ad": "Play more", "msg_cpc_ad_ko": "더 놀자",
        "event_india_popup_end": "20240101", "coupon_app_version_ios": "2.1", "chat_max_channel": 50,
        "chat_max_user_in_channel": 20, "chat_force_display_system_message": 2.5, "chat_message_color_system": "9.9.9",
        "chat_message_color_grade1": "1.1.1", "chat_message_color_grade5": "5.5.5",
        "chat_message_color_normal": "0.0.0", "chat_count_prohibit_repeat_saying": 4}})");
    EXPECT_EQ(dm->getRewardForNewUser(), 30);
    EXPECT_EQ(dm->getSNSReward(), 0);
    EXPECT_FALSE(dm->isSNSShareEnabled());
    EXPECT_FALSE(dm->isInterstitialAdEnabled());
    // The value is 2, so a flag need not be exactly 1 to be on.
    EXPECT_TRUE(dm->showInterstialAdAtLaunch());
    EXPECT_EQ(dm->getInterstitalAdPerStage(), 4);
    EXPECT_EQ(dm->getCostForUnlockHell(), 90);
    EXPECT_EQ(dm->getCostForUnlockWorld(), 45);
    // The key is "cost_unlock_" followed by the world's id.
    EXPECT_EQ(dm->getCostForUnlockWorld("world07"), 60);
    EXPECT_EQ(dm->getCostForUnlockWorld("hell02"), 75);
    // Nor is it the 45 of "cost_unlock_world": a missing key of its own leads straight to the
    // fixed 50.
    EXPECT_EQ(dm->getCostForUnlockWorld("hell01"), 50);  // not the hell cost
    // The day is written with two digits, so "daily_reward_day03" gives 7 and the 99 under
    // "daily_reward_day3" is not read.
    EXPECT_EQ(dm->getDailyRewardAmount(3), 7);
    EXPECT_EQ(dm->getDailyRewardAmount(10), 30);
    EXPECT_EQ(dm->getDailyRewardAmount(4), 1);
    EXPECT_EQ(dm->getAgitShareReward(), 12);
    EXPECT_EQ(dm->getAgitTutorialRewardGold(), 150);
    EXPECT_EQ(dm->getRoomCheckInterval(), 600);
    EXPECT_EQ(dm->getCpcText(), "Play more");
    EXPECT_EQ(dm->getIndiaEventEndDate(), "20240101");
    EXPECT_EQ(dm->couponAppVersionForIOS(), "2.1");
    EXPECT_EQ(dm->getMaxChannel(), 50);
    EXPECT_EQ(dm->getMaxUser(), 20);
    EXPECT_DOUBLE_EQ(dm->messageFadeTime(), 2.5);
    EXPECT_EQ(dm->getSystemMessageColor(), "9.9.9");
    EXPECT_EQ(dm->getUserMessageColor(1), "1.1.1");
    EXPECT_EQ(dm->getUserMessageColor(5), "5.5.5");
    // Grade 2 is a valid grade without a key and gets the default white.
    EXPECT_EQ(dm->getUserMessageColor(2), "255.255.255");
    // Grades outside 1 to 5 take the "normal" colour instead of the default.
    EXPECT_EQ(dm->getUserMessageColor(0), "0.0.0");
    EXPECT_EQ(dm->getUserMessageColor(6), "0.0.0");
    EXPECT_EQ(dm->getProhibitRepeatSayingCount(), 4);
    // Comes last, since the text accessors prefer the key with the language's suffix from here on.
    NoloUtil::setCurrentLanguageCode("ko");
    EXPECT_EQ(dm->getCpcText(), "더 놀자");
}

// A date of eight digits means midnight at its start, and both ends are included. The popup is
// therefore still open at 20140831000000 and closed one second later, not at the end of that day.
TEST_F(SettingsTest, TimeWindowPopups) {
    dm->parseGameDataFromJSON(R"({"setting": {
        "limited_popup": "Limited!", "limited_popup_open": "20140801", "limited_popup_close": "20140831",
        "event_shop_popup": "Event!", "event_shop_popup_close": "20140831"}})");
    struct {
        const char* now;
        bool open;
    } cases[] = {
        {"20140731235959", false}, {"20140801000000", true},  {"20140815123000", true},
        {"20140831000000", true},  {"20140831000001", false},
    };
    for (const auto& c : cases) {
        JavaSide::setClock(c.now, "Asia/Seoul");
        EXPECT_EQ(dm->getLimitedPopup(), c.open ? "Limited!" : "") << c.now;
        // The close date alone is not enough: without an open date the popup never shows in these
        // cases.
        EXPECT_EQ(dm->getEventShopPopup(), "") << "no open key";
    }
    // Texts of 14 or more characters stand as they are.
    dm->parseGameDataFromJSON(R"({"setting": {
        "limited_popup": "L", "limited_popup_open": "20140801120000", "limited_popup_close": "201408011200009"}})");
    JavaSide::setClock("20140801120000", "Asia/Seoul");
    EXPECT_EQ(dm->getLimitedPopup(), "L");
    // The times are compared as text. The close text has 15 characters and starts with
    // "20140801120000", so it sorts after that moment, but before "20140801120001", whose last
    // digit is larger. Compared as numbers, the longer text would keep the popup open.
    JavaSide::setClock("20140801120001", "Asia/Seoul");
    EXPECT_EQ(dm->getLimitedPopup(), "");
}
