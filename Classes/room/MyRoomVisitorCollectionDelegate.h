#pragma once

#include <string>

// Listener of the visitor collection: a visitor's card was touched.
class MyRoomVisitorCollectionDelegate {
public:
    virtual ~MyRoomVisitorCollectionDelegate() = default;
    virtual void onVisitorCollectionClick(std::string uid) = 0;
};
