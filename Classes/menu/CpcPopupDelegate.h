#pragma once

namespace engine {
class Node;
}

// Listener of a cross-promotion popup: told when the popup is to close.
class CpcPopupDelegate {
public:
    virtual void onCpcPopupClose(engine::Node*) {}

protected:
    ~CpcPopupDelegate() = default;
};
