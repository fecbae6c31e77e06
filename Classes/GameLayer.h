#pragma once

#include "BaseLayer.h"

// The play screen's layer. Interim: becomes the running layer and hears of
// the background; the play-screen issue replaces it.
class GameLayer : public BaseLayer {
public:
    static GameLayer* create();
    void onEnter() override;
    virtual void didEnterBackground() {}
};
