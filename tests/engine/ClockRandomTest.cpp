/*
 * Pins down the two sources of nondeterminism, time and random numbers, by replacing them with
 * values the tests choose. Clock reads a fixed time or a custom source, to which advance() adds an
 * offset, and turns the result into local calendar fields. Random serves scripted values first and
 * then its seeded generator, with rand() as a separate stream. Both keep global state, so most
 * tests hold a scope object, and the custom source is reset by hand.
 */
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "support/ClockScope.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <vector>

using engine::Clock;
using engine::Random;
using engine::WallTime;

TEST(Clock, FixedTimeAdvancesOnlyWhenAsked) {
    ClockScope clock(1000, 250000);
    EXPECT_TRUE(Clock::hasSource());
    EXPECT_EQ(Clock::now().sec, 1000);
    EXPECT_EQ(Clock::now().usec, 250000);
    EXPECT_EQ(Clock::millis(), 1000250);
    EXPECT_EQ(Clock::time(), 1000);

    // 1000.25 s plus 1.5 s is 1001.75 s. Taking away 0.750001 s then gives 1000.999999 s, so the
    // microseconds have to borrow from the seconds, and millis() cuts the rest off instead of
    // rounding up to 1001000.
    clock.advance(1.5);
    EXPECT_EQ(Clock::now().sec, 1001);
    EXPECT_EQ(Clock::now().usec, 750000);
    clock.advance(-0.750001);
    EXPECT_EQ(Clock::now().sec, 1000);
    EXPECT_EQ(Clock::now().usec, 999999);
    EXPECT_EQ(Clock::millis(), 1000999);

    // Microseconds out of range carry into seconds.
    Clock::setFixed(10, 2500000);
    EXPECT_EQ(Clock::now().sec, 12);
    EXPECT_EQ(Clock::now().usec, 500000);
    // A negative count borrows a second, which keeps usec within 0 to 999999.
    Clock::setFixed(10, -1);
    EXPECT_EQ(Clock::now().sec, 9);
    EXPECT_EQ(Clock::now().usec, 999999);
}

TEST(Clock, CustomSourceIsTheOnlyTimeReadAndCanBeOffset) {
    int calls = 0;
    Clock::setSource([&calls] {
        ++calls;
        return WallTime{500, 100};
    });
    EXPECT_EQ(Clock::millis(), 500000);
    EXPECT_EQ(calls, 1);
    // The offset is added to what the source returns; advancing does not itself read the source.
    Clock::advance(2.0);
    EXPECT_EQ(Clock::now().sec, 502);
    EXPECT_EQ(Clock::now().usec, 100);
    EXPECT_EQ(Clock::weekday(), Clock::localTime().tm_wday);
    // One read from millis(), two from now(), one each from weekday() and localTime().
    EXPECT_EQ(calls, 5);

    // The source holds a reference to the local counter, so it has to be removed before this test
    // returns.
    Clock::resetSource();
    EXPECT_FALSE(Clock::hasSource());
    Clock::now();
    EXPECT_EQ(calls, 5);
}

TEST(Clock, LocalCalendarFollowsTheProcessTimeZone) {
    // 2026-03-28 23:30:00 UTC: still Saturday in the west, already Sunday in Seoul.
    const std::int64_t instant = 1774740600;
    struct Case {
        const char* zone;
        int weekday;
        int mday;
        int hour;
    };
    const Case cases[] = {
        {"UTC", 6, 28, 23},
        {"Asia/Seoul", 0, 29, 8},
        {"America/Los_Angeles", 6, 28, 16},
        {"Europe/Berlin", 0, 29, 0},
    };
    ClockScope clock(instant);
    for (const Case& c : cases) {
        // Lives for one pass of the loop, so each case sets its own zone while the instant stays
        // the same.
        TzScope tz(c.zone);
        const std::tm local = Clock::localTime();
        EXPECT_EQ(Clock::weekday(), c.weekday) << c.zone;
        EXPECT_EQ(local.tm_mday, c.mday) << c.zone;
        EXPECT_EQ(local.tm_hour, c.hour) << c.zone;
        // tm counts months from 0 and years from 1900, so March 2026 is 2 and 126. Weekdays start
        // with Sunday as 0.
        EXPECT_EQ(local.tm_mon, 2) << c.zone;
        EXPECT_EQ(local.tm_year, 126) << c.zone;
    }
}

