/*
 * Drives a guided walk over the room as a fixed sequence of phases held in mPhases. onEnter builds
 * the phases and starts the first comment; the scheduler then repeats updateComment until the text
 * is out and calls commentEnded, which sets either mWaitingForNext or mIsWaitingForTouch.
 * touchBegan checks those flags, and goToNextPhase starts the next comment. Food, sofa and visitor
 * go into DataManager first and then to the running MyRoomLayer. In the last phase the layout's
 * timeline takes over: its callbacks add the closing effect and set mEndready, after which a tap
 * removes the overlay.
 */
#include "AgitTutorial.h"

#include "BaseLayer.h"
#include "BoxedNumber.h"
#include "DataManager.h"
#include "MyRoomLayer.h"
#include "QVGameUtils.h"
#include "Utils.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace {

constexpr const char* kTag = "AgitTutorial";
constexpr const char* kFinishTimeline = "finish";
constexpr const char* kRepeatTimeline = "repeat";
constexpr const char* kEndEffect = "effect/effect_tutorial_end.ccbi";
const Point kEndEffectPosition(510, 390);

constexpr const char* kTutorialFood = "food1";
constexpr const char* kTutorialItem = "sofa3";
constexpr const char* kTutorialVisitor = "bora";
// The gift's row shows this object's picture.
constexpr const char* kTutorialGiftItem = "sofa1";

// The corner button (the side-menu toggle and the popups' close) and the
// side buttons below it, along the room's right edge.
const Rect kSideRects[] = {
    Rect(1011, 599, 100, 40), Rect(1033, 556, 60, 60), Rect(1033, 456, 60, 60),
    Rect(1033, 356, 60, 60),  Rect(1033, 256, 60, 60), Rect(1033, 156, 60, 60),
};
const Rect kNoTarget;
const Rect kFirstShopCell(128, 122, 180, 90);
const Rect kShopTab(509, 504, 120, 50);
const Rect kFirstCard(128, 334, 190, 220);
const Rect kVisitorMarker(673, 273, 70, 70);
const Rect kCaptureFrame(605, 195, 220, 220);
const Rect kReceiveAll(407, 124, 320, 100);

// The target of each phase: an index into kSideRects, or -1 with the
// rectangle itself.
struct PhaseTarget {
    int side;
    const Rect* rect;
};
// Rows are in phase order, counted from 0. A row with side -1 must have a rectangle, because
// designRect dereferences it; phases 2, 6, 10 and 23 point at kNoTarget and so wait for a tap
// anywhere.
const PhaseTarget kTargets[AgitTutorial::kPhaseCount] = {
    {0, nullptr},  {1, nullptr},  {-1, &kNoTarget},      {-1, &kFirstShopCell}, {-1, &kShopTab},
    {-1, &kFirstShopCell}, {-1, &kNoTarget}, {0, nullptr}, {2, nullptr}, {-1, &kFirstCard},
    {-1, &kNoTarget}, {0, nullptr}, {0, nullptr}, {3, nullptr}, {-1, &kFirstCard},
    {0, nullptr}, {0, nullptr}, {4, nullptr}, {-1, &kVisitorMarker}, {-1, &kCaptureFrame},
    {0, nullptr}, {5, nullptr}, {-1, &kReceiveAll}, {-1, &kNoTarget},
};

// This still holds for the rectangles in mPhases, because the narrow shift is applied to side
// targets only and leaves kNoTarget unchanged.
bool isEmpty(const Rect& r) { return r == kNoTarget; }

// The phases whose target the speaker would cover.
bool hidesSpeaker(int phase) { return phase == 3 || phase == 5 || phase == 18 || phase == 19 || phase == 22; }

// Null when the running layer is not a MyRoomLayer, so callers check it before use.
MyRoomLayer* runningRoom() { return dynamic_cast<MyRoomLayer*>(BaseLayer::getRunningLayer()); }

// How far right the layout of the screen holding the overlay was centred.
float layoutOffsetX(Node* overlay) {
    // The nearest BaseLayer among the ancestors decides; without one the general wide-view offset
    // is used.
    for (Node* node = overlay->getParent(); node; node = node->getParent())
        if (auto* layer = dynamic_cast<BaseLayer*>(node)) return layer->getOffset().x;
    return wideViewOffset().x;
}

