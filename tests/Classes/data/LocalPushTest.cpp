/*
 * Checks how the "local_push" entries of a catalogue are scheduled as notifications and later pay
 * a reward. addLocalPush cancels what was scheduled, works out a time for each usable entry,
 * passes it to the Java side and keeps it in the save data under the entry's id.
 * getLocalPushReward then compares that kept time with the clock, pays one due entry per call and
 * notes its id in "localpush_rewarded". JavaSide supplies the clock and records the calls the
 * tests look at.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "NoloUtil.h"
#include "PlayerDataFixture.h"
#include "support/LogCapture.h"

using namespace engine;
using testsupport::JavaSide;

using Strings = std::vector<std::string>;
using Args = std::vector<std::optional<std::string>>;

class LocalPushTest : public PlayerDataTest {
protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        // fire_day counts days from today and fire_time is HHMMSS as a number, without a leading
        // zero. With the clock on 31 July 2014, day 1 at 200000 becomes 20140801200000 and day 3
        // at 90000 becomes 20140803090000.
        dm->parseGameDataFromJSON(R"({"local_push": {"order": ["push.day1", "push.morning"], "data": {
            "push.day1": {"fire_day": 1, "fire_time": 200000, "message": "Your ball misses you!",
                          "message.ko": "Gong", "available_time": 2, "reward": 5},
            "push.morning": {"fire_day": 3, "fire_time": 90000, "message": "New stages are waiting.",
                             "available_time": 3, "reward": 10}}}})");
    }

    // Save data in which both notifications were scheduled for these times.
    void scheduledFor(const std::string& day1, const std::string& morning, int diamonds = 0) {
        useSave(R"({"diamond": )" + std::to_string(diamonds) + R"(, "push.day1": ")" + day1 +
                R"(", "push.morning": ")" + morning + R"("})");
    }
};

TEST_F(LocalPushTest, SchedulesEachEntryAtItsDayAndTimeAndKeepsTheTime) {
    logIn();
    useSave(R"({"diamond": 0, "push.day1": "20000101000000"})");
    LogCapture log;
    dm->addLocalPush();

    const std::vector<testsupport::JavaCall> calls = JavaSide::calls();
    ASSERT_FALSE(calls.empty());
    // The order matters: a cancel after the adds would remove the new notifications as well.
    EXPECT_EQ(calls.front().name, "QVGameLocalPush.removeAllLocalPushes") << "cancelled first";
    const auto added = JavaSide::calls("QVGameLocalPush.addLocalPush");
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].args, (Args{"push.day1", "20140801200000", "Your ball misses you!", "1", ""}));
    EXPECT_EQ(added[1].args, (Args{"push.morning", "20140803090000", "New stages are waiting.", "1", ""}));
    EXPECT_EQ(JavaSide::localPushIds(), (Strings{"push.day1", "push.morning"}));
    EXPECT_TRUE(log.contains(LogLevel::Debug, "DataManager",
                             "~~~~~~~~~~~~~ push.day1 / date : 20140801200000 / msg : Your ball misses you!"))
        << log.dump();

    EXPECT_EQ(text(stored(), "push.day1"), "20140801200000") << "an earlier time is replaced";
    EXPECT_EQ(text(stored(), "push.morning"), "20140803090000");
    EXPECT_EQ(userDataStores(), 1);
    // The test is logged in, so this shows that scheduling saves locally without sending the save
    // to the server.
    EXPECT_FALSE(uploaded());

    NoloUtil::setCurrentLanguageCode("ko");
    // Without this, index 0 below would still be the call from the first run, with the English
    // message.
    JavaSide::clearCalls();
    dm->addLocalPush();
    EXPECT_EQ(JavaSide::calls("QVGameLocalPush.addLocalPush")[0].args[2], std::optional<std::string>("Gong"));
}

TEST_F(LocalPushTest, NothingIsScheduledAboveTheLimitButTheCancelStillHappens) {
    useSave(R"({"diamond": 15000})");
    dm->addLocalPush();
    // 15000 diamonds still schedule, 15001 do not. The reward is stricter and pays nothing at
    // 15000 already.
    EXPECT_EQ(JavaSide::localPushIds().size(), 2u) << "exactly at the limit scheduling goes on";

    useSave(R"({"diamond": 15001})");
    dm->addLocalPush();
    EXPECT_EQ(JavaSide::calls("QVGameLocalPush.removeAllLocalPushes").size(), 1u);
    // The two notifications from the first half are gone, so the cancel ran even though nothing
    // was added after it.
    EXPECT_TRUE(JavaSide::localPushIds().empty());
    EXPECT_TRUE(JavaSide::calls("QVGameLocalPush.addLocalPush").empty());
    EXPECT_EQ(userDataStores(), 0);
}

// The window includes both ends: fired at 20:00:00 with an available_time of 2, the entry pays up
// to and including 22:00:00. -1 means that nothing is due, and then nothing is stored either.
TEST_F(LocalPushTest, TheRewardPaysInsideItsWindowOnly) {
    struct Case {
        const char* now;
        int reward;
    } cases[] = {
        {"20140801195959", -1},  // before the fire time
        {"20140801200000", 5},   // at it
        {"20140801220000", 5},   // exactly "available_time" hours later
        {"20140801220001", -1},  // one second later
    };
    for (const Case& c : cases) {
        // Set up again for each case, since a paid entry would stay marked and answer -1 in the
        // next one.
        scheduledFor("20140801200000", "20140803090000");
        JavaSide::setClock(c.now, "Asia/Seoul");
        EXPECT_EQ(dm->getLocalPushReward(), c.reward) << c.now;
        if (c.reward > 0) {
            EXPECT_EQ(strings(stored(), "localpush_rewarded"), Strings{"push.day1"});
            EXPECT_EQ(userDataStores(), 1);
            EXPECT_FALSE(uploaded());
        } else {
            EXPECT_EQ(userDataStores(), 0) << c.now;
        }
    }
}

TEST_F(LocalPushTest, EachDueEntryPaysOnceInCatalogueOrder) {
    // At 13:05:09 both are due: push.day1 until 14:00 and push.morning, three hours from 11:00,
    // until 14:00 too. push.morning fired earlier, yet push.day1 pays first because the catalogue
    // lists it first.
    scheduledFor("20140731120000", "20140731110000");
    EXPECT_EQ(dm->getLocalPushReward(), 5);
    EXPECT_EQ(dm->getLocalPushReward(), 10);
    EXPECT_EQ(dm->getLocalPushReward(), -1);
    EXPECT_EQ(strings(stored(), "localpush_rewarded"), (Strings{"push.day1", "push.morning"}));

    scheduledFor("20140731120000", "20140731110000", 15000);
    // An entry is due here, so the answer is 0 and not the -1 of nothing due.
    EXPECT_EQ(dm->getLocalPushReward(), 0) << "at the limit nothing is paid";

    // Never scheduled, or a stored time that is no time at all.
    useSave(R"({"push.morning": "2014073111"})");
    EXPECT_EQ(dm->getLocalPushReward(), -1);
}

TEST_F(LocalPushTest, EntriesWithoutTheirValuesOrATimeAreSkipped) {
    // Each of the first four entries fails in its own way: no answer from the clock, no message,
    // 240000 as a time of day, and available_time as a string.
    dm->parseGameDataFromJSON(R"({"local_push": {"order": ["bad.time", "no.message", "late", "ok"], "data": {
        "bad.time": {"fire_day": 1, "fire_time": 200000, "message": "a", "available_time": 2, "reward": 5},
        "no.message": {"fire_day": 1, "fire_time": 200000, "available_time": 2, "reward": 5},
        "late": {"fire_day": 1, "fire_time": 240000, "message": "b", "available_time": 2, "reward": 5},
        "ok": {"fire_day": 0, "fire_time": 130000, "message": "c", "available_time": "2", "reward": 5}}}})");
    // Both kept times lie within two hours of 13:05:09, so it is the faulty entries, not the
    // window, that stop the payment below.
    useSave(R"({"no.message": "20140731120000", "ok": "20140731130000"})");
    JavaSide::throwOnce("QVGameUtils.getLocalTimeWithDelta");  // the first answer is ""
    LogCapture log;
    dm->addLocalPush();
    EXPECT_TRUE(JavaSide::localPushIds().empty()) << "\"ok\" lacks a number for available_time";
    EXPECT_TRUE(log.contains("bad.time")) << log.dump();
    EXPECT_TRUE(log.contains("late")) << log.dump();
    EXPECT_EQ(tree()->objectForKey("bad.time"), nullptr);
    EXPECT_EQ(tree()->objectForKey("late"), nullptr);
    EXPECT_EQ(dm->getLocalPushReward(), -1) << "both operations skip them";

    // The same entry, complete, is scheduled and then pays.
    dm->parseGameDataFromJSON(R"({"local_push": {"order": ["ok"], "data": {
        "ok": {"fire_day": 0, "fire_time": 130000, "message": "c", "available_time": 2, "reward": 5}}}})");
    // Day 0 at 13:00 is five minutes past, but it is still scheduled, and its window until 15:00
    // lets it pay at once.
    dm->addLocalPush();
    EXPECT_EQ(JavaSide::localPushIds(), Strings{"ok"});
    EXPECT_EQ(dm->getLocalPushReward(), 5);

    // A clock that cannot answer pays nothing.
    dm->parseGameDataFromJSON(R"({"local_push": {"order": ["ok"], "data": {
        "ok": {"fire_day": 0, "fire_time": 130000, "message": "c", "available_time": 2, "reward": 7}}}})");
    // Fresh save data drops the mark of the payment above; otherwise -1 would come from that and
    // not from the clock.
    useSave(R"({"ok": "20140731130000"})");
    JavaSide::throwOnce("QVGameUtils.getLocalTimeWithDelta");
    EXPECT_EQ(dm->getLocalPushReward(), -1);
}
