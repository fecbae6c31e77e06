#pragma once

namespace engine {
class Node;
}

// The room-item reward dialog's listener: the play screen.
class ItemRewardDialogDelegate {
public:
    virtual ~ItemRewardDialogDelegate() = default;
    virtual void onItemRewardDialogClose(engine::Node* dialog) = 0;
};