TouchDispatcher* touches() { return Director::getInstance()->getTouchDispatcher(); }

}  // namespace

Rect AgitTutorial::designRect(int phase) {
    if (phase < 0 || phase >= kPhaseCount) return kNoTarget;
    const PhaseTarget& target = kTargets[phase];
    return target.side >= 0 ? kSideRects[target.side] : *target.rect;
}

// The room moves its right column in by this much (see MyRoomLayer).
float AgitTutorial::narrowShift(const Size& frame) {
    // The frame is scaled to a height of 640 and half of the width missing from 1136 is returned.
    // A 960x640 frame has ratio 1.5 and gives (1136 - 960) / 2 = 88; 1136x640 reaches the ratio
    // and gives 0. The size check also keeps the division from a zero height.
    if (frame.width <= 0 || frame.height <= 0 || frame.width / frame.height >= kNarrowRatio) return 0;
    return (1136.f - frame.width * 640.f / frame.height) / 2.f;
}

// ---- life ----

void AgitTutorial::onEnter() {
    Layer::onEnter();
    touches()->addOneByOneDelegate(this, kTouchPriority, true);
    mPhase = 0;
    mPhaseCount = kPhaseCount;

    const Size& frame = Director::getInstance()->getFrameSize();
    log(LogLevel::Debug, kTag, "AgitTutorial> device rect.%f %f", frame.width, frame.height);
    // The targets follow the room's own buttons: on a narrow screen the room
    // moves its right column in, in the wide view it centres its layout.
    mScreenOffset = narrowShift(frame);
    mNarrowScreen = mScreenOffset > 0;
    mTouchOffset = layoutOffsetX(this);

    DataManager* dm = DataManager::sharedManager();
    mPhases.clear();
    for (int i = 0; i < kPhaseCount; ++i) {
        Phase phase;
        // Text keys count from 1, so phase 0 reads agit_tutorial_text1 and phase 23 reads
        // agit_tutorial_text24.
        phase.text = dm->getLocalizedString(Utils::stringFormat("agit_tutorial_text%d", i + 1));
        phase.rect = designRect(i);
        // Only side targets follow the right column. With a shift of 88, the button at x 1033 is
        // expected at x 945, while shop cells and cards keep their design position.
        if (mNarrowScreen && kTargets[i].side >= 0) phase.rect.origin.x -= mScreenOffset;
        mPhases.push_back(phase);
    }

    if (mNextImage) mNextImage->setVisible(false);
    Utils::changeAllLabelFontRecursive(this);
    // Must come after the loop, since startComment indexes mPhases.
    startComment();
}

void AgitTutorial::onExit() {
    // The timeline is given up only if this overlay is still its delegate, so a delegate set by
    // someone else stays.
    if (AnimationManager* timeline = AnimationManager::fromNode(this))
        if (timeline->getDelegate() == this) timeline->setDelegate(nullptr);
    unscheduleAllSelectors();
    mImage = nullptr;
    mBubbleImage = nullptr;
    mCommentLabel = nullptr;
    mNextImage = nullptr;
    mFingerImage = nullptr;
    touches()->removeDelegate(static_cast<TouchDelegate*>(this));
    Layer::onExit();
}

bool AgitTutorial::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mImage", Sprite, mImage);
    LAYOUT_MEMBER(this, "mBubbleImage", Sprite, mBubbleImage);
    LAYOUT_MEMBER(this, "mCommentLabel", LabelTTF, mCommentLabel);
    LAYOUT_MEMBER(this, "mNextImage", Sprite, mNextImage);
    LAYOUT_MEMBER(this, "mFingerImage", Sprite, mFingerImage);
    return false;
}

// Touches arrive in screen coordinates, so the centring offset is added here and not stored in
// mPhases, whose rectangles also place the finger inside the overlay. An unknown phase gives the
// empty rectangle.
Rect AgitTutorial::touchRect(int phase) const {
    if (phase < 0 || phase >= static_cast<int>(mPhases.size())) return kNoTarget;
    Rect r = mPhases[static_cast<std::size_t>(phase)].rect;
    r.origin.x += mTouchOffset;
    return r;
}

