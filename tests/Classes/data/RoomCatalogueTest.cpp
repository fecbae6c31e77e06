/*
 * Loads a small room catalogue from JSON through dm and checks which entries are accepted, in
 * which order, and what their records hold. The fixture registers sprite sheets and parses
 * kRoomCatalogue before each test body, so a test reads that load, parses further text over it, or
 * calls renew() and loads again under another language or set of sheets. Look-ups by uid give null
 * for entries that were left out. The second fixture scripts engine::Random to make the weighted
 * reward draw predictable; the script must be set before the draw.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "JsonTreeConverter.h"
#include "NoloUtil.h"
#include "RoomDataFixture.h"
#include "engine/base/Random.h"
#include "support/ClockScope.h"
#include "support/DataManagerReset.h"
#include "support/FrameLists.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

using Uids = std::vector<std::string>;

class RoomCatalogueTest : public RoomDataTest {};

// Twelve of the thirteen ordered uids come back, in their order. "ghost" has a complete record,
// but no registered sheet holds agit_ghost.png, so both the list and the look-up miss it.
TEST_F(RoomCatalogueTest, ObjectsWithoutTheirFrameAreLeftOutSilently) {
    EXPECT_EQ(dm->getRoomItemList(), (Uids{"wall1", "floor1", "window1", "rug1", "table1", "sofa1", "sofa3",
                                           "shelf1", "trophy1", "statue1", "trophy2", "lamp1"}));
    EXPECT_EQ(dm->getRoomItemByUid("ghost"), nullptr);

    RoomItem* sofa = dm->getRoomItemByUid("sofa1");
    ASSERT_NE(sofa, nullptr);
    EXPECT_EQ(sofa->name, "Sofa");
    EXPECT_EQ(sofa->shop_file_name, "s_sofa1.png");
    EXPECT_EQ(sofa->price, 120);
    EXPECT_FLOAT_EQ(sofa->reward_weight, 1.2f);
    EXPECT_EQ(sofa->price_type, PRICE_GOLD);
    EXPECT_EQ(sofa->shop_category, CATEGORY_2);
    EXPECT_EQ(sofa->location, (std::vector<int>{7, 8}));
    // Per-slot lists are kept as delivered, uneven lengths included.
    ASSERT_EQ(sofa->position.size(), 2u);
    EXPECT_FLOAT_EQ(sofa->position[1].x, 860);
    EXPECT_FLOAT_EQ(sofa->position[1].y, 190);
    ASSERT_EQ(sofa->position_visitor.size(), 1u);
    EXPECT_FLOAT_EQ(sofa->position_visitor[0].x, 450);
    EXPECT_EQ(sofa->scale, (std::vector<float>{1, 0.5f}));
    EXPECT_EQ(dm->getRoomItemByUid("trophy1")->price_type, PRICE_STAGE);
    EXPECT_EQ(dm->getRoomItemByUid("sofa3")->price_type, PRICE_DIAMOND);
}

// An element of the wrong kind is dropped and its neighbours close up: [5, "x", 7] becomes {5, 7}.
// The entry itself stays, and a list that is absent, like lamp1's position, reads as empty.
TEST_F(RoomCatalogueTest, ArrayFieldsKeepOnlyElementsOfTheirKind) {
    RoomItem* lamp = dm->getRoomItemByUid("lamp1");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->location, (std::vector<int>{5, 7}));
    EXPECT_EQ(lamp->scale, (std::vector<float>{0.5f, 2}));
    EXPECT_TRUE(lamp->position.empty());

    RoomVisitor* bora = dm->getRoomVisitorByUid("bora");
    ASSERT_NE(bora, nullptr);
    EXPECT_EQ(bora->visit_day, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(bora->required_objects, (Uids{"sofa1"}));
    ASSERT_EQ(bora->available_times.size(), 2u);
    EXPECT_EQ(bora->available_times[1], std::make_pair(std::string("1800"), std::string("2359")));
    EXPECT_EQ(bora->comments, (Uids{"Hi", "Nice"}));
    EXPECT_FLOAT_EQ(bora->prob_gift_increase, 5);
}

// The frame name is built from the uid and default_image_number, so "bo" with "2" needs
// agit_friend_bo2.png. It is looked up during the load; a picture registered later counts only
// from the next parse.
TEST_F(RoomCatalogueTest, VisitorNeedsThePictureOfItsImageNumber) {
    LogCapture log;
    renew()->parseGameDataFromJSON(kRoomCatalogue);
    // "bo" asks for image 2, and only agit_friend_bo1.png exists.
    EXPECT_EQ(dm->getRoomVisitorList(), (Uids{"bora"}));
    EXPECT_EQ(dm->getRoomVisitorByUid("bo"), nullptr);
    EXPECT_TRUE(log.contains("#### no img : bo")) << log.dump();
    // The text searched for "bo" is also the beginning of the one for "bora", so the check above
    // is conclusive only together with this one.
    EXPECT_FALSE(log.contains("#### no img : bora")) << log.dump();

    registerSheet("ccbResources/agit007.plist", {"agit_friend_bo2.png"});
    renew()->parseGameDataFromJSON(kRoomCatalogue);
    EXPECT_EQ(dm->getRoomVisitorList(), (Uids{"bora", "bo"}));
}

// show_in_shop decides about the list alone: food3 has 0 and is not listed, yet its record can
// still be found by uid.
TEST_F(RoomCatalogueTest, FoodsAndGoldPacks) {
    EXPECT_EQ(dm->getRoomFoodList(), (Uids{"food1", "food2", "food4"}));
    RoomFood* hidden = dm->getRoomFoodByUid("food3");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->show_in_shop);
    RoomFood* cookie = dm->getRoomFoodByUid("food1");
    EXPECT_EQ(cookie->duration, 3600);
    EXPECT_EQ(cookie->count_star_prob, 2);
    EXPECT_EQ(dm->getRoomFoodByUid("food2")->price_type, PRICE_DIAMOND);

    EXPECT_EQ(dm->getRoomGoldList(), (Uids{"gold.small"}));
    RoomGold* pouch = dm->getRoomGoldByUid("gold.small");
    ASSERT_NE(pouch, nullptr);
    EXPECT_EQ(pouch->price, 10);
    EXPECT_EQ(pouch->amount, 300);
}

// Under "ko" the name comes from name_ko. The catalogue has no keys for "en" or "ja", so both fall
// back to the plain "name".
TEST_F(RoomCatalogueTest, LocalizedNamesUseAnUnderscoreKey) {
    struct Case {
        const char* language;
        const char* object;
        const char* visitor;
        const char* food;
        const char* gold;
        std::vector<std::string> comments;
    };
    const Case cases[] = {
        {"ko", "벽", "보라", "쿠키", "주머니", {"안녕"}},
        {"en", "Wall", "Bora", "Cookie", "Pouch", {"Hi", "Nice"}},
        {"ja", "Wall", "Bora", "Cookie", "Pouch", {"Hi", "Nice"}},
    };
    for (const Case& c : cases) {
        NoloUtil::setCurrentLanguageCode(c.language);
        renew()->parseGameDataFromJSON(kRoomCatalogue);
        EXPECT_EQ(dm->getRoomItemByUid("wall1")->name, c.object) << c.language;
        EXPECT_EQ(dm->getRoomVisitorByUid("bora")->name, c.visitor) << c.language;
        // A translated list replaces the plain one as a whole: under "ko" the single entry of
        // comments_ko stands alone, with "Hi" and "Nice" not appended.
        EXPECT_EQ(dm->getRoomVisitorByUid("bora")->comments, c.comments) << c.language;
        EXPECT_EQ(dm->getRoomFoodByUid("food1")->name, c.food) << c.language;
        EXPECT_EQ(dm->getRoomGoldByUid("gold.small")->name, c.gold) << c.language;
    }
}

// trophy1 and trophy2 share stage.w1.s5, and the first in catalogue order wins. Ids are compared
// as exact text, so a capital S finds nothing. The empty id needs a rule of its own, or wall1
// would match it.
TEST_F(RoomCatalogueTest, StageRewardIsTheEarliestObjectOfThatStage) {
    EXPECT_EQ(dm->getRewardItemIdForStage("stage.w1.s5"), "trophy1");
    EXPECT_EQ(dm->getRewardItemIdForStage("special01_3"), "statue1");
    EXPECT_EQ(dm->getRewardItemIdForStage("Stage.w1.s5"), "");
    // Objects that no stage gives carry an empty stage_get.
    EXPECT_EQ(dm->getRewardItemIdForStage(""), "");
}

// A look-up through a map's operator[] would insert an empty record for an unknown uid. Equal
// table sizes rule that out, and the second round shows that asking once does not change the next
// answer.
TEST_F(RoomCatalogueTest, LookUpsLeaveTheTablesAlone) {
    const std::size_t before = DataManagerTestAccess::roomTableSizes(dm);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(dm->getRoomItemByUid("nothing"), nullptr);
        EXPECT_EQ(dm->getRoomVisitorByUid("nothing"), nullptr);
        EXPECT_EQ(dm->getRoomFoodByUid("nothing"), nullptr);
        EXPECT_EQ(dm->getRoomGoldByUid("nothing"), nullptr);
    }
    EXPECT_EQ(DataManagerTestAccess::roomTableSizes(dm), before);
}

// The list follows "order" literally, so "a" appears twice for one record, while the number 7 is
// no uid and is dropped. The list's length is therefore not the number of packs: three entries
// stand for two.
TEST_F(RoomCatalogueTest, RepeatedUidIsListedTwice) {
    dm->parseGameDataFromJSON(R"({"room_gold": {"order": ["a", "b", "a", 7], "data": {
        "a": {"name": "A", "file_name": "a.png", "price": 1, "amount": 2},
        "b": {"name": "B", "file_name": "b.png", "price": 3, "amount": 4}}}})");
    EXPECT_EQ(dm->getRoomGoldList(), (Uids{"a", "b", "a"}));
    EXPECT_EQ(dm->getRoomGoldByUid("a")->amount, 2);
}

// Each object, food and pack except "ok" breaks a single rule, so its absence can be traced to
// that rule. A price given as the text "1" counts as missing, "cash" and "category4" are not
// accepted names, and "stage" is a price type for objects but not for foods. "ok" shows that
// location, position and scale are optional.
TEST_F(RoomCatalogueTest, EntriesLackingARequiredKeyAreLeftOutWithALogLine) {
    LogCapture log;
    dm->parseGameDataFromJSON(R"({
    "room_object": {"order": ["ok", "noprice", "textprice", "badtype", "badtab"], "data": {
      "ok": {"name": "Ok", "file_name": "agit_wall1.png", "shop_file_name": "s.png", "stage_get": "", "price": 1,
             "reward_weight": 1, "price_type": "gold", "shop_category": "category3"},
      "noprice": {"name": "No", "file_name": "agit_wall1.png", "shop_file_name": "s.png", "stage_get": "",
                  "reward_weight": 1, "price_type": "gold", "shop_category": "category3"},
      "textprice": {"name": "T", "file_name": "agit_wall1.png", "shop_file_name": "s.png", "stage_get": "",
                    "price": "1", "reward_weight": 1, "price_type": "gold", "shop_category": "category3"},
      "badtype": {"name": "B", "file_name": "agit_wall1.png", "shop_file_name": "s.png", "stage_get": "",
                  "price": 1, "reward_weight": 1, "price_type": "cash", "shop_category": "category3"},
      "badtab": {"name": "C", "file_name": "agit_wall1.png", "shop_file_name": "s.png", "stage_get": "",
                 "price": 1, "reward_weight": 1, "price_type": "gold", "shop_category": "category4"}}},
    "room_visitor": {"order": ["halftime"], "data": {
      "halftime": {"name": "H", "default_image_number": "1", "prob_appear": 1, "prob_gift_default": 1,
                   "prob_gift_increase": 1, "reward_file_name": "g.png", "reward_weight": 1,
                   "comments_collection": "c", "reward_name": "r", "comment_gift": "g",
                   "available_times": [{"start": "0700"}]}}},
    "room_food": {"order": ["staged", "noshow"], "data": {
      "staged": {"name": "S", "file_name": "f.png", "shop_file_name": "sf.png", "price_type": "stage",
                 "price": 1, "duration": 1, "visit_prob_bonus": 1, "count_star_duration": 1,
                 "count_star_prob": 1, "show_in_shop": 1},
      "noshow": {"name": "N", "file_name": "f.png", "shop_file_name": "sf.png", "price_type": "gold",
                 "price": 1, "duration": 1, "visit_prob_bonus": 1, "count_star_duration": 1,
                 "count_star_prob": 1}}},
    "room_gold": {"order": ["nameless"], "data": {"nameless": {"file_name": "g.png", "price": 1, "amount": 2}}}})");
    registerSheet("ccbResources/agit009.plist", {"agit_friend_halftime1.png"});

    EXPECT_EQ(dm->getRoomItemList(), (Uids{"ok"}));
    for (const char* uid : {"noprice", "textprice", "badtype", "badtab"})
        EXPECT_EQ(dm->getRoomItemByUid(uid), nullptr) << uid;
    EXPECT_TRUE(log.contains("\"noprice\" left out: \"price\"")) << log.dump();
    EXPECT_TRUE(log.contains("\"textprice\" left out: \"price\"")) << log.dump();
    EXPECT_TRUE(log.contains("\"badtype\" left out: \"price_type\"")) << log.dump();
    EXPECT_TRUE(log.contains("\"badtab\" left out: \"shop_category\"")) << log.dump();
    EXPECT_TRUE(log.contains("\"staged\" left out: \"price_type\"")) << log.dump();
    // A food without show_in_shop is left out altogether, whereas food3 with the value 0 is kept
    // and only hidden from the list.
    EXPECT_TRUE(log.contains("\"noshow\" left out: \"show_in_shop\"")) << log.dump();
    EXPECT_TRUE(log.contains("\"nameless\" left out: \"name\"")) << log.dump();
    EXPECT_EQ(dm->getRoomFoodByUid("staged"), nullptr);
    EXPECT_EQ(dm->getRoomGoldByUid("nameless"), nullptr);
    EXPECT_TRUE(dm->getRoomGoldList().empty());

    // The visitor's picture came after its load; with it, the half-given time
    // still keeps it out.
    log.clear();
    dm->parseGameDataFromJSON(R"({"room_visitor": {"order": ["halftime"], "data": {
      "halftime": {"name": "H", "default_image_number": "1", "prob_appear": 1, "prob_gift_default": 1,
                   "prob_gift_increase": 1, "reward_file_name": "g.png", "reward_weight": 1,
                   "comments_collection": "c", "reward_name": "r", "comment_gift": "g",
                   "available_times": [{"start": "0700"}]}}}})");
    EXPECT_TRUE(dm->getRoomVisitorList().empty());
    // A time with a start but no end rejects the whole visitor, while an element that is no object
    // at all, like bora's "noon", is merely skipped.
    EXPECT_TRUE(log.contains("\"halftime\" left out: \"available_times\"")) << log.dump();
}

// A section present in the JSON is rebuilt even when it is incomplete: room_object lacks "order"
// here and room_food lacks "data", and both end up empty. food3 shows that the records go as well
// as the list, since it could only be found by uid.
TEST_F(RoomCatalogueTest, ReloadRebuildsTablesAndKeepsEarlierRecordsAlive) {
    RoomItem* kept = dm->getRoomItemByUid("sofa1");
    dm->parseGameDataFromJSON(R"({"room_object": {"data": {}}, "room_food": {"order": []}})");
    EXPECT_TRUE(dm->getRoomItemList().empty());
    EXPECT_EQ(dm->getRoomItemByUid("sofa1"), nullptr);
    EXPECT_TRUE(dm->getRoomFoodList().empty());
    EXPECT_EQ(dm->getRoomFoodByUid("food3"), nullptr);
    // Untouched sections keep their tables.
    EXPECT_EQ(dm->getRoomGoldList(), (Uids{"gold.small"}));
    // A screen's pointer from the earlier load still reads.
    EXPECT_EQ(kept->name, "Sofa");
}

TEST_F(RoomCatalogueTest, SamplePackRoomFramesAreAllInTheRoomSheets) {
    renew();
    // Drops the frames that SetUp registered, which could otherwise cover for a frame missing from
    // the listed sheets. It must run before those sheets are registered.
    SpriteFrameCache::getInstance()->reset();
    registerFakeSheetsFromList(contentDir() + "/sheets/catalogue.txt");
    std::ifstream in(contentDir() + "/gamedata.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    dm->parseGameDataFromJSON(text.str().c_str());

    Dictionary* tree = JsonTreeConverter::sharedConverter()->dictionaryFrom(text.str().c_str(), nullptr);
    ASSERT_NE(tree, nullptr);
    Ref<Dictionary> keep(tree);
    auto order = [tree](const char* section) {
        return texts(dynamic_cast<Array*>(child(tree, section)->objectForKey("order")));
    };
    EXPECT_EQ(dm->getRoomItemList(), order("room_object"));
    EXPECT_EQ(dm->getRoomVisitorList(), order("room_visitor"));
    EXPECT_EQ(dm->getRoomGoldList(), order("room_gold"));
    // Two empty lists would also compare equal, so this makes sure that objects were really
    // loaded.
    EXPECT_FALSE(dm->getRoomItemList().empty());
    // Loading does not depend on the shop picture: the fixture registers no s_ frames and its
    // objects are still accepted. Hence the separate check for each listed uid.
    for (const std::string& uid : dm->getRoomItemList())
        EXPECT_NE(SpriteFrameCache::getInstance()->spriteFrameByName(dm->getRoomItemByUid(uid)->shop_file_name),
                  nullptr)
            << uid;
}

// ---- the reward draw ----

class RoomRewardDrawTest : public RoomDataTest {
protected:
    std::pair<RoomGiftType, int> drawWith(std::uint32_t value) {
        engine::Random::script({value});
        return dm->getRandomVisitorRewardGoldOrDiamond();
    }
    RandomScope random;
};

// The weights add up to 4, and the first row whose running sum reaches r wins. Draw 0 gives r = 1,
// which A reaches with its sum of 1; draws 1 to 3 give r = 2 to 4, which only B reaches. Draw 4
// wraps round to A. 0xFFFFFFFF leaves 3, so r = 4 and B wins, provided the draw is treated as
// unsigned.
TEST_F(RoomRewardDrawTest, RowsWinByRunningWeight) {
    dm->parseGameDataFromJSON(R"({"room_reward_prob": {"order": ["A", "B"], "data": {
        "A": {"weight_value": 1, "amount": 10, "type": "gold"},
        "B": {"weight_value": 3, "amount": 20, "type": "diamond"}}}})");
    // r = draw % 4 + 1.
    const std::pair<std::uint32_t, std::pair<RoomGiftType, int>> cases[] = {
        {0, {ROOM_GIFT_GOLD, 10}},    {1, {ROOM_GIFT_DIAMOND, 20}},          {2, {ROOM_GIFT_DIAMOND, 20}},
        {3, {ROOM_GIFT_DIAMOND, 20}}, {4, {ROOM_GIFT_GOLD, 10}},             {0xFFFFFFFFu, {ROOM_GIFT_DIAMOND, 20}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drawWith(c.first), c.second) << c.first;
}

// The five types here other than the exact text "gold" all pay diamonds, even a number or a
// capital letter. A misspelt type thus changes the currency and does not reject the row.
TEST_F(RoomRewardDrawTest, OnlyGoldGivesGold) {
    const std::pair<const char*, RoomGiftType> cases[] = {
        {R"("type": "gold")", ROOM_GIFT_GOLD},       {R"("type": "diamond")", ROOM_GIFT_DIAMOND},
        {R"("type": "ruby")", ROOM_GIFT_DIAMOND},    {R"("type": "")", ROOM_GIFT_DIAMOND},
        {R"("type": "Gold")", ROOM_GIFT_DIAMOND},    {R"("type": 1)", ROOM_GIFT_DIAMOND},
    };
    for (const auto& c : cases) {
        dm->parseGameDataFromJSON((std::string(R"({"room_reward_prob": {"order": ["A"], "data": {"A": {)") +
                                   R"("weight_value": 2, "amount": 7, )" + c.first + "}}}}")
                                      .c_str());
        // With a total of 2, draw 1 gives r = 1 % 2 + 1 = 2, which the single row's sum just
        // reaches.
        EXPECT_EQ(drawWith(1), std::make_pair(c.second, 7)) << c.first;
    }
}

TEST_F(RoomRewardDrawTest, EdgesOfTheTable) {
    struct Case {
        const char* table;
        std::uint32_t draw;
        std::pair<RoomGiftType, int> expected;
        // Whether the call may use up the scripted value; with no weight to share out it must
        // return before drawing.
        bool draws;
    };
    // In A, N, B the total is 2 and draw 1 gives r = 2: A's sum is 1, N adds nothing, and B
    // reaches 2. In A, B, C draw 0 gives r = 1, which A reaches without an amount to pay, so B
    // wins with the sum still at 1 despite its own weight of 0. In the last table r = 2 passes A
    // and ends at B, which has no amount.
    const Case cases[] = {
        // Zero weights draw nothing.
        {R"({"order": ["A", "B"], "data": {"A": {"weight_value": 0, "amount": 5, "type": "gold"},
            "B": {"amount": 6}}})",
         0, {ROOM_GIFT_VISITOR_GIFT, 0}, false},
        // No order.
        {R"({"data": {"A": {"weight_value": 1, "amount": 5}}})", 0, {ROOM_GIFT_VISITOR_GIFT, 0}, false},
        // A negative weight counts 0: the total is 1, so A wins every draw.
        {R"({"order": ["N", "A"], "data": {"N": {"weight_value": -5, "amount": 1, "type": "gold"},
            "A": {"weight_value": 1, "amount": 9, "type": "diamond"}}})",
         0, {ROOM_GIFT_DIAMOND, 9}, true},
        {R"({"order": ["A", "N", "B"], "data": {"A": {"weight_value": 1, "amount": 3, "type": "gold"},
            "N": {"weight_value": -9, "amount": 1}, "B": {"weight_value": 1, "amount": 4, "type": "gold"}}})",
         1, {ROOM_GIFT_GOLD, 4}, true},
        // A row without an amount hands its win to the next row with one.
        {R"({"order": ["A", "B", "C"], "data": {"A": {"weight_value": 1, "type": "gold"},
            "B": {"weight_value": 0, "amount": 8, "type": "gold"}, "C": {"weight_value": 1, "amount": 1}}})",
         0, {ROOM_GIFT_GOLD, 8}, true},
        // ... and with none after it, nothing wins.
        {R"({"order": ["A", "B"], "data": {"A": {"weight_value": 1, "amount": 2}, "B": {"weight_value": 1}}})", 1,
         {ROOM_GIFT_VISITOR_GIFT, 0}, true},
    };
    for (const Case& c : cases) {
        dm->parseGameDataFromJSON((std::string(R"({"room_reward_prob": )") + c.table + "}").c_str());
        // script() replaces what an earlier case left over: the first two cases both draw nothing,
        // yet the second expects one remaining value and not two.
        engine::Random::script({c.draw});
        EXPECT_EQ(dm->getRandomVisitorRewardGoldOrDiamond(), c.expected) << c.table;
        EXPECT_EQ(engine::Random::scriptedRemaining(), c.draws ? 0u : 1u) << c.table;
    }
}

// kRoomCatalogue has no room_reward_prob section. The answer is the same pair as for a table in
// which no row can win.
TEST_F(RoomRewardDrawTest, NoTableGivesNothing) {
    EXPECT_EQ(drawWith(0), std::make_pair(ROOM_GIFT_VISITOR_GIFT, 0));
}

}  // namespace
