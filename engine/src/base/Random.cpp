/*
 * Serves two separate random streams from one locked state. next32 and next01 take scripted values
 * first and then use a generator seeded from the system's entropy, while rand has its own
 * generator that neither uses the script nor counts as a draw.
 */
#include "engine/base/Random.h"

#include <cstdlib>
#include <deque>
#include <mutex>
#include <random>
#include <utility>

namespace engine {

namespace {

std::uint32_t entropySeed() {
    std::random_device device;
    return device();
}

struct RandomState {
    std::mutex mutex;
    std::mt19937 generator{entropySeed()};
    std::deque<std::uint32_t> scripted;
    // Counts scripted and generated draws alike, and reset does not clear it.
    std::size_t draws = 0;
    // Starts from 1, as the C library's rand does without a call to srand.
    std::mt19937 randGenerator{1u};
};

RandomState& state() {
    static RandomState s;
    return s;
}

}  // namespace

std::uint32_t Random::next32() {
    RandomState& s = state();
    // This mutex is not recursive, so code holding it must not call another locking method.
    std::lock_guard<std::mutex> lock(s.mutex);
    ++s.draws;
    if (!s.scripted.empty()) {
        const std::uint32_t value = s.scripted.front();
        s.scripted.pop_front();
        return value;
    }
    return static_cast<std::uint32_t>(s.generator());
}

float Random::next01() {
    // The top 24 bits fit a float's mantissa exactly, so the result never
    // rounds up to 1.
    return static_cast<float>(next32() >> 8) * (1.0f / 16777216.0f);
}

// Scripted values still waiting are served before the newly seeded sequence.
void Random::seed(std::uint32_t value) {
    RandomState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.generator.seed(value);
}

void Random::script(std::vector<std::uint32_t> values) {
    RandomState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Replaces values left from an earlier script instead of appending to them.
    s.scripted.assign(values.begin(), values.end());
}

std::size_t Random::scriptedRemaining() {
    RandomState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.scripted.size();
}

std::size_t Random::drawCount() {
    RandomState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.draws;
}

void Random::reset() {
    // Read before locking, so a slow entropy source does not hold up other threads.
    const std::uint32_t fresh = entropySeed();
    RandomState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.scripted.clear();
    s.generator.seed(fresh);
    s.randGenerator.seed(1u);
}

void Random::randSeed(unsigned value) {
    RandomState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.randGenerator.seed(value);
}

int Random::rand() {
    RandomState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Widened first because RAND_MAX + 1 would overflow an int where RAND_MAX is the largest int;
    // the result covers 0 to RAND_MAX inclusive.
    const std::uint64_t span = static_cast<std::uint64_t>(RAND_MAX) + 1;
    return static_cast<int>(static_cast<std::uint64_t>(s.randGenerator()) % span);
}

}  // namespace engine
