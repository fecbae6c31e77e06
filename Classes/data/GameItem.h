#pragma once

#include <string>

// One in-stage item sold in the pause menu ("game_item").
struct GameItem {
    std::string uid;
    std::string name;
    std::string icon_file;
    // Price in diamonds.
    int cost = 0;
};
