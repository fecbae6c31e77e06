#pragma once

#include <pthread.h>

#include <cstdint>

// A signalled state behind a mutex and a condition, manual- or auto-reset.
// The connection's watchdogs use it as a gate to wait at, as a sleep another
// thread can cut short, and as an "I have ended" acknowledgement.
//
// The timed Wait is a sleep: it blocks until the next Set or its deadline,
// whatever the state was when it began, so a Set made just before the sleep
// does not shorten it.
class Event {
public:
    Event(bool signalled, bool autoReset);
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    // ms = -1 waits until signalled; otherwise one wait on the condition with
    // a deadline ms from now. 0 when woken, ETIMEDOUT when the deadline passed.
    int Wait(int ms);
    void SetAutoReset(bool on);

private:
    static constexpr std::uint32_t kSignalled = 0x1;
    static constexpr std::uint32_t kAutoReset = 0x2;

    const std::int64_t mNanosPerMilli;
    const std::int64_t mNanosPerSecond;
    pthread_mutex_t mMutex;
    pthread_cond_t mCondition;
    std::uint32_t mState = 0;
};
