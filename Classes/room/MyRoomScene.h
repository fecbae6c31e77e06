#pragma once

#include "BaseScene.h"

// The personal room's scene: it makes every room class known to the shared
// loader library (again on each creation; names registered before keep their
// first loader) and reads "ui/ui_myroom.ccbi", whose root is the room screen.
class MyRoomScene : public BaseScene {
public:
    static MyRoomScene* create();
    ~MyRoomScene() override;
    bool init() override;
    // The room's loaders, in the order the scene registers them.
    static void registerLoaders();
};
