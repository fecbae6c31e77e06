#pragma once

#include "BaseScene.h"
#include "BuilderLoader.h"
#include "MineLayer.h"

using MineSceneBuilderLoader = BuilderLoader<MineLayer>;

// The diamond mine's scene: registers its loader and reads
// "ui/ui_special_world_mine.ccbi", whose root is the MineLayer.
class MineScene : public BaseScene {
public:
    static MineScene* create();
    ~MineScene() override;
    bool init() override;
};
