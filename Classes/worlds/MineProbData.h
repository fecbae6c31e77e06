#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/base/Containers.h"

// The game data's "mine_prob_data": the reward values in draw order
// ("order") and each value's weight ("data", keyed by the value in decimal).
// A value without an integer weight above 0 is no candidate; without
// "order" or "data" there are none.
struct MineProbData {
    struct Candidate {
        int value = 0;
        long long weight = 0;
    };

    std::vector<int> order;
    std::map<int, long long> weights;

    static MineProbData from(engine::Dictionary* data);
    // The values within [low, high] that can be drawn, in order.
    std::vector<Candidate> candidates(int low, int high) const;
    // The value drawn for the random number r: M = (r mod T) + 1 over the
    // candidates' total weight T (r + 1 without candidates), then the first
    // candidate whose running weight sum is greater than M; 0 when none.
    int draw(int low, int high, std::uint32_t r) const;
};
