#pragma once

#include "BaseScene.h"
#include "NativeBridge.h"

// The first scene: shows nothing, waits for the tracking-permission prompt,
// then moves on to the title scene 0.1 s later.
class BlankScene : public BaseScene, public NativeBridgeDelegate {
public:
    static BlankScene* create();
    ~BlankScene() override;
    bool init() override;
    void onExit() override;
    void onCloseATTPopup() override;
    void onContinue(float dt);

private:
    void leaveNativeBridge();
};
