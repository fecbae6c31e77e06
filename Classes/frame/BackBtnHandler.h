#pragma once

// Listens for the back key while it is on top of the back-key stack.
class BackBtnHandler {
public:
    virtual ~BackBtnHandler() = default;
    virtual void onBackBtnClicked() = 0;
};
