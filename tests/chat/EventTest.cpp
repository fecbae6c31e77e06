/*
 * Checks the two kinds of wait on Event by timing them on a steady clock, with a helper thread
 * calling Set about 50 ms later where a wait has to block. An untimed wait, Wait(-1), returns 0 as
 * soon as the event is signalled, while a timed wait sleeps its time whatever the signal was and
 * returns 0 only for a Set that comes during the sleep. Auto-reset decides whether a finished
 * wait, timed out or not, leaves the signal behind.
 */
#include "Event.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace {

using Millis = std::chrono::milliseconds;

long long elapsedMs(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now() - since).count();
}

TEST(EventTest, UntimedWaitPassesASignalledEventAndAutoResetConsumesIt) {
    Event manual(true, false);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(manual.Wait(-1), 0);
    // Still signalled: an untimed wait passes again.
    EXPECT_EQ(manual.Wait(-1), 0);

    Event automatic(true, true);
    EXPECT_EQ(automatic.Wait(-1), 0);
    // The first wait consumed the signal: the second blocks until the next Set.
    std::thread setter([&] {
        std::this_thread::sleep_for(Millis(50));
        automatic.Set();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(automatic.Wait(-1), 0);
    // The lower bound is 40 and not 50 because the helper starts its sleep before the clock is
    // read here.
    EXPECT_GE(elapsedMs(start), 40);
    setter.join();
}

TEST(EventTest, TimedWaitIsASleepThatOnlyALaterSetCutsShort) {
    struct Case {
        bool signalled;
        int ms;
        long long minMs;
        long long maxMs;
    };
    // A signalled event still sleeps its time; Wait(0) does not block.
    const Case cases[] = {{true, 100, 90, 1000}, {false, 100, 90, 1000}, {false, 0, 0, 50}, {true, 0, 0, 50}};
    for (const Case& c : cases) {
        Event event(c.signalled, false);
        const auto start = std::chrono::steady_clock::now();
        // The answer is ETIMEDOUT in all four cases, even for an event signalled beforehand.
        EXPECT_EQ(event.Wait(c.ms), ETIMEDOUT) << c.ms;
        const long long took = elapsedMs(start);
        EXPECT_GE(took, c.minMs) << c.ms;
        EXPECT_LE(took, c.maxMs) << c.ms;
    }
}

TEST(EventTest, SetDuringALongWaitEndsItWithZero) {
    Event event(false, false);
    std::thread setter([&] {
        std::this_thread::sleep_for(Millis(50));
        event.Set();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(event.Wait(5000), 0);
    const long long took = elapsedMs(start);
    setter.join();
    EXPECT_GE(took, 40);
    // Far below the 5000 ms asked for, so it was the Set and not the time-out that ended the wait.
    EXPECT_LT(took, 2000);
}

TEST(EventTest, SetWithoutWaiterSignalsForUntimedWaitsOnly) {
    Event event(false, false);
    event.Set();
    EXPECT_EQ(event.Wait(-1), 0);
    // The earlier Set does not shorten this one: it sleeps its 60 ms and times out.
    EXPECT_EQ(event.Wait(60), ETIMEDOUT);
    // A manual-reset event stays signalled after both waits; Reset clears it.
    EXPECT_EQ(event.Wait(-1), 0);
    // Without the Reset the next untimed wait would pass at once and the lower bound on its time
    // would fail.
    event.Reset();
    std::thread setter([&] {
        std::this_thread::sleep_for(Millis(50));
        event.Set();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(event.Wait(-1), 0);
    EXPECT_GE(elapsedMs(start), 40);
    setter.join();
}

TEST(EventTest, AutoResetTimeOutClearsAPendingSignal) {
    Event event(false, false);
    event.SetAutoReset(true);
    event.Set();
    EXPECT_EQ(event.Wait(50), ETIMEDOUT);
    // The pending signal went with the timed-out wait: an untimed wait blocks.
    std::thread setter([&] {
        std::this_thread::sleep_for(Millis(50));
        event.Set();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(event.Wait(-1), 0);
    EXPECT_GE(elapsedMs(start), 40);
    setter.join();
    // Set while still auto-reset, then switched to manual: the signal survives the switch, and
    // neither of the two waits consumes it.
    event.Set();
    event.SetAutoReset(false);
    EXPECT_EQ(event.Wait(-1), 0);
    EXPECT_EQ(event.Wait(-1), 0);
}

}  // namespace
