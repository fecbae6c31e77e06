/*
 * Works the main menu's settings dialog, the text panel opened from it and the cafe's event notice
 * by calling the layer's click handlers with button tags. Platform answers come through JavaSide:
 * a test sets an answer or a clock, clicks, and calls pump where the answer is delivered later.
 * Facebook calls and banner requests are recorded by two members of the fixture, and logs are
 * cleared just before the step whose calls matter. Handlers depend on the menu state, so the
 * dialog opens only from idle, and closing it or its panel returns there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Dialog.h"
#include "FBManager.h"
#include "ImageDialog.h"
#include "IntroScene.h"
#include "ListPanelFixture.h"
#include "NoloUtil.h"
#include "QVChatManager.h"
#include "QVGameProperty.h"
#include "Utils.h"
#include "engine/platform/UserDefault.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "support/ChatScope.h"
#include "support/FBUIBridgeScope.h"
#include "support/SocialManagersReset.h"
#include "support/jvm/AdBridgeCalls.h"

using namespace engine;
using testsupport::JavaSide;
using testsupport::launcherFrames;

namespace {

// Compares the picture now shown by the button with the cached frame of that name. A null button,
// or one that is not an image item with a sprite, gives false and not a crash.
bool shows(Node* button, const char* frame) {
    auto* item = dynamic_cast<MenuItemImage*>(button);
    auto* sprite = item ? dynamic_cast<Sprite*>(item->getNormalImage()) : nullptr;
    return sprite && sprite->isFrameDisplayed(SpriteFrameCache::getInstance()->spriteFrameByName(frame));
}

// Finds the first label among the direct children, or null when there is none. The button itself
// must not be null, so tests check it first where it could be missing.
LabelTTF* captionOf(Node* button) {
    for (Node* child : button->getChildren())
        if (auto* label = dynamic_cast<LabelTTF*>(child)) return label;
    return nullptr;
}

// Lists the pages opened since the calls were last cleared. A call without an address still adds
// an empty entry, so the number of entries always matches the number of calls.
std::vector<std::string> pagesOpened() {
    std::vector<std::string> out;
    for (const auto& call : JavaSide::calls("QVGameUtils.openWebPage")) out.push_back(call.args[0].value_or(""));
    return out;
}

}  // namespace

// Adds social state and call recording to the list panel fixture. Both recorders are members, so
// they exist before SetUp and until after TearDown, and calls made while the menu is set up or
// torn down reach them too.
class MainMenuSettingsTest : public testsupport::ListPanelTest {
protected:
    // Logins and switches left by an earlier test are dropped here, after the base has finished
    // its own setup.
    void SetUp() override {
        ListPanelTest::SetUp();
        resetSocialManagers();
    }
    // The reset comes last, so that anything the base teardown still changes in the managers is
    // cleared as well.
    void TearDown() override {
        ListPanelTest::TearDown();
        resetSocialManagers();
    }
    // Returns whatever dialog the layer holds after the click. That is null when the menu was not
    // idle, since nothing opens then.
    Dialog* openSettings(testsupport::PanelMenu* layer) {
        layer->onSetting(nullptr);
        return layer->mDialog.get();
    }
    // Searches the whole subtree, so a test need not know how deeply a button is nested in the
    // dialog.
    static Node* button(Node* dialog, int tag) { return Utils::getChildByTagRecursive(dialog, tag); }

    testsupport::FBUIBridgeScope facebook;
    testsupport::AdBridgeCalls adCalls;
};

TEST_F(MainMenuSettingsTest, TheDialogOpensWhenIdleWithItsCaptionsAndSwitches) {
    testsupport::PanelMenu* layer = openPanelMenu();
    ASSERT_NE(layer, nullptr);
    // Any state other than idle would do here: the click must be ignored without leaving a dialog
    // behind.
    layer->mMenuState = MENU_FRIEND_RANK;
    layer->onSetting(nullptr);
    EXPECT_EQ(layer->mDialog.get(), nullptr) << "only when idle";
    layer->mMenuState = MENU_IDLE;
    // Leaves only the calls made by opening the dialog, so the hideAd below must come from it.
    adCalls.clear();
    Dialog* dialog = openSettings(layer);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTag(), MAINMENU_DIALOG_SETTINGS);
    EXPECT_EQ(dialog->getParent(), layer);
    EXPECT_EQ(dialog->getZOrder(), 99);
    EXPECT_EQ(layer->mMenuState, MENU_DIALOG);
    EXPECT_TRUE(adCalls.called("hideAd(banner)"));
    EXPECT_TRUE(shows(button(dialog, SETTING_BTN_SOUND), "btn_soundon.png"));
    // The expected picture follows the current chat setting, because this test does not set the
    // switch itself.
    EXPECT_TRUE(shows(button(dialog, SETTING_BTN_CHAT),
                      QVChatManager::IsChatOn() ? "btn_chattingon.png" : "btn_chattingoff.png"));
    // Only the first entry spells out std::pair. It fixes the element type to which the other
    // braces are converted.
    for (auto [tag, key] : {std::pair{SETTING_BTN_CREDITS, "credits"}, {SETTING_BTN_LICENCE, "licence"},
                            {SETTING_BTN_FACEBOOK, "login"}, {SETTING_BTN_TERMS, "terms"}}) {
        Node* item = button(dialog, tag);
        ASSERT_NE(item, nullptr) << tag;
        LabelTTF* caption = captionOf(item);
        ASSERT_NE(caption, nullptr) << tag;
        EXPECT_EQ(caption->getString(), dm->getLocalizedString(key));
        EXPECT_FLOAT_EQ(caption->getFontSize(), 40.f);
        // The Facebook caption stands 20 to the right of the button's centre, the other three
        // exactly on it.
        const float dx = tag == SETTING_BTN_FACEBOOK ? 20.f : 0.f;
        EXPECT_EQ(caption->getPosition(),
                  Point(item->getContentSize().width / 2 + dx, item->getContentSize().height / 2));
    }

    // The sound switch twice: back where it was, the dialog still open.
    const bool muted = dm->isMuted();
    layer->onDialogClicked(dialog, SETTING_BTN_SOUND);
    EXPECT_NE(dm->isMuted(), muted);
    EXPECT_TRUE(shows(button(dialog, SETTING_BTN_SOUND), "btn_soundoff.png"));
    layer->onDialogClicked(dialog, SETTING_BTN_SOUND);
    EXPECT_EQ(dm->isMuted(), muted);
    EXPECT_TRUE(shows(button(dialog, SETTING_BTN_SOUND), "btn_soundon.png"));
    // The switch changes its picture inside the same dialog: a closed and reopened one would not
    // be the same object.
    EXPECT_EQ(layer->mDialog.get(), dialog);

    // Its close brings the banner back when one is loaded.
    bannerReady();
    adCalls.clear();
    layer->onDialogClose(dialog);
    EXPECT_EQ(layer->mDialog.get(), nullptr);
    EXPECT_EQ(layer->mMenuState, MENU_IDLE);
    EXPECT_TRUE(adCalls.called("showAd(banner)"));
}

TEST_F(MainMenuSettingsTest, TheChatSwitchAsksThePlatformOnlyToSwitchOn) {
    testsupport::PanelMenu* layer = openPanelMenu();
    ASSERT_NE(layer, nullptr);
    ChatScope chatSetUp(9999, 100, "others", 5);
    // Must be on before the dialog opens, since the dialog picks the switch's picture when it is
    // built.
    QVChatManager::ChatOn(true);
    Dialog* dialog = openSettings(layer);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(shows(button(dialog, SETTING_BTN_CHAT), "btn_chattingon.png"));
    // From here on the eligibility calls are counted: none for switching off, then one for the
    // first attempt to switch on.
    JavaSide::clearCalls();
    layer->onDialogClicked(dialog, SETTING_BTN_CHAT);
    EXPECT_FALSE(QVChatManager::IsChatOn());
    EXPECT_TRUE(shows(button(dialog, SETTING_BTN_CHAT), "btn_chattingoff.png"));
    EXPECT_TRUE(JavaSide::calls("GameActivity.checkEligibleAllContents").empty());

    // Refused: a box, and the switch stays off.
    JavaSide::setAnswer("GameActivity.checkEligibleAllContents", std::string("false"));
    layer->onDialogClicked(dialog, SETTING_BTN_CHAT);
    // The question is sent at once, but its answer arrives only with the pump below, so the switch
    // cannot change before that.
    EXPECT_EQ(JavaSide::calls("GameActivity.checkEligibleAllContents").size(), 1u);
    JavaSide::pump();
    EXPECT_FALSE(QVChatManager::IsChatOn());
    EXPECT_EQ(JavaSide::calls("QVGameMsgBox.showMsgBox").size(), 1u);
    EXPECT_TRUE(shows(button(dialog, SETTING_BTN_CHAT), "btn_chattingoff.png"));

    // Eligible: on, with its picture, and stored.
    JavaSide::setAnswer("GameActivity.checkEligibleAllContents", std::string("true"));
    layer->onDialogClicked(dialog, SETTING_BTN_CHAT);
    JavaSide::pump();
    EXPECT_TRUE(QVChatManager::IsChatOn());
    EXPECT_TRUE(shows(button(dialog, SETTING_BTN_CHAT), "btn_chattingon.png"));
    // Read with false as the default, so true can only come from a stored value.
    EXPECT_TRUE(QVGameProperty::sharedInstance()->getBool("prop_setting_chat_on", false));

    // An answer after the dialog has closed still switches the chat on.
    layer->onDialogClicked(dialog, SETTING_BTN_CHAT);
    EXPECT_FALSE(QVChatManager::IsChatOn());
    // The answer set above is still "true". This click sends the question and the dialog closes
    // before the answer is pumped.
    layer->onDialogClicked(dialog, SETTING_BTN_CHAT);
    layer->onDialogClose(dialog);
    // The layer must forget the dialog that asked, so the late answer has no closed dialog whose
    // picture it would try to change.
    EXPECT_EQ(layer->mEligibilityDialog.get(), nullptr);
    // Lets frames pass between the close and the answer, so work the close left for a later frame
    // is done first.
    launcherFrames(2);
    JavaSide::pump();
    EXPECT_TRUE(QVChatManager::IsChatOn());
}

TEST_F(MainMenuSettingsTest, TheCreditsPanelThanksThePlayerAndClosesTwoWays) {
    testsupport::PanelMenu* layer = openPanelMenu();
    ASSERT_NE(layer, nullptr);
    QVGameIServiceAPI::sharedInstance()->playerRegisterToRealm("facebook_tumbleroo");
    // Registration is answered through the pump, so the login holds only after it. It has to be
    // complete before the panel is built, as the credits text checked below ends with a player's
    // name.
    JavaSide::pump();
    ASSERT_TRUE(QVGameIServiceAPI::sharedInstance()->isLoggedIn());
    Dialog* dialog = openSettings(layer);
    ASSERT_NE(dialog, nullptr);
    layer->onDialogClicked(dialog, SETTING_BTN_CREDITS);
    EXPECT_EQ(layer->mDialog.get(), nullptr);
    EXPECT_EQ(dialog->getParent(), nullptr);
    Node* panel = layer->getChildByTag(MAINMENU_TAG_TEXT_PANEL);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(layer->mPopup.get(), panel);
    // The dialog is gone but the state stays, because the panel now takes its place as the open
    // popup.
    EXPECT_EQ(layer->mMenuState, MENU_DIALOG);
    const auto& parts = panel->getChildren();
    // Parts are read by position, so the order in which the panel adds its children matters: the
    // full-screen layer of 1136 x 640, the frame at its centre (568, 320), the title and then the
    // text.
    ASSERT_EQ(parts.size(), 5u);
    EXPECT_EQ(parts[0]->getContentSize(), Size(1136, 640));
    EXPECT_EQ(parts[1]->getPosition(), Point(568, 320));
    EXPECT_EQ(parts[1]->getContentSize(), Size(808, 528));
    auto* title = dynamic_cast<LabelTTF*>(parts[2]);
    auto* body = dynamic_cast<LabelTTF*>(parts[3]);
    ASSERT_TRUE(title && body);
    EXPECT_EQ(title->getString(), dm->getLocalizedString("credits"));
    EXPECT_EQ(title->getPosition(), Point(568, 539));
    const std::string thanks = " and Desktop Player";
    // Without enough characters the subtraction below would wrap around, as sizes are unsigned,
    // and substr would throw.
    ASSERT_GE(body->getString().size(), thanks.size());
    EXPECT_EQ(body->getString().substr(body->getString().size() - thanks.size()), thanks);

    // The back key closes it and leaves the banner hidden.
    bannerReady();
    // A banner is loaded and the log is empty, so a missing request below is due to the back key
    // alone.
    adCalls.clear();
    layer->onBackBtnClicked();
    EXPECT_EQ(layer->getChildByTag(MAINMENU_TAG_TEXT_PANEL), nullptr);
    EXPECT_EQ(layer->mMenuState, MENU_IDLE);
    EXPECT_FALSE(adCalls.called("showAd(banner)"));

    // Its button closes it and shows the banner.
    layer->onDialogClicked(openSettings(layer), SETTING_BTN_LICENCE);
    // The licence text uses the same tagged panel as the credits, so closing it goes through the
    // same handler.
    ASSERT_NE(layer->getChildByTag(MAINMENU_TAG_TEXT_PANEL), nullptr);
    adCalls.clear();
    layer->onCloseScrollView(nullptr);
    EXPECT_EQ(layer->getChildByTag(MAINMENU_TAG_TEXT_PANEL), nullptr);
    EXPECT_EQ(layer->mPopup.get(), nullptr);
    EXPECT_TRUE(adCalls.called("showAd(banner)"));
}

TEST_F(MainMenuSettingsTest, FacebookLogsOutToTheTitleOrStartsALogIn) {
    testsupport::PanelMenu* layer = openPanelMenu();
    ASSERT_NE(layer, nullptr);
    adCalls.clear();
    layer->onDialogClicked(openSettings(layer), SETTING_BTN_FACEBOOK);
    EXPECT_EQ(facebook.calls(), (std::vector<std::string>{"Login()"}));
    EXPECT_EQ(layer->mMenuState, MENU_IDLE);
    EXPECT_EQ(layer->mDialog.get(), nullptr);
    EXPECT_FALSE(adCalls.called("showAd(banner)")) << "the banner stays hidden";

    // Makes the bridge answer that someone is logged in, which turns the same button into a
    // logout.
    facebook.loggedIn = true;
    // Gives the logout a stored ID to erase, otherwise the check after the reload would prove
    // little.
    UserDefault::getInstance()->setStringForKey("FB_CURRENT_USER_ID", "100001");
    Dialog* dialog = openSettings(layer);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(captionOf(button(dialog, SETTING_BTN_FACEBOOK))->getString(), dm->getLocalizedString("logout"));
    JavaSide::clearCalls();
    layer->onDialogClicked(dialog, SETTING_BTN_FACEBOOK);
    // The login from the first half is still in the record, so only the last entry is compared.
    EXPECT_EQ(facebook.calls().back(), "Logout()");
    EXPECT_EQ(JavaSide::calls("QVGameIServiceAPI.playerLogout").size(), 1u);
    // Reading the stored file again shows what was really written, not what is still held in
    // memory. The default "x" tells a missing key from an erased value.
    UserDefault::getInstance()->reload();
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("FB_CURRENT_USER_ID", "x"), "") << "flushed";
    // A new scene takes over only when frames run, so the running scene is read after two of them.
    launcherFrames(2);
    Scene* running = Director::getInstance()->getRunningScene();
    // While a transition runs, it is itself the running scene, so the cast would then fail.
    EXPECT_NE(dynamic_cast<IntroScene*>(running), nullptr) << "the title, without a transition";
}

TEST_F(MainMenuSettingsTest, TheTermsPageFollowsTheLanguage) {
    for (const char* language : {"en", "ko"}) {
        SCOPED_TRACE(language);
        // Set before a new menu is opened, so the menu and its dialog both run in this language.
        NoloUtil::setCurrentLanguageCode(language);
        testsupport::PanelMenu* layer = openPanelMenu();
        ASSERT_NE(layer, nullptr);
        JavaSide::clearCalls();
        bannerReady();
        adCalls.clear();
        layer->onDialogClicked(openSettings(layer), SETTING_BTN_TERMS);
        // Korean gets the plain page and English the one ending in "_en". The first letter is
        // enough to tell the two codes apart.
        const std::string terms = std::string("https://tumbleroo.example.org/terms") + (language[0] == 'k' ? "" : "_en");
        EXPECT_EQ(pagesOpened(), (std::vector<std::string>{terms}));
        EXPECT_EQ(layer->mMenuState, MENU_IDLE);
        EXPECT_TRUE(adCalls.called("showAd(banner)"));
    }
    // The language is shared by the whole program, so it is put back for the tests that follow.
    NoloUtil::setCurrentLanguageCode("en");
}

TEST_F(MainMenuSettingsTest, TheCafeShowsTheEventNoticeUntilTheEventEnds) {
    testsupport::PanelMenu* layer = openPanelMenu();
    ASSERT_NE(layer, nullptr);
    // Looks the notice up anew at each use, so null means that it has been taken off the layer.
    auto eventNotice = [&]() { return dynamic_cast<ImageDialog*>(layer->getChildByTag(MAINMENU_DIALOG_IMAGE_EVENT)); };

    // The test goes through three times of one day. At 09:49:59 the notice appears but its button
    // only brings a message box, at 10:00:00 the button opens the event page, and at 11:00:00 the
    // cafe opens the community page without a notice.
    JavaSide::setClock("20150502094959", "Asia/Seoul");
    JavaSide::clearCalls();
    layer->onCafe(nullptr);
    ImageDialog* notice = eventNotice();
    ASSERT_NE(notice, nullptr);
    // One above the settings dialog's 99, so the notice would be drawn over it.
    EXPECT_EQ(notice->getZOrder(), 100);
    EXPECT_EQ(layer->mMenuState, MENU_IDLE) << "the notice keeps the state";
    layer->onImageDialogClicked(notice, 1);
    const auto boxes = JavaSide::calls("QVGameMsgBox.showMsgBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(pagesOpened().empty());
    EXPECT_EQ(eventNotice(), nullptr);

    JavaSide::setClock("20150502100000", "Asia/Seoul");
    layer->onCafe(nullptr);
    ASSERT_NE(eventNotice(), nullptr);
    layer->onImageDialogClicked(eventNotice(), 1);
    // The calls were not cleared since the first click, so this single entry also confirms that
    // the earlier click opened no page.
    EXPECT_EQ(pagesOpened(), (std::vector<std::string>{"https://tumbleroo.example.org/event"}));

    JavaSide::setClock("20150502110000", "Asia/Seoul");
    // Drops the event page from the record, leaving just the page opened by the cafe button
    // itself.
    JavaSide::clearCalls();
    layer->onCafe(nullptr);
    EXPECT_EQ(eventNotice(), nullptr);
    EXPECT_EQ(pagesOpened(), (std::vector<std::string>{"https://tumbleroo.example.org/community"}));
}
