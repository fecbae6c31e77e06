/*
 * Moves a picture behind a fixed mask frame by frame and answers presses with short scale actions.
 * init takes the picture and mask, onEnter builds the visible children from them, and onExit gives
 * everything up, so a button works for one stay on stage. Between those, update reads the
 * picture's position, scale and rotation, passes them through the pure function step, writes the
 * result back and has the masked picture rebuilt from it. The picture itself thus holds the
 * animation state, together with the two direction members. Touch feedback scales the child nodes
 * instead, so it doesn't disturb that state.
 */
#include "AnimatingButton.h"

#include <cmath>

#include "MaskSprite.h"
#include "SoundManager.h"
#include "Utils.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/text/LabelTTF.h"

using namespace engine;

namespace {

constexpr const char* kTag = "AnimatingButton";
constexpr float kScaleStep = 0.002f;
constexpr float kSwayScaleMax = 1.2f;
constexpr float kTurnScaleMax = 3.0f;
constexpr float kScaleMin = 1.0f;
constexpr float kTurnDegrees = 2.f;
constexpr float kFeedbackSeconds = 0.1f;
// One tag for every feedback action, so a new press replaces the last.
constexpr int kFeedbackActionTag = 0x5CA1E;

int randomDirection() { return (Random::next32() & 1u) ? -1 : 1; }

// Stopping the tagged action first keeps two ScaleTo actions from pulling the same node towards
// different sizes. A null node is allowed, since the frame or masked picture may not exist.
void scaleTo(Node* node, float scale) {
    if (!node) return;
    node->stopActionByTag(kFeedbackActionTag);
    Action* action = ScaleTo::create(kFeedbackSeconds, scale);
    action->setTag(kFeedbackActionTag);
    node->runAction(action);
}

}  // namespace

AnimatingButton::Motion AnimatingButton::step(int type, const Motion& motion, float centreX, float limit,
                                              float speed) {
    Motion next = motion;
    if (type != kTypeSway && type != kTypeTurn) return next;
    // Each candidate is computed once, so that what is tested is what is set.
    const float ahead = motion.x + speed * static_cast<float>(motion.swayDirection);
    float moved = ahead;
    // At the limit the direction flips and the step is taken the other way from the old x, so the
    // picture doesn't pass the edge. With centre 0, limit 10, speed 0.45 and x 9.9 going right,
    // 10.35 is too far, so x becomes 9.45.
    if (std::fabs(ahead - centreX) > limit) {
        next.swayDirection = -motion.swayDirection;
        moved = motion.x + speed * static_cast<float>(next.swayDirection);
    }
    const float maxScale = type == kTypeSway ? kSwayScaleMax : kTurnScaleMax;
    const float up = motion.scale + kScaleStep;
    const float down = motion.scale - kScaleStep;
    if (motion.scaleDirection == 1 && up > maxScale)
        next.scaleDirection = -1;
    else if (motion.scaleDirection == -1 && down < kScaleMin)
        next.scaleDirection = 1;
    // Uses the direction after a possible flip: at scale 1.0 while shrinking, 0.998 is below the
    // minimum, so the direction turns to 1 and the scale becomes 1.002.
    next.scale = next.scaleDirection == 1 ? up : down;
    if (type == kTypeSway)
        next.x = moved;
    else
        next.rotation = motion.rotation + kTurnDegrees;
    return next;
}

AnimatingButton* AnimatingButton::create(Sprite* picture, Sprite* mask) {
    return createAutoreleased<AnimatingButton>(picture, mask);
}

AnimatingButton::AnimatingButton() = default;

AnimatingButton::~AnimatingButton() = default;

bool AnimatingButton::init(Sprite* picture, Sprite* mask) {
    if (!picture || !mask || !Node::init()) return false;
    mPicture = picture;
    mMask = mask;
    mMaskSize = mask->getContentSize();
    // Half the spare width is how far the picture can shift before its edge shows inside the mask:
    // 300 wide behind a 200 wide mask gives 50 each way.
    mSwayLimit = (picture->getContentSize().width - mMaskSize.width) * 0.5f;
    mSwayDirection = randomDirection();
    mScaleDirection = randomDirection();
    mSwaySpeed = kSwaySpeed;
    return true;
}

void AnimatingButton::setOpacity(std::uint8_t opacity) {
    if (mMaskedPicture)
        mMaskedPicture->setOpacity(opacity);
    else
        mPendingOpacity = opacity;
}

