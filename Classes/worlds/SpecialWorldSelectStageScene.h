#pragma once

#include "BaseScene.h"
#include "BuilderLoader.h"
#include "SpecialWorldSelectStageLayer.h"

using SpecialWorldSelectStageSceneBuilderLoader = BuilderLoader<SpecialWorldSelectStageLayer>;

// The scene of a special world's stage list: reads
// "ui/ui_select_stage_special_world.ccbi", whose root is the
// SpecialWorldSelectStageLayer.
class SpecialWorldSelectStageScene : public BaseScene {
public:
    static SpecialWorldSelectStageScene* create();
    ~SpecialWorldSelectStageScene() override;
    bool init() override;
};
