#pragma once

namespace engine {
class Node;
}

// Listener of the chat window. Interim: empty until the chat is built.
class ChatDialogDelegate {
public:
    virtual ~ChatDialogDelegate() = default;
    virtual void onDialogClicked(engine::Node* /*dialog*/, int /*button*/) {}
    virtual void onDialogClose(engine::Node* /*dialog*/) {}
};
