#pragma once

#include "BaseLayer.h"

// The diamond mine's layer. Interim: becomes the running layer and can be
// paused; the full mine replaces it.
class MineLayer : public BaseLayer {
public:
    static MineLayer* create();
    ~MineLayer() override;
    // The mine's sheets; sheets loaded stay.
    static void loadSheets();
    void onEnter() override;
    virtual void pause() {}
};
