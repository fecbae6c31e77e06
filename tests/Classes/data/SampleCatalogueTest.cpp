/*
 * Checks the sample content pack by loading it as the game does and comparing the result with the
 * pack's own JSON. The set-up opens the pack, fetches the list config as text and parses it into a
 * tree; the tests give the same text to a DataManager and hold its lists and records against that
 * tree or against fixed values. For the string tables, a compact list is unfolded into keys, each
 * with the printf conversions and line break its text must carry. The language has to be set
 * before a manager is renewed, because the expected results differ by language.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BoxedNumber.h"
#include "GameBuildSettings.h"
#include "GameDataFixture.h"
#include "JsonTreeConverter.h"
#include "QVGamePatcher.h"
#include "Utils.h"
#include "support/ResourceScope.h"
#include "support/jvm/JavaSide.h"

using namespace engine;
using testsupport::JavaSide;

namespace {

// The keys the string tables must hold, as the screens name them: braces
// share a prefix, "a1..3" is a range, and what follows a key marks its text:
// printf conversions in order, or "|" for a line break.
const char* const kKnownKeys = R"(
world01..29 hell01..05 free notice ok cancel exit share reward open unlock ask warning challenger go_review
msg_{exit,review_on_exit,dialog_shop,cannot_enter_shop,cannot_earn_daily_reward,enter_hell01,enter_hell02,
 cannot_enter_mine_coupon,dialog_mine,enter_mine,exit_mine,mine_text1..3,fb_connect,facebook_login_failed,
 cannot_enter_free_dia,no_message,fb_friends_fail,request_key,no_food,remove_visitor,no_visitor,
 facebook_not_installed,twitter_not_installed,share_photo,share_gift,cannot_enter_stage,not_enough_gold,
 missed_visitor,found_visitor} msg_{special_reward,daily_reward}%d msg_popup_item_reward1%s msg_no_gift|
 msg_agit_share_{friend,gift,photo}%s
title_{play,item_shop,diamond_shop,best_record,clear_time,my_best_record,popup_item_reward,unlock_world,
 ask_friends,last_word,view,fb_connect,costume_shop,setting,friend_rank,invite_friends,pending_request,
 agit_share_new_visitor,agit_share_new_gift,agit_share_photo}
format_{unit_diamond,discount_rate,mine_reward,mine_total_reward,discount,clear_stage}%d format_go_stage%s%d
format_{map_creator,msg_reward_costume}%s format_{dia_weight,hit_weight,dia_weight_dialog,hit_weight_dialog}%f
clear_players%d hell_mode_all_clear%d purchase_costume_by_diamond%d purchase_costume_completed%s
subtitle_agit_share%d fb_post_success%d fb_post_{heading,caption,description,fail} kakao_post_{title,msg,desc}
unavailable_hell_mode get_free no_record last_best_record retry next_stage go_agit user_title_hellmaster
no_world_data need_before_world_clear check_all price_enter btn_{enter,exit,resume,continue,install} logout
selected wear download sold_out ad_free appname credits licence login terms invite invited friend_list accept
next_visit item_remove item_replace place placed duration prob_gift get_all agit_tutorial_text1..24|
str.chat.{not.availalbe.message,not.eligible.message,msg.channel.welcome%s,notice.no.repeat%d,command.ban,
 command.unban,command.invalid,noconnection,touch.to.chat,msg.channel.connect,button.change.channel,
 msg.channel.info%d,msg.user.name.error.tooshort,msg.user.name.error.slang,msg.user.name.filtered}
str.msg.set.nickname str.title.set.nickname str.char.send str.placeholder.type.nickname
)";

// One entry of the unfolded list: the bare key, and what its text must contain in both languages.
struct KnownKey {
    std::string key;
    std::string conversions;  // the conversion letters in order, "sd" for "%s%d"
    bool lineBreak;
};

// Unfolds the first range in an item and carries what stands before and after it into each result,
// so agit_tutorial_text1..24| gives 24 items that all end in "|". An item without a range comes
// back alone.
std::vector<std::string> expandRange(const std::string& item) {
    // The first group is lazy so that the second gets all the digits. A greedy one would split
    // world01 into "world0" and "1", and the tenth item would become world010.
    static const std::regex range(R"((.*?)(\d+)\.\.(\d+)(.*))");
    std::smatch m;
    if (!std::regex_match(item, m, range)) return {item};
    std::vector<std::string> out;
    // The first number sets the least width: 01..29 gives 01, 02 and so on up to 29, while 1..24
    // gets no zeros in front.
    const int width = static_cast<int>(m[2].length());
    for (int i = std::stoi(m[2]); i <= std::stoi(m[3]); ++i) {
        std::string number = std::to_string(i);
        if (static_cast<int>(number.size()) < width) number.insert(0, width - number.size(), '0');
        out.push_back(m[1].str() + number + m[4].str());
    }
    return out;
}

// Works in two passes: the text is cut into tokens and their braces are spread out, then each item
// has its range unfolded and its marks cut off. The marks must stay on until the range is done,
// since they follow it and apply to each key it yields.
std::vector<KnownKey> knownKeys() {
    std::vector<std::string> items;
    std::string text = kKnownKeys;
    std::size_t i = 0;
    while (i < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        // White space ends a token only outside braces, because the longer groups run over several
        // lines.
        std::size_t end = i;
        int depth = 0;
        while (end < text.size() && (depth > 0 || !std::isspace(static_cast<unsigned char>(text[end])))) {
            if (text[end] == '{') ++depth;
            if (text[end] == '}') --depth;
            ++end;
        }
        std::string token = text.substr(i, end - i);
        i = end;
        std::size_t open = token.find('{');
        // A token without braces goes on unchanged; its range and marks are dealt with in the
        // second pass.
        if (open == std::string::npos) {
            items.push_back(token);
            continue;
        }
        // Takes the first closing brace, so a token can hold one group and no nested ones.
        std::size_t close = token.find('}');
        // Prefix and suffix go round each part: msg_{special_reward,daily_reward}%d gives
        // msg_special_reward%d and msg_daily_reward%d.
        std::string prefix = token.substr(0, open), suffix = token.substr(close + 1);
        std::stringstream inner(token.substr(open + 1, close - open - 1));
        for (std::string part; std::getline(inner, part, ',');) {
            // A group that wraps leaves a line break and a space in front of the next part, which
            // would otherwise end up inside the key.
            part.erase(std::remove_if(part.begin(), part.end(),
                                      [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
                       part.end());
            items.push_back(prefix + part + suffix);
        }
    }
    std::vector<KnownKey> keys;
    for (const std::string& item : items) {
        for (const std::string& one : expandRange(item)) {
            // The key ends at the first mark. With no mark the position is npos, and substr then
            // keeps the whole item.
            std::size_t mark = one.find_first_of("%|");
            KnownKey k{one.substr(0, mark), "", false};
            if (mark != std::string::npos) {
                for (std::size_t j = mark; j < one.size(); ++j) {
                    if (one[j] == '|') k.lineBreak = true;
                    // Also steps over the letter it takes: format_go_stage%s%d ends with the key
                    // format_go_stage and the conversions "sd".
                    if (one[j] == '%' && j + 1 < one.size()) k.conversions.push_back(one[++j]);
                }
            }
            keys.push_back(k);
        }
    }
    return keys;
}

// The conversion letters of a text; "%%" is not one.
std::string conversionsOf(const std::string& text) {
    // "%%" is tried first and uses up both signs, so the second cannot start a conversion:
    // "%.1f%%" gives "f". A space is a valid flag, so an unescaped "50% off" gives "o".
    static const std::regex conversion(R"(%%|%[-+ #0]*[0-9]*(?:\.[0-9]+)?([a-zA-Z]))");
    std::string out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), conversion); it != std::sregex_iterator(); ++it) {
        // The group is unmatched for "%%", which therefore adds nothing.
        if ((*it)[1].matched) out += (*it)[1].str();
    }
    return out;
}

// The section must exist, as its dictionary is used without a null check.
Dictionary* sectionData(Dictionary* root, const std::string& section) {
    return dynamic_cast<Dictionary*>(dynamic_cast<Dictionary*>(root->objectForKey(section))->objectForKey("data"));
}

// The order array of a section is the reference for the order in which the manager lists its
// records. Each element must be a String.
std::vector<std::string> sectionOrder(Dictionary* root, const std::string& section) {
    std::vector<std::string> out;
    auto* order = dynamic_cast<Array*>(dynamic_cast<Dictionary*>(root->objectForKey(section))->objectForKey("order"));
    for (Object* o : *order)
        out.push_back(dynamic_cast<String*>(o)->str());
    return out;
}

// Gives -1 when the field is missing or not a number, so the lower bounds of 0 and 1 in the stage
// test also catch an absent field.
int intField(Dictionary* record, const std::string& key) {
    auto* n = dynamic_cast<BoxedNumber*>(record->objectForKey(key));
    return n ? n->getIntValue() : -1;
}

// A missing field and an empty text look the same here; a test that needs to tell them apart has
// to ask the record itself.
std::string textField(Dictionary* record, const std::string& key) {
    auto* s = dynamic_cast<String*>(record->objectForKey(key));
    return s ? s->str() : std::string();
}

}  // namespace

class SampleCatalogueTest : public GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        JavaSide::setClock("20240615120000", "Asia/Seoul");
        // The content pack as the host sees it: the sheets the build made
        // from the frame lists, searched before content/.
        SpriteFrameCache::getInstance()->reset();  // no fake sheets
        pack.emplace(contentDir(), std::vector<std::string>{TUMBLEROO_GENERATED_CONTENT_DIR});
        // The text is kept beside the tree because the manager parses it by itself; the tree then
        // serves as a separate reading to compare with.
        listConfig = QVGamePatcher::sharedInstance()->getListConfig();
        ASSERT_FALSE(listConfig.empty());
        root = JsonTreeConverter::sharedConverter()->dictionaryFrom(listConfig.c_str(), nullptr);
        ASSERT_NE(root, nullptr);
    }

    std::string listConfig;
    Dictionary* root = nullptr;
    // Optional, so that the pack opens inside SetUp, after the base class has done its part, and
    // stays open for the whole test.
    std::optional<ResourceScope> pack;
};

// The total fits 29 worlds of 28 stages and 5 hell worlds of 21: 812 + 105 = 917.
TEST_F(SampleCatalogueTest, StagesInPlayOrder) {
    dm->parseGameDataFromJSON(listConfig.c_str());
    const std::vector<std::string> stages = dm->getStageList();
    ASSERT_EQ(stages.size(), 917u);
    EXPECT_EQ(stages.front(), "stage.w1.s1");
    // Indexes start at 0, so 168 is the place right after six full worlds of 28 stages.
    EXPECT_EQ(stages[168], "stage.h1.s1");
    EXPECT_EQ(stages.back(), "stage.w29.s28");
    EXPECT_EQ(stages, sectionOrder(root, "stage"));

    // Each record's world is the play position of the world its uid names.
    static const std::regex uidForm(R"(stage\.([wh])(\d+)\.s(\d+))");
    Dictionary* data = sectionData(root, "stage");
    std::set<std::string> unique;
    for (const std::string& uid : stages) {
        Dictionary* record = dynamic_cast<Dictionary*>(data->objectForKey(uid));
        ASSERT_NE(record, nullptr) << uid;
        std::smatch m;
        ASSERT_TRUE(std::regex_match(uid, m, uidForm)) << uid;
        const bool hell = m[1] == "h";
        const int k = std::stoi(m[2]), n = std::stoi(m[3]);
        const std::string worldId = Utils::stringFormat(hell ? "hell%02d" : "world%02d", k);
        // The record counts worlds from 1 and getWorldID from 0, hence the subtraction: a record
        // with world 1 asks for position 0.
        EXPECT_EQ(dm->getWorldID(intField(record, "world") - 1), worldId) << uid;
        EXPECT_EQ(intField(record, "stage"), n) << uid;
        EXPECT_LE(n, hell ? 21 : 28) << uid;
        EXPECT_EQ(textField(record, "uid"), uid);
        EXPECT_GE(intField(record, "reward_diamond"), 1) << uid;
        EXPECT_GE(intField(record, "show_banner"), 0) << uid;
        unique.insert(uid);
    }
    // A repeated uid would keep the list at 917 entries but make this set smaller.
    EXPECT_EQ(unique.size(), 917u);

    // What the play screen's first stages rely on.
    for (const char* uid : {"stage.w1.s2", "stage.w1.s3"}) {
        Dictionary* record = dynamic_cast<Dictionary*>(data->objectForKey(uid));
        EXPECT_EQ(textField(record, "tutorial"), "") << uid;
        EXPECT_EQ(record->objectForKey("free_item_id"), nullptr) << uid;
    }
    // Shows that both fields are in use somewhere in the first world, so the checks above cannot
    // pass just because a field has gone from the data.
    int tutorials = 0, freeItems = 0;
    for (int n = 1; n <= 28; ++n) {
        Dictionary* record = dynamic_cast<Dictionary*>(data->objectForKey("stage.w1.s" + std::to_string(n)));
        tutorials += textField(record, "tutorial").empty() ? 0 : 1;
        freeItems += record->objectForKey("free_item_id") ? 1 : 0;
    }
    EXPECT_GT(tutorials, 0);
    EXPECT_GT(freeItems, 0);
}

TEST_F(SampleCatalogueTest, NothingIsDroppedAndTheSectionsLoad) {
    // Korean has to come last: the checks after the loop expect Korean texts.
    for (const char* language : {"en", "ko"}) {
        NoloUtil::setCurrentLanguageCode(language);
        DataManager* fresh = renew();
        fresh->parseGameDataFromJSON(listConfig.c_str());
        const bool ko = std::string(language) == "ko";

        std::vector<std::string> offers;
        for (const std::string& uid : sectionOrder(root, "costume_set")) {
            bool koreanOnly =
                uid == GameBuildSettings::kKoreanOnlyCostumes[0] || uid == GameBuildSettings::kKoreanOnlyCostumes[1];
            CostumeSetInfo* costume = fresh->getCostumeSetInfo(uid);
            // A costume may be missing in one case only: it is on the Korean-only list and the
            // language is English.
            EXPECT_EQ(costume != nullptr, ko || !koreanOnly) << uid << " " << language;
            if (costume) {
                EXPECT_FALSE(costume->bounce.empty());
                EXPECT_FALSE(costume->v_bounce.empty());
                EXPECT_FALSE(costume->h_bounce.empty());
            }
        }
        // The expected offers keep the order of the raw section and leave out the two Korean-only
        // ones in English, so the comparison covers order as well as content.
        for (const std::string& uid : sectionOrder(root, "shop_costume")) {
            if (ko ||
                (uid != GameBuildSettings::kKoreanOnlyOffers[0] && uid != GameBuildSettings::kKoreanOnlyOffers[1]))
                offers.push_back(uid);
        }
        EXPECT_EQ(fresh->getShopItemUids(), offers) << language;
        for (const std::string& uid : offers)
            EXPECT_NE(fresh->getShopItemByUid(uid), nullptr) << uid;

        // Order counts here too: the Korean entry stands between the sample one and the built-in
        // one, which closes the list in both languages.
        std::vector<std::string> cpc = {"cpc.moonbounce"};
        if (ko) cpc.push_back("cpc.hangul");
        cpc.push_back(GameBuildSettings::kBuiltinCpcUid);
        EXPECT_EQ(fresh->getAvailableCpcList(), cpc) << language;
    }

    EXPECT_EQ(dm->getSpecialWorldList(), (std::vector<std::string>{"specialmine", "special01", "special02"}));
    SpecialWorldInfo* daily = dm->getSpecialWorldInfoByUid("special01");
    SpecialWorldInfo* weekend = dm->getSpecialWorldInfoByUid("special02");
    SpecialWorldInfo* mine = dm->getSpecialWorldInfoByUid("specialmine");
    ASSERT_TRUE(daily && weekend && mine);
    EXPECT_EQ(daily->stage_count, 10);
    // The days form a set, so seven entries mean seven different days.
    EXPECT_EQ(daily->open_day.size(), 7u);
    EXPECT_EQ(weekend->stage_count, 3);
    EXPECT_EQ(weekend->open_day, (std::set<int>{0, 6}));
    EXPECT_EQ(mine->type, "mine");
    EXPECT_EQ(mine->mine_data.size(), 3u);
    EXPECT_EQ(mine->open_cost, 0);
    EXPECT_TRUE(mine->always_open);

    // The settings table holds every key with the accessors' kinds.
    EXPECT_EQ(dm->getRewardForNewUser(), 30);
    EXPECT_EQ(dm->getCostForUnlockWorld("world29"), 50);
    EXPECT_EQ(dm->getCostForUnlockWorld("hell05"), 70);
    // The ten days reach every diamond picture of the daily board.
    std::vector<int> days;
    // Days are counted from 1. The amount equals the day up to day 6, then pulls ahead: day 7
    // gives 8 and day 10 gives 20.
    for (int day = 1; day <= 10; ++day) days.push_back(dm->getDailyRewardAmount(day));
    EXPECT_EQ(days, (std::vector<int>{1, 2, 3, 4, 5, 6, 8, 10, 12, 20}));
    // The reward offer names its partner app, so the shop can send players
    // to its store page.
    ShopItem* reward = dm->getShopItemByUid("shop.costume.invi");
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->price_type, SHOP_PRICE_REWARD);
    EXPECT_EQ(reward->pkg_name, "org.tumbleroo.invisiball");
    EXPECT_EQ(reward->url_scheme, "invisiball://");
    EXPECT_FALSE(reward->app_name.empty());
    EXPECT_DOUBLE_EQ(dm->messageFadeTime(), 5.0);
    EXPECT_EQ(dm->getUserMessageColor(5), "255.90.90");
    // The two texts cover both sources: one given in the game data wins, and one left empty there
    // falls back to the string table.
    EXPECT_EQ(dm->getLocalizedString("notice"), "소식");  // the game data's text
    EXPECT_EQ(dm->getLocalizedString("ok"), "확인");      // empty there: the table's
}

// No list config is parsed here, so the texts are checked without the game data's own ones in
// front of them.
TEST_F(SampleCatalogueTest, StringTablesHoldEveryKeyInBothLanguages) {
    const std::vector<KnownKey> keys = knownKeys();
    // Fixes the size of the list, so a slip in the notation that loses or doubles keys fails here
    // instead of quietly changing what is checked.
    ASSERT_EQ(keys.size(), 214u);
    for (const char* language : {"en", "ko"}) {
        NoloUtil::setCurrentLanguageCode(language);
        DataManager* fresh = renew();
        for (const KnownKey& k : keys) {
            const std::string text = fresh->getLocalizedString(k.key);
            // A text equal to its key is taken as a missing entry.
            EXPECT_NE(text, k.key) << language << " " << k.key;
            // The order matters because printf arguments go by position: a translation that swaps
            // "%s%d" gives "ds" and fails.
            EXPECT_EQ(conversionsOf(text), k.conversions) << language << " " << k.key << ": " << text;
            // Works both ways: a break that is missing fails, and so does one in a text whose key
            // has no mark.
            EXPECT_EQ(text.find('|') != std::string::npos, k.lineBreak) << language << " " << k.key << ": " << text;
        }
        EXPECT_FALSE(fresh->getForbiddenStringTable().empty());
    }
    NoloUtil::setCurrentLanguageCode("ko");
    // Compares one text in full, since the checks above would accept any wording with the right
    // marks, even in the wrong language.
    EXPECT_EQ(renew()->getLocalizedString("clear_players"), "%d명이 이 스테이지를 깼어요");
}
