#pragma once

#include "engine/base/Containers.h"

// One stage cell: the cell's keys ("type" and its timings) as numbers.
// Interim: only what the data manager needs until the play screen's cells
// arrive.
class MapData : public engine::Dictionary {
public:
    MapData() = default;
    static MapData* create();

    // The integer under "type"; -1 when it is missing or not a number.
    int getType() const;
};
