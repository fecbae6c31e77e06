// The room check's visitor simulation and the visitors' comments, driven
// through the room screen with the Java clock set and the random seam
// scripted: every script must be used exactly (the draw count tells a draw
// too many from the generator), which checks the order of the draws.
#include <gtest/gtest.h>

#include <json/json.h>

#include <sstream>

#include "support/JsonText.h"
#include "AgitShareDialog.h"
#include "BoxedNumber.h"
#include "DataManager.h"
#include "JsonTreeConverter.h"
#include "RoomCharacterNode.h"
#include "Utils.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "support/ClockScope.h"
#include "support/jvm/LauncherFrames.h"
#include "support/jvm/RoomDriver.h"

using namespace engine;
using testsupport::JavaSide;

namespace {

// Mondays to Wednesdays of August 2014.
constexpr const char* kMonday = "20140818";
// Its number in visit_day is 2, as Monday's is 1 and Wednesday's is 3: a visitor with the days 1,
// 3 and 5 stays away on this date.
constexpr const char* kTuesday = "20140819";
constexpr const char* kWednesday = "20140820";

}  // namespace

// A room whose catalogue each test writes: the room fixture's stages and
// foods (with "long", lasting eleven days without a gift bonus, and
// "bonus", whose bonus is 2),
// the objects sofa1 (weight 1.2), o1 to o3 and "zero" (weight 0), and the
// visitors the test lists (every visitor picture is bo's, and each has a
// figure layout of its own but "M", which its test writes).
class VisitorSimulationTest : public testsupport::RoomTest {
protected:
    // The sheets are loaded after the base fixture is up. useCatalogue() takes bo's frame from
    // them and lends it to each visitor of the test.
    void SetUp() override {
        RoomTest::SetUp();
        MyRoomLayer::loadSheets();
    }
    void TearDown() override {
        // Drops what is left of a script before the rest is torn down, so a test that failed with
        // draws unused does not hand them to the next one.
        Random::reset();
        RoomTest::TearDown();
    }

