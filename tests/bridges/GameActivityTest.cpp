/*
 * Covers the free functions that ask the Java activity for identity values, ads and invitations,
 * and the bridge object that passes the activity's answers to a delegate. Most requests queue
 * their answer, which a later pump delivers on the pumping thread, but the tracking prompt calls
 * the delegate before it returns. The bridge holds a plain pointer to its delegate, so several
 * checks are about what happens when that delegate is cleared or destroyed while an answer is
 * still waiting.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "BridgeTest.h"
#include "GameActivity.h"
#include "NativeBridge.h"
#include "Recorders.h"
#include "engine/platform/UserDefault.h"

using testsupport::JavaSide;

using GameActivityTest = BridgeTest;

TEST_F(GameActivityTest, IdentityQuestionsAnswerFromTheIdentityValues) {
    useOwnContent();
    EXPECT_EQ(GAGetStore(), "googlemarket");
    EXPECT_EQ(GAGetAppId(), "app-id");
    EXPECT_EQ(GAGetCmsId(), "cms-id");
    EXPECT_EQ(GAGetPackageName(), "pkg.name");
    EXPECT_EQ(GAMigrateData(), "");
}

TEST_F(GameActivityTest, AdCallsReachTheActivityInOrder) {
    GAInitAd();
    GAShowAd();
    GALoadInterstitialAd();
    GASetADAlignment(3);
    GAShowInterstitialAd(7);
    GAHideAd();
    // The whole call log is compared, so an extra call fails as well as a missing or misplaced
    // one. The Java names must match to the letter, including the capital in LoadInterstitialAd.
    std::vector<std::string> names;
    for (const auto& c : JavaSide::calls()) names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"GameActivity.initAd", "GameActivity.showAd",
                                               "GameActivity.LoadInterstitialAd", "GameActivity.setADAlignment",
                                               "GameActivity.showInterstitialAd", "GameActivity.hideAd"}));
    // The record keeps integers as texts, so 3 is compared with "3".
    EXPECT_EQ(JavaSide::calls("GameActivity.setADAlignment")[0].args[0], std::optional<std::string>("3"));
    EXPECT_EQ(JavaSide::calls("GameActivity.showInterstitialAd")[0].args[0], std::optional<std::string>("7"));
}

TEST_F(GameActivityTest, AnInvitationThatWasSentIsFlaggedAndFlushed) {
    GASendInvitationWithSMS("join me");
    EXPECT_EQ(JavaSide::calls("GameActivity.sendInvitationWithSMS")[0].args[0],
              std::optional<std::string>("join me"));
    auto* store = engine::UserDefault::getInstance();
    store->reload();  // only what was flushed survives this
    // The default is false, so true can come only from the stored value.
    EXPECT_TRUE(store->getBoolForKey("send_invitation", false));
}

TEST_F(GameActivityTest, AnInvitationThatThrewIsNotFlagged) {
    // The flag may be set only once the Java call has returned normally. Setting it ahead of the
    // call would mark an invitation that never went out.
    JavaSide::throwOnce("GameActivity.sendInvitationWithSMS");
    GASendInvitationWithSMS("join me");
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("send_invitation", false));
}

TEST_F(GameActivityTest, RequestsAreAnsweredOnALaterPumpOnTheRenderingThread) {
    Journal j;
    RecordingBridgeDelegate d(j);
    auto* bridge = NativeBridge::sharedManager();
    bridge->setDelegate(&d);
    // Replaces the Java side's answer for this one method. The other two requests keep the answers
    // they give by default.
    JavaSide::setAnswer("GameActivity.checkEligibleAllContents", std::string("false"));

    bridge->requestPermissions();
    bridge->requestSocialWarn();
    bridge->checkEligibleAllContents();
    // None of the three answers arrives inside its request. They wait in the queue, and one pump
    // then delivers all three in the order they were asked.
    EXPECT_TRUE(j.lines.empty());
    EXPECT_EQ(JavaSide::pump(), 3);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"confirmPermissions true", "onRequestSocialWarn",
                                                 "onEligibleAllContents false"}));
    // The journal notes the thread of its last entry. The callbacks must run on the thread that
    // pumps, which here is the test's own.
    EXPECT_EQ(j.lastThread, std::this_thread::get_id());

    JavaSide::setAnswer("GameActivity.confirmPermissions", std::string("false"));
    bridge->requestPermissions();
    JavaSide::pump();
    EXPECT_EQ(j.lines.back(), "confirmPermissions false");
}

TEST_F(GameActivityTest, TheTrackingPromptClosesBeforeTheCallReturns) {
    Journal j;
    RecordingBridgeDelegate d(j);
    auto* bridge = NativeBridge::sharedManager();
    bridge->setDelegate(&d);
    bridge->showATTPopup();
    // There is no pump before this check: the delegate was called from within showATTPopup(), and
    // nothing is left in the queue afterwards.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"onCloseATTPopup"}));
    EXPECT_EQ(JavaSide::pendingCallbacks(), 0);
}

TEST_F(GameActivityTest, WithoutADelegateOrAfterItIsGoneAnswersAreDropped) {
    Journal j;
    auto* bridge = NativeBridge::sharedManager();
    {
        RecordingBridgeDelegate kept(j);
        bridge->setDelegate(&kept);
        // The delegate object is still alive here and only the registration is cleared. Both kinds
        // of answer, the immediate one and the queued one, must then go nowhere.
        bridge->setDelegate(nullptr);
        bridge->showATTPopup();
        bridge->requestPermissions();
        JavaSide::pump();
    }
    EXPECT_TRUE(j.lines.empty());

    // Held by a pointer so that the test can destroy it at a chosen moment, between the request
    // and its answer.
    auto gone = std::make_unique<RecordingBridgeDelegate>(j);
    bridge->setDelegate(gone.get());
    bridge->requestPermissions();
    gone.reset();  // the screen goes before the answer comes
    // Destroying the delegate has to clear the bridge's pointer too. Otherwise the pump below
    // would call into a deleted object.
    EXPECT_EQ(bridge->getDelegate(), nullptr);
    // The answer is still delivered to the native side and counted, but it finds no delegate and
    // is dropped.
    EXPECT_EQ(JavaSide::pump(), 1);
    EXPECT_TRUE(j.lines.empty());

    // A delegate that is no longer the listener leaves the current one alone.
    RecordingBridgeDelegate current(j);
    bridge->setDelegate(&current);
    { RecordingBridgeDelegate other(j); }
    // A delegate's end may clear the pointer only when the pointer is its own. Clearing it without
    // that comparison would cut off the current listener here.
    EXPECT_EQ(bridge->getDelegate(), &current);
}
