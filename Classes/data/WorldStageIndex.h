#pragma once

// A stage position: the world's index in the play order and the stage's
// index within the world, both from 0.
struct WorldStageIndex {
    int world = 0;
    int stage = 0;
};
