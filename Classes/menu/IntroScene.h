#pragma once

#include "BaseScene.h"

// The title scene. It registers, for the whole run, the layout loaders the
// later screens share, then reads "ui/ui_intro.ccbi".
class IntroScene : public BaseScene {
public:
    static IntroScene* create();
    ~IntroScene() override;
    bool init() override;

    // The shared loaders, in their fixed order. The library keeps the first
    // loader of a name, so calling this again changes nothing.
    static void registerLoaders();
};
