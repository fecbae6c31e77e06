/*
 * Drives the Director through the frame loop and checks when scene changes land and in which order
 * both scenes hear of them. Scenes write their lifecycle calls into a shared journal, which most
 * scene tests clear just before the step under test so that the expected list holds that step
 * alone. A requested change shows only after a frame has run, so each request is followed by a
 * FrameDriver call before the asserts. The last two tests cover coordinate scaling, the game
 * thread queue and the notice sent after the GL context is rebuilt.
 */
#include <gtest/gtest.h>

#include "LifecycleRecorder.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"
#include "support/FrameDriver.h"

using namespace engine;
using testsupport::FrameDriver;

class DirectorTest : public testsupport::EngineTest {
protected:
    // Scenes keep a raw pointer to this. It is declared before the pool and so outlives it,
    // because members are destroyed in reverse order.
    Journal journal;
    // Keeps what the tests create alive across frames.
    ReleasePool pool;
};

namespace {
// Asks for a scene change from inside its own timer.
class Switcher : public RecScene {
public:
    // Takes no reference to next, so the caller must keep that scene alive until the timer fires;
    // in the test the fixture's pool does so.
    static Switcher* create(Journal* j, Scene* next) {
        auto* s = new Switcher();
        s->init();
        s->journal_ = j;
        s->name_ = "A";
        s->next = next;
        s->autorelease();
        return s;
    }
    // The line is added after replaceScene returns. If the switch happened inside the call, A's
    // exit lines would come before "A.asked" in the journal.
    void go(float) {
        Director::getInstance()->replaceScene(next);
        journal_->add("A.asked");
    }
    Scene* next = nullptr;
};
}  // namespace

TEST_F(DirectorTest, ReplaceTakesEffectAfterTheTickInTheDecidedOrder) {
    RecScene* b = RecScene::create(&journal, "B");
    Switcher* a = Switcher::create(&journal, b);
    Director* d = Director::getInstance();
    d->runWithScene(a);
    FrameDriver::frame();
    EXPECT_EQ(d->getRunningScene(), a);
    journal.clear();

    // A delay of 0 fires in the very next tick, so the request and the whole switch fall into one
    // frame.
    a->scheduleOnce(selSchedule(&Switcher::go), 0.f);
    FrameDriver::frame();
    // B enters while A is still there: A is warned first, then B.onEnter, and only then A's exit
    // and cleanup. B hears that the transition finished last.
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"A.asked", "A.onExitTransitionDidStart", "B.onEnter", "A.onExit",
                                        "A.cleanup", "B.onEnterTransitionDidFinish"}));
    EXPECT_EQ(d->getRunningScene(), b);
}

TEST_F(DirectorTest, CrossFadeEntersTheNewSceneFirstAndEndsWhenTheFadeEnds) {
    RecScene* a = RecScene::create(&journal, "A");
    RecScene* b = RecScene::create(&journal, "B");
    Director* d = Director::getInstance();
    d->runWithScene(a);
    FrameDriver::frame();
    journal.clear();

    d->replaceScene(TransitionCrossFade::create(0.5f, b));
    FrameDriver::frame();
    // Only the first half of the sequence has happened. A has had no onExit yet, so both scenes
    // are live during the fade.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"A.onExitTransitionDidStart", "B.onEnter"}));
    EXPECT_TRUE(d->isInTransition());
    EXPECT_TRUE(a->isRunning());

    // The switch frame adds nothing to the fade. 29 more frames leave it open and the 30th ends
    // it, which fits steps of 1/60 s: 29/60 is 0.483 s and 30/60 is 0.5 s.
    FrameDriver::frames(29);
    EXPECT_TRUE(d->isInTransition()) << "0.5 s not yet over";
    FrameDriver::frame();
    // The journal was not cleared in between, so the two lines from the start of the fade stand
    // here again.
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"A.onExitTransitionDidStart", "B.onEnter", "A.onExit", "A.cleanup",
                                        "B.onEnterTransitionDidFinish"}));
    EXPECT_EQ(d->getRunningScene(), b);
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(d->isInTransition());
}

