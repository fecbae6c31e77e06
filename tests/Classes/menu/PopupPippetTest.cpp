/*
 * Presses the main menu's partner-app button through onBtnPippet and checks both outcomes: an
 * installed app is started directly, otherwise a PopupPippet is added as a child of the menu
 * layer. Results are read back from the recorded Java calls, the web log and the layer's children,
 * so those records are cleared or counted just before the action being measured. With the popup
 * up, touches and the back key are sent in as a player would send them, to show that the popup
 * takes them before the menu beneath it does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BackBtnManager.h"
#include "GameBuildSettings.h"
#include "NoloUtil.h"
#include "PopupPippet.h"
#include "PromotionFixture.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/textures/SpriteFrameCache.h"
#include "support/TouchInjector.h"

using namespace engine;
using testsupport::JavaSide;
using testsupport::launcherFrames;
using testsupport::PromotionTest;
using testsupport::TouchInjector;
using Args = std::vector<std::optional<std::string>>;

namespace {

class PopupPippetTest : public PromotionTest {
protected:
    // Looks at the layer's direct children only, which is where the popup is attached. Null means
    // that no popup is open, and the tests use it as the sign of closing.
    static PopupPippet* popupOf(MainMenuLayer* layer) {
        for (Node* child : layer->getChildren())
            if (auto* popup = dynamic_cast<PopupPippet*>(child)) return popup;
        return nullptr;
    }
    // A tap at a point of the design space (y up).
    static void tapAt(const Point& p) {
        // In GL mode the injector takes y upwards, so node positions can be passed without
        // flipping. The frame that follows lets the callers check the state after the tap has been
        // handled.
        TouchInjector(TouchInjector::Coords::GL).tap(p);
        launcherFrames(1);
    }
};

}  // namespace

TEST_F(PopupPippetTest, AnInstalledPartnerAppIsStartedAndNoPopupShows) {
    JavaSide::setInstalledPackages({GameBuildSettings::kPartnerPackage});
    MainMenuLayer* layer = openMenu();
    ASSERT_NE(layer, nullptr);
    // Opening the menu may have made Java calls of its own. Clearing them here leaves just those
    // of the button.
    JavaSide::clearCalls();
    layer->onBtnPippet(nullptr);
    EXPECT_EQ(events("onBtnPippet"), (std::vector<std::string>{R"({"name":"onBtnPippet","pairs":[]})"}));
    const auto runs = JavaSide::calls("QVGameAppLaunch.runApp");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].args, (Args{GameBuildSettings::kPartnerPackage, GameBuildSettings::kPartnerScheme}));
    EXPECT_EQ(popupOf(layer), nullptr);
    EXPECT_EQ(layer->mMenuState, MENU_IDLE);
}

TEST_F(PopupPippetTest, WithoutTheAppThePopupOfTheLanguageSwallowsTouchesAndItsInstallOpensTheStore) {
    // The language has to be set before the menu and popup are built, since the popup picks its
    // layout file by it. Each pass opens a new menu.
    for (const char* language : {"en", "ko"}) {
        SCOPED_TRACE(language);
        NoloUtil::setCurrentLanguageCode(language);
        MainMenuLayer* layer = openMenu();
        ASSERT_NE(layer, nullptr);
        layer->onBtnPippet(nullptr);
        PopupPippet* popup = popupOf(layer);
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(log.contains(LogLevel::Warn, "LayoutReader", "")) << log.dump();
        EXPECT_EQ(popup->getPosition(), Point(568, 320));
        EXPECT_EQ(popup->getZOrder(), 99);
        // The popup leaves the menu idle, unlike the unlock dialogs, which put it into
        // MENU_DIALOG. It has to hold back touches by itself.
        EXPECT_EQ(layer->mMenuState, MENU_IDLE);
        // The background of the language's file.
        SpriteFrame* frame =
            SpriteFrameCache::getInstance()->spriteFrameByName(std::string("popup_pippet_") + language + ".png");
        ASSERT_NE(frame, nullptr);
        bool shown = false;
        for (Node* child : popup->getChildren())
            if (auto* sprite = dynamic_cast<Sprite*>(child)) shown = shown || sprite->isFrameDisplayed(frame);
        EXPECT_TRUE(shown);
        TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
        EXPECT_EQ(touches->getPriority(static_cast<TouchDelegate*>(popup)), -302);
        ASSERT_NE(popup->getMenu(), nullptr);
        // The popup's own menu is registered one step apart from the popup, -303 against -302, so
        // that the install button gets a touch the popup would otherwise swallow.
        EXPECT_EQ(touches->getPriority(static_cast<TouchDelegate*>(popup->getMenu())), -303);

        // The coupon button beneath does not hear the finger.
        JavaSide::clearCalls();
        MenuItemImage* coupon = layer->getBtnCoupon();
        ASSERT_NE(coupon, nullptr);
        tapAt(coupon->getParent()->convertToWorldSpace(coupon->getPosition()));
        EXPECT_TRUE(JavaSide::calls("QVGameCoupon.showRegisterPageWithTimeZone").empty());
        EXPECT_EQ(popupOf(layer), popup);

        // The install button, 140 points below the middle.
        const std::size_t installed = events("onBtnPippetInstall").size();
        // 320 - 140 = 180. The event count taken before this tap makes the check hold in the
        // second pass too, when the log may still carry the first pass's event.
        tapAt(Point(568, 180));
        const auto sent = events("onBtnPippetInstall");
        ASSERT_EQ(sent.size(), installed + 1);
        EXPECT_EQ(sent.back(), R"({"name":"onBtnPippetInstall","pairs":[]})");
        const auto installs = JavaSide::calls("QVGameAppLaunch.installApp");
        ASSERT_EQ(installs.size(), 1u);
        EXPECT_EQ(installs[0].args, (Args{"googlemarket", GameBuildSettings::kPartnerPackage, "", ""}));
        EXPECT_EQ(popupOf(layer), nullptr);
        // Closing must also end the popup's registration, or a removed layer would go on taking
        // touches.
        EXPECT_FALSE(touches->isRegistered(static_cast<TouchDelegate*>(popup)));
        JavaSide::clearCalls();
        launcherFrames(1);
    }
}

TEST_F(PopupPippetTest, TheBackKeyClosesThePopupAndTheNextReachesTheMenu) {
    MainMenuLayer* layer = openMenu();
    ASSERT_NE(layer, nullptr);
    layer->onBtnPippet(nullptr);
    PopupPippet* popup = popupOf(layer);
    ASSERT_NE(popup, nullptr);
    // The popup becomes the current back handler while it is open and hands the role back to the
    // layer when it closes.
    EXPECT_EQ(BackBtnManager::Inst()->getCurrHandler(), popup);
    JavaSide::clearCalls();
    back();
    launcherFrames(1);
    EXPECT_EQ(popupOf(layer), nullptr);
    EXPECT_TRUE(JavaSide::calls("QVGameAppLaunch.installApp").empty());
    EXPECT_TRUE(JavaSide::calls("QVGameMsgBox.showMsgBox").empty()) << "the menu did not hear it";
    EXPECT_EQ(BackBtnManager::Inst()->getCurrHandler(), layer);
    back();
    launcherFrames(1);
    EXPECT_EQ(JavaSide::calls("QVGameMsgBox.showMsgBox").size(), 1u) << "the menu's exit question";
}

TEST_F(PopupPippetTest, TheButtonDoesNothingOutsideIdleOrWhileLeaving) {
    MainMenuLayer* layer = openMenu();
    ASSERT_NE(layer, nullptr);
    const std::size_t logged = JavaSide::webLog().size();
    JavaSide::clearCalls();
    // The two refusals are tried one at a time: the state goes back to idle before mLeaving is
    // set, so the second press is refused by mLeaving alone.
    layer->mMenuState = MENU_COSTUME_SHOP;
    layer->onBtnPippet(nullptr);
    layer->mMenuState = MENU_IDLE;
    layer->mLeaving = true;
    layer->onBtnPippet(nullptr);
    EXPECT_EQ(popupOf(layer), nullptr);
    // A press that is accepted logs onBtnPippet first, so an unchanged log length shows that the
    // guard stands before the logging.
    EXPECT_EQ(JavaSide::webLog().size(), logged);
    EXPECT_TRUE(JavaSide::calls().empty());
}
