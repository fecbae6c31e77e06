/*
 * Drives the title screen from its first frame to the main menu and checks what it asks of the
 * Java side on the way. Most tests climb the fixture's ladder: startTitle shows the layer,
 * titleAfterRegistration also waits until the sync overlay has gone, and readyTitle also waits for
 * the slide and the answered social warning. The results are read from recorded Java, audio, ad
 * and Facebook calls, from the log and alerts, and from the layer's own position, overlay and
 * start button. Much of that state is shared between titles, so tests that loop clear the recorded
 * calls or compare counts taken before and after. The icon question and the slang index are tested
 * without the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "DataManager.h"
#include "FBManager.h"
#include "FacebookUser.h"
#include "GameBuildSettings.h"
#include "IntroFlowFixture.h"
#include "JsonTreeConverter.h"
#include "MainMenuScene.h"
#include "MsgBoxId.h"
#include "NativeBridge.h"
#include "QVChatManager.h"
#include "QVGameProperty.h"
#include "StringUtil.h"
#include "Utils.h"
#include "engine/layout/AnimationManager.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/Menu.h"
#include "QVChatManagerImpl.h"
#include "support/DefaultFakeSocketIo.h"
#include "support/GLTest.h"
#include "support/LogCapture.h"

using namespace engine;
using testsupport::JavaSide;
using testsupport::launcherAdvance;
using testsupport::launcherFrame;
using testsupport::launcherFrames;

namespace {

// The whole fragment has to lie inside one logged line; text spread over two lines does not match.
bool webLogHas(const std::string& fragment) {
    for (const auto& line : JavaSide::webLog())
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

// The path must match exactly. SetUp resets the audio engine, so a false result means that no
// press has sounded since the test began.
bool hasEffect(const std::string& path) {
    for (const auto& call : AudioEngine::getInstance()->calls("playEffect"))
        if (call.path == path) return true;
    return false;
}

// Counts the metadata writes whose first argument contains "player_info". The count is cumulative,
// so a caller takes it before and after a step and compares the two.
std::size_t uploads() {
    std::size_t n = 0;
    // An argument may be absent or null, so both are tested before the text is read.
    for (const auto& call : JavaSide::calls("QVGameIServiceAPI.playerSetMetaByKey"))
        if (!call.args.empty() && call.args[0] && call.args[0]->find("player_info") != std::string::npos) ++n;
    return n;
}

}  // namespace

// Follows one start in order: patcher, registration, upload and fetch, slide, social warning,
// start button, main menu. The later checks rely on the exact moment at which the earlier waits
// stopped.
TEST_F(IntroFlowTest, AWholeStartInEnglishReachesTheMainMenu) {
    LogCapture log;
    IntroLayer* layer = startTitle();
    ASSERT_NE(layer, nullptr);
    EXPECT_FLOAT_EQ(layer->getPositionY(), -640.f) << "one screen below the view";
    auto patcher = JavaSide::calls("QVGamePatcher.initPatcher");
    ASSERT_EQ(patcher.size(), 1u);
    EXPECT_EQ(patcher[0].args[0], Utils::getCmsId());
    EXPECT_EQ(patcher[0].args[1], Utils::getAppId());
    EXPECT_TRUE(webLogHas(R"("name":"ainst","pairs":[["ks","n"]])")) << "no KakaoStory on this device";
    ASSERT_NE(layer->getLoadingView(), nullptr);

    // The wait is an assertion because the next line reads element 0 of the recorded calls, which
    // would not exist after a timeout.
    ASSERT_TRUE(framesUntilCalled("QVGameIServiceAPI.playerRegisterToRealm"));
    EXPECT_EQ(JavaSide::calls("QVGameIServiceAPI.playerRegisterToRealm")[0].args[0], "facebook_tumbleroo");
    auto answers = JavaSide::calls("QVGamePatcher.answer.onCheckToBeUpdatedFile");
    ASSERT_EQ(answers.size(), 1u);
    // A null answer becomes empty text here, so the searches below fail as ordinary expectations
    // instead of reading a missing value.
    const std::string icons = answers[0].args[0].value_or("");
    EXPECT_NE(icons.find("cpc_moonbounce.png"), std::string::npos);
    EXPECT_NE(icons.find("cpc_expired.png"), std::string::npos) << "this filter tests no dates";
    EXPECT_EQ(icons.find("cpc_hangul.png"), std::string::npos);
    EXPECT_EQ(icons.find("cpc_ioslegend.png"), std::string::npos);

    // A new player's save goes up, then the server's copy is fetched; its
    // answer comes on a later frame: the overlay goes, the slide waits 1 s.
    ASSERT_TRUE(framesUntilCalled("QVGameIServiceAPI.playerGetMetaByKey"));
    EXPECT_EQ(JavaSide::calls("QVGameIServiceAPI.playerSetMetaByKey").size(), 1u);
    // framesUntilCalled returns as soon as the fetch is recorded, without running another frame,
    // so the answer has not reached the layer yet.
    EXPECT_FALSE(log.contains(LogLevel::Debug, "IntroLayer", "getMetaDataFinished"));
    launcherFrames(2);
    EXPECT_TRUE(log.contains(LogLevel::Debug, "IntroLayer", "getMetaDataFinished"));
    EXPECT_EQ(layer->getLoadingView(), nullptr);
    EXPECT_TRUE(layer->canStart()) << "live during the slide";
    // 0.95 s stops just short of the 1 s wait, so the layer is still at -640. Another 0.5 s makes
    // about 1.45 s, which falls inside the movement, hence the strict bounds on both sides.
    launcherAdvance(0.95f);
    EXPECT_FLOAT_EQ(layer->getPositionY(), -640.f);
    launcherAdvance(0.5f);
    EXPECT_GT(layer->getPositionY(), -640.f);
    EXPECT_LT(layer->getPositionY(), 0.f);
    EXPECT_TRUE(JavaSide::calls("GameActivity.requestSocialWarn").empty());
    // The limit of 40 frames is tighter than the default 120, so a slide that runs on far too long
    // fails here.
    ASSERT_TRUE(framesUntilCalled("GameActivity.requestSocialWarn", 1, 40));
    EXPECT_FLOAT_EQ(layer->getPositionY(), 0.f);
    EXPECT_TRUE(JavaSide::calls("GameActivity.confirmPermissions").empty()) << "permissions are asked in Korean only";
    // Start is live during the slide, goes off when the warning is requested and comes back once
    // the answer has been delivered, two frames further on.
    EXPECT_FALSE(layer->canStart()) << "off until the warning is answered";
    ASSERT_NE(AnimationManager::fromNode(layer), nullptr);
    EXPECT_EQ(AnimationManager::fromNode(layer)->getRunningSequenceName(), "") << "not auto-played";
    launcherFrames(2);
    EXPECT_TRUE(layer->canStart());
    AnimationManager* timeline = AnimationManager::fromNode(layer);
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getRunningSequenceName(), "Default Timeline");

    MenuItemImage* start = layer->getStartButton();
    ASSERT_NE(start, nullptr);
    // The handler is called directly with the button, so this tests the layer's own readiness
    // check and not the menu's touch handling.
    layer->onStart(start);
    EXPECT_TRUE(hasEffect("sound/effect_button.mp3"));
    EXPECT_FALSE(start->isEnabled());
    EXPECT_TRUE(ads.called("hideAd(banner)"));
    // The expected world is worked out from the data manager: the uid of the stage to challenge is
    // looked up as a world and stage index, and its world part must be the one selected.
    EXPECT_EQ(DataManager::sharedManager()->getSelectedWorldIndex(),
              DataManager::sharedManager()
                  ->getWorldStageIdxFromUid(DataManager::sharedManager()->getStageToChallangeMergeAllWorld())
                  .world);
    // The main menu must take over between 0.45 s and 0.55 s after the press. The cast gives null
    // for whatever other scene is running until then.
    launcherAdvance(0.45f);
    EXPECT_EQ(dynamic_cast<MainMenuScene*>(Director::getInstance()->getRunningScene()), nullptr) << "still fading";
    launcherAdvance(0.1f);
    EXPECT_NE(dynamic_cast<MainMenuScene*>(Director::getInstance()->getRunningScene()), nullptr);
}

// Both answers to the permission question must lead to the same place. The second pass replaces
// the first pass's title, so the calls are cleared and the answer is set before startTitle runs.
TEST_F(IntroFlowTest, KoreanShowsTheRatingThenAsksPermissionsFirst) {
    NoloUtil::setCurrentLanguageCode("ko");
    for (bool granted : {true, false}) {
        SCOPED_TRACE(granted);
        JavaSide::clearCalls();
        JavaSide::setAnswer("GameActivity.confirmPermissions", granted ? "true" : "false");
        IntroLayer* layer = startTitle();
        ASSERT_NE(layer, nullptr);
        // The rating is picked out by its z order, 5. If no child has that order, the pointer
        // stays null and the assertion stops the test.
        Sprite* rating = nullptr;
        for (Node* child : layer->getChildren())
            if (child->getZOrder() == 5) rating = dynamic_cast<Sprite*>(child);
        ASSERT_NE(rating, nullptr);
        // The position is in the layer's coordinates. The layer starts 640 below the view, so y
        // 960 appears at 960 - 640 = 320, and x 568 is half of 1136: the middle of a 1136 by 640
        // screen.
        EXPECT_EQ(rating->getPosition(), Point(568, 960));
        // The two advances bracket the rating's end between 2.25 s and 2.35 s. The patcher must
        // start within the same 0.1 s in which the rating is removed.
        launcherAdvance(2.25f);
        EXPECT_TRUE(JavaSide::calls("QVGamePatcher.initPatcher").empty()) << "waits for the rating to go";
        EXPECT_NE(rating->getParent(), nullptr);
        launcherAdvance(0.1f);
        EXPECT_EQ(JavaSide::calls("QVGamePatcher.initPatcher").size(), 1u);
        EXPECT_EQ(rating->getParent(), nullptr);

        ASSERT_TRUE(framesUntilCalled("QVGameIServiceAPI.playerRegisterToRealm"));
        // This wait spans the sync, the pause before the slide and the slide itself, so it gets
        // 200 frames instead of 120.
        ASSERT_TRUE(framesUntilCalled("GameActivity.confirmPermissions", 1, 200));
        // The two questions are chained: the warning is requested only after the permission answer
        // has arrived. Two frames deliver that answer, and two more deliver the answer to the
        // warning.
        EXPECT_TRUE(JavaSide::calls("GameActivity.requestSocialWarn").empty());
        launcherFrames(2);
        EXPECT_EQ(JavaSide::calls("GameActivity.requestSocialWarn").size(), 1u) << "whatever the answer";
        launcherFrames(2);
        EXPECT_TRUE(layer->canStart());
        DataManager* dm = DataManager::sharedManager();
        const QVChatManager::ChatSettings& settings = QVChatManager::GetChatSettings();
        ASSERT_NE(QVChatManager::GetChatManager(), nullptr) << "the chat is set up";
        EXPECT_EQ(settings.maxChannel, dm->getMaxChannel());
        EXPECT_EQ(settings.maxUser, dm->getMaxUser());
        EXPECT_EQ(settings.appName, "tumbleroo");
        EXPECT_EQ(settings.domain, "korea");
        EXPECT_DOUBLE_EQ(settings.fadeTime, dm->messageFadeTime());
    }
}

// A start that fails at the configuration step must leave the title parked: an alert is shown,
// nothing registers, nothing slides and start does nothing, while the back key still works.
TEST_F(IntroFlowTest, EmptyListConfigurationStopsTheTitleButSetsUpTheChat) {
    JavaSide::setAnswer("QVGamePatcher.getListConfig", "");
    IntroLayer* layer = startTitle();
    ASSERT_NE(layer, nullptr);
    launcherFrames(60);
    ASSERT_EQ(Alert::shown().size(), 1u);
    EXPECT_EQ(Alert::shown()[0].message, "Unknown Error. Please, restart.");
    EXPECT_EQ(Alert::shown()[0].title, "Message");
    EXPECT_TRUE(JavaSide::calls("QVGameIServiceAPI.playerRegisterToRealm").empty());
    EXPECT_NE(QVChatManager::GetChatManager(), nullptr) << "the chat is set up";
    // 3 s is longer than the 2.1 s that other tests allow for the pause and the slide, so a layer
    // still at -640 shows that no slide was started.
    launcherAdvance(3.f);
    EXPECT_NE(layer->getLoadingView(), nullptr) << "the overlay stays";
    EXPECT_FLOAT_EQ(layer->getPositionY(), -640.f);
    layer->onStart(layer->getStartButton());
    EXPECT_FALSE(hasEffect("sound/effect_button.mp3")) << "start never acts";

    // Earlier calls are dropped so that the count of one below belongs to this key press alone.
    JavaSide::clearCalls();
    BackBtnManager::Inst()->process();
    launcherFrames(2);
    EXPECT_EQ(JavaSide::calls("QVGameMsgBox.showMsgBox").size(), 1u) << "one press, one exit box";
}

// Runs four passes: both orders of the two server answers, each with and without a stored Facebook
// user. The stored id is set before the title starts, and it alone decides whether Login() is
// expected.
TEST_F(IntroFlowTest, ServerAnswersSlideOnceAndFacebookIsAskedOnlyWhenLoggedInBefore) {
    for (bool metaFirst : {true, false}) {
        for (bool loggedInBefore : {false, true}) {
            SCOPED_TRACE(std::string(metaFirst ? "meta first" : "friends first") +
                         (loggedInBefore ? ", logged in before" : ""));
            UserDefault::getInstance()->setStringForKey("FB_CURRENT_USER_ID", loggedInBefore ? "1234" : "");
            facebook.clear();
            JavaSide::clearCalls();
            IntroLayer* layer = startTitle();
            ASSERT_NE(layer, nullptr);
            // Answered here before the server's own answer comes.
            ASSERT_TRUE(framesUntilCalled("QVGameIServiceAPI.playerRegisterToRealm"));
            ASSERT_NE(layer->getLoadingView(), nullptr);
            if (metaFirst) {
                // Either answer may come first, and the first one removes the overlay. The success
                // flag differs between the two orders, so a failed metadata answer is covered too.
                layer->getMetaDataFinished(false);
                EXPECT_EQ(layer->getLoadingView(), nullptr) << "the first answer removes the overlay";
                layer->fetchFriendInfoFinished();
            } else {
                layer->fetchFriendInfoFinished();
                EXPECT_EQ(layer->getLoadingView(), nullptr);
                layer->getMetaDataFinished(true);
            }
            // A repeated answer must not start a second slide. The end of a slide requests the
            // social warning, so exactly one recorded request proves that there was one slide.
            layer->getMetaDataFinished(true);
            launcherAdvance(2.1f);
            EXPECT_FLOAT_EQ(layer->getPositionY(), 0.f);
            EXPECT_EQ(JavaSide::calls("GameActivity.requestSocialWarn").size(), 1u) << "one slide";
            if (loggedInBefore)
                EXPECT_EQ(facebook.calls(), std::vector<std::string>{"Login()"});
            else
                EXPECT_TRUE(facebook.calls().empty());
        }
    }
}

TEST_F(IntroFlowTest, InTheWideViewTheSlideEndsAtTheLayoutsOffset) {
    class WideApp : public AppDelegate {
    public:
        bool isWideView() const override { return true; }
    };
    // The fixture's application is destroyed first. Without this line make_unique would build the
    // new object while the old one still existed, because the assignment frees the old one last.
    app.reset();
    app = std::make_unique<WideApp>();
    Director::getInstance()->setFrameSize(Size(1422, 640));
    Director::getInstance()->setDesignResolutionSize(1422, 640, ResolutionPolicy::NoBorder);
    IntroLayer* layer = titleAfterRegistration();
    ASSERT_NE(layer, nullptr);
    // The layout is 1136 wide and the view 1422, so centring it gives (1422 - 1136) / 2 = 143. The
    // slide changes y only, and x must still be 143 at its end.
    EXPECT_EQ(layer->getOffset(), Point(143, 0));
    EXPECT_EQ(layer->getPosition(), Point(143, -640));
    launcherAdvance(2.1f);
    EXPECT_EQ(layer->getPosition(), Point(143, 0));
}

// A registration that throws must end the wait like a normal answer: getMetaDataFinished is
// reached, the overlay goes and the layer slides in. The exception is armed before the title
// starts, because registration happens during the first frames.
TEST_F(IntroFlowTest, AFailedRegistrationSlidesToo) {
    LogCapture log;
    JavaSide::throwOnce("QVGameIServiceAPI.playerRegisterToRealm");
    IntroLayer* layer = titleAfterRegistration();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Debug, "IntroLayer", "getMetaDataFinished"));
    EXPECT_EQ(layer->getLoadingView(), nullptr);
    launcherAdvance(2.1f);
    EXPECT_FLOAT_EQ(layer->getPositionY(), 0.f);
}

// The local pushes are added once per installation, guarded by a stored flag. The first title sets
// the flag, and the title shown after logging out must find it and leave the pushes as they are.
TEST_F(IntroFlowTest, ASecondTitleAfterLogOutSlidesAgainWithoutNewLocalPushes) {
    IntroLayer* layer = readyTitle();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("local_push_added", false));
    const std::size_t pushes = JavaSide::localPushIds().size();
    EXPECT_GT(pushes, 0u);
    UserDefault::getInstance()->setStringForKey("FB_CURRENT_USER_ID", "1234");
    facebook.loggedIn = true;
    // The capture begins after the first title is ready, so an addLocalPush line in it could only
    // come from the log-out or the second title.
    LogCapture log;
    layer->onFacebookLogout(nullptr);
    EXPECT_EQ(facebook.calls(), std::vector<std::string>{"Logout()"});
    facebook.loggedIn = false;
    EXPECT_EQ(JavaSide::calls("QVGameIServiceAPI.playerLogout").size(), 1u);
    // Reloading drops what is held in memory, so the value read next must have been written to
    // storage. The default "x" tells an emptied entry from a missing one.
    UserDefault::getInstance()->reload();
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("FB_CURRENT_USER_ID", "x"), "") << "flushed";
    EXPECT_EQ(FBManager::sharedManager()->getDelegate(), nullptr) << "outside listeners cleared";
    launcherFrames(2);
    IntroLayer* second = title();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, layer);
    // The calls were not cleared, so the first title's registration is still counted and the
    // second title's is number 2.
    ASSERT_TRUE(framesUntilCalled("QVGameIServiceAPI.playerRegisterToRealm", 2));
    launcherFrames(2);
    launcherAdvance(2.1f);
    EXPECT_FLOAT_EQ(second->getPositionY(), 0.f);
    EXPECT_FALSE(log.contains(LogLevel::Debug, "IntroLayer", "addLocalPush"));
    EXPECT_EQ(JavaSide::localPushIds().size(), pushes);
}

// The first run switches the chat off and stores that it has done so. With that mark in place, a
// later run leaves the switch as the player set it.
TEST_F(IntroFlowTest, ChatIsSwitchedOffOnceThenFollowsTheStoredSwitch) {
    IntroLayer* layer = titleAfterRegistration();
    ASSERT_NE(layer, nullptr);
    QVGameProperty* property = QVGameProperty::sharedInstance();
    // The defaults passed here are the opposite of the expected values, so these two checks pass
    // only if the settings were really stored.
    EXPECT_FALSE(property->getBool("prop_setting_chat_on", true));
    EXPECT_TRUE(property->getBool("has_checked_eligible_social", false));
    EXPECT_FALSE(QVChatManager::IsChatOn());
    EXPECT_EQ(QVChatManager::GetChatSettings().domain, "others");
    testsupport::FakeSocketIo* sockets = testsupport::defaultFakeSocketIo();
    ASSERT_NE(sockets, nullptr);
    const std::size_t opened = sockets->clients().size();

    property->setBool("prop_setting_chat_on", true);
    // Running the completion step again stands for a later start. The number of clients taken
    // beforehand shows that it opens exactly one more connection.
    layer->onQVPatcherPatchComplete();
    EXPECT_TRUE(QVChatManager::IsChatOn()) << "a later run keeps the player's switch";
    ASSERT_EQ(sockets->clients().size(), opened + 1) << "switched on: the chat connects";
    EXPECT_EQ(sockets->last()->url().rfind("ws://", 0), 0u);
    EXPECT_NE(sockets->last()->url().find("/socket.io/?transport=websocket"), std::string::npos);
}

// Each row saves a name, runs the completion step and checks the cleaned name. Spaces are removed,
// so " a b " becomes "ab"; the single letter "a" is cleared; "xbadx" is cleared only when "bad" is
// loaded as a slang word. "good" comes through unchanged and causes no upload, while an empty name
// does cause one.
TEST_F(IntroFlowTest, SavedNickNamesAreCleanedAndSaved) {
    IntroLayer* layer = titleAfterRegistration();
    ASSERT_NE(layer, nullptr);
    struct {
        const char* saved;
        bool slangs;
        const char* name;
        bool upload;
    } cases[] = {
        {" a b ", false, "ab", true}, {"a", false, "", true},       {"", false, "", true},
        {"xbadx", false, "xbadx", false}, {"xbadx", true, "", true}, {"good", true, "good", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.saved + "\"" + (c.slangs ? " with words" : ""));
        // This is a reference to the shared list, so every row starts by emptying it and the list
        // is emptied again after the loop.
        QVChatManager::SlangInfo& slangs = QVChatManager::GetSlangList();
        slangs = QVChatManager::SlangInfo();
        if (c.slangs) {
            ASSERT_TRUE(slangs.LoadSlangs({{"bad", "x"}}));
        }
        QVChatManager::UserInfo& info = QVChatManager::GetUserInfo();
        info.name = c.saved;
        // 77 is a marker that has to be replaced: by 0 when the name ends up empty, or by the hash
        // of the cleaned name when cleaning changed it.
        info.identifier = 77;
        DataManager::sharedManager()->saveChatData();
        DataManager::sharedManager()->saveUserData(false);
        // Counted after the two saves, so an upload caused by them is not taken for one made by
        // the completion step.
        const std::size_t before = uploads();
        layer->onQVPatcherPatchComplete();
        EXPECT_EQ(info.name, c.name);
        if (std::string(c.name).empty()) {
            EXPECT_EQ(info.identifier, 0u);
        } else if (std::string(c.name) != c.saved) {
            EXPECT_EQ(info.identifier, static_cast<std::uint32_t>(StringUtil::GetHashCode(c.name)));
        }
        EXPECT_EQ(uploads() > before, c.upload);
    }
    QVChatManager::GetSlangList() = QVChatManager::SlangInfo();
}

TEST_F(IntroFlowTest, StartActsOnlyWhenReady) {
    IntroLayer* layer = startTitle();
    ASSERT_NE(layer, nullptr);
    layer->onStart(layer->getStartButton());
    EXPECT_FALSE(hasEffect("sound/effect_button.mp3")) << "overlay up";
    ASSERT_TRUE(framesUntilCalled("QVGameIServiceAPI.playerRegisterToRealm"));
    // The loop stops on the frame that records the request, before its answer is delivered.
    // Running even a few more frames here would make the title ready and defeat the next check.
    ASSERT_TRUE(framesUntilCalled("GameActivity.requestSocialWarn", 1, 200));
    layer->onStart(layer->getStartButton());
    EXPECT_FALSE(hasEffect("sound/effect_button.mp3")) << "between the slide's end and the warning's answer";
    // An accepted press disables the button, so a button that is still enabled confirms that the
    // press was ignored.
    EXPECT_TRUE(layer->getStartButton()->isEnabled());
}

TEST_F(IntroFlowTest, InterstitialAtLaunchOnlyWhenAvailable) {
    for (bool adsOn : {false, true}) {
        SCOPED_TRACE(adsOn);
        JavaSide::setAdsOn(adsOn);
        IntroLayer* layer = readyTitle();
        ASSERT_NE(layer, nullptr);
        JavaSide::clearCalls();
        // Whether an ad is due comes from the data manager and is read before the start. An ad is
        // expected only when that and the Java switch are both true.
        const bool wanted = DataManager::sharedManager()->showInterstialAdAtLaunch();
        layer->onStart(layer->getStartButton());
        launcherFrames(2);
        EXPECT_EQ(JavaSide::calls("GameActivity.showAd").size(),
                  wanted && adsOn ? 1u : 0u);
        // The change to the main menu ends within 0.55 s, so 0.6 s lets it finish before the next
        // pass puts a new title in its place.
        launcherAdvance(0.6f);
    }
}

TEST_F(IntroFlowTest, FacebookAnswersOnTheTitle) {
    IntroLayer* layer = readyTitle();
    ASSERT_NE(layer, nullptr);
    layer->fbLoginCallback(false, "cancelled");
    ASSERT_EQ(Alert::shown().size(), 1u);
    EXPECT_EQ(Alert::shown()[0].message, DataManager::sharedManager()->getLocalizedString("msg_facebook_login_failed"));
    EXPECT_EQ(Alert::shown()[0].title, DataManager::sharedManager()->getLocalizedString("notice"));

    // The menu's items in layout order: log-in, log-out, start.
    Menu* menu = nullptr;
    for (Node* child : layer->getChildren())
        if (auto* found = dynamic_cast<Menu*>(child)) menu = found;
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getChildren().size(), 3u);
    Node* login = menu->getChildren()[0];
    Node* logout = menu->getChildren()[1];
    EXPECT_FALSE(login->isVisible());
    EXPECT_FALSE(logout->isVisible());
    EXPECT_FLOAT_EQ(layer->getStartButton()->getPositionX(), 480.f);

    // A successful log-in reported by Java takes one frame to show. Log-out then becomes visible
    // and the start button moves right by 130, from 480 to 610, with its label still centred on
    // it.
    JavaSide::fire("GameActivity.onLogin", {"true", ""});
    launcherFrames(1);
    EXPECT_FALSE(login->isVisible());
    EXPECT_TRUE(logout->isVisible());
    MenuItemImage* start = layer->getStartButton();
    EXPECT_FLOAT_EQ(start->getPositionX(), 610.f);
    Node* label = start->getChildByTag(IntroLayer::kStartLabelTag);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getPosition(), Point(start->getContentSize().width / 2, start->getContentSize().height / 2));

    LogCapture log;
    // A user with an id but no access token must cause neither an overlay nor a registration.
    FacebookUser noToken;
    noToken.setID("1234");
    layer->fbUserDetailCallback(true, noToken);
    EXPECT_EQ(layer->getLoadingView(), nullptr) << "ignored";
    EXPECT_TRUE(JavaSide::calls("QVGameIServiceAPI.playerRegisterToFacebook").empty());

    FacebookUser user;
    user.setID("1234");
    user.setAccessToken("secret-token");
    user.setName("Pat");
    layer->fbUserDetailCallback(true, user);
    ASSERT_NE(layer->getLoadingView(), nullptr);
    // The layer has finished its slide and stands at y 0, so (568, 320) is the middle of the 1136
    // by 640 screen.
    EXPECT_EQ(layer->getLoadingView()->getPosition(), Point(568, 320));
    auto registrations = JavaSide::calls("QVGameIServiceAPI.playerRegisterToFacebook");
    ASSERT_EQ(registrations.size(), 1u);
    EXPECT_EQ(registrations[0].args[0], "facebook_tumbleroo");
    EXPECT_EQ(registrations[0].args[1], "1234");
    EXPECT_EQ(registrations[0].args[2], "secret-token");
    EXPECT_EQ(registrations[0].args[3], GameBuildSettings::kFacebookAppId);
    layer->fbPlayerRegisterFail();
    EXPECT_EQ(layer->getLoadingView(), nullptr);
    // The extra frames let any delayed log lines arrive before all captured lines are searched for
    // the token.
    launcherFrames(3);
    for (const auto& line : log.lines()) EXPECT_EQ(line.text.find("secret-token"), std::string::npos) << line.text;
}

TEST_F(IntroFlowTest, BackKeyAsksWhetherToQuit) {
    IntroLayer* layer = readyTitle();
    ASSERT_NE(layer, nullptr);
    JavaSide::clearCalls();
    layer->onBackBtnClicked();
    auto boxes = JavaSide::calls("QVGameMsgBox.showMsgBox");
    ASSERT_EQ(boxes.size(), 1u);
    DataManager* data = DataManager::sharedManager();
    EXPECT_EQ(boxes[0].args[0], data->getLocalizedString("notice"));
    EXPECT_EQ(boxes[0].args[1], data->getLocalizedString("msg_exit"));
    EXPECT_EQ(boxes[0].args[3], std::to_string(MSGBOX_EXIT));
    auto buttons = JavaSide::calls("QVGameMsgBox.addBtn");
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].args[0], data->getLocalizedString("ok"));
    EXPECT_EQ(buttons[1].args[0], data->getLocalizedString("cancel"));
    // No answer has been scripted yet, and the box then counts as cancelled, so the application
    // keeps running.
    JavaSide::pump();
    EXPECT_FALSE(JavaSide::terminateRequested()) << "cancel";
    // Index 0 is the "ok" button, the first one added. The answer is scripted before the box is
    // opened again.
    JavaSide::scriptMsgBoxAnswer(0, "", MSGBOX_EXIT);
    layer->onBackBtnClicked();
    JavaSide::pump();
    EXPECT_TRUE(JavaSide::terminateRequested()) << "the application object answers";
}

// Registering the loaders must happen once: the pointer taken here has to stay the same however
// many title scenes are made. The scenes are created without being run, so the director holds
// neither of them.
TEST_F(IntroFlowTest, EveryTitleReadsTheLayoutWithTheFirstLoaders) {
    LogCapture log;
    NodeLoaderLibrary* library = NodeLoaderLibrary::getInstance();
    IntroScene::registerLoaders();
    NodeLoader* first = library->getNodeLoader("IntroScene");
    ASSERT_NE(first, nullptr);
    for (const char* name : {"IntroScene", "Ball", "MapTile", "TextBox", "Dialog", "DailyRewardDialog", "UnlockDialog",
                             "UnlockHellDialog", "Bullet", "Effect", "GameItemCell", "CashItemCell", "ShopCostumeCell",
                             "FBRequestCell", "FBFriendCell", "FBFriendInviteCell", "FBFriendAskCell", "PopupPippet",
                             "Loading"})
        EXPECT_NE(library->getNodeLoader(name), nullptr) << name;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // The pool is local to each turn, so the scene is released when the turn ends. The count
        // of two destructor lines below depends on this and shows that nothing else keeps a scene
        // alive.
        ReleasePool inner;
        IntroScene* scene = IntroScene::create();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(library->getNodeLoader("IntroScene"), first);
        auto* layer = dynamic_cast<IntroLayer*>(scene->getBaseNode());
        ASSERT_NE(layer, nullptr);
        EXPECT_NE(layer->getStartButton(), nullptr);
        EXPECT_EQ(layer->getContentSize(), Size(1136, 640));
    }
    // The layout reader logs when something does not fit, so a single line with its tag fails the
    // test.
    for (const auto& line : log.lines()) EXPECT_NE(line.tag, "LayoutReader") << line.text << ": every member binds";
    std::size_t destroyed = 0;
    // Each comparison adds 0 or 1, which makes this a count of the matching lines.
    for (const auto& line : log.lines()) destroyed += line.tag == "IntroScene" && line.text == "~IntroScene";
    EXPECT_EQ(destroyed, 2u);
}

namespace {

// A catalogue text with one cross-promotion entry of these fields.
std::string oneEntry(const std::string& fields) {
    // The four closing braces end the entry, "data", "cpc_ad.v2" and the root, in that order. The
    // fields must therefore be a list of members without braces of their own around them.
    return R"({"cpc_ad.v2": {"order": ["e"], "data": {"e": {)" + fields + "}}}}";
}

}  // namespace

TEST(IntroIconQuestionTest, OnlyApplicableIconsAreAskedForAndOddTextNeverCrashes) {
    ReleasePool pool;
    NoloUtil::setCurrentLanguageCode("en");
    IntroLayer* layer = IntroLayer::create();
    ASSERT_NE(layer, nullptr);
    const std::string icon = R"("icon": {"url": "u"})";
    // An entry counts only with "os" equal to "android" and an "icon" that is an object. With "en"
    // set, "lang_include" of "ko" drops it and "ko,en" keeps it; an empty one leaves the decision
    // to "lang_exclude", and a number is ignored. Text of the wrong shape gives "[]". In the order
    // [1, null, "x", "e"], the first two are not names and "x" is not an object, so only the icon
    // of "e" is returned. Several icons keep the sequence given by "order".
    struct {
        std::string text;
        const char* answer;
    } cases[] = {
        {oneEntry(R"("os": "android", )" + icon), R"([{"url":"u"}])"},
        {oneEntry(R"("os": "android", "lang_include": "ko", )" + icon), "[]"},
        {oneEntry(R"("os": "android", "lang_include": "", "lang_exclude": "en", )" + icon), "[]"},
        {oneEntry(R"("os": "android", "lang_include": "ko,en", )" + icon), R"([{"url":"u"}])"},
        {oneEntry(R"("os": "ios", )" + icon), "[]"},
        {oneEntry(icon), "[]"},
        {oneEntry(R"("os": "android", "lang_include": 5, )" + icon), R"([{"url":"u"}])"},
        {oneEntry(R"("os": "android", "icon": "u")"), "[]"},
        {oneEntry(R"("os": "android", "icon": [1])"), "[]"},
        {"not json", "[]"},
        {"[1, 2]", "[]"},
        {R"({"other": {}})", "[]"},
        {R"({"cpc_ad.v2": []})", "[]"},
        {R"({"cpc_ad.v2": {"order": {"e": 1}, "data": {}}})", "[]"},
        {R"({"cpc_ad.v2": {"order": ["e"], "data": []}})", "[]"},
        {R"({"cpc_ad.v2": {"order": [1, null, "x", "e"], "data": {"x": 3, "e": {"os": "android", "icon": {"a": 1}}}}})",
         R"([{"a":1}])"},
        {R"({"cpc_ad.v2": {"order": ["a", "b"], "data": {"a": {"os": "android", "icon": {"n": 1}},
            "b": {"os": "android", "icon": {"n": 2}}}}})",
         R"([{"n":1},{"n":2}])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const char* answer = layer->onQVPatcherCheckToBeUpdatedFile(c.text.c_str());
        ASSERT_NE(answer, nullptr);
        EXPECT_STREQ(answer, c.answer);
    }
    const char* none = layer->onQVPatcherCheckToBeUpdatedFile(nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_STREQ(none, "[]");

    // A quote and a tab inside an icon's text survive the trip: the tab is
    // written escaped, so the removal of raw tabs leaves it.
    const char* answer =
        layer->onQVPatcherCheckToBeUpdatedFile(oneEntry(R"("os": "android", "icon": {"t": "a\"b\tc"})").c_str());
    // A copy is taken so that the check at the end can show that the returned buffer still holds
    // the same text after the parsing below.
    const std::string kept = answer;
    // The answer is a bare array, while the converter reads an object, so the array is wrapped
    // under the key "l".
    Dictionary* back = JsonTreeConverter::sharedConverter()->dictionaryFrom(("{\"l\": " + kept + "}").c_str(), nullptr);
    ASSERT_NE(back, nullptr);
    auto* list = dynamic_cast<Array*>(back->objectForKey("l"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 1u);
    auto* text = dynamic_cast<String*>(dynamic_cast<Dictionary*>(list->objectAtIndex(0))->objectForKey("t"));
    ASSERT_NE(text, nullptr);
    // The raw literal hands the parser the escapes \" and \t. After the round trip they must have
    // become a real quote and a real tab.
    EXPECT_EQ(text->str(), "a\"b\tc");
    EXPECT_STREQ(answer, kept.c_str()) << "readable until the next question";
    NoloUtil::setCurrentLanguageCode("");
}

TEST(SlangInfoTest, FindsLoadedWordsAsByteSubstrings) {
    QVChatManager::SlangInfo slangs;
    EXPECT_FALSE(slangs.FindSlang("anything")) << "empty index";
    // An empty word is refused and leaves the index empty; otherwise it would be found in every
    // text.
    EXPECT_FALSE(slangs.LoadSlangs({{"", "x"}}));
    EXPECT_TRUE(slangs.IsEmpty());
    ASSERT_TRUE(slangs.LoadSlangs({{"bad", ""}, {"worse", ""}, {"Bä", ""}}));
    EXPECT_TRUE(slangs.FindSlang("xxbadxx"));
    EXPECT_TRUE(slangs.FindSlang("worse"));
    // The non-ASCII letter takes more than one byte in UTF-8, and the search compares bytes, so it
    // needs no special handling.
    EXPECT_TRUE(slangs.FindSlang("zBä"));
    EXPECT_FALSE(slangs.FindSlang("BAD")) << "case-sensitive";
    // The text must contain a whole loaded word; the beginning of "bad" is not enough.
    EXPECT_FALSE(slangs.FindSlang("ba"));
    EXPECT_FALSE(slangs.FindSlang(""));
}

TEST_F(IntroFlowTest, TheTitleIsDrawnWithItsStartButtonAfterTheSlide) {
    engine::HeadlessGLContext* context = testsupport::sharedGLContext();
    ASSERT_NE(context, nullptr) << "no headless GL context";
    ASSERT_TRUE(context->resize(1136, 640));
    Director* director = Director::getInstance();
    // Frame and design size are equal, so one layout unit is one pixel and the coordinates read
    // below can be taken straight from the layout.
    director->setFrameSize(Size(1136, 640));
    director->setDesignResolutionSize(1136, 640, ResolutionPolicy::NoBorder);
    // The renderer is installed before the title starts, so that the title's frames are drawn into
    // the context resized above.
    director->setRenderer(std::make_unique<GLRenderer>());
    auto* gl = static_cast<GLRenderer*>(director->getRenderer());

    IntroLayer* layer = readyTitle();
    ASSERT_NE(layer, nullptr);
    launcherAdvance(0.6f);  // the timeline's end
    EXPECT_TRUE(testsupport::colourNear(gl->readPixel(568, 600), Color4B(40, 90, 160, 255))) << "the background";
    // The start button's placeholder picture, left of its label, at x 480.
    const Color4B button = gl->readPixel(360, 160);
    // The button must differ from the background by more than the tolerance of 20. The next check
    // compares two far-apart points of it with a tolerance of 3, which a partly drawn picture
    // would fail.
    EXPECT_FALSE(testsupport::colourNear(button, Color4B(40, 90, 160, 255), 20)) << "the start button is on screen";
    EXPECT_TRUE(testsupport::colourNear(button, gl->readPixel(600, 100), 3)) << "one picture across the button";
    EXPECT_TRUE(testsupport::colourNear(gl->readPixel(360, 60), Color4B(40, 90, 160, 255))) << "below it";
}
