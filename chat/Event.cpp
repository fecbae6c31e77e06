/*
 * Keeps a signalled bit and an auto-reset bit in one word guarded by the mutex, and uses the
 * condition to wake waiters.
 */
#include "Event.h"

#include <sys/time.h>

#include <cerrno>
#include <ctime>

Event::Event(bool signalled, bool autoReset) : mNanosPerMilli(1000000), mNanosPerSecond(1000000000) {
    if (signalled) mState |= kSignalled;
    if (autoReset) mState |= kAutoReset;
    pthread_mutex_init(&mMutex, nullptr);
    pthread_cond_init(&mCondition, nullptr);
}

Event::~Event() {
    pthread_cond_destroy(&mCondition);
    pthread_mutex_destroy(&mMutex);
}

void Event::Set() {
    pthread_mutex_lock(&mMutex);
    mState |= kSignalled;
    pthread_mutex_unlock(&mMutex);
    // Wakes one waiter, not all of them; the bit was set under the mutex, so the woken thread sees
    // it.
    pthread_cond_signal(&mCondition);
}

void Event::Reset() {
    pthread_mutex_lock(&mMutex);
    mState &= ~kSignalled;
    pthread_mutex_unlock(&mMutex);
}

int Event::Wait(int ms) {
    int result = 0;
    pthread_mutex_lock(&mMutex);
    // The loop rechecks the bit after every wakeup, so a spurious one does not end the wait and an
    // earlier Set returns at once.
    if (ms == -1) {
        while (!(mState & kSignalled)) pthread_cond_wait(&mCondition, &mMutex);
    } else {
        // Negative counts other than -1 wait as 0 would.
        const std::int64_t count = ms < 0 ? 0 : ms;
        timeval now{};
        // The condition has default attributes, so its deadline is wall clock time.
        gettimeofday(&now, nullptr);
        const std::int64_t nanos = static_cast<std::int64_t>(now.tv_usec) * 1000 + (count % 1000) * mNanosPerMilli;
        timespec deadline{};
        // Carries whole seconds out of the nanoseconds: 2500 ms at .7 s gives 1200000000, so 3
        // seconds are added and 200000000 remain.
        deadline.tv_sec = static_cast<time_t>(now.tv_sec + count / 1000 + nanos / mNanosPerSecond);
        deadline.tv_nsec = static_cast<long>(nanos % mNanosPerSecond);
        result = pthread_cond_timedwait(&mCondition, &mMutex, &deadline);
    }
    if (mState & kAutoReset) mState &= ~kSignalled;
    pthread_mutex_unlock(&mMutex);
    return result;
}

void Event::SetAutoReset(bool on) {
    // Only the mode bit changes; taking the mutex keeps the word's other bit
    // consistent with a waiter's read.
    pthread_mutex_lock(&mMutex);
    if (on) mState |= kAutoReset;
    else mState &= ~kAutoReset;
    pthread_mutex_unlock(&mMutex);
}