Rect AnimatingButton::boundingBox() const {
    return Rect(position_.x - mMaskSize.width / 2, position_.y - mMaskSize.height / 2, mMaskSize.width,
                mMaskSize.height);
}

void AnimatingButton::onEnter() {
    ColoredNode::onEnter();
    // A button that has left once has given up its picture and mask.
    if (!mPicture || !mMask) return;
    mMaskedPicture = Utils::createMaskSprite(mPicture, mMask);
    if (mMaskedPicture) {
        mMaskedPicture->setScale(kMaskedScale);
        mMaskedPicture->setPosition(Point(0, 0));
        if (mPendingOpacity) mMaskedPicture->setOpacity(*mPendingOpacity);
        addChild(mMaskedPicture);
    } else {
        log(LogLevel::Warn, kTag, "no masked picture for %s", mWorldId.c_str());
    }
    mSwayCentre = mMask->getPosition();
    mFrameSprite = Sprite::createWithSpriteFrameName(mFrameFilePath);
    if (!mFrameSprite) {
        log(LogLevel::Warn, kTag, "no frame %s", mFrameFilePath.c_str());
        mFrameSprite = Sprite::create();
    }
    // Added after the masked picture, so at equal z-order the border draws on top of it.
    if (mFrameSprite) {
        mFrameSprite->setPosition(Point(0, 0));
        addChild(mFrameSprite);
    }
}

void AnimatingButton::onExit() {
    // Dropping these two references is what makes a later onEnter or update return early.
    mPicture = nullptr;
    mMask = nullptr;
    removeAllChildrenWithCleanup(true);
    mMaskedPicture = nullptr;
    mFrameSprite = nullptr;
    unscheduleUpdate();
    mAnimating = false;
    stopAllActions();
    setUserObject(nullptr);
    mDelegate = nullptr;
    ColoredNode::onExit();
}

void AnimatingButton::startAnimate() {
    if (mAnimating) return;
    scheduleUpdate();
    mAnimating = true;
}

void AnimatingButton::stopAnimate() {
    if (!mAnimating) return;
    unscheduleUpdate();
    mAnimating = false;
}

// The elapsed time is ignored: step advances by a fixed amount per call, so the speed follows the
// frame rate.
void AnimatingButton::update(float) {
    if (!mPicture || !mMask) return;
    Motion now;
    now.x = mPicture->getPositionX();
    now.scale = mPicture->getScale();
    now.rotation = mPicture->getRotation();
    now.swayDirection = mSwayDirection;
    now.scaleDirection = mScaleDirection;
    const Motion next = step(mAnimationType, now, mSwayCentre.x, mSwayLimit, mSwaySpeed);
    mSwayDirection = next.swayDirection;
    mScaleDirection = next.scaleDirection;
    mPicture->setPositionX(next.x);
    mPicture->setScale(next.scale);
    mPicture->setRotation(next.rotation);
    if (mMaskedPicture) mMaskedPicture->setImageAndMask(mPicture, mMask);
}

void AnimatingButton::scaleFeedback(float frame, float picture, float others) {
    scaleTo(mFrameSprite, frame);
    scaleTo(mMaskedPicture, picture);
    // Loops over a copy of the child list, so a change to the list can't invalidate the iteration.
    for (Node* child : std::vector<Node*>(getChildren())) {
        if (child->getTag() == WORLD_BUTTON_TAG_LOCK || dynamic_cast<LabelTTF*>(child)) scaleTo(child, others);
    }
}

void AnimatingButton::onTouchDown() {
    // 1.38 is the released size 1.15 times 1.2, so the picture grows in the same proportion as the
    // border and labels.
    scaleFeedback(1.2f, 1.38f, 1.2f);
    mPressed = true;
}

void AnimatingButton::onTouchCancel() {
    scaleFeedback(1.0f, 1.15f, 1.0f);
    mPressed = false;
}

void AnimatingButton::onTouchUpInside() {
    scaleFeedback(1.0f, 1.15f, 1.0f);
    // Sound and delegate call need a preceding onTouchDown; a release after onTouchCancel only
    // restores the sizes. mPressed is written after the delegate returns, so the button must stay
    // alive through that call.
    if (mPressed) {
        SoundManager::sharedManager()->playFX(FX_BUTTON);
        if (mDelegate) mDelegate->onBtnTouchUp(getTag());
    }
    mPressed = false;
}
