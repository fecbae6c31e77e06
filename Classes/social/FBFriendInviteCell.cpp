/*
 * Runs one row of the invite list, whose button has an invited and a not-invited look. The reader
 * assigns the nodes, setters fill in id and name, and onEnter requests the picture for the id set
 * by then. toggleInvited can be called at any later time to change the look.
 */
#include "FBFriendInviteCell.h"

#include "DataManager.h"
#include "FBRowSupport.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {
constexpr float kBtnLabelX = 291.f;
constexpr int kBtnLabelZOrder = 5;
}  // namespace

FBFriendInviteCell* FBFriendInviteCell::create() { return createAutoreleased<FBFriendInviteCell>(); }

FBFriendInviteCell::~FBFriendInviteCell() { log(LogLevel::Debug, "FBFriendInviteCell", "~FBFriendInviteCell"); }

bool FBFriendInviteCell::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mFriendPhoto", Sprite, mFriendPhoto);
    LAYOUT_MEMBER(this, "mFriendNameLabel", LabelTTF, mFriendNameLabel);
    LAYOUT_MEMBER(this, "mBtnLabel", LabelTTF, mBtnLabel);
    LAYOUT_MEMBER(this, "mNotInvited", Node, mNotInvited);
    LAYOUT_MEMBER(this, "mInvited", Node, mInvited);
    return false;
}

void FBFriendInviteCell::onEnter() {
    ColoredNode::onEnter();
    fbrow::takeFont(this);
    fbrow::showFriendPicture(mFriendPhoto, mFBID);
}

void FBFriendInviteCell::onExit() {
    fbrow::leave(this);
    ColoredNode::onExit();
}

// Null turns into "", which keeps the string constructor from reading a null pointer.
void FBFriendInviteCell::setFBID(const char* fbId) { mFBID = fbId ? fbId : ""; }
void FBFriendInviteCell::setName(std::string name) { fbrow::setText(mFriendNameLabel, name); }
void FBFriendInviteCell::setPhoto(std::string) {}
void FBFriendInviteCell::setDefaultPhoto() { fbrow::replaceWithDefaultPhoto(this, mFriendPhoto); }

void FBFriendInviteCell::toggleInvited(bool invited) {
    // The two nodes take opposite visibility, so one look replaces the other.
    if (mNotInvited) mNotInvited->setVisible(!invited);
    if (mInvited) mInvited->setVisible(invited);
    if (!mBtnLabel) return;
    mBtnLabel->setString(DataManager::sharedManager()->getLocalizedString(invited ? "invited" : "invite"));
    // Position and order are set again on each toggle, overriding what the layout gave the label.
    mBtnLabel->setPositionX(kBtnLabelX);
    mBtnLabel->setZOrder(kBtnLabelZOrder);
}

// The whole row grows here, whereas the ranking row scales its send button alone.
void FBFriendInviteCell::onHighlight() { fbrow::scaleTo(this, fbrow::kHighlightScale); }
void FBFriendInviteCell::onUnHighlight() { fbrow::scaleTo(this, 1.f); }
