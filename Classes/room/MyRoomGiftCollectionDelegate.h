#pragma once

#include <string>

// Listener of the gift collection: a gift's cell was touched.
class MyRoomGiftCollectionDelegate {
public:
    virtual ~MyRoomGiftCollectionDelegate() = default;
    virtual void onGiftCollectionClick(std::string uid) = 0;
};
