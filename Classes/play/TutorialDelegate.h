#pragma once

// Listener of a tutorial overlay: the play screen and the pause menu.
class TutorialDelegate {
public:
    virtual ~TutorialDelegate() = default;
    virtual void onTutorialClose() = 0;
};
