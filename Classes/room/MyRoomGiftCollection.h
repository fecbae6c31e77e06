#pragma once

#include "MyRoomGiftCollectionDelegate.h"
#include "engine/nodes/Node.h"

// Interim: the gift collection's popup; it only keeps whether its menu items
// take touches. The collection with its cells replaces it.
class MyRoomGiftCollection : public engine::ColoredNode {
public:
    // Not owned; set by the room before the popup is added.
    MyRoomGiftCollectionDelegate* mDelegate = nullptr;
    static MyRoomGiftCollection* create() { return engine::createAutoreleased<MyRoomGiftCollection>(); }
    void setMenuItemsEnabled(bool enabled) { mMenuItemsEnabled = enabled; }
    bool isMenuItemsEnabled() const { return mMenuItemsEnabled; }

private:
    bool mMenuItemsEnabled = true;
};
