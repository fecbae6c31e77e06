/*
 * Checks the host's entry points: starting, pausing and resuming the application, passing queued
 * input to a sink, and setting the time step of frames. The host is reached through free
 * functions, so the application, the sink and the step are shared state and not members of the
 * fixture. Posted input and step changes show their effect only once a frame is run, which is why
 * the tests post or set first, run frames, and then look.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Host.h"
#include "HostInput.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"

using engine::LogLevel;
using testsupport::FrameDriver;

class HostTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        // The input test's sink captures that test's local variables by reference. They are gone
        // when its body returns, so the sink is emptied here before any later frame could call it.
        host::setInputSink(host::InputSink());
        EngineTest::TearDown();
    }
};

// One process, one application object: the first start makes and launches
// it, a later start (the surface was re-created) only rebuilds GL state.
TEST_F(HostTest, TheFirstStartMakesTheApplicationAndALaterOneOnlyReloads) {
    LogCapture log;
    host::start(2400, 1080, "{\"k\":\"v\"}");
    engine::Application* app = host::application();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(engine::Application::getInstance(), app);
    EXPECT_TRUE(app->hasLaunched());
    auto* director = engine::Director::getInstance();
    EXPECT_EQ(director->getFrameSize().width, 2400.f);
    EXPECT_EQ(director->getFrameSize().height, 1080.f);
    FrameDriver::frame();
    EXPECT_NE(director->getRunningScene(), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Debug, "main", "nativeInit : first.."));

    // Without this, the "first.." line logged by the start above would fail the check that the
    // second start doesn't log it.
    log.clear();
    host::start(1136, 640, "{}");
    EXPECT_EQ(host::application(), app);
    EXPECT_TRUE(log.contains(LogLevel::Debug, "main", "nativeInit : second.."));
    EXPECT_FALSE(log.contains("nativeInit : first.."));
    // The second start passed 1136 x 640, yet the frame size is still the one given to the first.
    EXPECT_EQ(director->getFrameSize().width, 2400.f);

    host::pause();
    EXPECT_FALSE(director->isAnimating());
    host::resume();
    EXPECT_TRUE(director->isAnimating());
}

TEST_F(HostTest, InputIsQueuedAndReachesTheSinkInsideTheNextFrameInOrder) {
    std::vector<std::string> got;
    host::InputSink sink;
    sink.touch = [&](const host::TouchRecord& r) {
        // Text form is phase number, id, then whole coordinates: Moved with id 1 at (11, 21)
        // becomes "touch 1 1 11,21".
        got.push_back("touch " + std::to_string(static_cast<int>(r.phase)) + " " + std::to_string(r.id) + " " +
                      std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)));
    };
    sink.key = [&](host::KeyCode k) { got.push_back(k == host::KeyCode::Back ? "back" : "menu"); };
    host::setInputSink(sink);

    // Keys are posted between touches so that delivering the two kinds separately would change the
    // order and fail the comparison below.
    host::postTouch({host::TouchPhase::Began, 1, 10.f, 20.f});
    host::postKey(host::KeyCode::Back);
    host::postTouch({host::TouchPhase::Moved, 1, 11.f, 21.f});
    host::postTouch({host::TouchPhase::Ended, 1, 12.f, 22.f});
    host::postKey(host::KeyCode::Menu);
    host::postTouch({host::TouchPhase::Cancelled, 2, 0.f, 0.f});
    EXPECT_TRUE(got.empty());
    FrameDriver::frame();
    EXPECT_EQ(got, (std::vector<std::string>{"touch 0 1 10,20", "back", "touch 1 1 11,21", "touch 2 1 12,22",
                                             "menu", "touch 3 2 0,0"}));

    // Without a sink, records are dropped.
    host::setInputSink(host::InputSink());
    host::postKey(host::KeyCode::Back);
    FrameDriver::frame();
    // Still the six records from before: the Back key posted after the sink was emptied added
    // nothing.
    EXPECT_EQ(got.size(), 6u);
}

// A fixed step gives every frame the same delta however long it took; 0 goes
// back to the time that really passed.
TEST_F(HostTest, AFixedStepGivesEveryFrameTheSameDelta) {
    auto* director = engine::Director::getInstance();
    host::setFixedStep(0.25f);
    host::frame();
    host::frame();
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.25f);
    host::frame();
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.25f);
    // Besides being tested, this keeps the fixed step from carrying over into later tests. The
    // check below depends on real time: it holds as long as the measured delta stays under a
    // quarter of a second.
    host::setFixedStep(0.f);
    host::frame();
    host::frame();
    EXPECT_LT(director->getDeltaTime(), 0.25f);
}
