#pragma once

// Listener of the slot chooser: the slot the player pressed.
class ItemPlaceMenuDelegate {
public:
    virtual ~ItemPlaceMenuDelegate() = default;
    virtual void onLocationClick(int location) = 0;
};
