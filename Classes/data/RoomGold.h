#pragma once

#include <string>

// One gold pack of the catalogue ("room_gold"), bought with diamonds.
struct RoomGold {
    std::string uid;
    std::string name;
    std::string file_name;
    // Diamonds paid.
    int price = 0;
    // Gold received.
    int amount = 0;
};
