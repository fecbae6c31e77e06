/*
 * Drives the coupon button of the main menu and the special-world menu through one shared set of
 * tests. Each menu is described by a small table of callbacks, so a test loops over both and runs
 * the same steps: load a save, open the menu, script the Java side's answer, press, then deliver
 * the waiting callbacks. Answers are queued rather than immediate, which lets a test look at the
 * state between the press and the result. The Java call list, the sound record and the ad record
 * are shared, so they are cleared after a menu opens and before the press that is measured.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "AdmobManager.h"
#include "GameActivity.h"
#include "CouponRegistration.h"
#include "MainMenuLayer.h"
#include "PromotionFixture.h"
#include "QVGameCoupon.h"
#include "SpecialWorldMenuLayer.h"
#include "SpecialWorldMenuScene.h"
#include "engine/scene/Director.h"

using namespace engine;
using testsupport::JavaCall;
using testsupport::JavaSide;
using testsupport::launcherFrames;
using testsupport::PromotionTest;
using Args = std::vector<std::optional<std::string>>;

namespace {

// One menu with a coupon button, as the table drives it.
struct CouponMenu {
    const char* name;
    // Opens the menu with the player's balance; null when it failed.
    std::function<QVGameCouponHandler*(int diamonds)> open;
    // Calls the button's handler directly with a null sender, so neither touch dispatch nor the
    // button item itself takes part.
    std::function<void()> press;
    // Reads the text on screen, which can lag behind the stored balance; the tests compare the two
    // separately.
    std::function<std::string()> diamondLabel;
    // Each state its button ignores: how to enter it and how to leave it.
    std::vector<std::pair<std::function<void()>, std::function<void()>>> busy;
};

// The callbacks capture this fixture and look the menu up at each call, so they follow whichever
// menu was opened last. They must not outlive the test that made them.
class CouponTest : public PromotionTest {
protected:
    CouponMenu mainMenu() {
        return {"main menu",
                [this](int diamonds) -> QVGameCouponHandler* {
                    // The save has to be loaded before the menu is opened, since the tests expect
                    // the new menu's label to start from this balance.
                    loadSave(saveText({}, {}, diamonds));
                    return openMenu();
                },
                [this] { menu()->onBtnCoupon(nullptr); },
                [this] { return menu()->getUserDiamondLabel()->getString(); },
                {{[this] { menu()->mMenuState = MENU_CASH_LIST; }, [this] { menu()->mMenuState = MENU_IDLE; }},
                 {[this] { menu()->mMenuState = MENU_COSTUME_SHOP; }, [this] { menu()->mMenuState = MENU_IDLE; }},
                 {[this] { menu()->mMenuState = MENU_DIALOG; }, [this] { menu()->mMenuState = MENU_IDLE; }},
                 {[this] { menu()->mLeaving = true; }, [this] { menu()->mLeaving = false; }}}};
    }
    // Unlike the main menu, whose busy states are all set by writing fields, this one enters its
    // first busy state by really opening the diamond shop and leaves it through the shop's own
    // close handler.
    CouponMenu specialWorldMenu() {
        return {"special-world menu",
                [this](int diamonds) -> QVGameCouponHandler* {
                    loadSave(saveText({}, {}, diamonds));
                    return openSpecialWorldMenu();
                },
                [this] { specialWorldLayer()->onBtnCoupon(nullptr); },
                [this] { return specialWorldLayer()->getUserDiamondLabel()->getString(); },
                {{[this] {
                      specialWorldLayer()->showDiamondShop();
                      // Without this check a shop that failed to open would leave the menu idle,
                      // and the case would not be testing the shop at all.
                      EXPECT_NE(specialWorldLayer()->mShopPanel, nullptr);
                  },
                  [this] { specialWorldLayer()->onCloseTableView(nullptr); }},
                 {[this] { specialWorldLayer()->mPopupOpen = true; }, [this] { specialWorldLayer()->mPopupOpen = false; }},
                 {[this] { specialWorldLayer()->mInTransition = true; },
                  [this] { specialWorldLayer()->mInTransition = false; }}}};
    }
    std::vector<CouponMenu> menus() { return {mainMenu(), specialWorldMenu()}; }

    SpecialWorldMenuLayer* openSpecialWorldMenu() {
        SpecialWorldMenuScene* next = SpecialWorldMenuScene::create();
        // A fatal ASSERT_NE cannot be used here because the function returns a value; callers
        // assert on the returned layer instead.
        EXPECT_NE(next, nullptr);
        scene = next;
        engine::Director* director = engine::Director::getInstance();
        // A director that already runs a scene gets a replacement, otherwise the scene is started
        // as the first one. The tests reach the first branch whenever they open this menu after
        // another.
        if (director->getRunningScene())
            director->replaceScene(next);
        else
            director->runWithScene(next);
        // One frame passes before the layer is looked up, so callers receive a menu that has been
        // through the scene change.
        launcherFrames(1);
        return specialWorldLayer();
    }
    // Gives null when the current scene is not a BaseScene or its base node is another kind of
    // layer, for example while the main menu is open.
    SpecialWorldMenuLayer* specialWorldLayer() const {
        auto* base = dynamic_cast<BaseScene*>(scene);
        return base ? dynamic_cast<SpecialWorldMenuLayer*>(base->getBaseNode()) : nullptr;
    }

    static std::vector<JavaCall> pages() { return JavaSide::calls("QVGameCoupon.showRegisterPageWithTimeZone"); }
    // Every answer waiting, the page's result and its close among them, a
    // run each.
    static void answerPage() {
        // An answer may queue a further one, so the loop goes on until none is left. The bound of
        // 50 keeps a callback that queues itself forever from hanging the test; the check below
        // then reports what remains.
        for (int i = 0; i < 50 && JavaSide::pendingCallbacks() > 0; ++i) JavaSide::pump();
        EXPECT_EQ(JavaSide::pendingCallbacks(), 0);
    }
};

}  // namespace

// Walks one balance across the limit of 15000: 14999 is still below it, so the page opens and 500
// is added in full to give 15499, and the next press is refused. The exact limit is tried last
// with a fresh save.
TEST_F(CouponTest, BelowTheLimitThePageOpensWithTheTimeZoneAndItsCouponIsAdded) {
    for (const CouponMenu& m : menus()) {
        SCOPED_TRACE(m.name);
        // Nine hours east are 9 * 3600 = 32400 seconds, the number expected in the page's second
        // argument.
        JavaSide::setClock("20260315120000", "+09:00");
        QVGameCouponHandler* handler = m.open(14999);
        ASSERT_NE(handler, nullptr);
        JavaSide::clearCalls();
        AudioEngine::getInstance()->reset();
        // The answer is scripted before the press but only arrives in answerPage, so the checks in
        // between see the page open and the balance untouched.
        JavaSide::scriptCouponResult(true, std::string("500"));
        m.press();
        EXPECT_EQ(buttonSounds(), 1u);
        ASSERT_EQ(pages().size(), 1u);
        EXPECT_EQ(pages()[0].args, (Args{std::nullopt, "+32400", "0"})) << "no app argument, no extras";
        // The press must have registered this very menu as the receiver of the result.
        EXPECT_EQ(QVGameCoupon::sharedInstance()->getHandler(), handler);
        answerPage();
        EXPECT_EQ(dm->getUserDiamond(), 15499) << "the limit is tested before adding";
        EXPECT_EQ(m.diamondLabel(), "15499");

        // Now at the limit: the notice, no page.
        JavaSide::clearCalls();
        m.press();
        EXPECT_TRUE(pages().empty());
        const auto boxes = JavaSide::calls("QVGameMsgBox.showMsgBox");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].args[0], dm->getLocalizedString("notice"));
        EXPECT_EQ(boxes[0].args[1], dm->getLocalizedString("msg_cannot_enter_mine_coupon"));
        EXPECT_EQ(boxes[0].args[3], "0");
        const auto buttons = JavaSide::calls("QVGameMsgBox.addBtn");
        ASSERT_EQ(buttons.size(), 1u);
        EXPECT_EQ(buttons[0].args[0], dm->getLocalizedString("ok"));
        // The sound record was last reset before the first press, so two sounds mean one for each
        // press, the refused one included.
        EXPECT_EQ(buttonSounds(), 2u) << "the sound comes before the test";

        m.open(15000);
        JavaSide::clearCalls();
        m.press();
        EXPECT_TRUE(pages().empty()) << "exactly 15000";
        // The calls were cleared after this second opening, so the single notice belongs to this
        // press and not to the one at 15499.
        EXPECT_EQ(JavaSide::calls("QVGameMsgBox.showMsgBox").size(), 1u);
    }
}

TEST_F(CouponTest, TheTimeZoneTextCarriesTheSignAndTheSeconds) {
    struct Case {
        const char* zone;
        // Only an offset above zero gets a plus, so UTC reads "-0". Half hours count too: 5 * 3600
        // + 1800 = 19800, and 3 * 3600 + 1800 = 12600 with a minus for the western zone.
        const char* text;
    } cases[] = {{"UTC", "-0"}, {"+05:30", "+19800"}, {"-03:30", "-12600"}, {"-05:00", "-18000"}};
    for (const CouponMenu& m : menus()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(m.name) + " " + c.zone);
            JavaSide::setClock("20260315120000", c.zone);
            ASSERT_NE(m.open(100), nullptr);
            JavaSide::clearCalls();
            m.press();
            ASSERT_EQ(pages().size(), 1u);
            EXPECT_EQ(pages()[0].args[1], c.text);
            // The page is answered in each round so that no callback is left waiting when the next
            // zone opens its menu.
            answerPage();
        }
    }
    // The magnitude 2147483648 does not fit in an int, so the text cannot be made by negating the
    // value as an int first.
    EXPECT_EQ(CouponRegistration::timeZoneText(INT_MIN), "-2147483648");
    EXPECT_EQ(CouponRegistration::timeZoneText(1), "+1");
}

// Separates two effects of an answer: success refreshes the label whatever the message says, while
// diamonds are added only for a leading positive number. "30abc" gives 30 and " +7" gives 7, but
// "99999999999" is beyond an int and gives nothing. A failed result does neither, even with "500".
TEST_F(CouponTest, OnlyASuccessfulResultWithAPositiveAmountGrants) {
    struct Case {
        bool ok;
        std::optional<std::string> message;
        int granted;
        bool refreshed;
    } cases[] = {
        {true, std::string("0"), 0, true},     {true, std::string("-5"), 0, true},
        {true, std::string(""), 0, true},      {true, std::string("abc"), 0, true},
        {true, std::nullopt, 0, true},         {true, std::string("30abc"), 30, true},
        {true, std::string(" +7"), 7, true},   {true, std::string("99999999999"), 0, true},
        {false, std::string("500"), 0, false},
    };
    for (const CouponMenu& m : menus()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(m.name) + " [" + c.message.value_or("null") + "] " + (c.ok ? "ok" : "failed"));
            ASSERT_NE(m.open(100), nullptr);
            JavaSide::scriptCouponResult(c.ok, c.message);
            m.press();
            // A stale label shows whether the answer refreshed it.
            dm->gainDiamond(1, false);
            // The balance is now 101 while the label still says 100. After "30abc" both must read
            // 131; after "abc" both 101; after the failure the label stays at 100.
            answerPage();
            EXPECT_EQ(dm->getUserDiamond(), 101 + c.granted);
            EXPECT_EQ(m.diamondLabel(), std::to_string(c.refreshed ? 101 + c.granted : 100));
        }
    }
    // The amount that is too large is not dropped silently: its text has to appear in a warning.
    EXPECT_TRUE(log.contains(LogLevel::Warn, "CouponRegistration", "99999999999")) << log.dump();
}

TEST_F(CouponTest, TheButtonIsIgnoredWhileTheMenuIsBusy) {
    for (const CouponMenu& m : menus()) {
        SCOPED_TRACE(m.name);
        ASSERT_NE(m.open(100), nullptr);
        // The states are entered one at a time and left again before the next, so each must block
        // the button on its own.
        for (std::size_t i = 0; i < m.busy.size(); ++i) {
            SCOPED_TRACE(i);
            m.busy[i].first();
            JavaSide::clearCalls();
            AudioEngine::getInstance()->reset();
            m.press();
            // No Java call of any kind may be made, which rules out the limit notice as well as
            // the page.
            EXPECT_TRUE(JavaSide::calls().empty());
            EXPECT_EQ(buttonSounds(), 0u);
            m.busy[i].second();
        }
        // Idle again, the button answers.
        m.press();
        // This also proves that the ignored presses left nothing behind that blocks the button
        // once the menu is idle.
        EXPECT_EQ(pages().size(), 1u);
    }
}

// The result is still queued when the scene is replaced. The handler must be gone at once, before
// a frame has run, so that the success for 50 arriving later finds no menu and the balance stays
// at 100.
TEST_F(CouponTest, ALateResultAfterASceneChangeReachesNoMenu) {
    for (const CouponMenu& m : menus()) {
        SCOPED_TRACE(m.name);
        ASSERT_NE(m.open(100), nullptr);
        JavaSide::scriptCouponResult(true, std::string("50"));
        m.press();
        Utils::replaceScene(Scene::create());
        EXPECT_EQ(QVGameCoupon::sharedInstance()->getHandler(), nullptr);
        answerPage();
        launcherFrames(2);
        EXPECT_EQ(dm->getUserDiamond(), 100);
    }
}

TEST_F(CouponTest, TheVersionTestAnswersFalseOnlyForANewerApp) {
    struct Case {
        const char* setting;
        const char* app;
        bool allowed;
    } cases[] = {
        {"1", "1.0.1", false}, {"2.0", "1.9", true},  {"1.5", "1,5", true}, {"1.10", "1.2", true},
        {"", "3", true},       {"3", "", true},       {"1.2", "1.2", true}, {"1.2", "1.3", false},
        {"1.x", "1.0", true},  {"1", "99999999999", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CouponRegistration::versionAllowsCoupon(c.setting, c.app), c.allowed) << c.setting << " / " << c.app;

    // The menu asks the setting (default "1") and the app's version.
    MainMenuLayer* layer = openMenu();
    ASSERT_NE(layer, nullptr);
    JavaSide::setAnswer("QVGameUtils.getAppVersion", std::string("1.0.1"));
    EXPECT_FALSE(layer->verCheckForCoupon());
    JavaSide::setAnswer("QVGameUtils.getAppVersion", std::string("1"));
    EXPECT_TRUE(layer->verCheckForCoupon());
    SpecialWorldMenuLayer* special = openSpecialWorldMenu();
    ASSERT_NE(special, nullptr);
    // The answer "1" set for the main menu is still in force here, so both menus are tested
    // against the same app version before it is raised to "2".
    EXPECT_TRUE(special->verCheckForCoupon());
    JavaSide::setAnswer("QVGameUtils.getAppVersion", std::string("2"));
    EXPECT_FALSE(special->verCheckForCoupon());
}

TEST_F(CouponTest, TheSpecialWorldMenuHidesTheBannerForThePageAndShowsItAfterWhenOneIsAvailable) {
    for (bool available : {true, false}) {
        SCOPED_TRACE(available ? "an ad is available" : "no ad");
        JavaSide::setAdsOn(available);
        ASSERT_NE(openSpecialWorldMenu(), nullptr);
        // The banner is requested and the pump delivers the outcome, which makes availability
        // follow the ad switch. The record is then cleared so that only the press and the page's
        // answer are seen.
        AdBridge::sharedManager()->Cache("banner");
        JavaSide::pump();
        ASSERT_EQ(AdmobManager::sharedManager()->availableAd("banner"), available);
        ads.clear();
        specialWorldLayer()->onBtnCoupon(nullptr);
        // Checked before the page is answered: hiding belongs to the opening and happens even with
        // no ad available, while showing waits for the answer.
        EXPECT_EQ(ads.calls(), (std::vector<std::string>{"hideAd(banner)"}));
        answerPage();
        if (available)
            EXPECT_EQ(ads.calls(), (std::vector<std::string>{"hideAd(banner)", "showAd(banner)"}));
        else
            EXPECT_EQ(ads.calls(), (std::vector<std::string>{"hideAd(banner)"}));
    }
    // The main menu leaves the ads alone.
    JavaSide::setAdsOn(true);
    // Ads were switched on again just above because the loop's last round left them off.
    ASSERT_NE(openMenu(), nullptr);
    ads.clear();
    menu()->onBtnCoupon(nullptr);
    answerPage();
    EXPECT_TRUE(ads.calls().empty());
    // Over 15000 diamonds the special-world menu opens no page and keeps its banner.
    loadSave(saveText({}, {}, 15000));
    ASSERT_NE(openSpecialWorldMenu(), nullptr);
    ads.clear();
    specialWorldLayer()->onBtnCoupon(nullptr);
    EXPECT_TRUE(ads.calls().empty());
}
