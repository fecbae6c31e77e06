#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The engine's random source: an arc4random-like uniform 32-bit generator that
// tests can seed or script, and a separate srand/rand-style generator. Thread-safe.
class Random {
public:
    // Uniform over the whole 32-bit range. Scripted values come first, in order;
    // once they run out, draws continue from the generator, whose sequence the
    // scripted values do not advance.
    static std::uint32_t next32();
    // A float in [0, 1), from one next32() draw (scripted values included).
    static float next01();

    // Restarts the generator on a fixed seed: the same seed gives the same sequence.
    static void seed(std::uint32_t value);
    // Replaces any pending scripted values.
    static void script(std::vector<std::uint32_t> values);
    static std::size_t scriptedRemaining();
    // next32() draws taken since the process started (scripted ones
    // included), so that a test can tell a draw too many from the generator.
    static std::size_t drawCount();
    // Drops the script, reseeds the generator from the system's entropy and
    // puts rand() back on seed 1.
    static void reset();

    // srand/rand-style: a deterministic sequence in [0, RAND_MAX], independent of
    // next32(). Starts on seed 1, as the C library does.
    static void randSeed(unsigned value);
    static int rand();
};

}  // namespace engine
