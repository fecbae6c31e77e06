/*
 * Declares an invite-list row built from a layout file, with the friend's id as its one piece of
 * plain data. The invited state has no field of its own: it lives in the visibility of two nodes
 * and in the button's text, so the owner of the list must keep the state and pass it in.
 */
#pragma once

#include <string>

#include "BuilderLoader.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"

// A row of the invite list ("ui/ui_cell_fb_invite.ccbi"): the friend's
// picture and name and a button that is invited or not.
class FBFriendInviteCell : public engine::ColoredNode, public engine::MemberAssigner {
public:
    static FBFriendInviteCell* create();
    ~FBFriendInviteCell() override;
    bool init() override { return ColoredNode::init(); }
    void onEnter() override;
    void onExit() override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    void setFBID(const char* fbId);
    std::string getFBID() const { return mFBID; }
    void setName(std::string name);
    void setPhoto(std::string path);
    void setDefaultPhoto();
    // Takes the wanted state rather than flipping the present one, so repeating a call with the
    // same value changes nothing.
    void toggleInvited(bool invited);
    void onHighlight();
    void onUnHighlight();

    engine::Sprite* getFriendPhoto() const { return mFriendPhoto; }
    engine::LabelTTF* getFriendNameLabel() const { return mFriendNameLabel; }
    engine::LabelTTF* getBtnLabel() const { return mBtnLabel; }
    // May be null when the layout has no node of this name, as with the other getters.
    engine::Node* getNotInvited() const { return mNotInvited; }
    engine::Node* getInvited() const { return mInvited; }

private:
    engine::Ref<engine::Sprite> mFriendPhoto;
    engine::Ref<engine::LabelTTF> mFriendNameLabel;
    engine::Ref<engine::LabelTTF> mBtnLabel;
    // Plain nodes rather than sprites, since they are just shown or hidden.
    engine::Ref<engine::Node> mNotInvited;
    engine::Ref<engine::Node> mInvited;
    std::string mFBID;
};

using FBFriendInviteCellBuilderLoader = BuilderLoader<FBFriendInviteCell, engine::NodeLoader>;
