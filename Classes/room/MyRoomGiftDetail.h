#pragma once

#include <string>

#include "engine/nodes/Node.h"

// Interim: the gift detail popup; it only keeps the visitor it shows. The full
// detail replaces it.
class MyRoomGiftDetail : public engine::ColoredNode {
public:
    static MyRoomGiftDetail* create() { return engine::createAutoreleased<MyRoomGiftDetail>(); }
    void setUid(std::string uid) { mUid = std::move(uid); }
    const std::string& getUid() const { return mUid; }

private:
    std::string mUid;
};