    // Visitors: uid to the fields that differ from a visitor who comes every
    // day at any hour to sofa1, always, never with its own gift.
    void useCatalogue(const std::vector<std::pair<std::string, std::string>>& visitors,
                      const std::string& rewards = R"({"order":["g"],"data":{"g":{"weight_value":1,"amount":7,"type":"gold"}}})") {
        // Each call starts again from the fixture file and loads a complete catalogue, so a test
        // can call this in a loop with another visitor each time. The changes are made to the
        // parsed copy and not to the file.
        Json::Value root = testsupport::parseJson(readFile(std::string(TUMBLEROO_FIXTURES_DIR) + "/gamedata/room_screen.json"));
        Json::Value& foods = root["room_food"];
        Json::Value longFood = foods["data"]["food1"];
        // 11 × 86400 seconds = 950400. It has to outlast the longest absence tested, ten days, so
        // that this food does not cut the away time short.
        longFood["duration"] = 950400;
        longFood["visit_prob_bonus"] = 0;
        foods["order"].append("long");
        foods["data"]["long"] = longFood;
        Json::Value bonus = foods["data"]["food1"];
        bonus["visit_prob_bonus"] = 2;
        foods["order"].append("bonus");
        foods["data"]["bonus"] = bonus;

        Json::Value& objects = root["room_object"];
        // Copies the record of "box" and gives it one slot, one position and one scale. The slot
        // must match the key under which a test places the object, such as "7" for sofa1.
        auto addObject = [&](const std::string& uid, const std::string& frame, double weight, int slot) {
            Json::Value o = objects["data"]["box"];
            o["file_name"] = frame;
            o["reward_weight"] = weight;
            o["location"] = testsupport::parseJson("[" + std::to_string(slot) + "]");
            o["position"] = testsupport::parseJson(R"(["{100,100}"])");
            o["position_visitor"] = testsupport::parseJson(R"(["{100,100}"])");
            o["scale"] = testsupport::parseJson("[1.0]");
            objects["order"].append(uid);
            objects["data"][uid] = o;
        };
        addObject("sofa1", "agit_sofa1.png", 1.2, 7);
        addObject("o1", "agit_shelf1.png", 1, 10);
        addObject("o2", "agit_sofa3.png", 1, 11);
        addObject("o3", "agit_lamp1.png", 1, 12);
        addObject("zero", "agit_statue1.png", 0, 13);

        Json::Value list(Json::arrayValue);
        Json::Value data(Json::objectValue);
        MyRoomLayer::loadSheets();
        SpriteFrame* picture = SpriteFrameCache::getInstance()->spriteFrameByName("agit_friend_bo1.png");
        // A failed ASSERT leaves this function alone, not the calling test, which then goes on
        // with the catalogue it had before.
        ASSERT_NE(picture, nullptr);
        for (const auto& [uid, fields] : visitors) {
            Json::Value v = root["room_visitor"]["data"]["bo"];
            v["default_image_number"] = "1";
            v["visit_day"] = testsupport::parseJson("[0,1,2,3,4,5,6]");
            v["available_times"] = testsupport::parseJson(R"([{"start":"0000","end":"2359"}])");
            v["required_objects"] = testsupport::parseJson(R"(["sofa1"])");
            // The defaults make the rolls predictable without removing them. A chance of 100
            // passes with any roll, a chance of 0 fails even with the lowest, and both still take
            // a draw that the scripts have to list.
            v["prob_appear"] = 100;
            v["prob_gift_default"] = 0;
            v["prob_gift_increase"] = 0;
            v["reward_weight"] = 1.5;
            v["comments"] = testsupport::parseJson(R"(["Hello", "Nice room"])");
            v.removeMember("comments_ko");
            const Json::Value extra = testsupport::parseJson(fields.empty() ? "{}" : fields);
            // The test's fields replace whole values by key and are not merged: giving
            // "available_times" discards the all-day default and leaves just the pairs named.
            for (const std::string& key : extra.getMemberNames()) v[key] = extra[key];
            list.append(uid);
            data[uid] = v;
            // The picture must be registered before the catalogue is loaded, because a visitor
            // without a known picture is dropped. The "1" in the name is the default_image_number
            // set above.
            SpriteFrameCache::getInstance()->addSpriteFrame(picture, "agit_friend_" + uid + "1.png");
            if (uid != "M")
                stageFiles.write("visitor/" + uid + ".ccbi", R"({"root": {"class": "RoomCharacter", "children": [
                    {"class": "Sprite", "frame": "agit_friend_bo1.png"},
                    {"class": "Sprite", "member": "mBubbleImage", "frame": "agit_bubble.png"},
                    {"class": "LabelTTF", "member": "mCommentLabel", "text": "", "font": "Helvetica",
                     "fontSize": 12}]}})");
        }
        // Replaces the fixture's visitors instead of adding to them. A visitor left over from the
        // file would take appear rolls of its own and shift the scripts.
        root["room_visitor"]["order"] = list;
        root["room_visitor"]["data"] = data;
        // An empty text means no reward table at all, which is a different case from a table whose
        // weights are 0.
        if (rewards.empty())
            root.removeMember("room_reward_prob");
        else
            root["room_reward_prob"] = testsupport::parseJson(rewards);
        loadCatalogue(testsupport::writeJson(root));
        // Makes a dropped visitor fail here, with its uid, and not later as a puzzling number of
        // draws.
        for (const auto& visitor : visitors) ASSERT_NE(dm->getRoomVisitorByUid(visitor.first), nullptr) << visitor.first;
    }

    // A room past its tutorial, checked a minute before `now`, with these
    // objects ({"7":"sofa1"}) and food; opened without a check at `now`.
    MyRoomLayer* enter(const std::string& now, const std::string& placed, const std::string& food,
                       const std::string& extra = "") {
        // The clock is set before the room opens. As the last check is one minute old by then,
        // opening the room runs no simulation and uses no draws, and the test calls the step it
        // wants itself.
        setNow(now);
        loadSave(savePastTutorial(R"("check_time":")" + timeFrom(now, -60) + R"(","room_status":{"item_location":)" +
                                  placed + R"(,"visitor_location":{},"food":)" + food + "}" +
                                  (extra.empty() ? "" : "," + extra)));
        return openRoom();
    }
    static std::string food(const std::string& id, const std::string& time) {
        return R"({"id":")" + id + R"(","time":")" + time + R"("})";
    }

    // Runs the step with exactly these draws: all of them used, none more.
    template <typename Step>
    void withDraws(const std::vector<std::uint32_t>& draws, Step step, const std::string& what) {
        // Two checks are needed. An unused rest of the script shows a step that drew too little. A
        // step that drew too much would leave nothing behind, and the difference of the counts
        // finds it.
        Random::script(draws);
        const std::size_t before = Random::drawCount();
        step();
        EXPECT_EQ(Random::scriptedRemaining(), 0u) << what << ": a draw too few";
        EXPECT_EQ(Random::drawCount() - before, draws.size()) << what << ": draws taken";
    }

    // Null until the first gift is booked, so tests ask for the box itself before counting.
    // boxEntry() expects it to exist.
    Array* box() { return dm->getRemainingGiftInBox(); }
    Dictionary* boxEntry(std::size_t i) { return dynamic_cast<Dictionary*>(box()->objectAtIndex(i)); }
    static std::string text(Dictionary* d, const char* key) {
        auto* s = d ? dynamic_cast<String*>(d->objectForKey(key)) : nullptr;
        // A missing or wrongly typed value reads as "?", because the empty text is a real value
        // here: the entry of a missed visit can have an empty itemId.
        return s ? s->str() : "?";
    }
    static int number(Dictionary* d, const char* key) {
        auto* n = d ? dynamic_cast<BoxedNumber*>(d->objectForKey(key)) : nullptr;
        // For the same reason a missing number is -1: an amount of 0 is a valid entry.
        return n ? n->getIntValue() : -1;
    }
    static bool missed(Dictionary* d) {
        auto* b = d ? dynamic_cast<Bool*>(d->objectForKey("missed")) : nullptr;
        return b && b->getValue();
    }
    std::vector<std::string> present() {
        Dictionary* v = dm->getRoomVisitorData();
        return v ? v->allKeys() : std::vector<std::string>();
    }
    // Moves the room's last check and the clock, then runs the missed-visit step.
    void missedVisits(const std::string& checkTime, const std::string& now, const std::vector<std::uint32_t>& draws,
                      const std::string& what) {
        // The time is written straight into the live save, so an open room can be given any
        // absence without being entered again.
        roomData()->setObject(String::create(checkTime), "check_time");
        setNow(now);
        withDraws(draws, [&] { room()->checkMissedVisitors(); }, what);
    }
};

// ---- weather ----

TEST_F(VisitorSimulationTest, TheWeatherFollowsTheHourAndACoin) {
    // No visitors and no food: the one draw taken is the coin.
    useCatalogue({});
    ASSERT_NE(enter(std::string(kMonday) + "120000", "{}", "{}"), nullptr);
    struct Case {
        const char* time;
        std::uint32_t coin;
        const char* frame;
    };
    // Day runs from 08:00 up to, but not including, 19:00, and the four times lie on either side
    // of both limits. An even coin gives the clear picture and an odd one the other: 2 at 18:59 is
    // "day_sunny.png", 3 at 19:00 is "night_fullmoon.png".
    for (const Case& c : {Case{"075900", 0, "night_clear.png"}, Case{"080000", 1, "day_cloudy.png"},
                          Case{"185900", 2, "day_sunny.png"}, Case{"190000", 3, "night_fullmoon.png"}}) {
        setNow(std::string(kMonday) + c.time);
        withDraws({c.coin}, [&] { room()->checkWeather(); }, c.time);
        EXPECT_EQ(roomText("weather"), c.frame) << c.time;
        auto* weather = dynamic_cast<Sprite*>(tagged(ROOM_WEATHER_TAG));
        ASSERT_NE(weather, nullptr);
        EXPECT_EQ(weather->getTextureRect(), SpriteFrameCache::getInstance()->spriteFrameByName(c.frame)->getRect());
        EXPECT_EQ(weather->getZOrder(), MyRoomLayer::kWeatherZOrder);
    }
    // A picture the cache lacks leaves the node as it was; the name is kept.
    const Rect before = dynamic_cast<Sprite*>(tagged(ROOM_WEATHER_TAG))->getTextureRect();
    // Coin 0 at 23:00 chooses the frame just removed. The name is saved all the same, while the
    // sprite goes on showing the full moon of the last case.
    SpriteFrameCache::getInstance()->removeSpriteFrameByName("night_clear.png");
    setNow(std::string(kMonday) + "230000");
    withDraws({0}, [&] { room()->checkWeather(); }, "missing frame");
    EXPECT_EQ(roomText("weather"), "night_clear.png");
    EXPECT_EQ(dynamic_cast<Sprite*>(tagged(ROOM_WEATHER_TAG))->getTextureRect(), before);
}

