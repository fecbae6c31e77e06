/*
 * Animates a node's position, scale, rotation, opacity or colour, and progress or keyed values of
 * targets that accept them. Parameters are stored by initWithDuration(); where the node's own
 * state matters, startWithTarget() reads it, so it has to run before update(). Each update works
 * out its value from the start, the parameters and t, not from the previous frame, so rounding
 * does not pile up and the frame rate does not change the end. Copies are given the parameters but
 * not the start values, and read those from their own node when started.
 */
#include <cmath>

#include "ActionHelpers.h"
#include "engine/actions/IntervalActions.h"
#include "engine/nodes/Node.h"

namespace engine {

using actiondetail::autoreleasedIf;
using actiondetail::copyOrNew;
using actiondetail::lerp;
using actiondetail::toByte;

// ---- MoveBy / MoveTo ----

MoveBy* MoveBy::create(float duration, const Point& delta) {
    auto* a = new MoveBy();
    return autoreleasedIf(a, a->initWithDuration(duration, delta));
}

bool MoveBy::initWithDuration(float duration, const Point& delta) {
    // The base turns a negative duration into zero, and the first step then goes straight to the
    // end.
    ActionInterval::initWithDuration(duration);
    delta_ = delta;
    return true;
}

Object* MoveBy::copy(CopyZone* zone) const {
    MoveBy* c = copyOrNew<MoveBy>(zone);
    c->initWithDuration(duration_, delta_);
    copyBaseInto(c);
    return c;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at start rather than at creation, so running the action again continues from where the
    // node is: a delta of 10 run twice from 0 ends at 20.
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    // The position is set outright, so a move made by other code while this runs is overwritten at
    // the next update.
    if (target_) target_->setPosition(start_ + delta_ * t);
}

MoveTo* MoveTo::create(float duration, const Point& position) {
    auto* a = new MoveTo();
    return autoreleasedIf(a, a->initWithDuration(duration, position));
}

bool MoveTo::initWithDuration(float duration, const Point& position) {
    ActionInterval::initWithDuration(duration);
    end_ = position;
    return true;
}

Object* MoveTo::copy(CopyZone* zone) const {
    MoveTo* c = copyOrNew<MoveTo>(zone);
    c->initWithDuration(duration_, end_);
    copyBaseInto(c);
    return c;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    // An eased t above 1 carries the node past the end for a while: from 0 to 100, t = 1.1 gives
    // 110. At t = 1, lerp() returns the end itself, free of rounding.
    if (target_) target_->setPosition(Point(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t)));
}

// ---- ScaleTo / ScaleBy ----

void ScaleAction::update(float t) {
    // Serves both ScaleTo and ScaleBy, which differ only in how they fill the end values at start.
    if (!target_) return;
    target_->setScaleX(lerp(startX_, endX_, t));
    target_->setScaleY(lerp(startY_, endY_, t));
}

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleTo();
    return autoreleasedIf(a, a->initWithDuration(duration, scaleX, scaleY));
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    ActionInterval::initWithDuration(duration);
    toX_ = scaleX;
    toY_ = scaleY;
    return true;
}

Object* ScaleTo::copy(CopyZone* zone) const {
    ScaleTo* c = copyOrNew<ScaleTo>(zone);
    c->initWithDuration(duration_, toX_, toY_);
    copyBaseInto(c);
    return c;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // The requested scale becomes the end that ScaleAction::update() blends towards.
    endX_ = toX_;
    endY_ = toY_;
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* a = new ScaleBy();
    return autoreleasedIf(a, a->initWithDuration(duration, factorX, factorY));
}

bool ScaleBy::initWithDuration(float duration, float factorX, float factorY) {
    ActionInterval::initWithDuration(duration);
    factorX_ = factorX;
    factorY_ = factorY;
    return true;
}

Object* ScaleBy::copy(CopyZone* zone) const {
    ScaleBy* c = copyOrNew<ScaleBy>(zone);
    c->initWithDuration(duration_, factorX_, factorY_);
    copyBaseInto(c);
    return c;
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // The factor applies to the scale found at start: factor 2 takes 1.5 to 3. A node at scale 0
    // stays at 0 whatever the factor.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

// ---- RotateTo / RotateBy ----

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = new RotateTo();
    return autoreleasedIf(a, a->initWithDuration(duration, degrees));
}

bool RotateTo::initWithDuration(float duration, float degrees) {
    ActionInterval::initWithDuration(duration);
    end_ = degrees;
    return true;
}

