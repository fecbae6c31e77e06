#pragma once

#include "MyRoomVisitorCollectionDelegate.h"
#include "engine/nodes/Node.h"

// Interim: the visitor collection's popup; it only keeps whether it takes
// touches. The collection with its scrolling cards replaces it.
class MyRoomVisitorCollection : public engine::ColoredNode {
public:
    // Not owned; set by the room before the popup is added.
    MyRoomVisitorCollectionDelegate* mDelegate = nullptr;
    static MyRoomVisitorCollection* create() { return engine::createAutoreleased<MyRoomVisitorCollection>(); }
    void setTouchEnabled(bool enabled) { mTouchEnabled = enabled; }
    bool isTouchEnabled() const { return mTouchEnabled; }

private:
    bool mTouchEnabled = true;
};
