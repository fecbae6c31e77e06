/*
 * Runs a visitor's speech bubble on two timers: startComment schedules updateComment, which
 * lengthens the text step by step, and the step that completes it schedules commentEnded. That one
 * hides the bubble and tells the delegate. Leaving the screen cancels both, so a comment cut short
 * is not reported.
 */
#include "RoomCharacterNode.h"

#include "Utils.h"
#include "engine/base/Scheduler.h"
#include "engine/ui/Menu.h"

using namespace engine;

void RoomCharacterNode::onEnter() {
    ColoredNode::onEnter();
    for (Node* child : getChildren())
        if (auto* menu = dynamic_cast<Menu*>(child)) menu->setIgnoreTouchWhileScrolling(true, kMenuScrollTolerance);
    Utils::changeAllLabelFontRecursive(this);
    showBubble(false, false);
}

void RoomCharacterNode::onExit() {
    mCommentLabel = nullptr;
    mBubbleImage = nullptr;
    removeAllChildrenWithCleanup(true);
    stopAllActions();
    unscheduleAllSelectors();
    ColoredNode::onExit();
}

bool RoomCharacterNode::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mCommentLabel", LabelTTF, mCommentLabel);
    LAYOUT_MEMBER(this, "mBubbleImage", Sprite, mBubbleImage);
    return false;
}

void RoomCharacterNode::showBubble(bool label, bool bubble) {
    if (mCommentLabel) mCommentLabel->setVisible(label);
    if (mBubbleImage) mBubbleImage->setVisible(bubble);
}

// The figure must be idle because a pending commentEnded is not cancelled here: it would hide the
// new bubble early and report the new comment as ended. The label stays hidden until the first
// step, so old text does not show during the delay.
void RoomCharacterNode::startComment(const std::string& uid, const std::string& comment) {
    mTypedCount = 0;
    mComment = comment;
    mUid = uid;
    showBubble(false, true);
    schedule(selSchedule(&RoomCharacterNode::updateComment), kTypingStep, Scheduler::kRepeatForever, kTypingDelay);
}

void RoomCharacterNode::updateComment(float) {
    if (mCommentLabel) mCommentLabel->setVisible(true);
    // The first step shows no characters: "Hi" takes three steps, "", "H" and "Hi". An empty
    // comment is complete at once.
    const std::string shown = Utils::getSubstring(mComment, 0, mTypedCount);
    if (mCommentLabel) mCommentLabel->setString(shown);
    ++mTypedCount;
    // A comment that is not valid UTF-8 is never typed out whole: past its
    // length in bytes it counts as complete all the same.
    if (shown == mComment || static_cast<std::size_t>(mTypedCount) > mComment.size()) {
        unschedule(selSchedule(&RoomCharacterNode::updateComment));
        scheduleOnce(selSchedule(&RoomCharacterNode::commentEnded), kShowTime);
        mTypedCount = 0;
    }
}

void RoomCharacterNode::commentEnded(float) {
    // Hidden before the delegate is told, so a comment started from within onCommentEnd keeps its
    // bubble.
    showBubble(false, false);
    if (mDelegate) mDelegate->onCommentEnd(mUid, mComment);
}
