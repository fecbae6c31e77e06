#pragma once

// The pause menu's listener: the play screen.
class PauseMenuDelegate {
public:
    virtual ~PauseMenuDelegate() = default;
    // The menu closes with every item now taken.
    virtual void onResume(int itemFlags) = 0;
    virtual void onExitToStage() = 0;
};
