#pragma once

namespace engine {
class Node;
}

// The story text box's listener: the play screen.
class TextBoxDelegate {
public:
    virtual ~TextBoxDelegate() = default;
    // The box asks to be closed.
    virtual void removeTextBox(engine::Node* box) = 0;
};
