/*
 * Drives the ad and offer wall bridges from the native side and checks both directions. Calls on
 * AdBridge are recorded by JavaSide with their arguments, and the answers wait in a queue until
 * pump runs them. What then reaches a delegate is written to a journal, so a test has to pump
 * before it reads the journal. Ads are off and the offer wall holds 0 points until a test says
 * otherwise.
 */
#include <gtest/gtest.h>

#include "AdmobManager.h"
#include "BridgeTest.h"
#include "GameActivity.h"
#include "Recorders.h"
#include "TNKManager.h"

using engine::LogLevel;
using testsupport::JavaSide;

namespace {
using Args = std::vector<std::optional<std::string>>;
}

class AdBridgeTest : public BridgeTest {
protected:
    AdBridge* ads = AdBridge::sharedManager();
    Journal j;
};

TEST_F(AdBridgeTest, IsAvailableAnswersWhatTheActivitySays) {
    ads->Cache("interstitial");
    // With ads off, Cache queues no callback, so there is nothing to pump.
    EXPECT_EQ(JavaSide::pendingCallbacks(), 0) << "ads are off on the desktop";
    EXPECT_FALSE(ads->IsAvailable("interstitial"));

    JavaSide::setAdsOn(true);
    ads->Cache("interstitial");
    EXPECT_EQ(JavaSide::pump(), 1);
    EXPECT_TRUE(ads->IsAvailable("interstitial"));
    EXPECT_FALSE(ads->IsAvailable("rewarded"));
    // Index 0 is the question asked while ads were off. It reached the activity as well, so the
    // first one after switching on is index 1.
    EXPECT_EQ(JavaSide::calls("GameActivity.isAdAvailable")[1].args, (Args{"interstitial"}));
}

TEST_F(AdBridgeTest, AShownAdStartsRewardsAndClosesAFrameEach) {
    // The recorder lives only as long as the test body; the TearDown of BridgeTest then clears the
    // delegate that pointed to it.
    RecordingAdmobDelegate d(j);
    AdmobManager::sharedManager()->setDelegate(&d);
    JavaSide::setAdsOn(true);
    JavaSide::setAdReward(std::string("diamond"), 2.9);
    ads->Cache("rewarded");
    ads->Cache("banner");
    // One pump for each of the two Cache calls, so that both ads are ready before they are shown.
    JavaSide::pump();
    JavaSide::pump();

    ads->Show("rewarded");
    ads->Show("banner");
    // The rewarded ad takes three pumps, for start, reward and close, and the banner one for its
    // start. The reward of 2.9 arrives as 2.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(JavaSide::pump(), 1);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"completeLoaded", "reward [diamond] 2", "close", "completeLoaded"}));
    EXPECT_FALSE(ads->IsAvailable("rewarded")) << "used up";
    EXPECT_TRUE(ads->IsAvailable("banner"));
    ads->Show("rewarded");
    // The rewarded ad was used up by the first Show, so a second one without a new Cache queues
    // nothing.
    EXPECT_EQ(JavaSide::pendingCallbacks(), 0);
}

TEST_F(AdBridgeTest, TheRewardedAmountReachesTheDelegateCutToAnInt) {
    RecordingAdmobDelegate d(j);
    AdmobManager::sharedManager()->setDelegate(&d);
    // Amounts are cut toward zero, so 2.9 gives 2 and -2.9 gives -2. NaN becomes 0, and values
    // beyond the int range stop at its ends, so 1e12 gives 2147483647. A null type arrives as an
    // empty string.
    struct Case {
        const char* type;
        const char* amount;
        const char* line;
    } cases[] = {
        {nullptr, "2.9", "reward [] 2"},
        {"gold", "-2.9", "reward [gold] -2"},
        {"gold", "NaN", "reward [gold] 0"},
        {"gold", "1e12", "reward [gold] 2147483647"},
        {"gold", "-1e12", "reward [gold] -2147483648"},
        {"gold", "Infinity", "reward [gold] 2147483647"},
    };
    for (const auto& c : cases) {
        j.lines.clear();
        JavaSide::fire("GameActivity.onDidRewardedAd", {"rewarded", c.type, c.amount});
        JavaSide::pump();
        EXPECT_EQ(j.lines, (std::vector<std::string>{c.line})) << c.amount;
    }
    // Receive and fail tell nothing; without a delegate nothing is told.
    JavaSide::fire("GameActivity.onDidReceiveAd", {nullptr});
    JavaSide::fire("GameActivity.onDidFailToReceiveAdWithError", {"banner", "no fill"});
    AdmobManager::sharedManager()->setDelegate(nullptr);
    JavaSide::fire("GameActivity.onDidStartAd", {"banner"});
    JavaSide::pump();
    // The one line left comes from the last case above, since the journal is cleared at the start
    // of each round. A count of 1 therefore means nothing was added.
    EXPECT_EQ(j.lines.size(), 1u);
}