Object* RotateTo::copy(CopyZone* zone) const {
    RotateTo* c = copyOrNew<RotateTo>(zone);
    c->initWithDuration(duration_, end_);
    copyBaseInto(c);
    return c;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Picks the shorter way round. std::fmod keeps the sign of the difference, so both directions
    // need folding into -180 to 180. From 350 to 10 the difference is -340, which becomes 20; the
    // start is then -10 and the node turns 20 degrees forwards to end on 10. A difference of
    // exactly half a turn keeps its sign.
    float diff = std::fmod(end_ - target->getRotation(), 360.f);
    if (diff > 180.f) diff -= 360.f;
    if (diff < -180.f) diff += 360.f;
    diff_ = diff;
    // The same angle as the node's, seen from the end, so the turn ends on the
    // requested value rather than on a multiple of 360 away from it.
    start_ = end_ - diff;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(lerp(start_, end_, t));
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* a = new RotateBy();
    return autoreleasedIf(a, a->initWithDuration(duration, degrees));
}

bool RotateBy::initWithDuration(float duration, float degrees) {
    ActionInterval::initWithDuration(duration);
    angle_ = degrees;
    return true;
}

Object* RotateBy::copy(CopyZone* zone) const {
    RotateBy* c = copyOrNew<RotateBy>(zone);
    c->initWithDuration(duration_, angle_);
    copyBaseInto(c);
    return c;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No folding here, unlike RotateTo: 720 degrees makes two full turns, and the node's rotation
    // ends 720 higher than it began.
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + angle_ * t);
}

// ---- opacity and colour ----

namespace {
RGBAProtocol* rgba(Node* n) {
    // Gives null for a node without colour and opacity, and for no node. The fades and the tint
    // then change nothing, though they still last their full time.
    return dynamic_cast<RGBAProtocol*>(n);
}
}  // namespace

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    return autoreleasedIf(a, a->initWithDuration(duration));
}

Object* FadeIn::copy(CopyZone* zone) const {
    FadeIn* c = copyOrNew<FadeIn>(zone);
    c->initWithDuration(duration_);
    copyBaseInto(c);
    return c;
}

void FadeIn::update(float t) {
    // The node's present opacity is not consulted: the fade runs from 0 to 255, so a
    // half-transparent node jumps down first. At t = 0.5 the value 127.5 is rounded to 128.
    if (RGBAProtocol* p = rgba(target_)) p->setOpacity(toByte(255.f * t));
}

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    return autoreleasedIf(a, a->initWithDuration(duration));
}

Object* FadeOut::copy(CopyZone* zone) const {
    FadeOut* c = copyOrNew<FadeOut>(zone);
    c->initWithDuration(duration_);
    copyBaseInto(c);
    return c;
}

void FadeOut::update(float t) {
    // Runs from 255 down to 0 whatever the opacity was before; FadeTo is the one that begins at
    // the current value. At t = 0.25 this sets 191.
    if (RGBAProtocol* p = rgba(target_)) p->setOpacity(toByte(255.f * (1.f - t)));
}

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    auto* a = new FadeTo();
    return autoreleasedIf(a, a->initWithDuration(duration, opacity));
}

bool FadeTo::initWithDuration(float duration, std::uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    to_ = opacity;
    return true;
}

Object* FadeTo::copy(CopyZone* zone) const {
    FadeTo* c = copyOrNew<FadeTo>(zone);
    c->initWithDuration(duration_, to_);
    copyBaseInto(c);
    return c;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // When the node has no opacity, from_ keeps its old value, which does no harm because update()
    // skips such a node too.
    if (RGBAProtocol* p = rgba(target)) from_ = p->getOpacity();
}

void FadeTo::update(float t) {
    // From 200 to 100, t = 0.25 gives 175.
    if (RGBAProtocol* p = rgba(target_)) p->setOpacity(toByte(lerp(from_, to_, t)));
}

TintTo* TintTo::create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    auto* a = new TintTo();
    return autoreleasedIf(a, a->initWithDuration(duration, r, g, b));
}

bool TintTo::initWithDuration(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    ActionInterval::initWithDuration(duration);
    to_ = Color3B(r, g, b);
    return true;
}

Object* TintTo::copy(CopyZone* zone) const {
    TintTo* c = copyOrNew<TintTo>(zone);
    c->initWithDuration(duration_, to_.r, to_.g, to_.b);
    copyBaseInto(c);
    return c;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (RGBAProtocol* p = rgba(target)) from_ = p->getColor();
}

void TintTo::update(float t) {
    if (RGBAProtocol* p = rgba(target_))
        p->setColor(Color3B(toByte(lerp(from_.r, to_.r, t)), toByte(lerp(from_.g, to_.g, t)),
                            toByte(lerp(from_.b, to_.b, t))));
}

// ---- jumps ----

bool JumpAction::initJump(float duration, float height, int jumps) {
    // Zero jumps are allowed: the hop fraction is then 0 throughout and the node moves in a
    // straight line.
    if (jumps < 0) return false;
    ActionInterval::initWithDuration(duration);
    height_ = height;
    jumps_ = jumps;
    return true;
}

void JumpAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void JumpAction::update(float t) {
    if (!target_) return;
    // Each hop is a parabola over its share of the time; at t == 1 the hop
    // fraction is 0, so the node lands exactly on start + delta.
    float frac = std::fmod(t * static_cast<float>(jumps_), 1.f);
    // The factor 4 makes the parabola peak at exactly height_, since 0.5 * 0.5 * 4 is 1. With 2
    // jumps of height 40, t = 0.25 is the middle of the first hop: 40 plus a quarter of delta_.y.
    // The hop is added on top of the straight path, so each landing lies on that path.
    float y = height_ * 4.f * frac * (1.f - frac) + delta_.y * t;
    target_->setPosition(start_ + Point(delta_.x * t, y));
}

JumpBy* JumpBy::create(float duration, const Point& delta, float height, int jumps) {
    auto* a = new JumpBy();
    return autoreleasedIf(a, a->initWithDuration(duration, delta, height, jumps));
}

bool JumpBy::initWithDuration(float duration, const Point& delta, float height, int jumps) {
    // Checked before anything is stored, so a refused call leaves the action as it was.
    if (!initJump(duration, height, jumps)) return false;
    delta_ = delta;
    return true;
}

Object* JumpBy::copy(CopyZone* zone) const {
    JumpBy* c = copyOrNew<JumpBy>(zone);
    c->initWithDuration(duration_, delta_, height_, jumps_);
    copyBaseInto(c);
    return c;
}

JumpTo* JumpTo::create(float duration, const Point& position, float height, int jumps) {
    auto* a = new JumpTo();
    return autoreleasedIf(a, a->initWithDuration(duration, position, height, jumps));
}

bool JumpTo::initWithDuration(float duration, const Point& position, float height, int jumps) {
    if (!initJump(duration, height, jumps)) return false;
    end_ = position;
    return true;
}

Object* JumpTo::copy(CopyZone* zone) const {
    JumpTo* c = copyOrNew<JumpTo>(zone);
    // Passes the end point, not delta_, which depends on where the original started.
    c->initWithDuration(duration_, end_, height_, jumps_);
    copyBaseInto(c);
    return c;
}

void JumpTo::startWithTarget(Node* target) {
    JumpAction::startWithTarget(target);
    // The base call above must come first, as it sets start_. From (10, 0) to (50, 20) the delta
    // is (40, 20), and JumpAction::update() then works as it does for JumpBy.
    delta_ = end_ - start_;
}

// ---- delay ----

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime();
    return autoreleasedIf(a, a->initWithDuration(duration));
}

Object* DelayTime::copy(CopyZone* zone) const {
    DelayTime* c = copyOrNew<DelayTime>(zone);
    // The duration is the only parameter a delay has to carry over.
    c->initWithDuration(duration_);
    copyBaseInto(c);
    return c;
}

// ---- progress and tween ----

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* a = new ProgressFromTo();
    return autoreleasedIf(a, a->initWithDuration(duration, fromPercentage, toPercentage));
}

bool ProgressFromTo::initWithDuration(float duration, float fromPercentage, float toPercentage) {
    ActionInterval::initWithDuration(duration);
    from_ = fromPercentage;
    to_ = toPercentage;
    return true;
}

Object* ProgressFromTo::copy(CopyZone* zone) const {
    ProgressFromTo* c = copyOrNew<ProgressFromTo>(zone);
    c->initWithDuration(duration_, from_, to_);
    copyBaseInto(c);
    return c;
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // With no duration the end value is shown at once instead of at the first step. This has to
    // follow the base call, because update() works on target_.
    if (duration_ <= 0) update(1.f);
}

void ProgressFromTo::update(float t) {
    // Only a node that is a ProgressTarget is changed. The range may run downwards: from 100 to 0,
    // t = 0.25 sets 75.
    if (auto* p = dynamic_cast<ProgressTarget*>(target_)) p->setPercentage(lerp(from_, to_, t));
}

ActionTween* ActionTween::create(float duration, const std::string& key, float from, float to) {
    auto* a = new ActionTween();
    return autoreleasedIf(a, a->initWithDuration(duration, key, from, to));
}

bool ActionTween::initWithDuration(float duration, const std::string& key, float from, float to) {
    ActionInterval::initWithDuration(duration);
    key_ = key;
    from_ = from;
    to_ = to;
    return true;
}

Object* ActionTween::copy(CopyZone* zone) const {
    ActionTween* c = copyOrNew<ActionTween>(zone);
    c->initWithDuration(duration_, key_, from_, to_);
    copyBaseInto(c);
    return c;
}

void ActionTween::update(float t) {
    // The node itself receives the value and decides by the key what to do with it; a node that is
    // not a delegate is left alone. Both ends come from the caller, so the first value may differ
    // from what the node holds.
    if (auto* d = dynamic_cast<ActionTweenDelegate*>(target_))
        d->updateTweenAction(lerp(from_, to_, t), key_);
}

}  // namespace engine
