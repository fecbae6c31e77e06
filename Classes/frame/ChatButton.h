#pragma once

#include "engine/base/Geometry.h"

class ChatDialogDelegate;
class DialogNickNameDelegate;

// What a screen's chat button does: with the chat switched off, the notice
// that it is not available; otherwise the chat's sheet, the button sound,
// the connection settings and the player's grade for the manager, then the
// chat window (or the nick-name dialog) over a layer of that size. True when
// a window came up.
class ChatButton {
public:
    static bool open(ChatDialogDelegate* chatListener, DialogNickNameDelegate* nickListener,
                     const engine::Size& layerSize);
};
