#pragma once

namespace engine {
class Node;
}

// Listener of the mine entry dialog.
class EnterMineDialogDelegate {
public:
    virtual ~EnterMineDialogDelegate() = default;
    // The enter button; the dialog stays until the listener removes it.
    virtual void onEnterMineDialogClicked(engine::Node* dialog, int buttonTag) = 0;
    // The close button; the dialog removes itself afterwards.
    virtual void onEnterMineDialogClose(engine::Node* /*dialog*/) {}
};
