#pragma once

namespace engine {
class Node;
}

// The hell gate's listener; node is the gate.
class UnlockHellDialogDelegate {
public:
    virtual ~UnlockHellDialogDelegate() = default;
    virtual void onUnlockHellDialogClose(engine::Node* node) = 0;
    virtual void onUnlockHellDialogView(engine::Node* node) = 0;
    virtual void onUnlockHellDialogUnlock(engine::Node* node) = 0;
};
