#pragma once

#include <string>
#include <vector>

#include "RoomData.h"
#include "engine/base/Geometry.h"

// One room object of the catalogue ("room_object"). The lists are per slot:
// `position`, `position_visitor` and `scale` go with `location` by index, as
// delivered (the catalogue does not even out their lengths).
struct RoomItem {
    std::string uid;
    std::string name;
    std::string file_name;
    std::string shop_file_name;
    // The stage whose clearing gives the object; empty for none.
    std::string stage_get;
    int price = 0;
    float reward_weight = 0;
    RoomPriceType price_type = PRICE_GOLD;
    CATEGORY shop_category = CATEGORY_1;
    std::vector<int> location;
    std::vector<engine::Point> position;
    std::vector<engine::Point> position_visitor;
    std::vector<float> scale;
};
