#pragma once

#include <string>

#include "BuilderLoader.h"
#include "engine/nodes/Node.h"

// A row of the invite list ("ui/ui_cell_fb_invite.ccbi"). Interim: a coloured node that keeps what its setters
// are given; the full row with its pictures and labels replaces it.
class FBFriendInviteCell : public engine::ColoredNode {
public:
    static FBFriendInviteCell* create();
    void setName(const std::string& name) { mName = name; }
    void setFBID(const std::string& id) { mFBID = id; }
    const std::string& getFBID() const { return mFBID; }
    void toggleInvited(bool invited) { mInvited = invited; }

    const std::string& getName() const { return mName; }
    bool isInvited() const { return mInvited; }

    void onHighlight() {}
    void onUnHighlight() {}

private:
    std::string mName;
    std::string mFBID;
    bool mInvited = false;
};

using FBFriendInviteCellBuilderLoader = BuilderLoader<FBFriendInviteCell, engine::NodeLoader>;