TEST_F(DirectorTest, ReplacingDuringATransitionEndsItCleanly) {
    RecScene* a = RecScene::create(&journal, "A");
    RecScene* b = RecScene::create(&journal, "B");
    RecScene* c = RecScene::create(&journal, "C");
    Director* d = Director::getInstance();
    d->runWithScene(a);
    FrameDriver::frame();
    d->replaceScene(TransitionCrossFade::create(1.0f, b));
    FrameDriver::frames(3);
    // Three frames into a 1 s fade both A and B are live, so this one request has to stop two
    // scenes and the transition itself.
    d->replaceScene(c);
    FrameDriver::frame();
    EXPECT_EQ(d->getRunningScene(), c);
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(b->isRunning());
    EXPECT_TRUE(c->isRunning());
    // Runs well past the end of the abandoned fade. A transition that still lived would finish in
    // this time and make B the running scene.
    FrameDriver::frames(120);
    EXPECT_EQ(d->getRunningScene(), c);
}

TEST_F(DirectorTest, PushAndPopKeepTheSceneUnderneath) {
    RecScene* a = RecScene::create(&journal, "A");
    RecScene* b = RecScene::create(&journal, "B");
    Director* d = Director::getInstance();
    d->runWithScene(a);
    FrameDriver::frame();
    d->pushScene(b);
    FrameDriver::frame();
    // Drops the lines of the push, so the list below shows the pop alone.
    journal.clear();
    d->popScene();
    FrameDriver::frame();
    EXPECT_EQ(d->getRunningScene(), a);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"B.onExitTransitionDidStart", "A.onEnter", "B.onExit",
                                                       "B.cleanup", "A.onEnterTransitionDidFinish"}));
    // A is the last scene on the stack. Popping it asks for the end of the program, and the flag
    // is set at once, without a frame.
    d->popScene();
    EXPECT_TRUE(d->isEndRequested());
}

TEST_F(DirectorTest, CoverPolicyScalesTheDesignAreaOverTheWholeSurface) {
    Director* d = Director::getInstance();
    d->setFrameSize(Size(2400, 1080));
    d->setDesignResolutionSize(1136, 640, ResolutionPolicy::NoBorder);
    // NoBorder takes the larger of the two ratios: 2400/1136 is 2.113 and 1080/640 is 1.688. The
    // full width stays visible, but only 1080/2.113, about 511, of the 640 design units in height.
    EXPECT_FLOAT_EQ(d->getContentScale(), 2400.f / 1136.f);
    Size visible = d->getVisibleSize();
    EXPECT_FLOAT_EQ(visible.width, 1136.f);
    EXPECT_NEAR(visible.height, 1080.f / (2400.f / 1136.f), 1e-3);
    EXPECT_GT(d->getVisibleOrigin().y, 0.f) << "the excess lies off screen";

    d->setDesignResolutionSize(1422, 640, ResolutionPolicy::NoBorder);
    EXPECT_EQ(d->getWinSize(), Size(1422, 640));
    // The y axis flips within the design height: 640 - 40 = 600, while x is unchanged.
    EXPECT_EQ(d->convertToGL(Point(10, 40)), Point(10, 600));
    // The middle of the surface must land in the middle of the design area, 1422/2 and 640/2,
    // which holds only if the visible origin is added after dividing by the scale.
    Point centre = d->pixelToView(Point(1200, 540));
    EXPECT_NEAR(centre.x, 711, 1e-3);
    EXPECT_NEAR(centre.y, 320, 1e-3);
}

namespace {
class Observer : public Object {
public:
    void onEvent(Object*) { ++calls; }
    int calls = 0;
};
}  // namespace

TEST_F(DirectorTest, GameThreadQueueRunsAtFrameStartAndContextLossIsAnnounced) {
    Director* d = Director::getInstance();
    std::vector<int> order;
    d->getGameThreadQueue().post([&] {
        order.push_back(1);
        // Posted while draining: waits for the next frame.
        Director::getInstance()->getGameThreadQueue().post([&] { order.push_back(3); });
    });
    d->getGameThreadQueue().post([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    FrameDriver::frame();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    FrameDriver::frame();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));

    Observer obs;
    d->getNotificationCenter()->addObserver(&obs, selCallFuncO(&Observer::onEvent),
                                            NotificationCenter::kComeToForeground);
    // The notice is delivered inside the call, so the count is checked without running a frame.
    d->onGLContextRecreated();
    EXPECT_EQ(obs.calls, 1);
    // The observer lives on the stack, so it has to be unregistered before the test returns.
    d->getNotificationCenter()->removeAllObservers(&obs);
}
