/*
 * Checks the player API's counters and friends' progress from request to lookup. A call made on
 * the API is recorded on the Java side, its answer arrives through settle() or is handed straight
 * to an onQVGameIServiceAPI handler, and the recorder notes what the listener is told. What an
 * answer leaves behind is then read back with getCounter, getScore and the friend lookups. Friend
 * ids become known when they are asked for, so fetchFriendInfoByFBIDs comes before the answers
 * here.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "GameBuildSettings.h"
#include "PlayerAPIFixture.h"
#include "support/LogCapture.h"

using testsupport::JavaSide;
using Events = std::vector<std::string>;
using Ids = std::vector<std::string>;

namespace {

// The two keys have different bases: an answer of 5 reads as 197 for this one (192 + 5) and as 5
// for kStageKey (0 + 5).
constexpr const char* kHellGate = "flingdrop_count_hell01";
constexpr const char* kStageKey = "tumbleroo_counter_stage_w1_s1";

}  // namespace

class CountersAndFriendsTest : public PlayerAPITest {
protected:
    // Makes a stage index comparable with EXPECT_EQ. Both numbers count from 0, so stage.w3.s5 is
    // (2, 4).
    static std::pair<int, int> place(const WorldStageIndex& at) { return {at.world, at.stage}; }
};

TEST_F(CountersAndFriendsTest, ANeverAnsweredCounterIsItsBaseAndAsksAgain) {
    EXPECT_EQ(api->getCounter(kStageKey), 0);
    EXPECT_EQ(api->getCounter(kHellGate), 192);
    // The bases returned above are not cached; an entry here would pass for an answer.
    EXPECT_EQ(PlayerAPIManagerTestAccess::cachedCounters(api), 0u);
    auto asked = calls("counter");
    ASSERT_EQ(asked.size(), 2u);
    // The second argument tells a read ("false") from an increase ("true").
    EXPECT_EQ(asked[1].args, (std::vector<std::optional<std::string>>{kHellGate, "false"}));

    api->increaseCounter(kStageKey);
    EXPECT_EQ(calls("counter")[2].args, (std::vector<std::optional<std::string>>{kStageKey, "true"}));
    settle();  // the desktop server counts from 0
    // One event for each of the three calls, in call order: 0 + 0, 0 + 192, then 1 + 0 after the
    // increase.
    EXPECT_EQ(recorder.events, (Events{"counter 0 " + std::string(kStageKey), "counter 192 " + std::string(kHellGate),
                                       "counter 1 " + std::string(kStageKey)}));
    EXPECT_EQ(api->getCounter(kStageKey), 1);
}

TEST_F(CountersAndFriendsTest, CounterAnswersAddTheBaseAndKeepTheCacheOnFailure) {
    struct Row {
        bool ok;
        const char* key;
        int value;
        int reported;
    };
    // The rows share one API object and depend on their order: the fourth expects the 197 cached
    // by the first. The third fails with nothing cached, so its 7 is ignored and the base 192 is
    // reported. The INT_MAX row must stay at INT_MAX and not wrap round.
    for (const Row& row : std::vector<Row>{
             {true, kHellGate, 5, 197},
             {true, kStageKey, 5, 5},
             {false, "flingdrop_count_hell02", 7, 192},
             {false, kHellGate, 99, 197},  // a cached key keeps its entry
             {true, "flingdrop_count_hell03", INT_MAX, INT_MAX},
             {true, kStageKey, INT_MIN, INT_MIN},
         }) {
        SCOPED_TRACE(std::string(row.key) + " " + std::to_string(row.value));
        recorder.events.clear();
        api->onQVGameIServiceAPI_Counter(row.ok, row.key, row.value);
        EXPECT_EQ(recorder.events, (Events{"counter " + std::to_string(row.reported) + " " + row.key}));
        EXPECT_EQ(api->getCounter(row.key), row.reported);
    }
}

TEST_F(CountersAndFriendsTest, FriendsAreAskedOnceWithValidIdsOnly) {
    LogCapture log;
    // Ids are sent as one comma-joined text, so "12,34" would read as two ids. It and the empty id
    // are logged as skipped, while the second "100002" is dropped without a log line. The request
    // keeps the order of first appearance.
    api->fetchFriendInfoByFBIDs({"100002", "12,34", "100001", "", "100002"});
    auto asked = calls("playerGetMetaByFacebookId");
    ASSERT_EQ(asked.size(), 1u);
    // The bridge sends the empty key as the app id alone: all of each player's meta data.
    EXPECT_EQ(asked[0].args, (std::vector<std::optional<std::string>>{"100002,100001", GameBuildSettings::kFacebookAppId,
                                                                      "tumbleroo", ""}));
    EXPECT_EQ(log.count("fetchFriendInfoByFBID : skipped id"), 2u);
    EXPECT_TRUE(log.contains("fetchFriendInfoByFBID : 100002,100001"));
    // The lookup lists ids in ascending order, unlike the request.
    EXPECT_EQ(api->getFriendsAtWorld(0), (Ids{"100001", "100002"})) << "at the first stage until answered";
    EXPECT_TRUE(recorder.events.empty());

    // Only known ids: nothing asked, told at once.
    JavaSide::clearCalls();
    api->fetchFriendInfoByFBIDs({"100001", "100002"});
    EXPECT_TRUE(calls("playerGetMetaByFacebookId").empty());
    EXPECT_EQ(recorder.events, (Events{"friends"}));
}

TEST_F(CountersAndFriendsTest, TheFriendsAnswerPlacesEachFriend) {
    loadSampleCatalogue();
    JavaSide::seedFriendMeta("100001",
                             R"({"player_info":{"reached_stage":"stage.w3.s5","clear_record":{"stage_12":34567}}})");
    JavaSide::seedFriendMeta("100002", "{}");
    JavaSide::seedFriendMeta("100003", R"({"player_info":{"clear_record":{"stage_12":40000}}})");
    api->fetchFriendInfoByFBIDs({"100001", "100002", "100003"});
    settle();
    EXPECT_EQ(recorder.events, (Events{"friends"}));
    EXPECT_EQ(place(api->getScore("100001")), std::make_pair(2, 4));
    // No reached_stage means the first stage. An unknown id and a null one give the same (0, 0),
    // so getScore alone cannot tell a stranger from a beginner.
    EXPECT_EQ(place(api->getScore("100002")), std::make_pair(0, 0));
    EXPECT_EQ(place(api->getScore("999")), std::make_pair(0, 0));
    EXPECT_EQ(place(api->getScore(nullptr)), std::make_pair(0, 0));
    EXPECT_EQ(api->getFriendsAtWorld(2), (Ids{"100001"}));
    // 100003 has a clear record but no reached_stage, so it still counts as being in the first
    // world.
    EXPECT_EQ(api->getFriendsAtWorld(0), (Ids{"100002", "100003"}));
    // Records are in milliseconds and the result in seconds: 34567 gives 34.567, which beats
    // 40000.
    EXPECT_EQ(api->getFriendIDAndBestScoreForStage("stage.w1.s12"), std::make_pair(std::string("100001"), 34.567f));

    // A member that is not an object still places the friend; a later answer
    // replaces a friend's records.
    api->onQVGameIServiceAPI_PlayerGetMetaByFacebookId(
        true, R"({"100001":5,"100003":{"player_info":{"clear_record":{"stage_12":30000}}}})", "");
    EXPECT_EQ(place(api->getScore("100001")), std::make_pair(0, 0));
    // 30 seconds shows that the new 30000 took the place of the old 40000.
    EXPECT_EQ(api->getFriendIDAndBestScoreForStage("stage.w1.s12"), std::make_pair(std::string("100003"), 30.0f));
}

TEST_F(CountersAndFriendsTest, TheBestTimeOfAStageUsesTheGamesRecordKeys) {
    loadSampleCatalogue();
    api->fetchFriendInfoByFBIDs({"200", "100", "300", "400"});
    // An empty id with -1 means that no friend has a time for the stage.
    EXPECT_EQ(api->getFriendIDAndBestScoreForStage("stage.w1.s12"), std::make_pair(std::string(""), -1.0f));
    api->onQVGameIServiceAPI_PlayerGetMetaByFacebookId(true, R"({
        "200": {"player_info": {"clear_record": {"stage_12": 20000, "hell_1": 9000}}},
        "100": {"player_info": {"clear_record": {"stage_12": 20000, "special01_3": 7000}}},
        "300": {"player_info": {"clear_record": {"stage_12": "1", "stage_169": 100, "stage_61": 5}}},
        "400": {"player_info": {"clear_record": {"stage_61": 4}}}})",
                                                      "");
    struct Row {
        const char* uid;
        const char* key;  // the key the player's own record is kept under
        std::pair<std::string, float> best;
    };
    // Stage numbers run on across worlds: w2.s1 is 29 and w3.s5 is 61, which fits 28 stages in
    // each of the first two worlds. For stage_61 the times are 5 and 4 milliseconds, so 400 wins
    // with 0.004 seconds.
    for (const Row& row : std::vector<Row>{
             {"stage.w1.s12", "stage_12", {"100", 20.0f}},  // equal times: the smaller id; a text is no time
             {"stage.h1.s1", "hell_1", {"200", 9.0f}},
             {"special01_3", "special01_3", {"100", 7.0f}},
             {"stage.w3.s5", "stage_61", {"400", 0.004f}},
             {"stage.w2.s1", "stage_29", {"", -1.0f}},
         }) {
        SCOPED_TRACE(row.uid);
        // Friends' records are searched under the same key as the player's own, so both have to
        // change together.
        EXPECT_EQ(dm->clearRecordKeyForStage(row.uid), row.key);
        EXPECT_EQ(api->getFriendIDAndBestScoreForStage(row.uid), row.best);
    }
}

TEST_F(CountersAndFriendsTest, AFailedFriendsAnswerStillTellsAndIsNotRetried) {
    JavaSide::throwOnce("QVGameIServiceAPI.playerGetMetaByFacebookId");
    api->fetchFriendInfoByFBIDs({"100001"});
    settle();
    EXPECT_EQ(recorder.events, (Events{"friends"}));
    EXPECT_EQ(api->getFriendsAtWorld(0), (Ids{"100001"}));

    // The success flag is true here, yet each text lacks a JSON object at its root. The listener
    // is still told, so that a screen waiting for friends is not left waiting.
    for (const char* text : {"", "not json", "[1]"}) {
        recorder.events.clear();
        api->onQVGameIServiceAPI_PlayerGetMetaByFacebookId(true, text, "");
        EXPECT_EQ(recorder.events, (Events{"friends"})) << text;
    }
    JavaSide::clearCalls();
    api->fetchFriendInfoByFBIDs({"100001"});
    // The id stayed known although its request failed, so it is not sent again.
    EXPECT_TRUE(calls("playerGetMetaByFacebookId").empty());
}

TEST_F(CountersAndFriendsTest, LoggingOutKeepsCountersAndFriends) {
    loadSampleCatalogue();
    api->onQVGameIServiceAPI_Counter(true, kStageKey, 5);
    api->fetchFriendInfoByFBIDs({"100001"});
    api->onQVGameIServiceAPI_PlayerGetMetaByFacebookId(
        true, R"({"100001":{"player_info":{"reached_stage":"stage.w3.s5","clear_record":{"stage_61":900}}}})", "");
    api->userLogout();
    EXPECT_EQ(calls("playerLogout").size(), 1u);
    EXPECT_EQ(api->getCounter(kStageKey), 5);
    EXPECT_EQ(place(api->getScore("100001")), std::make_pair(2, 4));
    // 900 milliseconds read back as 0.9 seconds, so the records outlive the logout along with the
    // reached stage.
    EXPECT_EQ(api->getFriendIDAndBestScoreForStage("stage.w3.s5"), std::make_pair(std::string("100001"), 0.9f));
}