TEST_F(AdBridgeTest, QueriedPointsAreSpentOnDiamondsAndTheDelegateIsTold) {
    RecordingTNKDelegate d(j);
    TNKManager::sharedManager()->delegate = &d;
    // The points come back through a callback, and TNKManager answers them with a purchase. At 0
    // points it must not ask for one.
    ads->queryPoints();
    JavaSide::pump();
    EXPECT_TRUE(JavaSide::calls("GameActivity.purchaseItem").empty()) << "0 points buy nothing";

    JavaSide::setOfferWallPoints(5);
    LogCapture log;
    ads->queryPoints();
    // This pump delivers the 5 points, and the purchase is requested while it runs. Its result is
    // queued for the next pump, which is why the journal is still empty below.
    EXPECT_EQ(JavaSide::pump(), 1);
    EXPECT_EQ(JavaSide::calls("GameActivity.purchaseItem")[0].args, (Args{"5", "point2dia"}));
    EXPECT_TRUE(log.contains(LogLevel::Debug, "TNKManager", "onReturnQueryPoint - 5")) << log.dump();
    EXPECT_TRUE(j.lines.empty());
    EXPECT_EQ(JavaSide::pump(), 1);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"tnkPurchase"}));
    // The purchase took all 5 points, so a later query could not spend them again.
    EXPECT_EQ(JavaSide::offerWallPoints(), 0);

    // More than held, or another item, buys nothing.
    JavaSide::setOfferWallPoints(3);
    ads->purchaseItem(4, "point2dia");
    // The amount is covered here, so it is the item name alone that stops the purchase.
    ads->purchaseItem(3, "other");
    EXPECT_EQ(JavaSide::pendingCallbacks(), 0);
    EXPECT_EQ(JavaSide::offerWallPoints(), 3);
}

TEST_F(AdBridgeTest, TheOtherCallsReachTheActivityBesideTheOldOverloads) {
    ads->InitAdmob("u1", "u2", "u3");
    ads->applicationStarted();
    ads->setUserName("device-1");
    ads->showAdList();
    ads->Hide("banner");
    // The free functions reach the same Java method names as Hide and Show but pass no ad kind, so
    // their recorded arguments are empty.
    GAHideAd();
    ads->Show("banner");
    GAShowAd();
    std::vector<std::string> names;
    for (const auto& c : JavaSide::calls()) names.push_back(c.name);
    // Eight calls were made and seven are listed: applicationStarted leaves no call on the Java
    // side.
    EXPECT_EQ(names, (std::vector<std::string>{"GameActivity.initAdmob", "GameActivity.setUserName",
                                               "GameActivity.showAdList", "GameActivity.hideAd", "GameActivity.hideAd",
                                               "GameActivity.showAd", "GameActivity.showAd"}));
    EXPECT_EQ(JavaSide::calls("GameActivity.initAdmob")[0].args, (Args{"u1", "u2", "u3"}));
    EXPECT_EQ(JavaSide::calls("GameActivity.setUserName")[0].args, (Args{"device-1"}));
    EXPECT_EQ(JavaSide::calls("GameActivity.hideAd")[0].args, (Args{"banner"}));
    EXPECT_TRUE(JavaSide::calls("GameActivity.hideAd")[1].args.empty());
    EXPECT_TRUE(JavaSide::calls("GameActivity.showAd")[1].args.empty());
}
