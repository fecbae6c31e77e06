#pragma once

#include "BaseLayer.h"

// The main menu's layer. Interim: becomes the running layer and has an empty
// returning-player check; the full main menu replaces it.
class MainMenuLayer : public BaseLayer {
public:
    static MainMenuLayer* create();
    void onEnter() override;
    virtual void checkLocalpushReward() {}
};
