#pragma once

#include "BaseScene.h"
#include "BuilderLoader.h"
#include "SpecialWorldMenuLayer.h"

using SpecialWorldMenuSceneBuilderLoader = BuilderLoader<SpecialWorldMenuLayer>;

// The special-world menu's scene: registers its two loaders and reads
// "ui/ui_special_world_menu.ccbi", whose root is the SpecialWorldMenuLayer.
class SpecialWorldMenuScene : public BaseScene {
public:
    static SpecialWorldMenuScene* create();
    ~SpecialWorldMenuScene() override;
    bool init() override;
};