// ---- missed visits ----

TEST_F(VisitorSimulationTest, MissedVisitsNeedTheVisitorsWholeHoursInsideTheAwayTime) {
    struct Case {
        const char* name;
        std::string visitor;
        std::string checkTime, foodId, foodTime, now;
        bool booked;
    };
    const std::string mon = kMonday, tue = kTuesday, wed = kWednesday;
    // The window is the time between the last check and now, cut down to the time the food lasted.
    // The visitor's hours must lie strictly inside it on one of its days. With a window of 10:00
    // to 15:00, 11:00 to 14:00 counts, while 10:00 to 14:00 and 11:00 to 15:00 each touch an edge
    // and do not. In the food1 cases the absence starts at 08:00, but the food was served at
    // 12:00, so a start at 11:50 is too early. However many days fit, one visit is booked.
    const std::vector<Case> cases = {
        {"inside 10-15", R"({"visit_day":[1],"available_times":[{"start":"1100","end":"1400"}]})", mon + "100000",
         "long", mon + "090000", mon + "150000", true},
        {"starts at the window", R"({"visit_day":[1],"available_times":[{"start":"1000","end":"1400"}]})",
         mon + "100000", "long", mon + "090000", mon + "150000", false},
        {"ends at the window", R"({"visit_day":[1],"available_times":[{"start":"1100","end":"1500"}]})",
         mon + "100000", "long", mon + "090000", mon + "150000", false},
        {"starts before", R"({"visit_day":[1],"available_times":[{"start":"0900","end":"1200"}]})", mon + "100000",
         "long", mon + "090000", mon + "150000", false},
        {"a second pair qualifies",
         R"({"visit_day":[1],"available_times":[{"start":"0900","end":"1200"},{"start":"1200","end":"1300"}]})",
         mon + "100000", "long", mon + "090000", mon + "150000", true},
        {"whole days never qualify", R"({"visit_day":[1,2,3],"available_times":[{"start":"0000","end":"2359"}]})",
         mon + "100000", "long", mon + "090000", wed + "090000", false},
        {"through the Tuesday", R"({"visit_day":[3,2],"available_times":[{"start":"1100","end":"1400"}]})",
         mon + "100000", "long", mon + "090000", wed + "090000", true},
        {"not on Wednesday morning", R"({"visit_day":[3],"available_times":[{"start":"0800","end":"0850"}]})",
         mon + "100000", "long", mon + "090000", wed + "090000", true},
        {"food of 12-13 inside", R"({"visit_day":[1],"available_times":[{"start":"1210","end":"1250"}]})",
         mon + "080000", "food1", mon + "120000", mon + "200000", true},
        {"food of 12-13 outside", R"({"visit_day":[1],"available_times":[{"start":"1150","end":"1250"}]})",
         mon + "080000", "food1", mon + "120000", mon + "200000", false},
        {"ten days away", R"({"visit_day":[0,1,2,3,4,5,6],"available_times":[{"start":"1100","end":"1400"}]})",
         "20140808100000", "long", "20140808090000", mon + "100000", true},
        {"an empty visit_day", R"({"visit_day":[],"available_times":[{"start":"1100","end":"1400"}]})",
         mon + "100000", "long", mon + "090000", mon + "150000", false},
    };
    for (const Case& c : cases) {
        useCatalogue({{"A", c.visitor}});
        // The room is entered at the time the food was served, which opens it quietly.
        // missedVisits() then moves the last check and the clock to those of the case.
        ASSERT_NE(enter(c.foodTime, R"({"7":"sofa1"})", food(c.foodId, c.foodTime)), nullptr) << c.name;
        // Booked: the appear roll, the own-gift roll (failing), the reward draw.
        missedVisits(c.checkTime, c.now, c.booked ? std::vector<std::uint32_t>{0, 9999, 0} : std::vector<std::uint32_t>{},
                     c.name);
        EXPECT_EQ(dm->getVisitCount("A"), c.booked ? 1 : 0) << c.name;
        // When nothing is booked the box may not exist at all, and that counts as 0 entries.
        EXPECT_EQ(box() ? box()->count() : 0u, c.booked ? 1u : 0u) << c.name;
        if (c.booked && box() && box()->count()) {
            EXPECT_TRUE(missed(boxEntry(0))) << c.name;
            EXPECT_EQ(number(boxEntry(0), "type"), ROOM_GIFT_GOLD) << c.name;
        }
        EXPECT_TRUE(present().empty()) << c.name << ": missed visitors are not drawn";
        // Takes down the room of this case, so that the next one enters a room of its own with its
        // own catalogue.
        Director::getInstance()->reset();
    }
}

TEST_F(VisitorSimulationTest, BadTimeTextsBookNothing) {
    useCatalogue({{"A", ""}});
    const std::string now = std::string(kMonday) + "150000";
    ASSERT_NE(enter(now, R"({"7":"sofa1"})", food("long", std::string(kMonday) + "090000")), nullptr);
    // Three kinds of bad text: empty, too short, and no digits. Each is tried first as the last
    // check with good food, then as the food's time with a good check, for both steps. The food's
    // time is put right at the end of the round so that the next one starts with a single bad
    // value again.
    for (const char* bad : {"", "2014", "abc"}) {
        missedVisits(bad, now, {}, bad);
        Dictionary* f = roomStatus("food");
        f->setObject(String::create(bad), "time");
        roomData()->setObject(String::create(std::string(kMonday) + "100000"), "check_time");
        withDraws({}, [&] { room()->checkMissedVisitors(); }, std::string("food time ") + bad);
        withDraws({}, [&] { room()->checkVisibleVisitors(); }, std::string("present, food time ") + bad);
        f->setObject(String::create(std::string(kMonday) + "090000"), "time");
    }
    // The clock call fails once per throwOnce(), so each step needs its own. Without a current
    // time, neither step may draw or change the room.
    JavaSide::throwOnce("QVGameUtils.getLocalTimeWithDelta");
    withDraws({}, [&] { room()->checkVisibleVisitors(); }, "no now");
    JavaSide::throwOnce("QVGameUtils.getLocalTimeWithDelta");
    withDraws({}, [&] { room()->checkMissedVisitors(); }, "no now");
    EXPECT_EQ(dm->getVisitCount("A"), 0);
    EXPECT_TRUE(present().empty());
    // Still null: not even an empty box was created.
    EXPECT_EQ(box(), nullptr);
}

