#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/base/Containers.h"

// One special world ("special_world.v2"): a world of stages open on set dates
// and weekdays, or the diamond mine. Holds a reference on each mine step.
struct SpecialWorldInfo {
    SpecialWorldInfo() = default;
    ~SpecialWorldInfo() {
        for (engine::Dictionary* step : mine_data)
            step->release();
    }
    SpecialWorldInfo(const SpecialWorldInfo&) = delete;
    SpecialWorldInfo& operator=(const SpecialWorldInfo&) = delete;

    std::string uid;
    // yyyyMMdd, inclusive.
    std::string open_date;
    std::string close_date;
    std::string name;
    std::string name_ko;
    // 0 = Sunday .. 6 = Saturday.
    std::set<int> open_day;
    int open_time = 0;
    int close_time = 0;
    int difficulty = 0;
    int open_cost = 0;
    int stage_count = 0;
    bool always_open = false;
    // "normal" for a world of stages; "mine" for the diamond mine.
    std::string type;
    std::vector<int> reward_clear;
    std::vector<int> reward_share;
    std::vector<engine::Dictionary*> mine_data;
    std::vector<std::string> creator;
};
