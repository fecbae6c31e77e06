#pragma once

#include "BaseScene.h"

// The level editor's scene. Interim: an empty scene the play screen's edit
// button can go to; the editor replaces it.
class CreateMapScene : public BaseScene {
public:
    static CreateMapScene* create() { return engine::createAutoreleased<CreateMapScene>(); }
};
