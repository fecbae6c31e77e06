#pragma once

#include "engine/base/Containers.h"

// The room's saved state: the dictionary under "room" in the save data.
using RoomData = engine::Dictionary;
// One gift in the room's gift box ("uid", "itemId", "type", "amount", "missed").
using RoomGiftEntry = engine::Dictionary;
// One row of the game data's "room_reward_prob" table ("weight_value",
// "amount", "type"); the table stays a data tree.
using RoomRewardProbEntry = engine::Dictionary;

// How a room object or a food is obtained.
enum RoomPriceType {
    PRICE_GOLD = 0,
    PRICE_DIAMOND = 1,
    // Room objects only: given by clearing the stage in `stage_get`.
    PRICE_STAGE = 2,
};

// The room shop's tabs.
enum CATEGORY {
    CATEGORY_1 = 0,
    CATEGORY_2 = 1,
    CATEGORY_3 = 2,
};

// The 14 slots of the room. A new room's default objects fill slots 1 to 5;
// slot 6 is the food bowl.
enum LOCATION {
    LOCATION_WALL = 1,
    LOCATION_FLOOR = 2,
    LOCATION_WINDOW = 3,
    LOCATION_TABLE = 4,
    LOCATION_RUG = 5,
    LOCATION_FOOD = 6,
    LOCATION_SLOT_7 = 7,
    LOCATION_SLOT_8 = 8,
    LOCATION_SLOT_9 = 9,
    LOCATION_SLOT_10 = 10,
    LOCATION_SLOT_11 = 11,
    LOCATION_SLOT_12 = 12,
    LOCATION_SLOT_13 = 13,
    LOCATION_SLOT_14 = 14,
};

// What a visitor leaves.
enum RoomGiftType {
    // The visitor's own gift; also the type of a draw that gave nothing.
    ROOM_GIFT_VISITOR_GIFT = 0,
    ROOM_GIFT_GOLD = 1,
    ROOM_GIFT_DIAMOND = 2,
};
