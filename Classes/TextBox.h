#pragma once

#include "engine/nodes/Node.h"

// A story text box of the play screen. Interim: the type only, so the play
// screen can keep one; the full text box, with its file, typing and touches,
// replaces it.
class TextBox : public engine::ColoredNode {};
