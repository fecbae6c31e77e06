#pragma once

#include "AgitTutorialDelegate.h"
#include "engine/scene/Layer.h"

// The room tutorial's overlay ("ui/ui_myroom_tutorial.ccbi"). Interim: its
// first touch ends the tutorial and removes the overlay; the tutorial's
// phases replace it.
class AgitTutorial : public engine::Layer {
public:
    static constexpr int kTouchPriority = -750;

    static AgitTutorial* create() { return engine::createAutoreleased<AgitTutorial>(); }

    void onEnter() override;
    bool touchBegan(engine::Touch* touch) override;

    // Not owned; the room.
    AgitTutorialDelegate* mDelegate = nullptr;
};
