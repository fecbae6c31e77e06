/*
 * Checks how the application starts, stores its environment, stops and resumes, and answers its
 * exit boxes, along with the screen helpers in Utils. One test goes through host::start, the whole
 * native start; others build an AppDelegate of their own and call its callbacks directly. Time
 * moves only through FrameDriver, and calls to Java are recorded and looked up by name. Director,
 * AudioEngine, UserDefault and Device are shared by all tests, so what a test changes there must
 * be reset by the test or by TearDown.
 */
#include <gtest/gtest.h>

#include "AppDelegate.h"
#include "BaseLayer.h"
#include "BlankScene.h"
#include "GameActivity.h"
#include "GameLayer.h"
#include "Host.h"
#include "IntroScene.h"
#include "MainMenuLayer.h"
#include "MineLayer.h"
#include "MsgBoxId.h"
#include "SoundManager.h"
#include "NoloUtil.h"
#include "Utils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "QVChatManagerImpl.h"
#include "support/ChatListenerRecorder.h"
#include "support/DataManagerReset.h"
#include "support/LogCapture.h"
#include "support/jvm/JavaSide.h"

using namespace engine;
using testsupport::FrameDriver;
using testsupport::JavaSide;

namespace {

// This and the next two classes replace one hook with a counter and do not call the base, so a
// test sees that the application reached the screen without the screen's own reaction.
class CountingGame : public GameLayer {
public:
    static CountingGame* create() { return createAutoreleased<CountingGame>(); }
    void didEnterBackground() override { ++backgrounds; }
    int backgrounds = 0;
};
class CountingMine : public MineLayer {
public:
    static CountingMine* create() { return createAutoreleased<CountingMine>(); }
    void pause() override { ++pauses; }
    int pauses = 0;
};
class CountingMenu : public MainMenuLayer {
public:
    static CountingMenu* create() { return createAutoreleased<CountingMenu>(); }
    void checkLocalpushReward() override { ++checks; }
    int checks = 0;
};

// Adds up the time it is given, so a stopped clock shows as a total that no longer grows.
class Ticker : public Node {
public:
    static Ticker* create() { return createAutoreleased<Ticker>(); }
    void update(float dt) override { total += dt; }
    float total = 0;
};

class AppStartTest : public testsupport::JavaSideTest {
protected:
    // The director lets go of the screens before the audio and data they may use are reset; the
    // base class comes last, as it was set up first.
    void TearDown() override {
        Director::getInstance()->reset();
        AudioEngine::getInstance()->reset();
        // The screens shown read texts without the content pack.
        DataManagerTestAccess::reset();
        JavaSideTest::TearDown();
    }
    // Puts a layer on stage as the running screen.
    template <typename T>
    T* show() {
        Scene* scene = Scene::create();
        T* layer = T::create();
        scene->addChild(layer);
        Director::getInstance()->replaceScene(scene);
        // The new scene takes over during a frame; without this one the old screen would still be
        // the running one when the caller goes on.
        FrameDriver::frame();
        return layer;
    }
    // As a member it is destroyed only after TearDown has run. Tests read counters of layers whose
    // scene has already been replaced.
    ReleasePool pool;
};

}  // namespace