TEST(Clock, DaylightSavingStartInBerlin) {
    TzScope tz("Europe/Berlin");
    // 2026-03-29 01:59:59 CET; one second later the clocks jump to 03:00 CEST.
    ClockScope clock(1774745999);
    std::tm before = Clock::localTime();
    EXPECT_EQ(before.tm_hour, 1);
    EXPECT_EQ(before.tm_min, 59);
    EXPECT_EQ(before.tm_isdst, 0);
    EXPECT_EQ(Clock::weekday(), 0);

    clock.advance(1);
    std::tm after = Clock::localTime();
    EXPECT_EQ(after.tm_hour, 3);
    EXPECT_EQ(after.tm_min, 0);
    EXPECT_EQ(after.tm_isdst, 1);
    EXPECT_EQ(after.tm_mday, 29);
    EXPECT_EQ(Clock::weekday(), 0);

    // The rest of the day is still Sunday; midnight turns it to Monday.
    clock.advance(21 * 3600 - 1);
    EXPECT_EQ(Clock::localTime().tm_hour, 23);
    EXPECT_EQ(Clock::weekday(), 0);
    clock.advance(1);
    EXPECT_EQ(Clock::weekday(), 1);
}

namespace {

// Takes n values from next32(), which moves the shared generator on and uses up any script first.
std::vector<std::uint32_t> draw(int n) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i)
        out.push_back(Random::next32());
    return out;
}

}  // namespace

TEST(Random, SameSeedSameSequence) {
    RandomScope scope;
    Random::seed(42);
    const std::vector<std::uint32_t> first = draw(16);
    Random::seed(42);
    EXPECT_EQ(draw(16), first);
    Random::seed(43);
    EXPECT_NE(draw(16), first);
}

TEST(Random, ScriptedValuesComeFirstThenTheGeneratorCarriesOn) {
    RandomScope scope;
    Random::seed(7);
    const std::vector<std::uint32_t> seeded = draw(2);

    // Seeds again so that the generator stands where it stood before the two reference draws.
    // Matching them after the script shows that scripted values do not advance it.
    Random::seed(7);
    Random::script({5, 0xFFFFFFFFu, 12});
    EXPECT_EQ(Random::scriptedRemaining(), 3u);
    EXPECT_EQ(Random::next32() % 9, 5u);
    EXPECT_EQ(Random::next32(), 0xFFFFFFFFu);
    EXPECT_EQ(Random::next32(), 12u);
    EXPECT_EQ(Random::scriptedRemaining(), 0u);
    EXPECT_EQ(draw(2), seeded);

    // A new script replaces what is left of the old one; reset drops it.
    Random::script({1, 2, 3});
    Random::script({9});
    EXPECT_EQ(Random::next32(), 9u);
    Random::script({4, 4});
    Random::reset();
    EXPECT_EQ(Random::scriptedRemaining(), 0u);
}

TEST(Random, EveryDrawIsCountedScriptedOrNot) {
    RandomScope scope;
    // Only differences are compared, because the counter need not start at zero.
    const std::size_t before = Random::drawCount();
    Random::script({1, 2});
    Random::next32();
    Random::next32();
    // The script is used up by now; this draw and next01() come from the generator and count just
    // the same.
    Random::next32();
    Random::next01();
    EXPECT_EQ(Random::drawCount() - before, 4u);
    Random::rand();
    EXPECT_EQ(Random::drawCount() - before, 4u) << "rand() is the other generator";
}

TEST(Random, Next01StaysBelowOne) {
    RandomScope scope;
    // The lowest, highest and middle inputs. Converting 0xFFFFFFFF to float and dividing by 2^32
    // would round to exactly 1.0, which the result must never reach; 0x80000000 is half the range
    // and gives 0.5.
    Random::script({0, 0xFFFFFFFFu, 0x80000000u});
    EXPECT_EQ(Random::next01(), 0.0f);
    const float top = Random::next01();
    EXPECT_LT(top, 1.0f);
    EXPECT_GT(top, 0.99999f);
    EXPECT_EQ(Random::next01(), 0.5f);

    Random::seed(1);
    for (int i = 0; i < 1000; ++i) {
        const float v = Random::next01();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
    }
}

TEST(Random, RandIsSeededApartFromNext32) {
    RandomScope scope;
    Random::randSeed(99);
    std::vector<int> plain;
    for (int i = 0; i < 8; ++i)
        plain.push_back(Random::rand());

    Random::randSeed(99);
    Random::script({1, 2, 3});
    std::vector<int> interleaved;
    for (int i = 0; i < 8; ++i) {
        // Three of these draws are scripted and five come from the generator. Neither kind may
        // disturb the rand() sequence.
        Random::next32();
        interleaved.push_back(Random::rand());
    }
    EXPECT_EQ(interleaved, plain);
    for (int v : plain) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, RAND_MAX);
    }

    Random::randSeed(100);
    std::vector<int> other;
    for (int i = 0; i < 8; ++i)
        other.push_back(Random::rand());
    EXPECT_NE(other, plain);
}
