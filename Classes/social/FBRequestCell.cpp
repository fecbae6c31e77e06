/*
 * Fills and drives one row of a request list. The layout loader hands over the child nodes through
 * onAssignMember, the setters write into those nodes, and onEnter applies the font and asks for
 * the sender's picture. The stored sender id must be set before the row enters, because setFBID
 * alone does not refresh the picture. Setters that reach a node do nothing while it is still
 * unassigned.
 */
#include "FBRequestCell.h"

#include "FBRowSupport.h"
#include "engine/base/Log.h"

using namespace engine;

FBRequestCell* FBRequestCell::create() { return createAutoreleased<FBRequestCell>(); }

FBRequestCell::~FBRequestCell() { log(LogLevel::Debug, "FBRequestCell", "~FBRequestCell"); }

bool FBRequestCell::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mCheckImage", Sprite, mCheckImage);
    LAYOUT_MEMBER(this, "mSenderPhoto", Sprite, mSenderPhoto);
    LAYOUT_MEMBER(this, "mIconImage", Sprite, mIconImage);
    LAYOUT_MEMBER(this, "mSenderNameLabel", LabelTTF, mSenderNameLabel);
    LAYOUT_MEMBER(this, "mMessageLabel", LabelTTF, mMessageLabel);
    return false;
}

void FBRequestCell::onEnter() {
    ColoredNode::onEnter();
    fbrow::takeFont(this);
    fbrow::showFriendPicture(mSenderPhoto, mSenderId);
}

// The row's timers and actions, a highlight's scaling among them, stop before the base class
// leaves.
void FBRequestCell::onExit() {
    fbrow::leave(this);
    ColoredNode::onExit();
}

// The layout has no friend-name label; the sender's name is its own setter.
void FBRequestCell::setName(std::string) {}
void FBRequestCell::setSenderName(std::string name) { fbrow::setText(mSenderNameLabel, name); }
void FBRequestCell::setMessage(std::string message) { fbrow::setText(mMessageLabel, message); }
void FBRequestCell::setIconImage(std::string frameName) { fbrow::showFrame(mIconImage, frameName); }
// The path is ignored, since the picture comes from the sender id in onEnter.
void FBRequestCell::setSenderPhoto(std::string) {}
void FBRequestCell::setPhoto(std::string) {}
void FBRequestCell::setDefaultPhoto() {}

void FBRequestCell::setChecked(bool checked) {
    mSelected = checked;
    if (mCheckImage) mCheckImage->setVisible(mSelected);
}

void FBRequestCell::toggleChecked() { setChecked(!mSelected); }

void FBRequestCell::onHighlight() { fbrow::scaleTo(this, fbrow::kHighlightScale); }
void FBRequestCell::onUnHighlight() { fbrow::scaleTo(this, 1.f); }