// The height is always 640. Above a ratio of 1.95 the width follows the screen: 2400 / 1080 * 640
// = 1422.2, cut to 1422. At 1.95 or below it stays 1136.
TEST(AppDelegateDesignTest, WideViewOnLongScreens) {
    struct {
        float w, h;
        Size design;
        bool wide;
    } cases[] = {
        {2400, 1080, Size(1422, 640), true},
        {2340, 1200, Size(1136, 640), false},  // exactly 1.95
        {1024, 768, Size(1136, 640), false},
        {2160, 1080, Size(1280, 640), true},
        {1920, 1080, Size(1136, 640), false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected value, so a function that forgets to write the
        // flag fails.
        bool wide = !c.wide;
        EXPECT_EQ(AppDelegate::designSizeFor(c.w, c.h, &wide), c.design) << c.w << "x" << c.h;
        EXPECT_EQ(wide, c.wide) << c.w << "x" << c.h;
    }
}

// Starts the program twice. The first start creates the application and leads through the blank
// scene to the intro; the second must keep both the application object and the running scene.
TEST_F(AppStartTest, NativeStartLaunchesOnceThenRebuildsGL) {
    // Empties the recorded audio calls, so the count of preloads below belongs to this start
    // alone.
    AudioEngine::getInstance()->reset();
    LogCapture log;
    host::start(2400, 1080, R"({"b":"2","a":"1"})");
    EXPECT_TRUE(log.contains(LogLevel::Debug, "main", "nativeInit : first.."));
    auto* app = dynamic_cast<AppDelegate*>(host::application());
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(app->isWideView());
    EXPECT_EQ(Director::getInstance()->getWinSize(), Size(1422, 640));
    EXPECT_EQ(Director::getInstance()->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_TRUE(Director::getInstance()->isPVRImagesHavePremultipliedAlpha());
    EXPECT_TRUE(app->isGameMode());
    EXPECT_STREQ(app->getKey2Str("a", ""), "1");

    // Three tracks, then eighteen effects.
    std::vector<std::string> preloads;
    for (const auto& c : AudioEngine::getInstance()->calls())
        if (c.op.rfind("preload", 0) == 0) preloads.push_back(c.op);
    ASSERT_EQ(preloads.size(), 21u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(preloads[i], "preloadBackgroundMusic");
    for (int i = 3; i < 21; ++i) EXPECT_EQ(preloads[i], "preloadEffect");
    EXPECT_EQ(JavaSide::calls("GameActivity.initAdmob").size(), 1u) << "the ads start with the game";

    FrameDriver::frame();
    EXPECT_NE(dynamic_cast<BlankScene*>(Director::getInstance()->getRunningScene()), nullptr);
    // Six frames of 1/60 s make up the 0.1 s, and the seventh is the slack.
    FrameDriver::frames(7);  // 0.1 s and one frame of slack
    EXPECT_NE(dynamic_cast<IntroScene*>(Director::getInstance()->getRunningScene()), nullptr);

    // Kept to compare by address: a second launch would put a different scene here.
    Scene* running = Director::getInstance()->getRunningScene();
    host::start(2400, 1080, "{}");
    EXPECT_TRUE(log.contains(LogLevel::Debug, "main", "nativeInit : second.."));
    EXPECT_EQ(host::application(), app);
    FrameDriver::frame();
    EXPECT_EQ(Director::getInstance()->getRunningScene(), running) << "no second launch";
}

// Scalars are stored as text, objects are skipped, and text that cannot be parsed stores nothing
// at all.
TEST_F(AppStartTest, EnvironmentIsStoredByNameAndNeverBreaksTheStart) {
    AppDelegate app;
    LogCapture log;
    app.setEnvJson(R"({"b":"2","a":"1","t":true,"n":null,"x":3,"o":{},"l":[1]})");
    std::vector<std::string> order;
    // Only lines with a dash after "env:" are name and value pairs; the filter keeps other
    // environment lines out of the order check.
    for (const auto& line : log.lines())
        if (line.text.rfind("env:", 0) == 0 && line.text.find('-') != std::string::npos) order.push_back(line.text);
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], "env:a-1") << "ascending names: a before b";
    EXPECT_STREQ(app.getKey2Str("t", ""), "true");
    // null is stored as an empty text, so the name counts as present and the default "x" is not
    // used.
    EXPECT_STREQ(app.getKey2Str("n", "x"), "");
    EXPECT_STREQ(app.getKey2Str("x", ""), "3");
    const char* fallback = "fallback";
    // EXPECT_EQ on two char pointers compares addresses, so this asks for the caller's own pointer
    // back, not an equal text.
    EXPECT_EQ(app.getKey2Str("o", fallback), fallback) << "objects are skipped";
    EXPECT_EQ(app.getKey2Str("missing", fallback), fallback) << "the very default pointer";

    AppDelegate other;
    LogCapture quiet;
    other.setEnvJson("not json");
    EXPECT_EQ(other.getKey2Str("a", fallback), fallback);
    for (const auto& line : quiet.lines()) EXPECT_EQ(line.text.find("env:not json-"), std::string::npos);
    EXPECT_EQ(quiet.count("environment JSON refused"), 1u) << quiet.dump();

    // Nesting deep enough to make the JSON reader throw is refused the same
    // way, taking none of the pairs before it.
    const std::string deep = R"({"a":"1","z":)" + std::string(5000, '[') + std::string(5000, ']') + "}";
    // "a" stands before the deep part and is valid by itself; that it is still missing afterwards
    // shows that pairs are stored only once the whole text has been read.
    other.setEnvJson(deep);
    EXPECT_EQ(other.getKey2Str("a", fallback), fallback);
    // The same capture is still running, so this counts both refusals.
    EXPECT_EQ(quiet.count("environment JSON refused"), 2u) << quiet.dump();
}

// Shows three kinds of screen in turn and sends each to the background and back. Only the running
// screen may hear of it, and each kind has its own hook: didEnterBackground, pause, or the reward
// check on return.
TEST_F(AppStartTest, BackgroundAndForegroundPauseTheRightScreen) {
    AppDelegate app;
    // The chat's window hears the return to the foreground (its connection
    // text is refreshed); the application's end finalizes the chat.
    QVChatManager::Initialize(9999, 100, "tumbleroo", "others", 5);
    std::vector<std::string> chatLog;
    ChatListenerRecorder window("window", chatLog);
    QVChatManager::GetChatManager()->SetDialogDelegate(&window);
    Director* d = Director::getInstance();
    CountingGame* game = show<CountingGame>();
    Ticker* ticker = Ticker::create();
    game->addChild(ticker);
    ticker->scheduleUpdate();
    SoundManager::sharedManager()->stopAllSound();
    SoundManager::sharedManager()->playBG(BG_LOBBY, true);
    // Looped, so the effect cannot end by itself before its paused state is read.
    unsigned fx = AudioEngine::getInstance()->playEffect("sound/effect_goal.mp3", true);

    app.applicationDidEnterBackground();
    EXPECT_EQ(game->backgrounds, 1);
    EXPECT_FALSE(d->isAnimating());
    EXPECT_FALSE(AudioEngine::getInstance()->isBackgroundMusicPlaying());
    AudioEngine::Effect e;
    ASSERT_TRUE(AudioEngine::getInstance()->effect(fx, e));
    EXPECT_EQ(e.state, AudioEngine::EffectState::Paused);
    // Going to the background says nothing to the chat; only the return does.
    EXPECT_TRUE(chatLog.empty());
    float before = ticker->total;
    FrameDriver::frames(10);
    EXPECT_EQ(ticker->total, before) << "no timer advances while stopped";

    // Leaves only the calls made by the return, so the single queryPoints must come from it.
    JavaSide::clearCalls();
    app.applicationWillEnterForeground();
    EXPECT_TRUE(d->isAnimating());
    EXPECT_TRUE(AudioEngine::getInstance()->isBackgroundMusicPlaying());
    EXPECT_EQ(chatLog, std::vector<std::string>{"window:check"});
    EXPECT_EQ(JavaSide::calls("GameActivity.queryPoints").size(), 1u);

    CountingMine* mine = show<CountingMine>();
    app.applicationDidEnterBackground();
    EXPECT_EQ(mine->pauses, 1);
    EXPECT_EQ(game->backgrounds, 1);
    // The director has to run again before the next screen is shown, since its frames do nothing
    // while it is stopped.
    app.applicationWillEnterForeground();
    FrameDriver::frame();

    CountingMenu* menu = show<CountingMenu>();
    const int onAppearing = menu->checks;  // the menu checks once it has appeared
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_EQ(menu->checks, onAppearing + 1);
    EXPECT_EQ(mine->pauses, 1);
}

// In both boxes button 0 is the one that acts. The other buttons, and an id the application does
// not know, must have no effect.
TEST_F(AppStartTest, ExitAndReviewBoxes) {
    AppDelegate app;
    app.onQVGameMsgBoxResult(MSGBOX_EXIT, 1);
    EXPECT_FALSE(JavaSide::terminateRequested());
    app.onQVGameMsgBoxResult(MSGBOX_REVIEW_ON_EXIT, 2);
    app.onQVGameMsgBoxResult(4242, 0);
    EXPECT_FALSE(JavaSide::terminateRequested());
    EXPECT_TRUE(JavaSide::calls("QVGameAppLaunch.installApp").empty());

    app.onQVGameMsgBoxResult(MSGBOX_REVIEW_ON_EXIT, 0);
    EXPECT_FALSE(JavaSide::terminateRequested()) << "the game goes on";
    // Reads the values back from disk, so the flag is found only if it was flushed and not just
    // set in memory.
    UserDefault::getInstance()->reload();
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("gone_review", false)) << "flushed at once";
    auto installs = JavaSide::calls("QVGameAppLaunch.installApp");
    ASSERT_EQ(installs.size(), 1u);
    // The store page takes the market and the app id (package and scheme
    // only serve the installed test).
    ASSERT_EQ(installs[0].args.size(), 4u);
    EXPECT_EQ(installs[0].args[0].value_or("<null>"), GAGetStore());
    EXPECT_EQ(installs[0].args[0].value_or("<null>"), "googlemarket");
    EXPECT_EQ(installs[0].args[1].value_or("<null>"), GAGetAppId());

    // Kept for the end, because the checks above need terminateRequested() to be still false.
    app.onQVGameMsgBoxResult(MSGBOX_EXIT, 0);
    EXPECT_TRUE(JavaSide::terminateRequested());
}

