#pragma once

#include <string>

#include "BuilderLoader.h"
#include "engine/nodes/Node.h"

// A row of the ask-friends list ("ui/ui_cell_fb_ask.ccbi"). Interim: a coloured node that keeps what its setters
// are given; the full row with its pictures and labels replaces it.
class FBFriendAskCell : public engine::ColoredNode {
public:
    static FBFriendAskCell* create();
    void setName(const std::string& name) { mName = name; }
    void setFBID(const std::string& id) { mFBID = id; }
    const std::string& getFBID() const { return mFBID; }
    // The check mark.
    void setChecked(bool checked) { mChecked = checked; }

    const std::string& getName() const { return mName; }
    bool isChecked() const { return mChecked; }

    void onHighlight() {}
    void onUnHighlight() {}

private:
    std::string mName;
    std::string mFBID;
    bool mChecked = false;
};

using FBFriendAskCellBuilderLoader = BuilderLoader<FBFriendAskCell, engine::NodeLoader>;
