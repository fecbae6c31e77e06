#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AdmobManager.h"
#include "DataManager.h"
#include "QVGameUtils.h"
#include "SocialFixture.h"
#include "TNKManager.h"
#include "engine/nodes/Node.h"
#include "support/LogCapture.h"

using testsupport::JavaSide;
using Lines = std::vector<std::string>;

namespace {

struct AdRecorder final : AdmobDelegate {
    Lines events;
    void admobDidDismissScreen(const char* type, int amount) override {
        events.push_back(std::string("reward ") + type + " " + std::to_string(amount));
    }
    void admobStartLoadingAd() override { events.push_back("start"); }
    void admobCompleteLoadedAd() override { events.push_back("complete"); }
    void admobCloseAd() override { events.push_back("close"); }
};

// Counts notices only. The delegate's callback takes no amount, unlike the manager's own
// onTnkPurchaseItem(int), so tests read the amount from the balance.
struct WallRecorder final : TNKDelegate {
    int told = 0;
    void onTnkPurchaseItem() override { ++told; }
};

// The kinds the Java side was asked about, shown, loaded or hidden, in order.
Lines adCalls() {
    // The outer loop walks the call log, so the result keeps call order across the four methods. A
    // "GameActivity.showAd" call with "banner" becomes "showAd banner"; a call with a null
    // argument, or with more than one, is left out.
    Lines out;
    for (const auto& call : JavaSide::calls()) {
        for (const char* method : {"isAdAvailable", "showAd", "cacheAd", "hideAd"})
            if (call.name == std::string("GameActivity.") + method && call.args.size() == 1 && call.args[0])
                out.push_back(std::string(method) + " " + *call.args[0]);
    }
    return out;
}

}  // namespace

class AdsTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        ads = AdmobManager::sharedManager();
        // gtest builds a new fixture, and with it a new recorder, for each test, so the shared
        // manager has to be given the current one here.
        ads->setDelegate(&recorder);
    }
    void disableInterstitials() {
        dm->parseGameDataFromJSON(R"({"setting": {"interstitial_ad_enabled": 0}})");
        // A failed ASSERT leaves only this helper: the calling test is marked failed but its body
        // still runs on.
        ASSERT_FALSE(dm->isInterstitialAdEnabled());
    }

    AdmobManager* ads = nullptr;
    AdRecorder recorder;
};

TEST_F(AdsTest, TheRemoveAdsFlagRefusesAllButRewardedAdsWithoutAskingTheAdLayer) {
    useSave(R"({"remove_ad": 1})");
    // With ads on, the refusals below can come only from the save's remove_ad flag.
    JavaSide::setAdsOn(true);
    EXPECT_FALSE(ads->availableAd("banner"));
    EXPECT_FALSE(ads->availableAd("interstitial"));
    ads->showAd("banner");
    ads->showAd("interstitial");
    ads->cacheAd("interstitial");
    EXPECT_TRUE(adCalls().empty());
    EXPECT_TRUE(recorder.events.empty()) << "a refused kind tells nothing";

    EXPECT_FALSE(ads->availableAd("rewarded")) << "asked, and nothing is loaded";
    EXPECT_EQ(adCalls(), (Lines{"isAdAvailable rewarded"}));

    // The banner is hidden even so, and the wait for it ends.
    JavaSide::clearCalls();
    // The call log was just cleared but the recorder was not, so the single "complete" also shows
    // that the rewarded query told the delegate nothing.
    ads->hideAll();
    EXPECT_EQ(adCalls(), (Lines{"hideAd banner"}));
    EXPECT_EQ(recorder.events, (Lines{"complete"}));
}

TEST_F(AdsTest, WithInterstitialsOffOnlyTheBannerIsHidden) {
    useSave("{}");
    disableInterstitials();
    JavaSide::setAdsOn(true);
    ads->showAd("interstitial");
    ads->hideAd("interstitial");
    ads->hideAd("rewarded");
    EXPECT_TRUE(adCalls().empty());
    EXPECT_TRUE(recorder.events.empty());
    ads->hideAd("banner");
    EXPECT_EQ(adCalls(), (Lines{"hideAd banner"}));
    EXPECT_EQ(recorder.events, (Lines{"complete"}));
    ads->showAd("rewarded");
    // The banner's hide is still in the log, so back() has an element to return and only the
    // newest call is judged.
    EXPECT_EQ(adCalls().back(), "showAd rewarded") << "rewarded ads are not interstitials";
}

