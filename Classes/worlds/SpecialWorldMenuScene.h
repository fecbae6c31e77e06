#pragma once

#include "BaseScene.h"

// Interim: an empty scene, so that the play screen can leave for it; the full
// screen replaces it.
class SpecialWorldMenuScene : public BaseScene {
public:
    static SpecialWorldMenuScene* create();
};
