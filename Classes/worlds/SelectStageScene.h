#pragma once

#include "BaseScene.h"

// The scene of a world's stage list. Interim: an empty scene the play screen
// can leave to; the full stage list replaces it.
class SelectStageScene : public BaseScene {
public:
    static SelectStageScene* create() { return engine::createAutoreleased<SelectStageScene>(); }
};
