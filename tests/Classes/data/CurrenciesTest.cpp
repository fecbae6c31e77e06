/*
 * Checks the parts of the save that count or unlock things: diamonds, daily rewards, purchase
 * flags and costumes, plus the mute flag, which lives in UserDefault. A test installs a save with
 * useSave, calls the manager, then compares up to three places: the tree in memory, the stored
 * text and the server's copy. JavaSide records the calls that leave the native code, which shows
 * whether a change was stored, uploaded or neither. Installing a save also restarts the count that
 * userDataStores reports.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "PlayerDataFixture.h"
#include "QVGameLocalPush.h"
#include "StringUtil.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/UserDefault.h"

using namespace engine;
using testsupport::JavaSide;

using Strings = std::vector<std::string>;

namespace {

// Gives the cancelling checks something to cancel; with no push scheduled, an empty list would
// prove nothing. A failed ASSERT here returns from this helper only, and the calling test goes on.
void scheduleOne() {
    QVGameLocalPushItem item;
    item.id = "push.day1";
    item.fireDate = "20140801200000";
    QVGameLocalPush::sharedInstance()->addLocalPush(item);
    ASSERT_EQ(JavaSide::localPushIds(), Strings{"push.day1"});
}

}  // namespace

class CurrenciesTest : public PlayerDataTest {
protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        dm->parseGameDataFromJSON("{}");  // the default costume only
    }

    // Replaces the whole save, not just the balance: 14999 becomes {"diamond": 14999}, with no
    // other key.
    void useBalance(int diamonds) { useSave(R"({"diamond": )" + std::to_string(diamonds) + "}"); }
};

TEST_F(CurrenciesTest, GainsStopAtTheFreeDiamondLimitAndCrossingItCancelsTheNotifications) {
    // One below the limit of 15000, so the gain of 100 is still allowed and ends at 15099. The
    // check looks at the balance before the gain, not at the sum.
    useBalance(14999);
    scheduleOne();
    dm->gainDiamond(100, false);
    EXPECT_EQ(dm->getUserDiamond(), 15099) << "a gain below the limit is added whole";
    EXPECT_EQ(userDataStores(), 1);
    EXPECT_TRUE(JavaSide::localPushIds().empty());
    EXPECT_EQ(JavaSide::calls("QVGameLocalPush.removeAllLocalPushes").size(), 1u);

    JavaSide::clearCalls();
    dm->gainDiamond(5, false);
    EXPECT_EQ(dm->getUserDiamond(), 15099);
    EXPECT_TRUE(JavaSide::calls().empty()) << "nothing stored, nothing cancelled";

    // Just below the limit nothing is cancelled.
    useBalance(100);
    scheduleOne();
    // 100 + 14899 = 14999, the highest balance still below the limit, so the scheduled push must
    // survive.
    dm->gainDiamond(14899, false);
    EXPECT_EQ(dm->getUserDiamond(), 14999);
    EXPECT_EQ(JavaSide::localPushIds(), Strings{"push.day1"});
}

TEST_F(CurrenciesTest, BalanceArithmetic) {
    struct Case {
        int start;
        bool gain;
        int amount;
        int expected;
    } cases[] = {
        {30, false, 50, 0},            // spending stops at 0
        {30, false, 10, 20},           //
        {30, false, -5, 30},           // a negative amount counts as 0
        {30, true, -5, 30},            //
        {10, true, INT_MAX, INT_MAX},  // a sum past the range saturates
        {0, true, 7, 7},               //
    };
    for (const Case& c : cases) {
        // Each case installs its own save, so no result depends on the case before it.
        useBalance(c.start);
        if (c.gain) {
            dm->gainDiamond(c.amount, false);
        } else {
            dm->useDiamond(c.amount);
        }
        EXPECT_EQ(dm->getUserDiamond(), c.expected) << c.start << (c.gain ? " + " : " - ") << c.amount;
        // The getter, the tree in memory and the stored text must agree, which shows that both
        // calls save at once.
        EXPECT_EQ(number("diamond"), c.expected);
        EXPECT_EQ(storedNumber("diamond"), c.expected);
    }

    useSave("{}");
    EXPECT_EQ(dm->getUserDiamond(), 0) << "no key reads 0";
    useSave(R"({"diamond": "12"})");
    EXPECT_EQ(dm->getUserDiamond(), 0) << "nor does text";
}

TEST_F(CurrenciesTest, UploadsReachTheServerOnlyWhenAskedAndLoggedIn) {
    useBalance(40);
    // Stored on the device as 45 but not sent. The next gain uploads the whole save, so the server
    // then gets 50 and misses nothing.
    dm->gainDiamond(5, true);
    EXPECT_FALSE(uploaded()) << "logged out";
    EXPECT_EQ(userDataStores(), 1);

    logIn();
    dm->gainDiamond(5, true);
    EXPECT_EQ(serverCopy(), storedText());
    EXPECT_NE(storedText().find("\"diamond\":50"), std::string::npos) << storedText();
    // useDiamond takes no upload argument: it uploads whenever a user is logged in.
    dm->useDiamond(20);
    EXPECT_EQ(serverCopy(), storedText()) << "spending uploads";
    EXPECT_NE(storedText().find("\"diamond\":30"), std::string::npos);

    JavaSide::clearCalls();
    dm->gainDiamond(5, false);
    EXPECT_FALSE(uploaded());
    useBalance(15000);
    // At the limit the gain is refused before anything is saved, so asking for an upload makes no
    // difference.
    dm->gainDiamond(1, true);
    EXPECT_EQ(dm->getUserDiamond(), 15000);
    EXPECT_FALSE(uploaded());
    EXPECT_EQ(userDataStores(), 0);
}

TEST_F(CurrenciesTest, DailyRewardCycleAndDates) {
    // Step 9 is the last of the cycle: completing it wraps the count to 0, and the next completion
    // gives 1.
    useSave(R"({"day_count": 9})");
    EXPECT_TRUE(dm->isDailyRewardAvailable());
    EXPECT_EQ(userDataStores(), 1) << "the missing date list is added and stored";
    dm->dailyRewardComplete();
    EXPECT_EQ(dm->getDayCount(), 0);
    EXPECT_EQ(strings(stored(), "date_reward"), Strings{"20140731"});
    EXPECT_FALSE(dm->isDailyRewardAvailable()) << "taken today";

    // Completing does not ask whether today's reward was taken. It moves the step again but does
    // not add the same date twice, so callers have to check isDailyRewardAvailable first.
    dm->dailyRewardComplete();
    EXPECT_EQ(dm->getDayCount(), 1);
    EXPECT_EQ(strings(stored(), "date_reward"), Strings{"20140731"}) << "one date, two steps";

    // A device clock set back before the last reward day.
    useSave(R"({"date_reward": ["20140901"]})");
    // Availability needs a day later than the last one listed. One second before 1 September is
    // too early, and the first second of 2 September is enough.
    JavaSide::setClock("20140831235959", "Asia/Seoul");
    EXPECT_FALSE(dm->isDailyRewardAvailable());
    JavaSide::setClock("20140902000000", "Asia/Seoul");
    EXPECT_TRUE(dm->isDailyRewardAvailable());
    EXPECT_EQ(userDataStores(), 0) << "the list was there";

    useSave(R"({"date_reward": "20140901"})");
    EXPECT_TRUE(dm->isDailyRewardAvailable());
    EXPECT_EQ(strings(tree(), "date_reward"), Strings{}) << "a list of another type is replaced";
}

TEST_F(CurrenciesTest, FirstSpendAfterAPurchaseIsReportedOnce) {
    useSave(R"({"purchasediamond": 0})");
    dm->userFirstUseDiamond("useitem");
    EXPECT_TRUE(JavaSide::webLog().empty());

    // A purchase arms the report and the first spend after it sends the report and sets the number
    // back to 0, which is why the second identical call logs nothing.
    dm->userPurchaseDiamond(120);
    dm->userFirstUseDiamond("unlock_world_by_diamond");
    dm->userFirstUseDiamond("unlock_world_by_diamond");
    EXPECT_EQ(JavaSide::webLog(), Strings{R"({"name":"FIRST_USE","pairs":[["itemname","unlock_world_by_diamond"]]})"});
    EXPECT_EQ(number("purchasediamond"), 0);
    EXPECT_EQ(userDataStores(), 0) << "the caller's next save stores it";

    useSave(R"({"purchasediamond": "120"})");
    dm->userFirstUseDiamond("useitem");
    // The one entry is the report from above: installing a new save does not empty the web log, so
    // a second report would make this 2.
    EXPECT_EQ(JavaSide::webLog().size(), 1u) << "text counts as 0";
}

TEST_F(CurrenciesTest, FlagsSaveWithTheirUploadRule) {
    // Logged in from the start, so a missing upload is due to the rule of the call and not to the
    // login state.
    logIn();
    useSave(R"({"is_new_user": true})");
    EXPECT_FALSE(dm->isNewUser());
    EXPECT_FALSE(dm->didBuyRemoveAdItem());
    dm->buyRemoveAdItem();
    EXPECT_TRUE(dm->didBuyRemoveAdItem());
    EXPECT_EQ(userDataStores(), 1);
    EXPECT_FALSE(uploaded()) << "the ad removal stays local";

    // Pairs the call that sets a flag with the one that reads it, so both uploading flags go
    // through the same checks.
    struct Case {
        std::function<void()> done;
        std::function<bool()> ask;
    } uploading[] = {
        {[this] { dm->boughtIndiaEventItem(); }, [this] { return dm->didBuyIndiaEventItem(); }},
        {[this] { dm->receiveFirstLaunchRewardComplete(); }, [this] { return dm->didReceivedFirstLaunchReward(); }},
    };
    for (const Case& c : uploading) {
        // Clears the earlier calls, so uploaded() can only see what this case sends.
        JavaSide::clearCalls();
        EXPECT_FALSE(c.ask());
        c.done();
        EXPECT_TRUE(c.ask());
        EXPECT_EQ(serverCopy(), storedText());
        EXPECT_TRUE(uploaded());
    }
    // The save began with true here. After the two calls above it holds false, still as a Bool and
    // not as a number.
    auto* isNew = dynamic_cast<Bool*>(stored()->objectForKey("is_new_user"));
    ASSERT_NE(isNew, nullptr);
    EXPECT_FALSE(isNew->getValue());
    EXPECT_FALSE(dm->isNewUser());

    // A number 0 reads as not bought, and so does the text "1".
    useSave(R"({"remove_ad": 0, "did_buy_india_event_item": "1"})");
    EXPECT_FALSE(dm->didBuyRemoveAdItem());
    EXPECT_FALSE(dm->didBuyIndiaEventItem());
}

TEST_F(CurrenciesTest, CostumesOwnedAndWorn) {
    useSave(R"({"costume_list": ["costume.none", "captain"], "select_costume": "costume.none"})");
    EXPECT_EQ(dm->getSelectedCostumeUid(), "costume.none");
    EXPECT_EQ(dm->getUserSelectedCostume(), StringUtil::GetHashCode("costume.none"));
    // Any uid is accepted as the selection, but the lookup goes through the catalogue, which holds
    // only the default costume here, and gives 0 for a uid it does not find. Selecting stores
    // nothing.
    dm->setSelectedCostumeUid("costume.ghost");
    EXPECT_EQ(dm->getUserSelectedCostume(), 0) << "not in the catalogue";
    EXPECT_EQ(userDataStores(), 0);
    dm->setSelectedCostumeUid("costume.none");

    // The rebuild prefixed "captain" in the working set only.
    EXPECT_FALSE(dm->alreadyBoughtCostume("costume.captain"));
    // Buying does not consult the catalogue, which has no rabbit. The save writes the whole
    // working set, and that is how the prefixed captain reaches the list alreadyBoughtCostume
    // reads.
    dm->addCostume("costume.rabbit");
    EXPECT_TRUE(dm->alreadyBoughtCostume("costume.rabbit"));
    EXPECT_TRUE(dm->alreadyBoughtCostume("costume.captain")) << "stored by that save";
    EXPECT_EQ(userDataStores(), 1);
    EXPECT_FALSE(uploaded());

    dm->addCostume("rabbit2");
    EXPECT_EQ(userDataStores(), 1) << "no \"costume.\": nothing changes";
    EXPECT_FALSE(dm->alreadyBoughtCostume("rabbit2"));
}

TEST_F(CurrenciesTest, MuteFlipsTheStoredFlagAndTheVolumes) {
    UserDefault* flags = UserDefault::getInstance();
    // Sets a known starting point on disk, since the flag is not part of the save and could be
    // left over from an earlier run.
    flags->setBoolForKey("muted", false);
    flags->flush();
    AudioEngine* audio = AudioEngine::getInstance();

    dm->toggleMute();
    EXPECT_TRUE(dm->isMuted());
    flags->reload();  // drops what was not flushed
    EXPECT_TRUE(flags->getBoolForKey("muted", false));
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.f);
    EXPECT_EQ(audio->getEffectsVolume(), 0.f);

    dm->toggleMute();
    flags->reload();
    EXPECT_FALSE(dm->isMuted());
    // Unmuting sets fixed volumes, 0.7 for music and 1.0 for effects.
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1.0f);
}

TEST_F(CurrenciesTest, WithoutSaveDataNothingIsWritten) {
    ASSERT_EQ(dm->getUserData(), nullptr);
    // Drops the calls made during set-up, so the empty list at the end speaks for the calls below
    // alone.
    JavaSide::clearCalls();
    dm->gainDiamond(10, true);
    dm->useDiamond(1);
    dm->userPurchaseDiamond(5);
    dm->userFirstUseDiamond("useitem");
    dm->dailyRewardComplete();
    dm->buyRemoveAdItem();
    dm->boughtIndiaEventItem();
    dm->receiveFirstLaunchRewardComplete();
    dm->addCostume("costume.captain");
    // Without a save the answer is false, whereas a save that merely lacks the date list answers
    // true.
    EXPECT_FALSE(dm->isDailyRewardAvailable());
    EXPECT_EQ(dm->getUserDiamond(), 0);
    EXPECT_EQ(dm->getDayCount(), 0);
    EXPECT_FALSE(dm->didBuyRemoveAdItem());
    EXPECT_FALSE(dm->alreadyBoughtCostume("costume.none"));
    EXPECT_EQ(dm->getUserData(), nullptr);
    EXPECT_TRUE(JavaSide::calls().empty());
}
