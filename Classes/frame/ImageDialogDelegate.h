/*
 * Reports an image dialog's buttons; once a listener is set, removing the dialog falls to it.
 */
#pragma once

namespace engine {
class Node;
}

// Listener of an image dialog.
class ImageDialogDelegate {
public:
    virtual ~ImageDialogDelegate() = default;
    virtual void onImageDialogClicked(engine::Node* dialog, int tag) = 0;
    virtual void onImageDialogClose(engine::Node* dialog) = 0;
};
