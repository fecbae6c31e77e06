#pragma once

// Listener of the room tutorial: its last phase has ended.
class AgitTutorialDelegate {
public:
    virtual ~AgitTutorialDelegate() = default;
    virtual void onTutorialEnd() = 0;
};
