#pragma once

#include <string>

// Listener of a gift cell: the player touched a received gift.
class GiftCellDelegate {
public:
    virtual ~GiftCellDelegate() = default;
    virtual void onGiftCellClick(std::string uid) = 0;
};
