#pragma once

#include <string>

#include "BuilderLoader.h"
#include "engine/nodes/Node.h"

// A row of the friend ranking ("ui/ui_cell_fb_friend.ccbi"). Interim: a coloured node that keeps what its setters
// are given; the full row with its pictures and labels replaces it.
class FBFriendCell : public engine::ColoredNode {
public:
    static FBFriendCell* create();
    void setName(const std::string& name) { mName = name; }
    void setStage(const std::string& stage) { mStage = stage; }
    void setFBID(const std::string& id) { mFBID = id; }
    const std::string& getFBID() const { return mFBID; }
    // Counted only, for now: the gift button comes with the full row.
    void checkGiftAvailable() { ++mGiftChecks; }
    void setIsMyCell(bool mine) { mIsMyCell = mine; }
    // From 0.
    void setRanking(int ranking) { mRanking = ranking; }

    const std::string& getName() const { return mName; }
    const std::string& getStage() const { return mStage; }
    int getGiftChecks() const { return mGiftChecks; }
    bool isMyCell() const { return mIsMyCell; }
    int getRanking() const { return mRanking; }

    void onHighlight() {}
    void onUnHighlight() {}

private:
    std::string mName;
    std::string mStage;
    std::string mFBID;
    int mGiftChecks = 0;
    bool mIsMyCell = false;
    int mRanking = -1;
};

using FBFriendCellBuilderLoader = BuilderLoader<FBFriendCell, engine::NodeLoader>;
