#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

namespace engine {

// Seconds and microseconds since the epoch, like a timeval. usec is 0..999999.
struct WallTime {
    std::int64_t sec = 0;
    std::int32_t usec = 0;
};

// The one wall clock of the engine. Everything that would read the system
// clock asks here, so tests can pin "now". Without a source it reads the system
// clock; with one (a function or a fixed time) the system clock is never read.
// Thread-safe.
class Clock {
public:
    using Source = std::function<WallTime()>;

    static WallTime now();
    static std::int64_t millis();  // milliseconds since the epoch
    static std::time_t time();     // whole seconds since the epoch

    // Now in the process's local time zone (TZ), and its weekday (0 = Sunday).
    static std::tm localTime();
    static int weekday();

    // A custom source; an empty function is the same as resetSource().
    static void setSource(Source source);
    // A fixed time that only advance() moves. usec out of range is carried into sec.
    static void setFixed(std::int64_t sec, std::int32_t usec = 0);
    // Moves the clock by the given seconds (may be negative, microsecond precision):
    // a fixed time moves itself; any other source is offset from then on.
    static void advance(double seconds);
    // Back to the system clock, with no offset.
    static void resetSource();
    static bool hasSource();
};

}  // namespace engine