// ---- visitors in the room now ----

TEST_F(VisitorSimulationTest, VisitorsComeOnTheirDaysWithinTheirHoursBothEndsIncluded) {
    struct Case {
        const char* name;
        std::string visitor;
        std::string now;
        bool comes;
    };
    const std::string hours = R"("available_times":[{"start":"1100","end":"1400"}])";
    // Both limits belong to the visitor's hours, and they are compared by the minute: 14:00:59 is
    // still 14:00 and counts, 10:59:00 does not. This is wider than the rule for missed visits,
    // where touching the edge of the window is not enough. The cases that give days alone keep the
    // all-day hours of the default.
    const std::vector<Case> cases = {
        {"first minute", "{" + hours + "}", std::string(kMonday) + "110000", true},
        {"last minute", "{" + hours + "}", std::string(kMonday) + "140059", true},
        {"a minute early", "{" + hours + "}", std::string(kMonday) + "105900", false},
        {"G on Monday", R"({"visit_day":[1,3,5]})", std::string(kMonday) + "120000", true},
        {"G on Tuesday", R"({"visit_day":[1,3,5]})", std::string(kTuesday) + "120000", false},
        {"G on Wednesday", R"({"visit_day":[1,3,5]})", std::string(kWednesday) + "120000", true},
        {"H never", R"({"visit_day":[]})", std::string(kMonday) + "120000", false},
    };
    for (const Case& c : cases) {
        useCatalogue({{"A", c.visitor}});
        ASSERT_NE(enter(c.now, R"({"7":"sofa1"})", food("long", c.now)), nullptr) << c.name;
        // Coming: appear, claimant, own gift, reward, the first comment (one
        // visitor: no speaker draw), the share pick.
        withDraws(c.comes ? std::vector<std::uint32_t>{0, 0, 0, 0, 0, 0} : std::vector<std::uint32_t>{},
                  [&] { room()->checkVisibleVisitors(); }, c.name);
        EXPECT_EQ(present(), c.comes ? std::vector<std::string>{"A"} : std::vector<std::string>{}) << c.name;
        // A figure's tag is the base plus the slot of its object, here slot 7 of the sofa. Data
        // and picture must agree: no seat, no figure.
        EXPECT_EQ(tagged(ROOM_VISITOR_TAG_BASE + 7) != nullptr, c.comes) << c.name;
        Director::getInstance()->reset();
    }
}

