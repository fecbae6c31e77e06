/*
 * Drives timers and per-frame updates through Director frames of chosen length and checks when,
 * how often and in what order they fire. The fixture keeps a driven clock that run moves just
 * before each frame, and Ticker nodes read it by pointer, so a fire is noted at the time its frame
 * ends. Calling FrameDriver::frame directly leaves that clock alone. Node timers count only while
 * their scene runs, so the fixture starts a scene first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "LifecycleRecorder.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/Director.h"
#include "support/FrameDriver.h"

using namespace engine;
using testsupport::FrameDriver;

namespace {

// Notes the driven time of every fire.
class Ticker : public Node {
public:
    static Ticker* create(const double* clock) {
        Ticker* t = createAutoreleased<Ticker>();
        t->clock = clock;
        return t;
    }
    void tick(float dt) {
        fires.push_back(*clock);
        dts.push_back(dt);
    }
    void other(float) { otherFires.push_back(*clock); }
    void update(float dt) override { updates.push_back(dt); }
    // Borrowed from the fixture. tick and other read it unchecked, so a Ticker has to be made
    // through create with a valid clock.
    const double* clock = nullptr;
    std::vector<double> fires, otherFires;
    std::vector<float> dts, updates;
};

// Never paused: plain objects keep their timers going.
class PlainTarget : public Object {
public:
    void tick(float) { ++fires; }
    int fires = 0;
};

}  // namespace

class SchedulerTest : public testsupport::EngineTest {
protected:
    // The extra frame lets the scene take over before a test adds nodes; now stays 0, as run alone
    // moves it.
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        FrameDriver::frame();
    }
    // Advances in frames of dt, keeping the driven time.
    void run(double seconds, float dt = FrameDriver::kFrame) {
        // The small slack absorbs rounding in the summed steps. Without it a sum landing just
        // below the end would cost one frame more; run(0.5, 0.1f) is meant to be five frames.
        double end = now + seconds - 1e-9;
        while (now < end) {
            now += dt;
            FrameDriver::frame(dt);
        }
    }
    ReleasePool pool;
    Scene* scene = nullptr;
    double now = 0;
};

TEST_F(SchedulerTest, RepeatingTimerWithFirstDelayKeepsItsCadence) {
    Ticker* t = Ticker::create(&now);
    scene->addChild(t);
    t->schedule(selSchedule(&Ticker::tick), 3.0f, Scheduler::kRepeatForever, 1.5f);
    run(8.0);
    ASSERT_EQ(t->fires.size(), 3u);
    // The delay sets the first fire and the interval the rest: 1.5, 1.5 + 3, 4.5 + 3. The next
    // would be at 10.5, past the 8 s driven.
    const double expected[] = {1.5, 4.5, 7.5};
    // A fire can only land on a frame, so it may be late by up to one frame of 1/60 s.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(t->fires[i], expected[i], 1.0 / 60 + 1e-6) << i;
}

TEST_F(SchedulerTest, FirstFireComesAfterOneIntervalWithoutDelayAndOneShotsFireOnce) {
    Ticker* t = Ticker::create(&now);
    scene->addChild(t);
    t->schedule(selSchedule(&Ticker::tick), 0.5f);
    t->scheduleOnce(selSchedule(&Ticker::other), 0.25f);
    // In 1.6 s the 0.5 s timer is due at 0.5, 1.0 and 1.5, and the one-shot at 0.25.
    run(1.6, 0.05f);
    ASSERT_EQ(t->fires.size(), 3u);
    EXPECT_NEAR(t->fires[0], 0.5, 1e-6);
    EXPECT_NEAR(t->fires[2], 1.5, 1e-6);
    ASSERT_EQ(t->otherFires.size(), 1u);
    EXPECT_NEAR(t->otherFires[0], 0.25, 1e-6);
    EXPECT_FALSE(t->isScheduled(selSchedule(&Ticker::other)));
}

TEST_F(SchedulerTest, LongFrameFiresOnceAndCausesNoBurst) {
    Ticker* t = Ticker::create(&now);
    scene->addChild(t);
    t->schedule(selSchedule(&Ticker::tick), 0.1f);
    // One frame ten intervals long must give one fire, not ten.
    run(1.0, 1.0f);
    EXPECT_EQ(t->fires.size(), 1u);
    run(0.05, 0.05f);
    run(0.05, 0.05f);
    // Capped below one interval: at most one more fire over the next 0.1 s.
    EXPECT_LE(t->fires.size(), 2u);
    run(1.0, 0.05f);
    // One fire from the long frame, at most one in the next 0.1 s and about ten in the last second
    // make 11 or 12; the tolerance lets 11 to 13 pass.
    EXPECT_NEAR(static_cast<double>(t->fires.size()), 12.0, 1.0);
}

TEST_F(SchedulerTest, ReschedulingPendingTimerKeepsElapsedAndTakesNewInterval) {
    Ticker* t = Ticker::create(&now);
    scene->addChild(t);
    t->scheduleOnce(selSchedule(&Ticker::tick), 1.0f);
    run(0.6, 0.1f);
    t->scheduleOnce(selSchedule(&Ticker::tick), 1.0f);  // no restart
    // With 0.6 s kept the timer is due at 1.0, inside the 1.1 s driven. A restart would have moved
    // it to 1.6 and left no fire.
    run(0.5, 0.1f);
    ASSERT_EQ(t->fires.size(), 1u);
    EXPECT_NEAR(t->fires[0], 1.0, 1e-6);

    t->schedule(selSchedule(&Ticker::other), 1.0f);
    run(0.5, 0.1f);
    t->schedule(selSchedule(&Ticker::other), 0.6f);  // keeps 0.5 s, now every 0.6 s
    // The kept 0.5 s plus this 0.1 s frame reach the new interval of 0.6 s, so the fire comes now;
    // the old interval would need 0.5 s more.
    run(0.1, 0.1f);
    ASSERT_EQ(t->otherFires.size(), 1u);
    EXPECT_NEAR(t->otherFires[0], now, 1e-6);
}

TEST_F(SchedulerTest, DelayedTimerOnSceneNotYetRunningCountsFromItsStart) {
    Ticker* t = Ticker::create(&now);
    Scene* next = Scene::create();
    next->addChild(t);
    t->scheduleOnce(selSchedule(&Ticker::tick), 0.1f);
    // Ten times the delay passes, but the node's scene is not running, so none of it counts.
    run(1.0, 0.05f);
    EXPECT_TRUE(t->fires.empty());
    Director::getInstance()->replaceScene(next);
    run(0.05, 0.05f);  // the change happens in this frame, after its tick
    // Counting begins here: the next frame brings the timer to 0.05 s, the one after to 0.1 s,
    // where it fires.
    double started = now;
    run(0.05, 0.05f);
    EXPECT_TRUE(t->fires.empty());
    run(0.05, 0.05f);
    ASSERT_EQ(t->fires.size(), 1u);
    EXPECT_NEAR(t->fires[0] - started, 0.1, 1e-6);
}

namespace {
// Schedules a second timer from inside a fire; unschedules itself.
class Chain : public Node {
public:
    static Chain* create() { return createAutoreleased<Chain>(); }
    // Adds one timer and removes the running one during the same fire, so the scheduler's set of
    // timers changes while it is being walked.
    void first(float) {
        log.push_back("first");
        schedule(selSchedule(&Chain::second), 0.f);
        unschedule(selSchedule(&Chain::first));
    }
    void second(float) { log.push_back("second"); }
    void a(float) { log.push_back("a"); }
    void b(float) { log.push_back("b"); }
    void update(float) override { log.push_back("update"); }
    std::vector<std::string> log;
};
}  // namespace

TEST_F(SchedulerTest, OrderIsSchedulingOrderAndNewTimersWaitForTheNextTick) {
    Chain* c = Chain::create();
    scene->addChild(c);
    c->schedule(selSchedule(&Chain::b), 0.f);
    c->scheduleUpdate();
    c->schedule(selSchedule(&Chain::a), 0.f);
    FrameDriver::frame();
    // The update has no precedence over timers; it runs at the place where it was scheduled.
    EXPECT_EQ(c->log, (std::vector<std::string>{"b", "update", "a"}));

    Chain* d = Chain::create();
    scene->addChild(d);
    d->schedule(selSchedule(&Chain::first), 0.f);
    FrameDriver::frame();
    EXPECT_EQ(d->log, (std::vector<std::string>{"first"})) << "created during the tick: not yet";
    FrameDriver::frame();
    EXPECT_EQ(d->log, (std::vector<std::string>{"first", "second"}));
}

TEST_F(SchedulerTest, EveryFrameTimerAndUpdateGetTheFrameDelta) {
    Ticker* t = Ticker::create(&now);
    scene->addChild(t);
    t->schedule(selSchedule(&Ticker::tick));
    t->scheduleUpdate();
    FrameDriver::frame(0.02f);
    FrameDriver::frame(0.03f);
    EXPECT_EQ(t->dts, (std::vector<float>{0.02f, 0.03f}));
    EXPECT_EQ(t->updates, (std::vector<float>{0.02f, 0.03f}));
    t->unscheduleUpdate();
    FrameDriver::frame(0.03f);
    EXPECT_EQ(t->updates.size(), 2u);
}

TEST_F(SchedulerTest, PlainObjectTargetsAreNeverPausedAndAreKeptAlive) {
    auto* target = new PlainTarget();
    Scheduler* s = Director::getInstance()->getScheduler();
    s->schedule(selSchedule(&PlainTarget::tick), target, 0.1f);
    // One reference is the test's from new, the other the scheduler's, which unscheduling gives
    // back.
    EXPECT_EQ(target->referenceCount(), 2u);
    run(0.5, 0.1f);
    EXPECT_EQ(target->fires, 5);
    s->unscheduleAllForTarget(target);
    EXPECT_EQ(target->referenceCount(), 1u);
    target->release();
}

TEST_F(SchedulerTest, StoppedAnimationFreezesTimersAndTheFirstFrameAfterHasZeroDelta) {
    Ticker* t = Ticker::create(&now);
    scene->addChild(t);
    t->scheduleUpdate();
    t->schedule(selSchedule(&Ticker::tick), 0.1f);
    Director* d = Director::getInstance();
    d->stopAnimation();
    run(1.0, 0.05f);
    EXPECT_TRUE(t->updates.empty());
    EXPECT_TRUE(t->fires.empty());
    d->startAnimation();
    FrameDriver::frame(0.5f);
    FrameDriver::frame(0.05f);
    EXPECT_EQ(t->updates, (std::vector<float>{0.f, 0.05f}));
    // The timer has counted 0 + 0.05 s, short of 0.1 s; neither the stopped second nor the 0.5 s
    // of the first frame was added.
    EXPECT_TRUE(t->fires.empty());
}