TEST_F(AdsTest, CachingAKindAlreadyLoadedOnlyAsks) {
    useSave("{}");
    JavaSide::setAdsOn(true);
    ads->cacheAd("interstitial");
    EXPECT_EQ(adCalls(), (Lines{"isAdAvailable interstitial", "cacheAd interstitial"}));
    // Lets the load begun above finish, so that the second cacheAd finds the ad available and
    // stops after asking.
    pumpAll();
    JavaSide::clearCalls();
    ads->cacheAd("interstitial");
    EXPECT_EQ(adCalls(), (Lines{"isAdAvailable interstitial"}));
    EXPECT_TRUE(ads->availableAd("interstitial"));
}

TEST_F(AdsTest, ADesktopRewardedAdStartsRewardsCutTowardZeroAndCloses) {
    useSave("{}");
    JavaSide::setAdsOn(true);
    // The fraction separates cutting from rounding: 2.9 must reach the delegate as 2, where
    // rounding would give 3.
    JavaSide::setAdReward(std::string("coin"), 2.9);
    ads->cacheAd("rewarded");
    pumpAll();
    ads->showAd("rewarded");
    // "start" arrives inside showAd itself; the other three events need the pump.
    EXPECT_EQ(recorder.events, (Lines{"start"}));
    pumpAll();
    EXPECT_EQ(recorder.events, (Lines{"start", "complete", "reward coin 2", "close"}));
    // Other events change nothing.
    ads->onDidReceiveAd("banner");
    ads->onDidFailToReceiveAdWithError("banner", "no fill");
    EXPECT_EQ(recorder.events.size(), 4u);
    // With no delegate the reward is dropped, and the recorder stays at its four events.
    ads->setDelegate(nullptr);
    ads->onDidRewardedAd("rewarded", "coin", 1);
    EXPECT_EQ(recorder.events.size(), 4u);
}

TEST_F(AdsTest, TheAdUnitsGoToTheAdLayerInItsOrder) {
    ads->initAdmob();
    const auto calls = JavaSide::calls("GameActivity.initAdmob");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args,
              (std::vector<std::optional<std::string>>{"tumbleroo-banner", "tumbleroo-interstitial", "tumbleroo-rewarded"}));
}

// ---- the offer wall ----

class OfferWallTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        wall = TNKManager::sharedManager();
    }
    // Gives each purchase as amount and item, such as "5 point2dia". A null argument turns into an
    // empty string.
    static std::vector<std::string> purchases() {
        std::vector<std::string> out;
        for (const auto& call : JavaSide::calls("GameActivity.purchaseItem"))
            out.push_back(call.args[0].value_or("") + " " + call.args[1].value_or(""));
        return out;
    }
    TNKManager* wall = nullptr;
};

TEST_F(OfferWallTest, TheWallKnowsThePlayerByTheDeviceId) {
    wall->applicationStarted();
    const auto calls = JavaSide::calls("GameActivity.setUserName");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args[0], QVGameUtils::sharedInstance()->getUniqueDeviceId());
}

