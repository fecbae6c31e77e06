#pragma once

#include <string>

// Listener of the room shop: the player's choices, the offer wall and the balances.
class MyRoomShopDelegate {
public:
    virtual ~MyRoomShopDelegate() = default;
    virtual void onRoomItemClick(std::string uid) = 0;
    virtual void onRoomFoodClick(std::string uid) = 0;
    virtual void onRoomGoldClick(std::string uid) = 0;
    virtual void onTnkClick() = 0;
    virtual void updateLabels() = 0;
};
