#pragma once

namespace engine {
class Node;
}

// Implemented by every screen layer that hosts the chat window: the window
// reports its close button here (the screen then calls HideChatDialog).
class ChatDialogDelegate {
public:
    virtual ~ChatDialogDelegate() = default;
    virtual void onDialogClicked(engine::Node* /*dialog*/, int /*button*/) {}
    virtual void onDialogClose(engine::Node* /*dialog*/) {}
};
