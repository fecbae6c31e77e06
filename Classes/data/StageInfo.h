#pragma once

#include <string>
#include <vector>

#include "StageDialogLine.h"

// One stage of the catalogue ("stage" section).
struct StageInfo {
    std::string uid;
    // 1-based position of the stage's world in the play order.
    int world = 0;
    // 1-based stage number within the world.
    int stage = 0;
    // Non-zero: the ad banner shows on this stage.
    int show_banner = 0;
    std::vector<StageDialogLine> dialog;
    // Items given free on this stage.
    std::vector<std::string> free_item_id;
    std::string tutorial;
    int reward_diamond_share = 0;
    int reward_diamond = 0;
    int buy_popup = 0;
    // The map's maker.
    std::string creator;
};
