// The data manager's settings: the "setting" section of the catalogue, where
// every value the game reads has a default.

#include "DataManager.h"
#include "DataManagerSupport.h"
#include "DataTreeAccess.h"
#include "NoloUtil.h"
#include "Utils.h"

using namespace datamanager;
using namespace datatree;

// Each getter here looks up one key in mSettingData and returns a default written in the code when
// the tree is null, the key is missing or the value is of another kind. Most go through
// settingInt, settingFlag or settingText, which differ in the kind of node they accept, so a
// number stored as text counts as absent. Nothing is cached or written, so a getter shows what the
// tree holds at the moment of the call.
int DataManager::settingInt(const std::string& key, int defaultValue) {
    return intAt(mSettingData, key, defaultValue);
}

// A stored 0 switches off even a flag whose default is true; the default applies only when no
// number is there.
bool DataManager::settingFlag(const std::string& key, bool defaultValue) {
    BoxedNumber* n = numberAt(mSettingData, key);
    return n ? n->getIntValue() != 0 : defaultValue;
}

std::string DataManager::settingText(const std::string& key, const std::string& defaultValue) {
    return textAt(mSettingData, key, defaultValue);
}

// All three texts must be present. An empty result covers both a missing text and a time outside
// the window.
std::string DataManager::timeWindowPopup(const char* textKey, const char* openKey, const char* closeKey) {
    std::string text, open, close;
    if (!readText(mSettingData, textKey, text) || !readText(mSettingData, openKey, open) ||
        !readText(mSettingData, closeKey, close))
        return "";
    const std::string now = localTimeNow();
    // Equal-length digit strings sort in time order, so plain string comparison works, and both
    // ends are inclusive. A close text of 8 digits gains six zeros and so means the first second
    // of that day, not its end.
    if (padTo14(open) <= now && padTo14(close) >= now) return text;
    return "";
}

int DataManager::getRewardForNewUser() {
    return settingInt("reward_new_user", 0);
}
int DataManager::getSNSReward() {
    return settingInt("sns_share_reward", 20);
}
bool DataManager::isSNSShareEnabled() {
    return settingFlag("sns_share_enabled", true);
}
bool DataManager::isInterstitialAdEnabled() {
    return settingFlag("interstitial_ad_enabled", true);
}
bool DataManager::showInterstialAdAtLaunch() {
    return settingFlag("show_interstitial_ad_at_launch", false);
}
int DataManager::getInterstitalAdPerStage() {
    return settingInt("interstitial_ad_per_stage", 5);
}
int DataManager::getCostForUnlockHell() {
    return settingInt("cost_unlock_hell", 70);
}
int DataManager::getCostForUnlockWorld() {
    return settingInt("cost_unlock_world", 50);
}
// A world without its own key costs 50 directly; the shared "cost_unlock_world" value is not
// consulted.
int DataManager::getCostForUnlockWorld(const std::string& worldId) {
    return settingInt("cost_unlock_" + worldId, 50);
}
// Days are padded to two digits: day 3 reads "daily_reward_day03", day 12 reads
// "daily_reward_day12".
int DataManager::getDailyRewardAmount(int day) {
    return settingInt(Utils::stringFormat("daily_reward_day%02d", day), 1);
}
int DataManager::getAgitShareReward() {
    return settingInt("agit_share_reward", 10);
}
int DataManager::getAgitTutorialRewardGold() {
    return settingInt("agit_initial_gold", 100);
}
int DataManager::getRoomCheckInterval() {
    return settingInt("interval_room_check", 1800);
}
std::string DataManager::getLimitedPopup() {
    return timeWindowPopup("limited_popup", "limited_popup_open", "limited_popup_close");
}
std::string DataManager::getEventShopPopup() {
    return timeWindowPopup("event_shop_popup", "event_shop_popup_open", "event_shop_popup_close");
}
// With the language "ko" and no "msg_cpc_ad_ko" the result is empty; it does not fall back to
// "msg_cpc_ad".
std::string DataManager::getCpcText() {
    return settingText(NoloUtil::getCurrentLanguageCode() == "ko" ? "msg_cpc_ad_ko" : "msg_cpc_ad", "");
}
std::string DataManager::getIndiaEventEndDate() {
    return settingText("event_india_popup_end", "");
}
std::string DataManager::couponAppVersionForIOS() {
    return settingText("coupon_app_version_ios", "1");
}
int DataManager::getMaxChannel() {
    return settingInt("chat_max_channel", 9999);
}
int DataManager::getMaxUser() {
    return settingInt("chat_max_user_in_channel", 100);
}

// There are two different defaults: 5.0 while no settings are loaded, but 0.0 when they are loaded
// without this number. That is why it does not use the shared helpers.
double DataManager::messageFadeTime() {
    if (!mSettingData) return 5.0;
    BoxedNumber* n = numberAt(mSettingData, "chat_force_display_system_message");
    return n ? n->getDoubleValue() : 0.0;
}

std::string DataManager::getSystemMessageColor() {
    return settingText("chat_message_color_system", "");
}

// Grades 1 to 5 have their own keys, and any other grade uses the normal one. A missing grade key
// goes straight to "255.255.255", without trying the normal colour first.
std::string DataManager::getUserMessageColor(int grade) {
    const std::string key = grade >= 1 && grade <= 5 ? Utils::stringFormat("chat_message_color_grade%d", grade)
                                                     : std::string("chat_message_color_normal");
    return settingText(key, "255.255.255");
}

int DataManager::getProhibitRepeatSayingCount() {
    return settingInt("chat_count_prohibit_repeat_saying", 3);
}
