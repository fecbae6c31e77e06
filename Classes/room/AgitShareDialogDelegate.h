#pragma once

// Listener of the share dialog: the player shared, so the reward is due.
class AgitShareDialogDelegate {
public:
    virtual ~AgitShareDialogDelegate() = default;
    virtual void onAgitShareDialogClicked() = 0;
};
