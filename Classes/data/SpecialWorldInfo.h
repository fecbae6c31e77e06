#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/base/Containers.h"

// One special world ("special_world.v2"): a world of stages open on set dates
// and weekdays, or the diamond mine.
struct SpecialWorldInfo {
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
    // The mine's steps, held here: the catalogue's tree is let go after loading.
    std::vector<engine::Ref<engine::Dictionary>> mine_data;
    std::vector<std::string> creator;
};
