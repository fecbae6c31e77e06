#pragma once

namespace engine {
class Node;
}

// Listener of a message dialog; it tells its dialogs apart by their tags and
// removes a dialog itself once it has answered.
class DialogDelegate {
public:
    virtual ~DialogDelegate() = default;
    // The action button: the tag of the pressed menu item.
    virtual void onDialogClicked(engine::Node* dialog, int tag) = 0;
    virtual void onDialogClose(engine::Node* dialog) = 0;
};
