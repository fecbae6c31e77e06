#pragma once

#include "BaseScene.h"

// The scene of a special world's stage list. Interim: an empty scene the play
// screen can leave to; the full stage list replaces it.
class SpecialWorldSelectStageScene : public BaseScene {
public:
    static SpecialWorldSelectStageScene* create() {
        return engine::createAutoreleased<SpecialWorldSelectStageScene>();
    }
};
