#pragma once

#include "BaseScene.h"

// The main menu's scene: every way back to the hub makes a new one, so the
// menu starts afresh. It repairs the unlocks of an old bug once, registers
// its own loaders and reads "ui/ui_mainmenu.ccbi".
class MainMenuScene : public BaseScene {
public:
    static MainMenuScene* create();
    ~MainMenuScene() override;
    bool init() override;
};