// ---- the comment ----

void AgitTutorial::showSpeaker(bool visible) {
    if (mImage) mImage->setVisible(visible);
    if (mBubbleImage) mBubbleImage->setVisible(visible);
    if (mCommentLabel) mCommentLabel->setVisible(visible);
}

void AgitTutorial::startComment() {
    if (mFingerImage) mFingerImage->setVisible(false);
    mIsWaitingForTouch = false;
    mComment = Utils::ReplaceString(mPhases[static_cast<std::size_t>(mPhase)].text, "|", "\n");
    mLetterCount = 0;
    // An end still pending from an earlier comment would otherwise open the new phase to taps
    // while its text is being typed.
    unschedule(selSchedule(&AgitTutorial::commentEnded));
    schedule(selSchedule(&AgitTutorial::updateComment), kTypingStep, Scheduler::kRepeatForever, kTypingDelay);
    // The last phase starts the finish sequence together with its comment. The delegate is set
    // before the sequence runs so that its completion reaches animationCompleted.
    if (mPhase == mPhaseCount - 1) {
        if (AnimationManager* timeline = AnimationManager::fromNode(this)) {
            timeline->setDelegate(this);
            timeline->runSequence(kFinishTimeline);
        }
    }
}

void AgitTutorial::updateComment(float) {
    // Brings back a speaker that commentEnded hid in the phase before. The first step shows zero
    // letters, so "Hi" takes three steps: "", "H", "Hi".
    showSpeaker(true);
    const std::string shown = Utils::getSubstring(mComment, 0, mLetterCount);
    if (mCommentLabel) mCommentLabel->setString(shown);
    ++mLetterCount;
    // A text that is not valid UTF-8 never shows whole: past its length in
    // bytes it counts as typed out all the same.
    if (shown == mComment || static_cast<std::size_t>(mLetterCount) > mComment.size()) {
        unschedule(selSchedule(&AgitTutorial::updateComment));
        scheduleOnce(selSchedule(&AgitTutorial::commentEnded), kEndDelay);
    }
}

// Without a target the next mark blinks and a tap anywhere goes on; otherwise the finger appears
// and the tap must hit the rectangle. The flags are set even if the layout has no such image, so
// the tutorial can still advance.
void AgitTutorial::commentEnded(float) {
    const Rect& r = mPhases[static_cast<std::size_t>(mPhase)].rect;
    if (isEmpty(r)) {
        mWaitingForNext = true;
        if (!mNextImage) return;
        mNextImage->setVisible(true);
        mNextImage->stopAllActions();
        mNextImage->runAction(RepeatForever::create(
            Sequence::create(FadeTo::create(kBlinkTime, 0), FadeTo::create(kBlinkTime, 255))));
        return;
    }
    mIsWaitingForTouch = true;
    if (mFingerImage) {
        // For the corner button (1011, 599, 100, 40) this is (1061 + 40, 599 - 55) = (1101, 544).
        // Stopping the old actions first keeps an earlier bob from adding to the new one.
        mFingerImage->setPosition(Point(r.getMidX() + kFingerDx, r.getMinY() + kFingerDy));
        mFingerImage->setVisible(true);
        mFingerImage->stopAllActions();
        mFingerImage->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(kBobTime, Point(0, -kBobDistance)), MoveBy::create(kBobTime, Point(0, kBobDistance)))));
    }
    if (hidesSpeaker(mPhase)) showSpeaker(false);
}

// ---- phases ----

void AgitTutorial::goToNextPhase() {
    // The last phase has no successor; it is left through mEndReady in touchBegan.
    if (mPhase >= mPhaseCount - 1) return;
    mIsWaitingForTouch = false;
    log(LogLevel::Debug, kTag, "AgitTutorial> ======= next ==========");
    ++mPhase;
    startComment();
    if (mPhase == 13 || mPhase == 17) {
        if (MyRoomLayer* room = runningRoom()) room->onExpend();
    }
    // The gift is put in as phase 21 begins, ahead of the tap that leads to phase 22 and its
    // kReceiveAll target.
    if (mPhase == 21) putTutorialGift();
}

