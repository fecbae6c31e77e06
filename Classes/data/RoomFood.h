#pragma once

#include <string>

#include "RoomData.h"

// One food of the catalogue ("room_food").
struct RoomFood {
    std::string uid;
    std::string name;
    std::string file_name;
    std::string shop_file_name;
    RoomPriceType price_type = PRICE_GOLD;
    int price = 0;
    // Seconds the served food lasts.
    int duration = 0;
    float visit_prob_bonus = 0;
    int count_star_duration = 0;
    int count_star_prob = 0;
    bool show_in_shop = false;
};
