#pragma once

#include "BaseScene.h"

// The level editor's scene: registers the editor's layer loader and reads
// "ui/ui_map_editor_new.ccbi", whose root is the CreateMapLayer.
class CreateMapScene : public BaseScene {
public:
    static CreateMapScene* create();
    ~CreateMapScene() override;
    bool init() override;
};