TEST_F(OfferWallTest, EarnedPointsBecomeSavedDiamondsThenTheListenerIsTold) {
    logIn();
    useSave(R"({"diamond": 10})");
    WallRecorder listener;
    wall->delegate = &listener;
    LogCapture log;
    // Zero points end the matter early, with neither a purchase nor a log line.
    wall->onReturnQueryPoint(0);
    EXPECT_TRUE(purchases().empty());
    EXPECT_FALSE(log.contains("onReturnQueryPoint"));

    JavaSide::setOfferWallPoints(5);
    // Opening the wall is enough: once pumped, the 5 points are reported, spent as "point2dia" and
    // granted, taking the balance from 10 to 15.
    wall->showAdList();
    EXPECT_EQ(JavaSide::calls("GameActivity.showAdList").size(), 1u);
    pumpAll();
    EXPECT_EQ(purchases(), (std::vector<std::string>{"5 point2dia"}));
    EXPECT_TRUE(log.contains(engine::LogLevel::Debug, "TNKManager", "onReturnQueryPoint - 5"));
    EXPECT_EQ(dm->getUserDiamond(), 15);
    // Reads the stored save, since the check above would pass on a change held only in memory.
    EXPECT_EQ(storedNumber("diamond"), 15);
    EXPECT_TRUE(uploaded());
    EXPECT_EQ(listener.told, 1);

    // Nobody listening: the diamonds still come.
    wall->delegate = nullptr;
    JavaSide::setOfferWallPoints(3);
    wall->queryPoint();
    pumpAll();
    EXPECT_EQ(dm->getUserDiamond(), 18);
    EXPECT_EQ(listener.told, 1);
}

TEST_F(OfferWallTest, AtTheLimitThePointsWaitAndBelowItTheGrantMayPassIt) {
    useSave(R"({"diamond": 15000})");
    JavaSide::setOfferWallPoints(5);
    LogCapture log;
    wall->queryPoint();
    pumpAll();
    EXPECT_TRUE(purchases().empty()) << "spent at the limit they would buy nothing";
    EXPECT_TRUE(log.contains(engine::LogLevel::Debug, "TNKManager", "onReturnQueryPoint - 5 kept"));
    EXPECT_EQ(JavaSide::offerWallPoints(), 5);
    JavaSide::clearCalls();
    wall->queryPoint();
    pumpAll();
    EXPECT_TRUE(purchases().empty());
    EXPECT_EQ(JavaSide::offerWallPoints(), 5) << "a later query still reports them";

    // A grant at the limit adds nothing but is still told.
    WallRecorder listener;
    wall->delegate = &listener;
    // Called directly, because a query at the limit keeps the points and would never reach the
    // grant.
    wall->onTnkPurchaseItem(7);
    EXPECT_EQ(dm->getUserDiamond(), 15000);
    EXPECT_EQ(listener.told, 1);

    // The limit is tested against the balance before the grant: 14990 is below 15000, so all 100
    // points are spent and the total ends at 15090.
    useSave(R"({"diamond": 14990})");
    JavaSide::setOfferWallPoints(100);
    wall->queryPoint();
    pumpAll();
    EXPECT_EQ(purchases(), (std::vector<std::string>{"100 point2dia"}));
    EXPECT_EQ(dm->getUserDiamond(), 15090);
}

TEST_F(OfferWallTest, AListenerThatGoesBeforeTheGrantIsNotCalled) {
    useSave(R"({"diamond": 1})");
    auto listener = std::make_unique<WallRecorder>();
    wall->delegate = listener.get();
    WallRecorder other;
    // Destroying the listener clears the manager's pointer to it; otherwise the grant below would
    // call through a dangling pointer.
    listener.reset();
    EXPECT_EQ(wall->delegate, nullptr);
    wall->onTnkPurchaseItem(4);
    EXPECT_EQ(dm->getUserDiamond(), 5);

    // A listener that is not the manager's leaves the manager's alone.
    wall->delegate = &other;
    { WallRecorder passerby; }
    // A dying listener clears the manager's pointer only when it is the one registered.
    EXPECT_EQ(wall->delegate, &other);
    wall->delegate = nullptr;
}

TEST_F(OfferWallTest, ADialogTheManagerHoldsIsRemovedByItsButton) {
    engine::Ref<engine::Node> parent(engine::Node::create());
    engine::Node* dialog = engine::Node::create();
    parent->addChild(dialog);
    wall->onDialogClicked(dialog, 1);
    EXPECT_EQ(dialog->getParent(), parent.get()) << "not held: nothing to answer";
    TNKManagerTestAccess::holdDialog(dialog);
    // Closing neither detaches the dialog nor ends the hold, which is why the click that follows
    // can still remove it.
    wall->onDialogClose(dialog);
    EXPECT_EQ(dialog->getParent(), parent.get());
    wall->onDialogClicked(dialog, 1);
    // Checked through the parent, as the dialog may no longer exist once removed.
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}
