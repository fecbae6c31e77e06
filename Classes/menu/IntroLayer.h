#pragma once

#include "BaseLayer.h"

// The title screen's layer. Interim: it only becomes the running layer; the
// full title screen replaces it.
class IntroLayer : public BaseLayer {
public:
    static IntroLayer* create();
    void onEnter() override;
};
