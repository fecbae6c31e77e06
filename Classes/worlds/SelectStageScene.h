#pragma once

#include "BaseScene.h"
#include "BuilderLoader.h"
#include "SelectStageLayer.h"

using SelectStageSceneBuilderLoader = BuilderLoader<SelectStageLayer>;

// The scene of a world's stage list: reads "ui/ui_select_stage.ccbi", whose
// root is the SelectStageLayer.
class SelectStageScene : public BaseScene {
public:
    static SelectStageScene* create();
    ~SelectStageScene() override;
    bool init() override;
};
