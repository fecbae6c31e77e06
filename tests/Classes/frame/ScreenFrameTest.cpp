/*
 * Tests how screens are loaded, placed, entered and left. A small scene class loads a layout whose
 * root is a small layer class, and frames are then driven so that the layer enters and the back
 * key, the cross-fade or a timer can act on it. The director, the back-key manager, the running
 * layer and the outside managers are shared by the whole process, so the fixture resets the first
 * two around each test. The last test checks that replacing a scene detaches the listeners.
 */
#include <gtest/gtest.h>

#include "AppDelegate.h"
#include "BackBtnManager.h"
#include "BaseLayer.h"
#include "BaseScene.h"
#include "BlankScene.h"
#include "FBManager.h"
#include "IntroScene.h"
#include "BuilderLoader.h"
#include "NativeBridge.h"
#include "NoloTransition_CrossFade.h"
#include "PlayerAPIManager.h"
#include "QVGameCoupon.h"
#include "QVGamePatcher.h"
#include "TNKManager.h"
#include "Utils.h"
#include "engine/scene/Director.h"
#include "support/TouchInjector.h"
#include "support/jvm/JavaSide.h"

using namespace engine;
using testsupport::FrameDriver;

namespace {

const std::string kFixtures = TUMBLEROO_FIXTURES_DIR;

// A screen layer that counts back-key presses and can close itself.
class TestScreenLayer : public BaseLayer {
public:
    static TestScreenLayer* create() { return createAutoreleased<TestScreenLayer>(); }
    // A popup turns becomesRunning off, so that entering the stage does not take the running place
    // from the screen below it.
    void onEnter() override {
        BaseLayer::onEnter();
        if (becomesRunning) setRunningLayer(this);
    }
    // The press is counted before the layer removes itself, because losing its parent can drop the
    // last reference to it; no member is touched after that.
    void onBackBtnClicked() override {
        ++presses;
        if (closesItself) removeFromParent();
    }
    int presses = 0;
    bool closesItself = false;
    bool becomesRunning = true;
};

class TestScreenScene : public BaseScene {
public:
    // The file name has to be set before init(), which loads the layout, so the base node is there
    // as soon as create() returns. A scene whose init() fails is not yet in the release pool and
    // is deleted directly.
    static TestScreenScene* create(const std::string& file) {
        auto* s = new TestScreenScene();
        s->mLayoutFileName = file;
        if (!s->init()) {
            delete s;
            return nullptr;
        }
        s->autorelease();
        return s;
    }
    // Gives null when no layout was loaded, and also when its root is of another class.
    TestScreenLayer* layer() const { return dynamic_cast<TestScreenLayer*>(mBaseNode); }
};

// An application object with a chosen wide view, standing for the game's.
struct WideApp : AppDelegate {
    explicit WideApp(bool wide) { setWideView(wide); }
};

class ScreenFrameTest : public testsupport::JavaSideTest {
protected:
    void SetUp() override {
        JavaSideTest::SetUp();
        // The loader must be known before a layout is read, since the root of the test layout is
        // built through it.
        registerBuilderLoader<TestScreenLayer>("TestScreenLayer");
        BackBtnManager::Inst()->clear();
    }
    void TearDown() override {
        // The scenes go first, while the managers are still as the test left them; then the
        // back-key handlers are cleared for the next test.
        Director::getInstance()->reset();
        BackBtnManager::Inst()->clear();
        JavaSideTest::TearDown();
    }
    // Sets the application object and the design size together. It has to run before a scene is
    // created, because the layout is already shifted when create() returns.
    void useDesign(float w, float h, bool wide) {
        // The old application is destroyed before the new one is built. A plain assignment would
        // build the new one first and then run the old one's destructor after it.
        app.reset();
        app = std::make_unique<WideApp>(wide);
        Director::getInstance()->setDesignResolutionSize(w, h, ResolutionPolicy::NoBorder);
    }
    std::unique_ptr<WideApp> app;
    ReleasePool pool;
};

}  // namespace

TEST_F(ScreenFrameTest, WideViewCentresTheLayout) {
    useDesign(1280, 640, true);
    TestScreenScene* scene = TestScreenScene::create(kFixtures + "/layouts/screen_root.ccbi");
    ASSERT_NE(scene->layer(), nullptr);
    // The layout is 1136 wide, so a view of 1280 leaves (1280 - 1136) / 2 = 72 on each side.
    EXPECT_EQ(scene->getBaseNode()->getPositionX(), 72.f);
    Director::getInstance()->runWithScene(scene);
    FrameDriver::frame();
    EXPECT_EQ(scene->layer()->getOffset(), Point(72, 0));

    // The wide scene is taken down before the design size changes; at 1136 there is nothing to
    // share out and the shift is 0.
    Director::getInstance()->reset();
    useDesign(1136, 640, false);
    TestScreenScene* narrow = TestScreenScene::create(kFixtures + "/layouts/screen_root.ccbi");
    EXPECT_EQ(narrow->getBaseNode()->getPositionX(), 0.f);

    // A layout that cannot be found does not make create() fail: the scene comes back without a
    // base node and without children.
    TestScreenScene* missing = TestScreenScene::create(kFixtures + "/layouts/none.ccbi");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getBaseNode(), nullptr);
    EXPECT_EQ(missing->getChildrenCount(), 0u);
}

