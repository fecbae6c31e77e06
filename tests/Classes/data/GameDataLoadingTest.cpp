/*
 * Feeds JSON texts to a DataManager and checks what the catalogue then answers about stages,
 * special worlds, cross promotion, costumes, offers, texts and settings. The class below sets up a
 * patch folder and a fixed clock before each test, because cross promotion entries are judged by
 * picture and date. Most checks parse a text and read records back by uid. Where rounds must not
 * affect each other, renew() puts a new manager in place first. Offers depend on costumes, and
 * costumes on frames of the ui003 sheet, so that sheet must be registered before the parse.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "BoxedNumber.h"
#include "GameBuildSettings.h"
#include "GameDataFixture.h"
#include "JsonTreeConverter.h"
#include "support/LogCapture.h"
#include "support/jvm/JavaSide.h"

using namespace engine;
using testsupport::JavaSide;

namespace {

// The uid of the entry that the tests expect at the end of the cross promotion list whenever the
// section is present.
const char* const kBuiltin = GameBuildSettings::kBuiltinCpcUid;
// The names share one shape: the folder with its slash takes 13 characters and the sheet name the
// next five. CompleteCatalogueLoads cuts out that part with substr(13, 5), so a path of another
// length would give it a wrong frame name.
const std::string kSheets[] = {"ccbResources/ui001.plist", "ccbResources/ui003.plist", "ccbResources/ui005.plist",
                               "ccbResources/ui007.plist", "ccbResources/ui008.plist", "ccbResources/ui009.plist",
                               "ccbResources/ui010.plist", "ccbResources/ui011.plist"};

// Everything the catalogue answers for the fixture's records, as one text.
std::string describe(DataManager* dm) {
    // Two managers count as equal when these texts match, so a field that is not printed here is
    // not compared. Lists are printed in the order the manager returns them, which makes a change
    // of order show up as well.
    std::ostringstream out;
    for (const auto& uid : dm->getStageList())
        out << "stage " << uid << "\n";
    for (const auto& uid : dm->getSpecialWorldList()) {
        // The uid comes from the manager's own list, so a record is expected to stand behind it
        // and the pointer is used unchecked. The same holds for the cross promotion and offer
        // loops.
        SpecialWorldInfo* w = dm->getSpecialWorldInfoByUid(uid);
        out << "world " << w->uid << " " << w->type << " " << w->stage_count << " " << w->mine_data.size() << " "
            << w->open_cost << " " << w->always_open << " " << w->open_day.size() << "\n";
    }
    for (const auto& uid : dm->getAvailableCpcList()) {
        CpcAdInfo* c = dm->getCpcAdInfoByUid(uid);
        out << "cpc " << c->uid << " " << c->icon << " " << c->is_external << "\n";
    }
    // Costumes are asked for by fixed uids instead of from a list, so one may be absent. It then
    // leaves out its line, which still makes the texts differ.
    for (const char* uid : {"costume.none", "costume.captain", "costume.rabbit"}) {
        if (CostumeSetInfo* c = dm->getCostumeSetInfo(uid))
            out << "costume " << c->uid << " " << c->name << " " << c->icon << " " << c->weight_hit << "\n";
    }
    for (const auto& uid : dm->getShopItemUids()) {
        ShopItem* s = dm->getShopItemByUid(uid);
        out << "offer " << s->uid << " " << s->price_type << " " << s->open << " " << s->costume << "\n";
    }
    // A key without a text answers with the key itself, so a lost text changes the line instead of
    // removing it.
    for (const char* key : {"world01", "ok", "free"})
        out << "text " << dm->getLocalizedString(key) << "\n";
    out << "settings " << dm->getSNSReward() << " " << dm->isInterstitialAdEnabled() << " "
        << dm->getCostForUnlockHell() << " " << dm->messageFadeTime() << "\n";
    return out.str();
}

// The same sections in another order.
std::string reorderSections(const std::string& text, unsigned rotate) {
    // The text must parse to an object with at least one section, since the root is used unchecked
    // and the shift is taken modulo the number of keys.
    Dictionary* root = JsonTreeConverter::sharedConverter()->dictionaryFrom(text.c_str());
    std::vector<std::string> keys = root->allKeys();
    // Reversing first means that a shift of 0 already gives another order. With keys a, b, c and
    // rotate 5, the reversed list c, b, a is turned by 5 % 3 = 2 and becomes a, c, b.
    std::reverse(keys.begin(), keys.end());
    std::rotate(keys.begin(), keys.begin() + (rotate % keys.size()), keys.end());
    Dictionary* shuffled = Dictionary::create();
    for (const auto& key : keys)
        shuffled->setObject(root->objectForKey(key), key);
    return JsonTreeConverter::sharedConverter()->strFrom(shuffled);
}

}  // namespace

// Adds to the base fixture what cross promotion entries need to pass: the picture cpc_moon.png in
// the patch folder and a known local time.
class GameDataLoadingTest : public GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        // This resets the Java side, so the clock is set after it and not before.
        usePatchFolder({"cpc_moon.png"});
        JavaSide::setClock("20240615120000", "UTC");
    }
};

TEST_F(GameDataLoadingTest, CompleteCatalogueLoads) {
    // Every interface sheet is loaded; ui003 holds the costume icons.
    for (const std::string& sheet : kSheets) {
        // For "ccbResources/ui001.plist" this gives the frame "in_ui001". Each sheet gets a frame
        // name of its own, so the lookups at the end of the test can tell which sheet was not
        // loaded.
        std::vector<std::string> frames = {"in_" + sheet.substr(13, 5)};
        if (sheet == "ccbResources/ui003.plist")
            frames.insert(frames.end(), {"costume_none.png", "costume_captain.png", "costume_rabbit.png"});
        registerSheet(sheet, frames);
    }
    dm->parseGameDataFromJSON(fixture("gamedata/complete.json").c_str());

    EXPECT_EQ(dm->getStageList(), (std::vector<std::string>{"stage.w1.s1", "stage.w1.s2", "stage.h1.s1"}));

    EXPECT_EQ(dm->getSpecialWorldList(), (std::vector<std::string>{"special01", "specialmine"}));
    SpecialWorldInfo* special = dm->getSpecialWorldInfoByUid("special01");
    ASSERT_NE(special, nullptr);
    // The three clear rewards and three creators line up with the stage count. The seven opening
    // days are independent of it.
    EXPECT_EQ(special->stage_count, 3);
    EXPECT_EQ(special->reward_clear, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(special->creator, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(special->open_day.size(), 7u);
    EXPECT_EQ(special->name_ko, "스페셜");
    EXPECT_FALSE(special->always_open);
    SpecialWorldInfo* mine = dm->getSpecialWorldInfoByUid("specialmine");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->stage_count, 0);
    EXPECT_TRUE(mine->always_open);
    EXPECT_EQ(mine->open_cost, 10);
    ASSERT_EQ(mine->mine_data.size(), 2u);
    EXPECT_EQ(dynamic_cast<BoxedNumber*>(mine->mine_data[1]->objectForKey("hit_count"))->getIntValue(), 20);
    EXPECT_EQ(dm->getSpecialWorldInfoByUid("special99"), nullptr);

    // The built-in entry follows the one from the text, although it is not part of the fixture's
    // own order.
    EXPECT_EQ(dm->getAvailableCpcList(), (std::vector<std::string>{"cpc.moon", kBuiltin}));
    CpcAdInfo* moon = dm->getCpcAdInfoByUid("cpc.moon");
    ASSERT_NE(moon, nullptr);
    EXPECT_EQ(moon->icon, "http://cdn.example/cpc_moon.png");
    EXPECT_EQ(moon->android_scheme, "moon://");
    EXPECT_TRUE(moon->is_external);
    CpcAdInfo* builtin = dm->getCpcAdInfoByUid(kBuiltin);
    ASSERT_NE(builtin, nullptr);
    EXPECT_EQ(builtin->os, "android,ios");
    EXPECT_EQ(builtin->begin, "20200101");
    EXPECT_EQ(builtin->end, "20501231");
    EXPECT_TRUE(builtin->click_url.empty());
    EXPECT_TRUE(builtin->is_external);

    CostumeSetInfo* none = dm->getCostumeSetInfo("costume.none");
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->is_none);
    EXPECT_EQ(none->name, "Tumbleroo");
    CostumeSetInfo* rabbit = dm->getCostumeSetInfo("costume.rabbit");
    ASSERT_NE(rabbit, nullptr);
    EXPECT_FALSE(rabbit->is_none);
    EXPECT_EQ(rabbit->v_bounce, "rabbit_v");
    EXPECT_EQ(rabbit->h_bounce, "rabbit_h");
    EXPECT_FLOAT_EQ(rabbit->weight_dia, 1.5f);
    EXPECT_EQ(rabbit->urlscheme, "org.example.rabbit");
    EXPECT_FLOAT_EQ(dm->getCostumeSetInfo("costume.captain")->weight_hit, 1.0f);

    // Exactly the fixture's offers, in their order. The default offer shop.costumenone is absent
    // because at least one real offer was loaded.
    EXPECT_EQ(dm->getShopItemUids(),
              (std::vector<std::string>{"shop.costume.captain", "shop.costume.rabbit", "shop.costume.rabbit.reward"}));
    ShopItem* captain = dm->getShopItemByUid("shop.costume.captain");
    ASSERT_NE(captain, nullptr);
    EXPECT_EQ(captain->price_type, SHOP_PRICE_DIAMOND);
    EXPECT_EQ(captain->open, "20140801000000");  // eight digits gain six zeros
    EXPECT_EQ(captain->close, "20501231235959");
    EXPECT_TRUE(captain->status_open);
    EXPECT_EQ(captain->diamond_price, 100);
    EXPECT_TRUE(captain->has_name_color);
    EXPECT_EQ(captain->name_color, Color3B(255, 200, 0));
    ShopItem* rabbitOffer = dm->getShopItemByUid("shop.costume.rabbit");
    EXPECT_EQ(rabbitOffer->price_type, SHOP_PRICE_CASH);
    EXPECT_EQ(rabbitOffer->appstore_price, "$1.99");
    EXPECT_EQ(rabbitOffer->app_name, "Rabbit app");
    EXPECT_EQ(rabbitOffer->addtional_diamond, 50);
    EXPECT_TRUE(rabbitOffer->noad);
    EXPECT_EQ(rabbitOffer->open, "00000000000000");
    EXPECT_EQ(rabbitOffer->name_color, Color3B(0, 1, 255));  // low 8 bits
    ShopItem* reward = dm->getShopItemByUid("shop.costume.rabbit.reward");
    EXPECT_EQ(reward->price_type, SHOP_PRICE_REWARD);
    EXPECT_FALSE(reward->status_open);
    EXPECT_FALSE(reward->has_name_color);  // "b" missing
    // This map leads from a store id to the uid of the offer, and no offer is filed under an empty
    // id.
    EXPECT_EQ(DataManagerTestAccess::shopPidMap(dm).at("pid.rabbit"), "shop.costume.rabbit");
    EXPECT_EQ(DataManagerTestAccess::shopPidMap(dm).count(""), 0u);

    EXPECT_EQ(dm->getLocalizedString("world01"), "Green Hills");
    EXPECT_EQ(dm->getLocalizedString("free"), "FREE!");
    EXPECT_EQ(dm->getLocalizedString("ok"), "ok");  // empty texts are not kept

    // The value has to come from the text, as the default without a setting is 20.
    EXPECT_EQ(dm->getSNSReward(), 25);
    // A frame becomes known only when its sheet is loaded, and the test itself only registered the
    // sheets. Finding all eight frames therefore shows that the parse loaded every sheet.
    for (const std::string& sheet : kSheets)
        EXPECT_NE(SpriteFrameCache::getInstance()->spriteFrameByName("in_" + sheet.substr(13, 5)), nullptr) << sheet;
}

// Offers are checked against costumes, so a loader that simply followed the order of the text
// could drop offers standing before the costume section. The description from the original order
// serves as the measure for three shuffled ones.
TEST_F(GameDataLoadingTest, SectionOrderDoesNotMatter) {
    const std::string text = fixture("gamedata/complete.json");
    dm->parseGameDataFromJSON(text.c_str());
    const std::string expected = describe(dm);
    for (unsigned rotate : {0u, 5u, 11u}) {
        // A new manager each round, so that records left by the previous parse cannot hide a
        // section that failed to load.
        DataManager* fresh = renew();
        fresh->parseGameDataFromJSON(reorderSections(text, rotate).c_str());
        EXPECT_EQ(describe(fresh), expected) << rotate;
    }
}

// For each text the manager must end up with a usable minimum: one default costume, one default
// offer and default settings, but no stages and no cross promotion entries.
TEST_F(GameDataLoadingTest, TextThatDoesNotLoadLeavesOnlyTheDefaults) {
    const std::string complete = fixture("gamedata/complete.json");
    // The brackets are balanced, so the text is well formed and only its depth of 5000 arrays
    // stops it.
    std::string deep = R"({"stage":)" + std::string(5000, '[') + std::string(5000, ']') + "}";
    // Two of these texts contain the whole catalogue, so a loader that accepted them would show
    // its stages and fail the first check in the loop.
    const std::string texts[] = {
        "{\"setting\": ",             // rejected
        "// a comment\n" + complete,  // only jsoncpp takes comments
        "[" + complete + "]",         // not an object
        "42",
        deep,  // too deep for either reader
    };
    for (const std::string& text : texts) {
        DataManager* fresh = renew();
        // Clearing the cache before registering the sheet makes the check at the end of the round
        // speak for this parse and not for an earlier one. The order matters, as a reset after
        // registering would take the sheet away again.
        SpriteFrameCache::getInstance()->reset();
        registerSheet("ccbResources/ui003.plist", {"costume_none.png"});
        fresh->parseGameDataFromJSON(text.c_str());
        EXPECT_TRUE(fresh->getStageList().empty()) << text.substr(0, 20);
        EXPECT_EQ(fresh->getCostumeSetInfo("costume.captain"), nullptr);
        CostumeSetInfo* none = fresh->getCostumeSetInfo("costume.none");
        ASSERT_NE(none, nullptr);
        // The default record differs from the fixture's costume of the same uid, which is named
        // "Tumbleroo" and has is_none set. These two lines therefore prove that the default is in
        // use.
        EXPECT_EQ(none->name, "TUMBLEROO");
        EXPECT_FALSE(none->is_none);
        EXPECT_EQ(none->bounce, "normal");
        EXPECT_FLOAT_EQ(none->weight_dia, 1.0f);
        EXPECT_EQ(fresh->getShopItemUids(), std::vector<std::string>{"shop.costumenone"});
        ShopItem* offer = fresh->getShopItemByUid("shop.costumenone");
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->price_type, SHOP_PRICE_OTHER);
        EXPECT_TRUE(offer->status_open);
        EXPECT_EQ(offer->costume, "costume.none");
        EXPECT_EQ(offer->bg_image, "shop_box_normal.png");
        EXPECT_TRUE(fresh->getAvailableCpcList().empty());
        EXPECT_EQ(fresh->getSNSReward(), 20);
        EXPECT_TRUE(SpriteFrameCache::getInstance()->isSheetLoaded("ccbResources/ui003.plist"));
    }
    DataManager* fresh = renew();
    SpriteFrameCache::getInstance()->reset();
    // A null pointer is accepted as a text that does not load and still brings in the defaults.
    fresh->parseGameDataFromJSON(nullptr);
    EXPECT_NE(fresh->getShopItemByUid("shop.costumenone"), nullptr);

    // A rejected text leaves an earlier catalogue as it was.
    registerSheet("ccbResources/ui003.plist", {"costume_none.png", "costume_captain.png", "costume_rabbit.png"});
    // The manager holds only the defaults at this point. All three costume pictures had to be
    // registered first, because offers without a picture are dropped.
    fresh->parseGameDataFromJSON(complete.c_str());
    fresh->parseGameDataFromJSON("{\"stage\": {");
    // Three offers and not four: the complete text has pushed out the default offer, and the
    // rejected text after it did not bring that offer back.
    EXPECT_EQ(fresh->getStageList().size(), 3u);
    EXPECT_EQ(fresh->getShopItemUids().size(), 3u);
    EXPECT_EQ(fresh->getSNSReward(), 25);
}

TEST_F(GameDataLoadingTest, OffersWithoutAPictureAreDropped) {
    // OFFER stands for the keys that the three offers share and is filled in below. The order
    // names shop.ghost twice, so dropping it has to remove both places from the list of uids.
    const char* text = R"({
      "costume_set": {"order": ["costume.none", "costume.ghost"], "data": {
        "costume.none": {"name": "n", "dialog_prefix": "p", "bounce": "b", "v_bounce": "v", "h_bounce": "h",
                         "icon": "costume_none.png"},
        "costume.ghost": {"name": "g", "dialog_prefix": "p", "bounce": "b", "v_bounce": "v", "h_bounce": "h",
                          "icon": "costume_ghost.png"}}},
      "shop_costume": {"order": ["shop.ghost", "shop.none", "shop.ghost", "shop.nobody"], "data": {
        "shop.ghost": {OFFER, "appstore_id": "pid.ghost", "costume": "costume.ghost"},
        "shop.none": {OFFER, "appstore_id": "pid.none", "costume": "costume.none"},
        "shop.nobody": {OFFER, "appstore_id": "pid.nobody", "costume": "costume.unknown"}}}})";
    const std::string offer =
        R"("name": "o", "appstore_price": "", "status": "open", "pricetype": "Cash", "discount": "", "tag": "",
           "diamond_image": "", "bg_image": "b", "bg_effect_image": "", "open": "", "close": "", "url_scheme": "",
           "pkg_name": "", "app_name": "", "app_name_ko": "", "diamond_price": 1, "addtional_diamond": 0,
           "weight_dia": 1, "weight_hit": 1, "noad": false, "name_color": {"r": 1, "g": 1, "b": 1})";
    std::string withOffers = text;
    // Each pass replaces the first OFFER, five characters long, and searches again from the start.
    // The loop ends because the inserted text does not contain that word in capitals.
    for (std::size_t at; (at = withOffers.find("OFFER")) != std::string::npos;)
        withOffers.replace(at, 5, offer);

    dm->parseGameDataFromJSON(withOffers.c_str());
    EXPECT_EQ(dm->getShopItemUids(), std::vector<std::string>{"shop.none"});
    EXPECT_EQ(dm->getShopItemByUid("shop.ghost"), nullptr);
    EXPECT_EQ(dm->getShopItemByUid("shop.nobody"), nullptr);                     // its costume has no record
    EXPECT_EQ(dm->getShopItemByUid("shop.none")->price_type, SHOP_PRICE_OTHER);  // "Cash" is not "cash"
    // Dropping an offer does not remove its store id, so the map still has all three ids while the
    // list has a single offer. Code that goes from a store id to an offer must expect to find no
    // record.
    EXPECT_EQ(DataManagerTestAccess::shopPidMap(dm).at("pid.ghost"), "shop.ghost");
    EXPECT_EQ(DataManagerTestAccess::shopPidMap(dm).size(), 3u);

    // With every offer dropped the default one takes their place.
    DataManager* fresh = renew();
    std::string onlyGhost = withOffers;
    // The 13 characters are the quoted uid (11), the comma and the space. The match is in the
    // order, since in the data the uid is followed by a colon. The record of shop.none stays in
    // the data but is not loaded, because the order decides what is read.
    onlyGhost.replace(onlyGhost.find("\"shop.none\", "), 13, "");
    fresh->parseGameDataFromJSON(onlyGhost.c_str());
    EXPECT_EQ(fresh->getShopItemUids(), std::vector<std::string>{"shop.costumenone"});
}

TEST_F(GameDataLoadingTest, CrossPromotionFilters) {
    usePatchFolder({"icon.png"});
    // Set again because usePatchFolder has just reset the Java side.
    JavaSide::setClock("20240615120000", "UTC");
    // Every row adds fields to an entry that would pass by itself and says whether it still passes
    // in that language. Language and platform fields are comma separated lists. Both dates are
    // inclusive: on 15 June 2024 an entry with begin and end 20240615 is kept, while an end of
    // 20240614 or a begin of 20240616 rules it out. An icon must be an object whose url names a
    // picture in the patch folder.
    struct {
        const char* fields;
        const char* language;
        bool kept;
    } cases[] = {
        {R"("lang_include": "ko")", "ko", true},
        {R"("lang_include": "ko")", "en", false},
        {R"("lang_include": "ja,ko")", "ko", true},
        {R"("lang_exclude": "ko")", "ko", false},
        {R"("lang_exclude": "ko")", "en", true},
        {R"("os": "ios")", "en", false},
        {R"("os": "ios,android")", "en", true},
        {R"("end": "20240614")", "en", false},
        {R"("begin": "20240616")", "en", false},
        {R"("begin": "20240615", "end": "20240615")", "en", true},
        {R"("icon": {"url": "absent.png"})", "en", false},
        {R"("icon": {"url": ""})", "en", false},
        {R"("icon": "icon.png")", "en", false},
        {R"("os": 5)", "en", false},
    };
    for (const auto& c : cases) {
        NoloUtil::setCurrentLanguageCode(c.language);
        DataManager* fresh = renew();
        // The row's fields come last on purpose. Where they repeat a key, such as "os" or "end",
        // the later value takes the place of the one written here.
        std::string text = std::string(R"({"cpc_ad.v2": {"order": ["cpc.one"], "data": {"cpc.one": {)") +
                           R"("uid": "cpc.one", "os": "android", "begin": "20240101", "end": "20241231", )" +
                           R"("icon": {"url": "http://cdn/icon.png"}, )" + c.fields + "}}}}";
        fresh->parseGameDataFromJSON(text.c_str());
        std::vector<std::string> expected = {kBuiltin};
        // Inserted at the front, because the built-in entry keeps the last place.
        if (c.kept) expected.insert(expected.begin(), "cpc.one");
        EXPECT_EQ(fresh->getAvailableCpcList(), expected) << c.fields << " " << c.language;
        EXPECT_EQ(fresh->getCpcAdInfoByUid("cpc.one") != nullptr, c.kept) << c.fields;
        if (c.kept) {
            CpcAdInfo* info = fresh->getCpcAdInfoByUid("cpc.one");
            EXPECT_EQ(info->click_url, "");  // absent keys read ""
            EXPECT_FALSE(info->is_external);
        }
    }
}

TEST_F(GameDataLoadingTest, CrossPromotionBuiltinEntry) {
    // Last even when no entry passes, and with an empty order.
    for (const char* text : {R"({"cpc_ad.v2": {"order": [], "data": {}}})", R"({"cpc_ad.v2": 7})",
                             R"({"cpc_ad.v2": {"order": ["x"], "data": {"x": {"os": "ios"}}}})"}) {
        // The section only has to be present for the built-in entry to appear; even the number 7
        // in its place is enough.
        DataManager* fresh = renew();
        fresh->parseGameDataFromJSON(text);
        EXPECT_EQ(fresh->getAvailableCpcList(), std::vector<std::string>{kBuiltin}) << text;
    }
    // None without the section.
    DataManager* fresh = renew();
    fresh->parseGameDataFromJSON(R"({"setting": {}})");
    EXPECT_TRUE(fresh->getAvailableCpcList().empty());
    EXPECT_EQ(fresh->getCpcAdInfoByUid(kBuiltin), nullptr);

    // A clock that answers nothing lets no entry pass the date test.
    fresh = renew();
    // Armed after renew() and directly before the parse, so that the single failure meets this
    // parse. The entry has the right platform, and its picture is in the patch folder from SetUp.
    JavaSide::throwOnce("QVGameUtils.getLocalTimeWithDelta");
    fresh->parseGameDataFromJSON(
        R"({"cpc_ad.v2": {"order": ["m"], "data": {"m": {"uid": "m", "os": "android", "icon": {"url": "cpc_moon.png"}}}}})");
    EXPECT_EQ(fresh->getAvailableCpcList(), std::vector<std::string>{kBuiltin});
}

TEST_F(GameDataLoadingTest, GameDataStrings) {
    // French has no table in the text and falls back to the English one, while Korean uses its
    // own.
    struct {
        const char* language;
        const char* text;
    } cases[] = {{"ko", "초록"}, {"fr", "green"}, {"en", "green"}};
    for (const auto& c : cases) {
        NoloUtil::setCurrentLanguageCode(c.language);
        DataManager* fresh = renew();
        fresh->parseGameDataFromJSON(
            R"({"string": {"en": {"world01": "green", "ok": "", "n": 5}, "ko": {"world01": "초록"}}})");
        EXPECT_EQ(fresh->getLocalizedString("world01"), c.text) << c.language;
        // An empty text and a number are both treated as if the key were absent, so the key itself
        // comes back.
        EXPECT_EQ(fresh->getLocalizedString("ok"), "ok");
        EXPECT_EQ(fresh->getLocalizedString("n"), "n");
    }
    // A later section replaces the texts.
    dm->parseGameDataFromJSON(R"({"string": {"en": {"a": "1"}}})");
    dm->parseGameDataFromJSON(R"({"string": {"en": {"b": "2"}}})");
    // The second table is not merged into the first: "a" has lost its text and answers with its
    // own name.
    EXPECT_EQ(dm->getLocalizedString("a"), "a");
    EXPECT_EQ(dm->getLocalizedString("b"), "2");
}

TEST_F(GameDataLoadingTest, StagesAndSpecialWorldsByTheirOwnUid) {
    dm->parseGameDataFromJSON(R"({
      "stage": {"order": ["s1", "s2", "s1", 7, "nothing", "s3"], "data": {
        "s1": {"uid": "stage.w1.s1", "world": 1, "stage": 1}, "s2": {"uid": "stage.w1.s2", "world": 1, "stage": 2},
        "s3": {"world": 1, "stage": 3}}},
      "special_world.v2": {"order": ["first", "second", "third"], "data": {
        "first": {"uid": "special01", "type": "normal", "reward_share": [1, "x", 2], "reward_clear": [5, null],
                  "open_day": [1, "2", 3], "creator": ["a", 1]},
        "second": {"uid": 5, "type": "normal"},
        "third": {"uid": "specialmine", "type": "mine", "mine_data": [{"hit_count": 1}, 3, []], "always_open": 2}}}})");
    // The list holds the uid inside each record, not the key used in the order. A repeated key
    // gives a repeated uid, so s1 appears twice. The number 7, the key without a record and s3,
    // which has no uid, are passed over.
    EXPECT_EQ(dm->getStageList(), (std::vector<std::string>{"stage.w1.s1", "stage.w1.s2", "stage.w1.s1"}));

    // The second record is left out because its uid is a number. Lookups go by the inner uid too,
    // so "first" finds nothing.
    EXPECT_EQ(dm->getSpecialWorldList(), (std::vector<std::string>{"special01", "specialmine"}));
    EXPECT_EQ(dm->getSpecialWorldInfoByUid("first"), nullptr);
    SpecialWorldInfo* special = dm->getSpecialWorldInfoByUid("special01");
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(special->stage_count, 3);  // every element counts
    // reward_share is [1, "x", 2]: the count of 3 above includes the text, but the list keeps only
    // the numbers. An index into this list therefore need not match the stage number.
    EXPECT_EQ(special->reward_share, (std::vector<int>{1, 2}));
    EXPECT_EQ(special->reward_clear, std::vector<int>{5});
    EXPECT_EQ(special->open_day, (std::set<int>{1, 3}));
    EXPECT_EQ(special->creator, std::vector<std::string>{"a"});
    EXPECT_EQ(special->open_cost, 0);
    EXPECT_EQ(special->open_date, "");
    SpecialWorldInfo* mine = dm->getSpecialWorldInfoByUid("specialmine");
    // Only the object is kept; the number and the array beside it are skipped.
    EXPECT_EQ(mine->mine_data.size(), 1u);
    // The value is the number 2, so a number other than zero also counts as true.
    EXPECT_TRUE(mine->always_open);

    // A malformed section empties the old records and loads none.
    dm->parseGameDataFromJSON(R"({"stage": {"order": "s1", "data": {"s1": {"uid": "x"}}}, "special_world.v2": []})");
    // Unlike a malformed setting section, which changes nothing, a malformed stage or special
    // world section clears what was loaded before.
    EXPECT_TRUE(dm->getStageList().empty());
    EXPECT_TRUE(dm->getSpecialWorldList().empty());
}

TEST_F(GameDataLoadingTest, KoreanOnlyCostumesAndOffers) {
    // COSTUME, OFFER, K0, K1, O0 and O1 are placeholders. The search is case sensitive, so
    // "costume" in the uids is left alone.
    std::string text = R"({"costume_set": {"order": ["costume.none", "K0", "K1"], "data": {
        "costume.none": COSTUME, "K0": COSTUME, "K1": COSTUME}},
      "shop_costume": {"order": ["O0", "O1", "shop.costume.astronautking"], "data": {
        "O0": OFFER, "O1": OFFER, "shop.costume.astronautking": OFFER}}})";
    // The search starts from the beginning after each replacement, so the new text must not
    // contain the placeholder, or the loop would never end.
    auto replaceAll = [&text](const std::string& from, const std::string& to) {
        for (std::size_t at; (at = text.find(from)) != std::string::npos;)
            text.replace(at, from.size(), to);
    };
    replaceAll("COSTUME", R"({"name": "n", "name.ko": "이름", "dialog_prefix": "p", "bounce": "b", "v_bounce": "v",
                 "h_bounce": "h", "icon": "costume_none.png"})");
    replaceAll("OFFER",
               R"({"name": "o", "appstore_price": "", "status": "open", "pricetype": "diamond", "appstore_id": "",
                "costume": "costume.none", "discount": "", "tag": "", "diamond_image": "", "bg_image": "b",
                "bg_effect_image": "", "open": "", "close": "", "url_scheme": "x", "pkg_name": "y", "app_name": "A",
                "app_name_ko": "에이", "diamond_price": 1, "addtional_diamond": 0, "weight_dia": 1, "weight_hit": 1,
                "noad": false, "name_color": {"r": 1, "g": 1, "b": 1}})");
    replaceAll("K0", GameBuildSettings::kKoreanOnlyCostumes[0]);
    replaceAll("K1", GameBuildSettings::kKoreanOnlyCostumes[1]);
    replaceAll("O0", GameBuildSettings::kKoreanOnlyOffers[0]);
    replaceAll("O1", GameBuildSettings::kKoreanOnlyOffers[1]);

    for (const char* language : {"en", "ko"}) {
        NoloUtil::setCurrentLanguageCode(language);
        DataManager* fresh = renew();
        fresh->parseGameDataFromJSON(text.c_str());
        // Restricted records are expected in Korean and must be absent in English, although the
        // text is the same for both.
        const bool ko = std::string(language) == "ko";
        for (const char* uid : GameBuildSettings::kKoreanOnlyCostumes)
            EXPECT_EQ(fresh->getCostumeSetInfo(uid) != nullptr, ko) << uid << " " << language;
        for (const char* uid : GameBuildSettings::kKoreanOnlyOffers)
            EXPECT_EQ(fresh->getShopItemByUid(uid) != nullptr, ko) << uid << " " << language;
        // In Korean "name.ko" goes before "name". In English there is no "name.en", so the plain
        // name is used.
        EXPECT_EQ(fresh->getCostumeSetInfo("costume.none")->name, ko ? "이름" : "n");
        ShopItem* partner = fresh->getShopItemByUid(GameBuildSettings::kPartnerOfferUid);
        ASSERT_NE(partner, nullptr);
        // The text gives this offer "y", "x" and "A" for these fields, but the built-in constants
        // replace them. This holds in both languages, so "app_name_ko" has no effect on the title
        // here.
        EXPECT_EQ(partner->pkg_name, GameBuildSettings::kPartnerPackage);
        EXPECT_EQ(partner->url_scheme, GameBuildSettings::kPartnerScheme);
        EXPECT_EQ(partner->app_name, GameBuildSettings::kPartnerTitle);
    }
}

TEST_F(GameDataLoadingTest, RecordsWithAMissingOrMistypedKeyAreSkipped) {
    const std::string costume =
        R"("dialog_prefix": "p", "bounce": "b", "v_bounce": "v", "h_bounce": "h", "icon": "costume_none.png")";
    // The costumes fail in different ways: no name at all, an icon that is a number, and a record
    // that is a number. In c.nameko the plain name is mistyped, but "name.en" makes up for it.
    std::string text =
        R"({"costume_set": {"order": ["costume.none", "c.noname", "c.badicon", "c.nameko", "c.astronaut"], "data": {
        "costume.none": {"name": "n", )" +
        costume + R"(},
        "c.noname": {)" +
        costume + R"(},
        "c.badicon": {"name": "n", "dialog_prefix": "p", "bounce": "b", "v_bounce": "v", "h_bounce": "h", "icon": 3},
        "c.nameko": {"name": 1, "name.en": "by language", )" +
        costume + R"(, "weight_dia": "2", "urlscheme": 5},
        "c.astronaut": 5}}})";
    dm->parseGameDataFromJSON(text.c_str());
    EXPECT_NE(dm->getCostumeSetInfo("costume.none"), nullptr);
    EXPECT_EQ(dm->getCostumeSetInfo("c.noname"), nullptr);
    EXPECT_EQ(dm->getCostumeSetInfo("c.badicon"), nullptr);
    EXPECT_EQ(dm->getCostumeSetInfo("c.astronaut"), nullptr);
    CostumeSetInfo* byLanguage = dm->getCostumeSetInfo("c.nameko");
    ASSERT_NE(byLanguage, nullptr);
    EXPECT_EQ(byLanguage->name, "by language");
    // The weight and the URL scheme are optional in a costume. A wrong type gives the default, 1
    // and empty text, and does not cost the record. In an offer a mistyped weight is enough to
    // skip it.
    EXPECT_FLOAT_EQ(byLanguage->weight_dia, 1.0f);
    EXPECT_EQ(byLanguage->urlscheme, "");

    // Each of the offer's keys, dropped or given another type, skips it.
    const char* keys[] = {"name",
                          "appstore_price",
                          "status",
                          "pricetype",
                          "appstore_id",
                          "costume",
                          "discount",
                          "tag",
                          "diamond_image",
                          "bg_image",
                          "bg_effect_image",
                          "open",
                          "close",
                          "url_scheme",
                          "pkg_name",
                          "app_name",
                          "app_name_ko",
                          "diamond_price",
                          "addtional_diamond",
                          "weight_dia",
                          "weight_hit",
                          "noad",
                          "name_color"};
    // With 23 keys and two ways to spoil each, this makes 46 offers, each built anew so that only
    // one key is wrong at a time.
    for (const char* key : keys) {
        for (bool drop : {true, false}) {
            Dictionary* offer = JsonTreeConverter::sharedConverter()->dictionaryFrom(
                R"({"name": "o", "appstore_price": "", "status": "open", "pricetype": "diamond", "appstore_id": "",
                    "costume": "costume.none", "discount": "", "tag": "", "diamond_image": "", "bg_image": "b",
                    "bg_effect_image": "", "open": "", "close": "", "url_scheme": "", "pkg_name": "", "app_name": "",
                    "app_name_ko": "", "diamond_price": 1, "addtional_diamond": 0, "weight_dia": 1, "weight_hit": 1,
                    "noad": false, "name_color": {"r": 1, "g": 1, "b": 1}})");
            if (drop) {
                offer->removeObjectForKey(key);
            } else {
                Object* o = offer->objectForKey(key);
                bool isText = dynamic_cast<String*>(o) != nullptr;
                // A text becomes the number 1, and anything else, be it a number, a flag or the
                // colour object, becomes the text "1". The cast gives both branches a common type,
                // which the two unrelated pointer types lack.
                offer->setObject(isText ? static_cast<Object*>(BoxedNumber::create(1)) : String::create("1"), key);
            }
            Dictionary* data = Dictionary::create();
            data->setObject(offer, "shop.x");
            data->setObject(JsonTreeConverter::sharedConverter()->dictionaryFrom(
                                R"({"name": "n", "dialog_prefix": "p", "bounce": "b", "v_bounce": "v",
                                    "h_bounce": "h", "icon": "costume_none.png"})"),
                            "costume.none");
            Array* order = Array::create();
            // Only shop.x is in the order, so the costume record in the data is not read as an
            // offer. The costume that the offer names was loaded by the parse at the start of the
            // test.
            order->addObject(String::create("shop.x"));
            Dictionary* section = Dictionary::create();
            section->setObject(order, "order");
            section->setObject(data, "data");
            // The section is handed over directly, which avoids turning each altered offer back
            // into text.
            dm->makeShopItemMap(section);
            EXPECT_EQ(dm->getShopItemByUid("shop.x"), nullptr) << key << (drop ? " dropped" : " retyped");
        }
    }
}

TEST_F(GameDataLoadingTest, KeptRecordsOutliveAReload) {
    const std::string text = fixture("gamedata/complete.json");
    dm->parseGameDataFromJSON(text.c_str());
    CostumeSetInfo* costume = dm->getCostumeSetInfo("costume.rabbit");
    ShopItem* offer = dm->getShopItemByUid("shop.costume.captain");
    SpecialWorldInfo* mine = dm->getSpecialWorldInfoByUid("specialmine");
    CpcAdInfo* cpc = dm->getCpcAdInfoByUid("cpc.moon");
    ASSERT_TRUE(costume && offer && mine && cpc);
    // The test keeps plain pointers and takes no reference of its own. Draining here and again
    // after the reload releases whatever was held only by the pool, so the reads below work only
    // if the old records are kept alive in another way.
    pool.drain();

    dm->parseGameDataFromJSON(text.c_str());
    pool.drain();
    // A different address shows that the reload built new records, so the lines below really read
    // the replaced ones.
    EXPECT_NE(dm->getCostumeSetInfo("costume.rabbit"), costume);  // a new record
    EXPECT_EQ(costume->icon, "costume_rabbit.png");
    EXPECT_EQ(offer->diamond_price, 100);
    ASSERT_EQ(mine->mine_data.size(), 2u);
    // The nested objects of an old record must survive with it, not just its plain fields.
    EXPECT_EQ(dynamic_cast<BoxedNumber*>(mine->mine_data[0]->objectForKey("reward_max"))->getIntValue(), 5);
    EXPECT_EQ(cpc->android_pkgname, "org.example.moon");
}

// The reward shows the rule step by step: 1 is set, stays when the section is absent, stays when
// the section is an array, and returns to the default 20 when the section is an empty object. An
// object thus replaces the settings as a whole and does not add to them.
TEST_F(GameDataLoadingTest, FixedSectionsAreReplacedOnlyWhenPresent) {
    dm->parseGameDataFromJSON(R"({"setting": {"sns_share_reward": 1}})");
    EXPECT_EQ(dm->getSNSReward(), 1);
    dm->parseGameDataFromJSON(R"({"stage": {"order": [], "data": {}}})");
    EXPECT_EQ(dm->getSNSReward(), 1);
    dm->parseGameDataFromJSON(R"({"setting": [1]})");
    EXPECT_EQ(dm->getSNSReward(), 1);
    dm->parseGameDataFromJSON(R"({"setting": {}})");
    EXPECT_EQ(dm->getSNSReward(), 20);
    EXPECT_DOUBLE_EQ(dm->messageFadeTime(), 0.0);
}
