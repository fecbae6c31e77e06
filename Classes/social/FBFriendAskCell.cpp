/*
 * Fills one row of the ask-friends list. The layout reader hands over the child nodes by name, the
 * setters write into them, and onEnter asks for the picture and puts in the localized request
 * text. The picture is chosen from the id held at that moment, so setFBID has to run before the
 * row enters the stage.
 */
#include "FBFriendAskCell.h"

#include "DataManager.h"
#include "FBRowSupport.h"
#include "engine/base/Log.h"

using namespace engine;

FBFriendAskCell* FBFriendAskCell::create() { return createAutoreleased<FBFriendAskCell>(); }

FBFriendAskCell::~FBFriendAskCell() { log(LogLevel::Debug, "FBFriendAskCell", "~FBFriendAskCell"); }

bool FBFriendAskCell::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mFriendPhoto", Sprite, mFriendPhoto);
    LAYOUT_MEMBER(this, "mFriendNameLabel", LabelTTF, mFriendNameLabel);
    LAYOUT_MEMBER(this, "mMsgLabel", LabelTTF, mMsgLabel);
    LAYOUT_MEMBER(this, "mSendBtnImage", Sprite, mSendBtnImage);
    LAYOUT_MEMBER(this, "mCheckImage", Sprite, mCheckImage);
    return false;
}

void FBFriendAskCell::onEnter() {
    ColoredNode::onEnter();
    fbrow::takeFont(this);
    fbrow::showFriendPicture(mFriendPhoto, mFBID);
    fbrow::setText(mMsgLabel, DataManager::sharedManager()->getLocalizedString("msg_request_key"));
}

void FBFriendAskCell::onExit() {
    // Undoes the row's stage work before the base class takes the node off the stage, the reverse
    // of onEnter.
    fbrow::leave(this);
    ColoredNode::onExit();
}

// A null id is stored as "", since building a std::string from a null pointer is undefined.
void FBFriendAskCell::setFBID(const char* fbId) { mFBID = fbId ? fbId : ""; }
void FBFriendAskCell::setName(std::string name) { fbrow::setText(mFriendNameLabel, name); }
void FBFriendAskCell::setPhoto(std::string) {}
void FBFriendAskCell::setDefaultPhoto() {}

void FBFriendAskCell::setChecked(bool checked) {
    if (mCheckImage) mCheckImage->setVisible(checked);
}

void FBFriendAskCell::onHighlight() { fbrow::scaleTo(this, fbrow::kHighlightScale); }
void FBFriendAskCell::onUnHighlight() { fbrow::scaleTo(this, 1.f); }