TEST_F(ScreenFrameTest, BackKeyReachesTheTopHandlerOncePerPress) {
    useDesign(1136, 640, false);
    TestScreenScene* scene = TestScreenScene::create(kFixtures + "/layouts/screen_root.ccbi");
    Director::getInstance()->runWithScene(scene);
    FrameDriver::frame();
    TestScreenLayer* screen = scene->layer();
    // Added to the running scene after the screen, the popup becomes the top back-key handler. It
    // does not claim the running place, which the last check relies on.
    TestScreenLayer* popup = TestScreenLayer::create();
    popup->closesItself = true;
    popup->becomesRunning = false;
    scene->addChild(popup);

    testsupport::TouchInjector::back();
    EXPECT_EQ(popup->presses, 1);
    EXPECT_EQ(screen->presses, 0) << "two BaseLayers on stage, one call";
    EXPECT_EQ(popup->getParent(), nullptr);
    // The popup left with the first press, so the second one goes to the screen below.
    testsupport::TouchInjector::back();
    EXPECT_EQ(screen->presses, 1);
    EXPECT_EQ(BaseLayer::getRunningLayer(), screen);
}

TEST_F(ScreenFrameTest, DuringACrossFadeOnlyTheIncomingScreenHearsThePress) {
    useDesign(1136, 640, false);
    TestScreenScene* first = TestScreenScene::create(kFixtures + "/layouts/screen_root.ccbi");
    Director::getInstance()->runWithScene(first);
    FrameDriver::frame();
    TestScreenScene* second = TestScreenScene::create(kFixtures + "/layouts/screen_root.ccbi");
    Director::getInstance()->replaceScene(TransitionCrossFade::create(0.5f, second));
    // One frame puts both scenes on stage inside the 0.5 s fade, which is the state in which a
    // press could reach two screens.
    FrameDriver::frame();
    ASSERT_TRUE(Director::getInstance()->isInTransition());
    testsupport::TouchInjector::back();
    EXPECT_EQ(second->layer()->presses, 1);
    EXPECT_EQ(first->layer()->presses, 0);
    EXPECT_EQ(BaseLayer::getRunningLayer(), second->layer()) << "the new layer is shown first";
    FrameDriver::frames(40);
    // The outgoing screen leaves after the new one has entered, so on its way out it may clear the
    // running layer only if that is still itself.
    EXPECT_EQ(BaseLayer::getRunningLayer(), second->layer());

    // A screen leaving without a successor is no longer the running layer.
    second->layer()->removeFromParent();
    EXPECT_EQ(BaseLayer::getRunningLayer(), nullptr);
    app->applicationDidEnterBackground();  // clean with nothing running (ASan)
    app->applicationWillEnterForeground();
}

TEST_F(ScreenFrameTest, BlankSceneMovesOnToTheTitleAndLetsGoOfTheBridge) {
    useDesign(1136, 640, false);
    BlankScene* blank = BlankScene::create();
    // The scene installs itself as the bridge's delegate during create(), before it runs.
    EXPECT_EQ(NativeBridge::sharedManager()->getDelegate(), blank);
    Director::getInstance()->runWithScene(blank);
    FrameDriver::frame();
    FrameDriver::frames(5);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), blank) << "0.1 s not over";
    FrameDriver::frames(2);
    EXPECT_NE(dynamic_cast<IntroScene*>(Director::getInstance()->getRunningScene()), nullptr);
    // The bridge outlives the scene, so a delegate left set would go on pointing at a scene that
    // has been replaced.
    EXPECT_EQ(NativeBridge::sharedManager()->getDelegate(), nullptr);
}

TEST_F(ScreenFrameTest, ReplacingTheSceneClearsTheOutsideListeners) {
    // The listeners are locals of this test, while the managers live on after it. A pointer left
    // in a manager would dangle once the test returns.
    struct FB final : FBDelegate {} fb;
    struct Api : PlayerAPIDelegate {} api;
    struct Patch final : QVGamePatcherHandler {
        const char* onQVPatcherCheckToBeUpdatedFile(const char*) override { return ""; }
        void onQVPatcherEventPopupClosed(bool) override {}
        void onQVPatcherPatchComplete() override { ++completions; }
        void onQVPatcherDownloadStatus(float) override {}
        void onQVPatcherFirstTimeAppInstall() override {}
        int completions = 0;
    } patch;
    struct Coupon final : QVGameCouponHandler {
        void onCouponRegister(bool, const char*) override {}
    } coupon;
    FBManager::sharedManager()->setDelegate(&fb);
    FBManager::sharedManager()->setParentNode(Layer::create());
    PlayerAPIManager::sharedManager()->setDelegate(&api);
    struct Wall final : TNKDelegate {
    } wall;
    TNKManager::sharedManager()->delegate = &wall;
    QVGamePatcher::sharedInstance()->setHandlerImpl(&patch);
    QVGameCoupon::sharedInstance()->setHandlerImpl(&coupon);
    // No frame runs before the checks, so the listeners must be detached within this call and not
    // when the new scene enters.
    Utils::replaceScene(Scene::create());
    EXPECT_EQ(FBManager::sharedManager()->getDelegate(), nullptr);
    EXPECT_EQ(FBManager::sharedManager()->getParentNode(), nullptr);
    EXPECT_EQ(PlayerAPIManager::sharedManager()->getDelegate(), nullptr);
    EXPECT_EQ(TNKManager::sharedManager()->delegate, nullptr);
    EXPECT_EQ(QVGameCoupon::sharedInstance()->getHandler(), nullptr);
    // A late patcher answer reaches nobody.
    testsupport::JavaSide::fire("QVGamePatcher.onPatchComplete");
    testsupport::JavaSide::pump();
    // The patcher's handler is not read directly; that the completion count stays 0 shows it was
    // detached.
    EXPECT_EQ(patch.completions, 0);
}
