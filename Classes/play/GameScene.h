#pragma once

#include "BaseScene.h"

// The play screen's scene: registers the play screen's own loaders and reads
// "ui/ui_game_new.ccbi", whose root is the GameLayer.
class GameScene : public BaseScene {
public:
    static GameScene* create();
    ~GameScene() override;
    bool init() override;
};
