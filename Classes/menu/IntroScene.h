#pragma once

#include "BaseScene.h"

// The title scene. Interim: registers the loaders that exist so far and reads
// "ui/ui_intro.ccbi"; the full title screen replaces it.
class IntroScene : public BaseScene {
public:
    static IntroScene* create();
    bool init() override;
};
