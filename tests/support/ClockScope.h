#pragma once

#include "engine/base/Clock.h"
#include "engine/base/Random.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

// Pins the engine clock at a fixed time for one scope, then gives the system
// clock back.
class ClockScope {
public:
    explicit ClockScope(std::int64_t sec, std::int32_t usec = 0) { engine::Clock::setFixed(sec, usec); }
    ~ClockScope() { engine::Clock::resetSource(); }
    ClockScope(const ClockScope&) = delete;
    ClockScope& operator=(const ClockScope&) = delete;

    void advance(double seconds) { engine::Clock::advance(seconds); }
};

// Sets the process time zone (TZ) for one scope and restores the previous one.
class TzScope {
public:
    explicit TzScope(const std::string& zone) {
        const char* old = std::getenv("TZ");
        hadOld_ = old != nullptr;
        if (hadOld_)
            old_ = old;
        ::setenv("TZ", zone.c_str(), 1);
        ::tzset();
    }
    ~TzScope() {
        if (hadOld_) {
            ::setenv("TZ", old_.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    TzScope(const TzScope&) = delete;
    TzScope& operator=(const TzScope&) = delete;

private:
    bool hadOld_ = false;
    std::string old_;
};

// Puts the engine random source back to its default (no script, fresh seed)
// when the scope ends.
class RandomScope {
public:
    RandomScope() = default;
    ~RandomScope() { engine::Random::reset(); }
    RandomScope(const RandomScope&) = delete;
    RandomScope& operator=(const RandomScope&) = delete;
};
