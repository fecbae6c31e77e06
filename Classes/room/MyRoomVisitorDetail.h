#pragma once

#include <string>

#include "engine/nodes/Node.h"

// Interim: the visitor detail popup; it only keeps the visitor it shows. The full
// detail replaces it.
class MyRoomVisitorDetail : public engine::ColoredNode {
public:
    static MyRoomVisitorDetail* create() { return engine::createAutoreleased<MyRoomVisitorDetail>(); }
    void setUid(std::string uid) { mUid = std::move(uid); }
    const std::string& getUid() const { return mUid; }

private:
    std::string mUid;
};
