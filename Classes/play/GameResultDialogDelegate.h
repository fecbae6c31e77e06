#pragma once

namespace engine {
class Node;
}

// The result dialog's listener: the play screen.
class GameResultDialogDelegate {
public:
    virtual ~GameResultDialogDelegate() = default;
    virtual void onGameResultRetry(engine::Node* dialog) = 0;
    virtual void onGameResultNext(engine::Node* dialog) = 0;
};