TEST_F(VisitorSimulationTest, OneOfTwoOnASofaComesAndClaimsGoInCatalogueOrder) {
    const std::string now = std::string(kMonday) + "120000";
    useCatalogue({{"B", ""}, {"C", ""}});
    ASSERT_NE(enter(now, R"({"7":"sofa1"})", food("long", now)), nullptr);
    // B, C appear; C's claim falls back (mod 1); the sofa's claimant pick 1 =
    // C; C's own gift, reward; C's comment; the share pick.
    withDraws({0, 0, 0, 1, 0, 0, 0, 0}, [&] { room()->checkVisibleVisitors(); }, "B and C");
    EXPECT_EQ(present(), std::vector<std::string>{"C"});
    EXPECT_EQ(dm->getVisitCount("C"), 1);
    EXPECT_EQ(dm->getVisitCount("B"), 0);
    Director::getInstance()->reset();

    // The three want the same objects in the same order. Each takes the first one nobody has
    // claimed yet, D o1, E o2 and F o3, so no claim has to fall back and no draw is spent on
    // claims. That makes 3 + 3 × 3 + 2 + 1 = 15 draws. Claims handled in another order would seat
    // them differently.
    const std::string needs = R"({"required_objects":["o1","o2","o3"]})";
    useCatalogue({{"D", needs}, {"E", needs}, {"F", needs}});
    ASSERT_NE(enter(now, R"({"10":"o1","11":"o2","12":"o3"})", food("long", now)), nullptr);
    // Three appear rolls; per object (o1, o2, o3) claimant, own gift, reward;
    // the first comment's speaker and comment; the share pick.
    withDraws({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, [&] { room()->checkVisibleVisitors(); }, "D, E, F");
    Dictionary* seats = dm->getRoomVisitorData();
    ASSERT_EQ(seats->count(), 3u);
    EXPECT_EQ(text(dynamic_cast<Dictionary*>(seats->objectForKey("D")), "itemId"), "o1");
    EXPECT_EQ(text(dynamic_cast<Dictionary*>(seats->objectForKey("E")), "itemId"), "o2");
    EXPECT_EQ(text(dynamic_cast<Dictionary*>(seats->objectForKey("F")), "itemId"), "o3");
    EXPECT_EQ(text(dynamic_cast<Dictionary*>(seats->objectForKey("F")), "location"), "12");
}

TEST_F(VisitorSimulationTest, AnObjectInTwoSlotsSeatsItsVisitorAtTheLaterKey) {
    const std::string now = std::string(kMonday) + "120000";
    useCatalogue({{"A", ""}});
    ASSERT_NE(enter(now, R"({"7":"sofa1","9":"sofa1"})", food("long", now)), nullptr);
    // Six draws, as with a single sofa: the object is handed out once although it stands in two
    // slots, and the visitor is seated at one of them.
    withDraws({0, 0, 0, 0, 0, 0}, [&] { room()->checkVisibleVisitors(); }, "two slots");
    EXPECT_EQ(text(dynamic_cast<Dictionary*>(dm->getRoomVisitorData()->objectForKey("A")), "location"), "9");
    EXPECT_NE(tagged(ROOM_VISITOR_TAG_BASE + 9), nullptr);
}

TEST_F(VisitorSimulationTest, UsedUpFoodLeavesTheRoomEmpty) {
    const std::string now = std::string(kMonday) + "200000";
    useCatalogue({{"A", ""}});
    ASSERT_NE(enter(now, R"({"7":"sofa1"})", food("food1", std::string(kMonday) + "120000")), nullptr);
    // A seat left from an earlier check. The step has to clear it even though it ends early, and
    // before any draw, because the food is used up.
    dm->getRoomVisitorData()->setObject(Dictionary::create(), "old");
    withDraws({}, [&] { room()->checkVisibleVisitors(); }, "no food");
    EXPECT_TRUE(log.contains("no food"));
    EXPECT_TRUE(present().empty());
}

// ---- gift entries ----

TEST_F(VisitorSimulationTest, TheGiftChanceGrowsWithVisitsAndTheFoodsBonus) {
    useCatalogue({{"A", R"({"prob_gift_default":10,"prob_gift_increase":5})"}});
    const std::string now = std::string(kMonday) + "120000";
    ASSERT_NE(enter(now, R"({"7":"sofa1"})", food("bonus", now)), nullptr);
    Dictionary* history = dynamic_cast<Dictionary*>(roomData()->objectForKey("visit_history"));
    Dictionary* a = Dictionary::create();
    a->setObject(BoxedNumber::create(3), "visit_count");
    history->setObject(a, "A");
    // Makes sure the record written into the history is the one that is read; the chance below
    // depends on the 3.
    ASSERT_EQ(dm->getVisitCount("A"), 3);
    // 10 + 5 × 2 + 2 = 22 %: r = 2200 succeeds, 2201 fails.
    bool found = false;
    // A draw becomes a roll of 1 to 10000 by adding 1, and succeeds if it is not above the chance
    // in hundredths of a percent: 22 % is 2200. The increase counts the visits after the first, so
    // three visits add it twice and a first visit has the default chance alone.
    withDraws({2199}, [&] { found = room()->didVisitorGiftFound("A"); }, "r 2200");
    EXPECT_TRUE(found);
    withDraws({2200}, [&] { found = room()->didVisitorGiftFound("A"); }, "r 2201");
    EXPECT_FALSE(found);
    // A uid without a visit on record fails before the roll, so not even a draw is used.
    withDraws({}, [&] { found = room()->didVisitorGiftFound("nobody"); }, "no visits");
    EXPECT_FALSE(found);
}

TEST_F(VisitorSimulationTest, GiftEntriesForPresentVisitors) {
    const std::string now = std::string(kMonday) + "120000";
    useCatalogue({{"A", R"({"prob_gift_default":100})"}});
    logIn();
    ASSERT_NE(enter(now, R"({"7":"sofa1"})", food("long", now), R"("received_gifts":["A"])"), nullptr);
    // Forgets the calls made while logging in and entering, so the uploads counted below come from
    // the check itself.
    JavaSide::clearCalls();
    // Its own gift received already: no gift roll, gold 7 × 1.5 × 1.2 = 12.6, so 13.
    withDraws({0, 0, 0, 0, 0}, [&] { room()->checkVisibleVisitors(); }, "received");
    ASSERT_NE(box(), nullptr);
    ASSERT_EQ(box()->count(), 1u);
    EXPECT_EQ(number(boxEntry(0), "type"), ROOM_GIFT_GOLD);
    EXPECT_EQ(number(boxEntry(0), "amount"), 13);
    EXPECT_EQ(text(boxEntry(0), "itemId"), "sofa1");
    EXPECT_FALSE(missed(boxEntry(0)));
    EXPECT_EQ(uploads(), 2) << "the gift box and the share each save with upload once";

    // Not yet received, the roll succeeds: its own gift at the object.
    Director::getInstance()->reset();
    // Also five draws, but not the same five: now the gift roll is made and succeeds, and the
    // reward draw falls away. The entry has amount 1, without the weights of visitor and object.
    ASSERT_NE(enter(now, R"({"7":"sofa1"})", food("long", now)), nullptr);
    withDraws({0, 0, 0, 0, 0}, [&] { room()->checkVisibleVisitors(); }, "own gift");
    ASSERT_EQ(box()->count(), 1u);
    EXPECT_EQ(number(boxEntry(0), "type"), ROOM_GIFT_VISITOR_GIFT);
    EXPECT_EQ(number(boxEntry(0), "amount"), 1);
}

TEST_F(VisitorSimulationTest, MissedThenPresentCountsTwiceAndZeroWeightsGiveNothingToAnObject) {
    const std::string mon = kMonday;
    // Two pairs of hours, one for each step. 11:00 to 14:00 lies inside the absence of 10:00 to
    // 15:00 and gives the missed visit; it is over at 15:00, so the all-day pair is what brings
    // the visitor in now.
    useCatalogue({{"A", R"({"required_objects":["zero"],"available_times":[{"start":"1100","end":"1400"},)"
                        R"({"start":"0000","end":"2359"}]})"}});
    ASSERT_NE(enter(mon + "150000", R"({"13":"zero"})", food("long", mon + "090000")), nullptr);
    missedVisits(mon + "100000", mon + "150000", {0, 0, 0}, "missed");
    ASSERT_EQ(box()->count(), 1u);
    EXPECT_TRUE(missed(boxEntry(0)));
    EXPECT_EQ(number(boxEntry(0), "amount"), 0);
    // A missed visitor sat nowhere, and an object of weight 0 is not chosen for it either, so the
    // entry names none. The present visitor's entry below names the object it sits at, and its
    // amount is 7 × 1.5 × 0 = 0. An entry is booked in both cases, even with nothing in it.
    EXPECT_EQ(text(boxEntry(0), "itemId"), "");
    withDraws({0, 0, 0, 0, 0, 0}, [&] { room()->checkVisibleVisitors(); }, "present");
    EXPECT_EQ(dm->getVisitCount("A"), 2);
    ASSERT_EQ(box()->count(), 2u);
    EXPECT_FALSE(missed(boxEntry(1)));
    EXPECT_EQ(text(boxEntry(1), "itemId"), "zero");
    EXPECT_EQ(number(boxEntry(1), "amount"), 0);
}

TEST_F(VisitorSimulationTest, NoRewardTableBooksTheVisitWithoutAnEntry) {
    const std::string mon = kMonday;
    // The two ways to have no reward: no table, and a table whose one row has weight 0. Both must
    // end alike.
    for (const std::string& rewards :
         {std::string(), std::string(R"({"order":["g"],"data":{"g":{"weight_value":0,"amount":7,"type":"gold"}}})")}) {
        useCatalogue({{"A", R"({"available_times":[{"start":"1100","end":"1400"}]})"}}, rewards);
        ASSERT_NE(enter(mon + "150000", R"({"7":"sofa1"})", food("long", mon + "090000")), nullptr);
        // The table gives nothing without a draw of its own.
        missedVisits(mon + "100000", mon + "150000", {0, 0}, rewards.empty() ? "missing" : "zero weights");
        EXPECT_EQ(dm->getVisitCount("A"), 1);
        EXPECT_EQ(box(), nullptr);
        Director::getInstance()->reset();
    }
}

// ---- the share offer ----

TEST_F(VisitorSimulationTest, TwoNewVisitorsOpenOneShareDialogAndTheOtherIsOfferedLater) {
    const std::string now = std::string(kMonday) + "120000";
    useCatalogue({{"A", ""}, {"B", R"({"required_objects":["o1"]})"}});
    MyRoomLayer* layer = enter(now, R"({"7":"sofa1","10":"o1"})", food("long", now));
    ASSERT_NE(layer, nullptr);
    // Appear A, B; per object (o1: B, sofa1: A) claimant, gift, reward; the
    // first comment's speaker and comment; the share pick 1 = A (o1's B first).
    withDraws({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, [&] { layer->checkVisibleVisitors(); }, "two new");
    // The dialogs are counted instead of stopping at the first one, as a second dialog on top of
    // it would otherwise go unnoticed.
    int dialogs = 0;
    AgitShareDialog* share = nullptr;
    for (Node* child : layer->getChildren())
        if (auto* d = dynamic_cast<AgitShareDialog*>(child)) {
            ++dialogs;
            share = d;
        }
    ASSERT_EQ(dialogs, 1);
    EXPECT_EQ(share->getZOrder(), MyRoomLayer::kShareDialogZOrder);
    EXPECT_EQ(share->delegate, layer);
    EXPECT_EQ(share->getUid(), "A");
    EXPECT_EQ(share->getDialogType(), SHARE_NEW_VISITOR);
    EXPECT_EQ(share->getFilePath(), "agit_friend_A1.png");
    EXPECT_TRUE(log.contains("new visitor : A"));
    // The visitor is noted as asked as soon as it is offered. B is not noted, which is why it is
    // still new at the next check.
    EXPECT_EQ(Utils::indexOfStringWithArray(dm->getShareAskedVisitorList(), "A"), 0);
    EXPECT_EQ(dm->getShareAskedVisitorList()->count(), 1u);

    // Next time B is the only new one.
    Director::getInstance()->reset();
    layer = openRoom();
    // Eleven draws again: with B as the one candidate left, the share pick is still drawn.
    withDraws({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, [&] { layer->checkVisibleVisitors(); }, "again");
    EXPECT_TRUE(log.contains("new visitor : B"));
    EXPECT_EQ(dm->getShareAskedVisitorList()->count(), 2u);
}

// ---- comments ----

class VisitorCommentTest : public VisitorSimulationTest {
protected:
    // Seats these visitors (uid to comments) at o1, o2, ... and starts the
    // first comment with scripted draws.
    MyRoomLayer* seat(const std::vector<std::pair<std::string, std::string>>& visitors) {
        // Writes the seats into the save directly, without running a check, so no appear or gift
        // rolls are needed. Visitor i sits at object o(i+1) in slot 10 + i, and three objects are
        // placed, so at most three visitors fit. When this returns, the figures are drawn and
        // nobody is talking; each test starts the chain itself with startVisitorComment().
        std::vector<std::pair<std::string, std::string>> catalogue;
        std::string seats = "{";
        for (std::size_t i = 0; i < visitors.size(); ++i) {
            catalogue.push_back({visitors[i].first, R"({"comments":)" + visitors[i].second + "}"});
            if (i) seats += ",";
            seats += "\"" + visitors[i].first + R"(":{"location":")" + std::to_string(10 + i) + R"(","itemId":"o)" +
                     std::to_string(i + 1) + "\"}";
        }
        seats += "}";
        useCatalogue(catalogue);
        const std::string now = std::string(kMonday) + "120000";
        MyRoomLayer* layer = enter(now, R"({"10":"o1","11":"o2","12":"o3"})", food("long", now));
        // Handed on as null, so that the test's own ASSERT reports it.
        if (!layer) return nullptr;
        // Seated as a check leaves them, drawn as on an entry without one.
        Dictionary* status = dynamic_cast<Dictionary*>(roomData()->objectForKey("room_status"));
        // This must come before setVisitors(), which draws the figures from these seats.
        status->setObject(JsonTreeConverter::sharedConverter()->dictionaryFrom(seats.c_str(), nullptr),
                          "visitor_location");
        layer->setVisitors();
        return layer;
    }
    RoomCharacterNode* figureAt(int slot) {
        return dynamic_cast<RoomCharacterNode*>(tagged(ROOM_VISITOR_TAG_BASE + slot));
    }
    // Tells a hidden label from a visible one with no text yet. The typing passes through both:
    // hidden at first, then shown empty, then growing by a character at a time.
    std::string shown(int slot) {
        RoomCharacterNode* f = figureAt(slot);
        return f && f->getCommentLabel() && f->getCommentLabel()->isVisible() ? f->getCommentLabel()->getString()
                                                                              : "(hidden)";
    }
    // Frames of 0.1 s.
    void tenths(int n) { frames(n, 0.1f); }
};

TEST_F(VisitorCommentTest, ACommentIsTypedACharacterATenthThenHeldFourSeconds) {
    MyRoomLayer* layer = seat({{"A", R"(["abc"])"}});
    ASSERT_NE(layer, nullptr);
    // The times from here: the bubble is there at once, the label appears empty at 0.5 s, and a
    // character follows every 0.1 s, so "abc" is complete at 0.8 s. Held for 4 s, it ends at 4.8
    // s.
    withDraws({0}, [&] { layer->startVisitorComment("", ""); }, "first");
    RoomCharacterNode* a = figureAt(10);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->getBubbleImage()->isVisible());
    EXPECT_EQ(shown(10), "(hidden)");
    tenths(5);
    EXPECT_EQ(shown(10), "");
    tenths(1);
    EXPECT_EQ(shown(10), "a");
    tenths(1);
    EXPECT_EQ(shown(10), "ab");
    tenths(1);
    EXPECT_EQ(shown(10), "abc");
    // One visitor with one comment says it again: 16 rounds of one comment
    // draw each, and the chain goes on.
    Random::script(std::vector<std::uint32_t>(16, 0));
    const std::size_t before = Random::drawCount();
    // Eight tenths have passed. 39 more make 4.7 s, just before the end, and the next one makes
    // 4.8 s, when the comment ends and its successor starts within the same frame.
    tenths(39);
    EXPECT_TRUE(a->getBubbleImage()->isVisible());
    tenths(1);
    EXPECT_EQ(Random::drawCount() - before, 16u);
    EXPECT_EQ(Random::scriptedRemaining(), 0u);
    EXPECT_TRUE(a->getBubbleImage()->isVisible()) << "the next comment started at 4.8 s";
    EXPECT_EQ(shown(10), "(hidden)");
    tenths(5);
    EXPECT_EQ(shown(10), "");
}

TEST_F(VisitorCommentTest, KoreanIsTypedByCharacterAndAnEmptyCommentEndsAtFourAndAHalf) {
    MyRoomLayer* layer = seat({{"A", R"(["안녕", ""])"}});
    ASSERT_NE(layer, nullptr);
    withDraws({0}, [&] { layer->startVisitorComment("", ""); }, "Korean");
    // In UTF-8 each of these syllables takes three bytes. After 0.6 s a whole syllable must be
    // shown; cut by bytes, the text would be broken here.
    tenths(6);
    EXPECT_EQ(shown(10), "안");
    tenths(1);
    EXPECT_EQ(shown(10), "안녕");
    Director::getInstance()->reset();

    layer = seat({{"A", R"(["", "x"])"}});
    withDraws({0}, [&] { layer->startVisitorComment("", ""); }, "empty");
    RoomCharacterNode* a = figureAt(10);
    // An empty comment is complete as soon as its label appears at 0.5 s, and the 4 s run from
    // there. 5 + 39 tenths are 4.4 s, so it is still held, and the next tenth ends it.
    tenths(5);
    EXPECT_EQ(shown(10), "") << "complete at once";
    // Index 1 is "x". It differs from the comment before, so it is accepted in the first round and
    // one draw is enough.
    Random::script({1});
    tenths(39);
    EXPECT_EQ(Random::scriptedRemaining(), 1u) << "not ended yet";
    tenths(1);
    EXPECT_EQ(Random::scriptedRemaining(), 0u) << "ended at 4.5 s; the next comment is \"x\"";
    EXPECT_EQ(a->getComment(), "x");
}

TEST_F(VisitorCommentTest, TwoVisitorsTakeTurnsAndNoCommentFollowsItself) {
    MyRoomLayer* layer = seat({{"A", R"(["a1", "a2"])"}, {"B", R"(["b1"])"}});
    ASSERT_NE(layer, nullptr);
    withDraws({0, 0}, [&] { layer->startVisitorComment("", ""); }, "first");
    std::vector<std::string> speakers = {"A"};
    // Each turn: the speaker draw (A again is drawn again), the comment draw.
    const std::vector<std::vector<std::uint32_t>> turns = {{0, 1, 0}, {0, 1}, {0, 1, 0}};
    for (const auto& draws : turns) {
        Random::script(draws);
        const std::size_t before = Random::drawCount();
        // Runs until the script is used up, which is the moment the next comment starts. The limit
        // of 60 frames is 6 s, more than the 4.7 s a comment of two characters takes, and keeps a
        // stopped chain from looping for ever.
        for (int i = 0; i < 60 && Random::scriptedRemaining() > 0; ++i) tenths(1);
        EXPECT_EQ(Random::drawCount() - before, draws.size());
        EXPECT_EQ(Random::scriptedRemaining(), 0u);
        // Both figures are looked at, and each visible bubble adds its uid. A bubble left open by
        // the previous speaker would lengthen the list and fail the comparison.
        for (int slot : {10, 11})
            if (figureAt(slot)->getBubbleImage()->isVisible()) speakers.push_back(figureAt(slot)->getUid());
    }
    EXPECT_EQ(speakers, (std::vector<std::string>{"A", "B", "A", "B"}));
}

TEST_F(VisitorCommentTest, OneVisitorWithTwoCommentsAlternatesThem) {
    MyRoomLayer* layer = seat({{"A", R"(["c1", "c2"])"}});
    ASSERT_NE(layer, nullptr);
    withDraws({0}, [&] { layer->startVisitorComment("", ""); }, "first");
    RoomCharacterNode* a = figureAt(10);
    std::vector<std::string> said = {a->getComment()};
    // Alone, it draws no speaker; a draw of the comment just said is drawn again.
    for (const std::vector<std::uint32_t>& draws : {std::vector<std::uint32_t>{0, 1}, {1, 0}, {0, 0, 1}}) {
        Random::script(draws);
        for (int i = 0; i < 60 && Random::scriptedRemaining() > 0; ++i) tenths(1);
        EXPECT_EQ(Random::scriptedRemaining(), 0u);
        said.push_back(a->getComment());
    }
    EXPECT_EQ(said, (std::vector<std::string>{"c1", "c2", "c1", "c2"}));
}

TEST_F(VisitorCommentTest, AVisitorWithoutCommentsStartsNothingAndAnInvalidCommentStillEnds) {
    MyRoomLayer* layer = seat({{"A", "[]"}});
    ASSERT_NE(layer, nullptr);
    // Neither a draw nor a bubble: the chain does not begin with a speaker who has nothing to say.
    withDraws({}, [&] { layer->startVisitorComment("", ""); }, "no comments");
    EXPECT_FALSE(figureAt(10)->getBubbleImage()->isVisible());
    Director::getInstance()->reset();

    layer = seat({{"A", "[\"\\u00ff\"]"}});
    // A lone 0xFF byte, which no JSON text can carry: put it in the record.
    dm->getRoomVisitorByUid("A")->comments = {std::string("\xFF")};
    withDraws({0}, [&] { layer->startVisitorComment("", ""); }, "0xFF");
    const std::size_t before = Random::drawCount();
    tenths(45);
    EXPECT_EQ(Random::drawCount(), before) << "still showing";
    // The end is due at 0.6 + 4 = 4.6 s. The 45 frames before stop at 4.5 s, and these two reach
    // 4.7 s.
    tenths(2);
    // Complete at 0.6 s, past its one byte; ended 4 s later, and the next
    // turn looks for another comment in its 16 rounds.
    EXPECT_EQ(Random::drawCount() - before, 16u);
}

TEST_F(VisitorCommentTest, AFigureRemovedWhileTypingEndsTheChain) {
    MyRoomLayer* layer = seat({{"A", R"(["abc"])"}});
    ASSERT_NE(layer, nullptr);
    withDraws({0}, [&] { layer->startVisitorComment("", ""); }, "first");
    // Stops in the middle of the word: at 0.6 s the first of the three characters is shown.
    tenths(6);
    figureAt(10)->removeFromParentAndCleanup(true);
    const std::size_t before = Random::drawCount();
    // Six seconds, well past the 4.8 s at which the comment would have ended. A draw in that time
    // would mean that the chain went on without its figure.
    tenths(60);
    EXPECT_EQ(Random::drawCount(), before) << "nothing more";
}

TEST_F(VisitorCommentTest, AFigureHidesItsBubbleOnEnteringAndItsMenusIgnoreScrolls) {
    // Written before seat(), which loads the figures; useCatalogue() leaves the layout of "M"
    // alone. The layout has its bubble visible, a text in its label and another font, so what is
    // expected below can come from the figure's own setup on entering and not from the file.
    stageFiles.write("visitor/M.ccbi", R"({"root": {"class": "RoomCharacter", "children": [
        {"class": "Sprite", "frame": "agit_friend_bo1.png"},
        {"class": "Sprite", "member": "mBubbleImage", "frame": "agit_bubble.png", "visible": true},
        {"class": "LabelTTF", "member": "mCommentLabel", "text": "x", "font": "Helvetica", "fontSize": 12},
        {"class": "Menu"}]}})");
    MyRoomLayer* layer = seat({{"M", R"(["m"])"}});
    ASSERT_NE(layer, nullptr);
    RoomCharacterNode* m = figureAt(10);
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->getBubbleImage()->isVisible());
    EXPECT_FALSE(m->getCommentLabel()->isVisible());
    EXPECT_EQ(m->getCommentLabel()->getFontName(), Utils::getFontName());
    Menu* menu = nullptr;
    // The variable holds the result of the last cast, so it ends as null when none of the children
    // is a Menu, and the ASSERT after the loop works.
    for (Node* child : m->getChildren())
        if ((menu = dynamic_cast<Menu*>(child))) break;
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isIgnoreTouchWhileScrolling());
    EXPECT_FLOAT_EQ(menu->getScrollTolerance(), 30.f);
}

