#pragma once

#include <string>

namespace engine {
class Node;
}

// Listener of the nick-name dialog. Interim: empty until the chat is built.
class DialogNickNameDelegate {
public:
    virtual ~DialogNickNameDelegate() = default;
    virtual void onDialogClicked(engine::Node* /*dialog*/, int /*button*/) {}
    virtual void onDialogClose(engine::Node* /*dialog*/) {}
    virtual void UpdateNickName(const std::string& /*name*/) {}
};
