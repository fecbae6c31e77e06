#pragma once

#include <vector>

#include "engine/base/Containers.h"
#include "engine/base/Ref.h"

// One step of a mine ("mine_data"): the hits that break its rock, the seconds
// allowed and the bounds of the reward drawn. Keys are read as integers; a
// missing key reads 0.
struct MineStep {
    int hit_count = 0;
    int time_limit = 0;
    int reward_min = 0;
    int reward_max = 0;

    static MineStep from(const engine::Dictionary* step);
    // Every step of the list.
    static std::vector<MineStep> listFrom(const std::vector<engine::Ref<engine::Dictionary>>& steps);
    // A mine can be played when it has steps and each needs at least one hit
    // in at least one second.
    static bool playable(const std::vector<MineStep>& steps);
};
