#pragma once

// The object kinds of stage cells, game objects and the editor's palette, by
// the codes stage files store under "type".
enum GameObjectType {
    OBJ_NONE = -1,
    OBJ_BALL = 0,
    OBJ_GOAL = 1,
    OBJ_NORMAL = 2,
    OBJ_SPIKE = 3,
    OBJ_WEAK = 4,
    OBJ_BLINK = 5,
    OBJ_ENEMY_FALL = 6,
    OBJ_JUMP = 7,
    OBJ_LEFT = 8,
    OBJ_RIGHT = 9,
    OBJ_ITEM_DOUBLEJUMP = 10,
    OBJ_ELECTRIC = 11,
    OBJ_ENEMY = 12,
    OBJ_MOVE = 13,
    OBJ_FALL = 14,
    OBJ_CANNON = 15,
    // Made by cannons; stage files do not hold them.
    OBJ_BULLET = 16,
    OBJ_ITEM_INFINITE_DOUBLEJUMP = 17,
    OBJ_THIEF = 18,
    OBJ_ITEM_FLOAT = 19,
    OBJ_SCUTEPI = 20,
    OBJ_WARP = 21,
    OBJ_ROCKET = 22,
    OBJ_ITEM_REVERSE = 23,
    OBJ_ITEM_INVINCIBLE = 24,
    OBJ_SPIKE_MOVE = 25,
};

// A cannon's "fire_direction".
enum FireDirection {
    FIRE_UP = 0,
    FIRE_RIGHT = 1,
    FIRE_DOWN = 2,
    FIRE_LEFT = 3,
};

// The stage grid: 20 columns by 13 rows of 48-point cells, row 0 at the
// bottom; cell index = row x 20 + column.
constexpr int GRID_CELL = 48;
constexpr int GRID_COLUMNS = 20;
constexpr int GRID_ROWS = 13;
constexpr int GRID_CELL_COUNT = GRID_COLUMNS * GRID_ROWS;