TEST_F(VisitorCommentTest, EnteringAgainWithoutACheckDrawsTheVisitorsButStartsNoChain) {
    MyRoomLayer* layer = seat({{"A", R"(["abc"])"}});
    ASSERT_NE(layer, nullptr);
    Director::getInstance()->reset();
    const std::size_t before = Random::drawCount();
    // Uses the seats still held in the save. The last check is a minute old, so entering runs
    // none, and starting the comments belongs to the check, not to drawing the figures.
    layer = openRoom();
    ASSERT_NE(layer, nullptr);
    // Five seconds, ten times the wait before a label appears, so a chain that had started would
    // show by now.
    tenths(50);
    EXPECT_NE(figureAt(10), nullptr);
    EXPECT_FALSE(figureAt(10)->getBubbleImage()->isVisible());
    EXPECT_EQ(Random::drawCount(), before);
}

// ---- the sample pack ----

class SampleRoomVisitTest : public testsupport::RoomTest {};

TEST_F(SampleRoomVisitTest, FoodServedAndARoomEnteredAgainLaterHasVisitorsWhoTalk) {
    RandomScope random;
    // The slots hold objects of the sample pack and the food was served a minute before entering.
    // No draws are scripted in this test, so it asks for at least one visitor and some text, and
    // not for names or numbers.
    loadSave(savePastTutorial(R"("check_time":")" + timeFrom(kNow, -60) +
                              R"(","room_status":{"item_location":{"1":"wall1","2":"floor1","3":"window1",)"
                              R"("4":"table1","5":"rug1"},"visitor_location":{},"food":)"
                              R"({"id":"food1","time":")" +
                              timeFrom(kNow, -60) + R"("}})"));
    ASSERT_NE(openRoom(), nullptr);
    Director::getInstance()->reset();
    // Half an hour later, entering the room is enough to run the check: unlike the tests above,
    // this one calls no step itself and goes the way a player goes.
    setNow(timeFrom(kNow, 31 * 60));
    MyRoomLayer* layer = openRoom();
    ASSERT_NE(layer, nullptr);
    Dictionary* present = dm->getRoomVisitorData();
    ASSERT_NE(present, nullptr);
    ASSERT_GE(present->count(), 1u) << log.dump();
    EXPECT_TRUE(log.contains("new visitor : ")) << log.dump();
    bool talking = false;
    // Two seconds at most, while the first character is due at 0.6 s. The text must also be
    // non-empty, because the label is first shown without any.
    for (int i = 0; i < 20 && !talking; ++i) {
        frame(0.1f);
        for (Node* child : layer->getRootObject()->getChildren())
            if (auto* figure = dynamic_cast<RoomCharacterNode*>(child))
                talking = talking || (figure->getCommentLabel() && figure->getCommentLabel()->isVisible() &&
                                      !figure->getCommentLabel()->getString().empty());
    }
    EXPECT_TRUE(talking);
}
