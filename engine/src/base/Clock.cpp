/*
 * Supplies the program's wall time, which can be the system's, a fixed value or the result of a
 * custom source. The other readings derive from now(), so a replaced clock applies to them as
 * well. The mode and its values sit in one shared state behind a mutex, and times are handled as
 * whole microseconds.
 */
#include "engine/base/Clock.h"

#include <sys/time.h>

#include <cmath>
#include <mutex>
#include <utility>

namespace engine {

namespace {

constexpr std::int64_t kMicrosPerSecond = 1000000;

enum class Mode { System, Fixed, Custom };

struct ClockState {
    std::mutex mutex;
    Mode mode = Mode::System;
    std::int64_t fixedMicros = 0;
    std::int64_t offsetMicros = 0;
    Clock::Source source;
};

// Built on first use, so the clock also works when called during static initialisation.
ClockState& state() {
    static ClockState s;
    return s;
}

std::int64_t toMicros(const WallTime& t) {
    return t.sec * kMicrosPerSecond + t.usec;
}

WallTime fromMicros(std::int64_t micros) {
    // Floor division, so times before the epoch still get 0 <= usec < 1000000.
    std::int64_t sec = micros / kMicrosPerSecond;
    std::int64_t usec = micros % kMicrosPerSecond;
    // C++ division rounds towards zero: -1 gives sec 0 and usec -1, which becomes sec -1 and usec
    // 999999.
    if (usec < 0) {
        usec += kMicrosPerSecond;
        sec -= 1;
    }
    WallTime t;
    t.sec = sec;
    t.usec = static_cast<std::int32_t>(usec);
    return t;
}

WallTime systemNow() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    WallTime t;
    t.sec = tv.tv_sec;
    t.usec = static_cast<std::int32_t>(tv.tv_usec);
    return t;
}

}  // namespace

WallTime Clock::now() {
    ClockState& s = state();
    Source source;
    std::int64_t offset = 0;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.mode == Mode::Fixed)
            return fromMicros(s.fixedMicros);
        offset = s.offsetMicros;
        if (s.mode == Mode::Custom)
            source = s.source;
    }
    // The custom source runs outside the lock so it may itself use the clock.
    const WallTime base = source ? source() : systemNow();
    return fromMicros(toMicros(base) + offset);
}

std::int64_t Clock::millis() {
    const WallTime t = now();
    // As usec is not negative, this rounds down before the epoch too: sec -1 with usec 999999
    // gives -1000 + 999 = -1.
    return t.sec * 1000 + t.usec / 1000;
}

std::time_t Clock::time() {
    return static_cast<std::time_t>(now().sec);
}

std::tm Clock::localTime() {
    const std::time_t t = time();
    // localtime_r need not look at TZ again; tzset makes a changed zone count.
    tzset();
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

int Clock::weekday() {
    return localTime().tm_wday;
}

void Clock::setSource(Source source) {
    if (!source) {
        resetSource();
        return;
    }
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.mode = Mode::Custom;
    s.source = std::move(source);
    s.offsetMicros = 0;
}

void Clock::setFixed(std::int64_t sec, std::int32_t usec) {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.mode = Mode::Fixed;
    s.source = nullptr;
    // A usec of a million or more carries over into seconds when now() converts back.
    s.fixedMicros = sec * kMicrosPerSecond + usec;
    s.offsetMicros = 0;
}

// Moves a fixed time itself; otherwise it adds to an offset that now() applies to the running
// time. Calls add up, and a negative value goes back. For example, 1.25 adds 1250000 microseconds.
void Clock::advance(double seconds) {
    const auto delta =
        static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(kMicrosPerSecond)));
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.mode == Mode::Fixed) {
        s.fixedMicros += delta;
    } else {
        s.offsetMicros += delta;
    }
}

void Clock::resetSource() {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.mode = Mode::System;
    s.source = nullptr;
    s.offsetMicros = 0;
}

bool Clock::hasSource() {
    ClockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // A fixed time counts as a source too, but an offset on the system clock does not.
    return s.mode != Mode::System;
}

}  // namespace engine
