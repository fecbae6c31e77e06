#pragma once

#include "BaseScene.h"

// The main menu's scene. Interim: holds its layer only; the full main menu
// replaces it.
class MainMenuScene : public BaseScene {
public:
    static MainMenuScene* create();
    bool init() override;
};
