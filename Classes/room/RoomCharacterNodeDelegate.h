#pragma once

#include <string>

// Listener of a visitor figure: its comment has ended.
class RoomCharacterNodeDelegate {
public:
    virtual ~RoomCharacterNodeDelegate() = default;
    virtual void onCommentEnd(std::string uid, std::string comment) = 0;
};