void AgitTutorial::giveFoodAndServe() {
    DataManager::sharedManager()->buyRoomFood(kTutorialFood, true);
    if (MyRoomLayer* room = runningRoom()) room->locateRoomFood(kTutorialFood);
}

void AgitTutorial::giveSofaWithVisitor() {
    DataManager* dm = DataManager::sharedManager();
    dm->buyRoomItem(kTutorialItem, true);
    // The visitor is recorded at the same slot and item that the room is told to show below, so
    // stored data and display agree.
    dm->visitorFound(kTutorialVisitor, kTutorialItem, LOCATION_SLOT_10,
                     QVGameUtils::sharedInstance()->getLocalTimeWithDelta(0));
    dm->gainVisitorGift(kTutorialVisitor, false);
    if (MyRoomLayer* room = runningRoom()) {
        room->locateRoomItem(LOCATION_SLOT_10, kTutorialItem);
        room->locateRoomVisitor(LOCATION_SLOT_10, kTutorialVisitor, kTutorialItem);
        room->onClose();
    }
}

void AgitTutorial::putTutorialGift() {
    DataManager* dm = DataManager::sharedManager();
    Array* box = dm->getRemainingGiftInBox();
    // Each entry to the screen restarts at phase 0, so a box that already holds something gets no
    // second tutorial gift.
    if (box && box->count() > 0) return;
    RoomGiftEntry* gift = RoomGiftEntry::create();
    gift->setObject(String::create(kTutorialVisitor), "uid");
    gift->setObject(String::create(kTutorialGiftItem), "itemId");
    gift->setObject(BoxedNumber::create(static_cast<int>(ROOM_GIFT_GOLD)), "type");
    gift->setObject(BoxedNumber::create(dm->getAgitTutorialRewardGold()), "amount");
    gift->setObject(Bool::create(false), "missed");
    Array* entries = Array::create();
    entries->addObject(gift);
    dm->addRemaningGiftInBox(entries);
}

// ---- touches ----

bool AgitTutorial::touchBegan(Touch* touch) {
    if (mEndReady) {
        // The delegate is told while the overlay is still in place. Removal may destroy this
        // object, so no member is used after it.
        if (mDelegate) mDelegate->onTutorialEnd();
        removeFromParentAndCleanup(true);
        return false;
    }
    // goToNextPhase clears mIsWaitingForTouch, so this same tap ends at the check below and is
    // swallowed; it cannot also count as a hit on the new phase's target.
    if (mWaitingForNext) {
        if (mNextImage) mNextImage->setVisible(false);
        mWaitingForNext = false;
        goToNextPhase();
    }

    const Point point = touch->getLocation();
    const Rect r = touchRect(mPhase);
    log(LogLevel::Debug, kTag, "AgitTutorial> mIsWaitingForTouch.%d / point.%f %f", mIsWaitingForTouch ? 1 : 0,
        point.x, point.y);
    log(LogLevel::Debug, kTag, "AgitTutorial> Rect %f %f %f %f", r.getMinX(), r.getMinY(), r.getMaxX(), r.getMaxY());
    // Returning true claims the touch, so the room beneath gets nothing while a comment is typed
    // or when the tap misses the target.
    if (!mIsWaitingForTouch || !r.containsPoint(point)) return true;

    // These must run before goToNextPhase, which increases mPhase. The false returned at the end
    // lets the tap go on to the control under the rectangle.
    if (mPhase == 3) giveFoodAndServe();
    if (mPhase == 5) giveSofaWithVisitor();
    goToNextPhase();
    return false;
}

// ---- the closing animation ----

void AgitTutorial::animationCompleted(const std::string& sequenceName) {
    if (sequenceName == kFinishTimeline) {
        if (Node* effect = Utils::readNodeFromLayoutFile(kEndEffect, kEndEffectPosition.x, kEndEffectPosition.y))
            addChild(effect, kEffectZOrder);
    } else if (sequenceName == kRepeatTimeline) {
        // Taps end the tutorial only from here on; the end of the finish sequence alone just adds
        // the effect.
        mEndReady = true;
    }
}
