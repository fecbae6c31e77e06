/*
 * Declares a list row that takes its nodes from a layout file and identifies the friend by a
 * string id alone. The row is its own member assigner: the reader offers it each named node, and
 * the setters and getters then work on what was kept.
 */
#pragma once

#include <string>

#include "BuilderLoader.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"

// A row of the ask-friends list ("ui/ui_cell_fb_ask.ccbi"): the friend's
// picture and name, the request text and a check mark.
class FBFriendAskCell : public engine::ColoredNode, public engine::MemberAssigner {
public:
    static FBFriendAskCell* create();
    ~FBFriendAskCell() override;
    bool init() override { return ColoredNode::init(); }
    void onEnter() override;
    void onExit() override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    void setFBID(const char* fbId);
    // Returns a copy, which is "" until setFBID has been given an id.
    std::string getFBID() const { return mFBID; }
    void setName(std::string name);
    void setPhoto(std::string path);
    void setDefaultPhoto();
    void setChecked(bool checked);
    void onHighlight();
    void onUnHighlight();

    // These getters give null until the layout has assigned the node, so callers must check before
    // use.
    engine::Sprite* getFriendPhoto() const { return mFriendPhoto; }
    engine::LabelTTF* getFriendNameLabel() const { return mFriendNameLabel; }
    engine::LabelTTF* getMsgLabel() const { return mMsgLabel; }
    engine::Sprite* getSendBtnImage() const { return mSendBtnImage; }
    engine::Sprite* getCheckImage() const { return mCheckImage; }

private:
    // Filled by onAssignMember; a name the layout lacks leaves its reference empty.
    engine::Ref<engine::Sprite> mFriendPhoto;
    engine::Ref<engine::LabelTTF> mFriendNameLabel;
    engine::Ref<engine::LabelTTF> mMsgLabel;
    engine::Ref<engine::Sprite> mSendBtnImage;
    engine::Ref<engine::Sprite> mCheckImage;
    std::string mFBID;
};

using FBFriendAskCellBuilderLoader = BuilderLoader<FBFriendAskCell, engine::NodeLoader>;