// 1500 x 1000, ratio 1.5, is a tablet and 1775 x 1000, ratio 1.775, is not. The dialog shrinks
// only on the squarer screen: 1024 / 768 = 1.3333, and 1.3333 / 1.5 = 0.8889.
TEST_F(AppStartTest, ScreenHelpers) {
    struct {
        float w, h;
        bool tablet;
        float scale;
    } cases[] = {
        {1920, 1080, false, 1.f},
        {1775, 1000, false, 1.f},
        {1024, 768, true, 0.8889f},
        {1500, 1000, true, 1.f},
    };
    for (const auto& c : cases) {
        Director::getInstance()->setFrameSize(Size(c.w, c.h));
        EXPECT_EQ(Utils::isTablet(), c.tablet) << c.w << "x" << c.h;
        EXPECT_NEAR(Utils::getDialogScale(), c.scale, 1e-4) << c.w << "x" << c.h;
    }

    Node* root = Node::create();
    Node* early = Node::create();
    Node* grand = Node::create();
    Node* direct = Node::create();
    grand->setTag(5);
    direct->setTag(5);
    early->addChild(grand);
    // The branch holding the grandchild is added first, so a plain depth-first search would find
    // grand before direct.
    root->addChild(early);
    root->addChild(direct);
    EXPECT_EQ(Utils::getChildByTagRecursive(root, 5), direct) << "a direct child wins";
    root->addStringTag("s");
    EXPECT_EQ(Utils::getChildByStringTagRecursive(root, "s"), root);
    // With direct this makes three children tagged 5, so removing only the first match would not
    // be enough.
    for (int i = 0; i < 2; ++i) root->addChild(Node::create(), 0, 5);
    Node* keptGrand = Node::create();
    keptGrand->setTag(5);
    early->addChild(keptGrand);
    Utils::removeAllChildWithTag(5, root);
    EXPECT_EQ(root->getChildByTag(5), nullptr);
    EXPECT_EQ(grand->getParent(), early) << "grandchildren stay";

    Device::setLanguageCode("ko");
    // The two languages differ on purpose: the font follows the device's "ko", not the "ja" set
    // here.
    NoloUtil::setCurrentLanguageCode("ja");
    EXPECT_STREQ(Utils::getFontName(), "ccbResources/NanumPen.ttf");
    Device::setLanguageCode("en");
    EXPECT_STREQ(Utils::getFontName(), Utils::kLatinFont);
    NoloUtil::setCurrentLanguageCode("");
    Device::reset();
}

// One label and the menu sit a level deeper, under holder, so a pass over the direct children
// alone would miss them.
TEST_F(AppStartTest, FontsAndMenusChangeBelowTheNodeOnly) {
    Device::setLanguageCode("ko");
    Node* root = Node::create();
    LabelTTF* top = LabelTTF::create("a", "Helvetica", 20);
    Node* holder = Node::create();
    LabelTTF* deep = LabelTTF::create("b", "Helvetica", 20);
    Menu* menu = Menu::create();
    holder->addChild(deep);
    holder->addChild(menu);
    root->addChild(top);
    root->addChild(holder);
    Utils::changeAllLabelFontRecursive(root);
    EXPECT_EQ(top->getFontName(), "ccbResources/NanumPen.ttf");
    EXPECT_EQ(deep->getFontName(), "ccbResources/NanumPen.ttf");
    Utils::changeAllMenuItemToTouchBegin(root);
    EXPECT_TRUE(menu->isActivateOnTouchBegan());
    // The language code is shared state and would otherwise choose the font in later tests.
    Device::reset();
}
