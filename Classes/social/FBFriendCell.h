#pragma once

#include <string>

#include "BuilderLoader.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"

// Nodes made inside a ranking row, looked up at any depth.
constexpr int FRIEND_CELL_TAG_TIME = 10000;
constexpr int FRIEND_CELL_TAG_DIAMOND = 10001;
constexpr int FRIEND_CELL_TAG_ARROW = 10002;
constexpr int FRIEND_CELL_TAG_MY_BORDER = 10003;

// A row of the friend ranking ("ui/ui_cell_fb_friend.ccbi"): medal and rank,
// the friend's picture and name, the stage the friend is at, and the send
// button with a gift marker or the time left before the next gift.
class FBFriendCell : public engine::ColoredNode, public engine::MemberAssigner {
public:
    static FBFriendCell* create();
    ~FBFriendCell() override;
    bool init() override { return ColoredNode::init(); }
    void onEnter() override;
    void onExit() override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    void setName(std::string name);
    void setStage(std::string stage);
    void setFBID(const char* fbId);
    std::string getFBID() const { return mFBID; }
    void setPhoto(std::string path);
    void setDefaultPhoto();
    // From 0: medals and numbers for the first three.
    void setRanking(int rank);
    void setIsMyCell(bool mine);
    void checkGiftAvailable();
    void onHighlight();
    void onUnHighlight();

    engine::Sprite* getMedalImage() const { return mMedalImage; }
    engine::LabelTTF* getRankLabel() const { return mRankLabel; }
    engine::Sprite* getFriendPhoto() const { return mFriendPhoto; }
    engine::LabelTTF* getFriendNameLabel() const { return mFriendNameLabel; }
    engine::LabelTTF* getChallangingLabel() const { return mChallangingLabel; }
    engine::Sprite* getSendBtnImage() const { return mSendBtnImage; }

private:
    engine::Ref<engine::Sprite> mMedalImage;
    engine::Ref<engine::LabelTTF> mRankLabel;
    engine::Ref<engine::Sprite> mFriendPhoto;
    engine::Ref<engine::LabelTTF> mFriendNameLabel;
    engine::Ref<engine::LabelTTF> mChallangingLabel;
    engine::Ref<engine::Sprite> mSendBtnImage;
    std::string mFBID;
};

using FBFriendCellBuilderLoader = BuilderLoader<FBFriendCell, engine::NodeLoader>;
