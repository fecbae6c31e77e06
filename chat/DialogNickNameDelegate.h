#pragma once

#include <string>

namespace engine {
class Node;
}

// Implemented by every screen layer that hosts the nick-name dialog (its
// UpdateNickName stays empty) and by the chat manager, which renames on it.
class DialogNickNameDelegate {
public:
    virtual ~DialogNickNameDelegate() = default;
    virtual void onDialogClicked(engine::Node* /*dialog*/, int /*button*/) {}
    virtual void onDialogClose(engine::Node* /*dialog*/) {}
    virtual void UpdateNickName(const std::string& /*name*/) {}
};
