#pragma once

#include "engine/base/Containers.h"
#include "engine/base/Ref.h"
#include "MyRoomMessageDelegate.h"
#include "engine/nodes/Node.h"

// Interim: the gift box's popup; it only keeps the list the room hands it.
// The gift box with its rows and its receive-all replaces it.
class MyRoomMessage : public engine::ColoredNode {
public:
    // Not owned; set by the room before the popup is added.
    MyRoomMessageDelegate* mDelegate = nullptr;
    static MyRoomMessage* create() { return engine::createAutoreleased<MyRoomMessage>(); }
    void setData(engine::Array* gifts) { mData = gifts; }
    engine::Array* getData() const { return mData; }

private:
    engine::Ref<engine::Array> mData;
};
