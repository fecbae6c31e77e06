#pragma once

#include "engine/nodes/Node.h"

// A story text box of the play screen. Interim: the type and its touch, so
// the play screen can keep one; the full text box, with its file, typing and
// touches, replaces it.
class TextBox : public engine::ColoredNode {
public:
    // Interim: no box is shown yet, so a touch has nothing to advance.
    void onTouch() {}
};
