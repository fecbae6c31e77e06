/*
 * Reshapes the time of another interval action. The wrapper runs on its own clock, set from the
 * inner action's duration, and hands the inner action's update() a curved fraction in place of the
 * plain one. The inner action is started and stopped together with the wrapper, but its own step()
 * is not called here. An init must succeed before the wrapper is started, stopped or copied,
 * because inner_ is then used without a null check.
 */
#include <cmath>

#include "ActionHelpers.h"
#include "engine/actions/EaseActions.h"

namespace engine {

using actiondetail::autoreleasedIf;
using actiondetail::copyOrNew;

namespace {
constexpr float kPi = 3.14159265358979f;
}  // namespace

// ---- base ----

ActionEase::~ActionEase() {
    safeRelease(inner_);
}

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    ActionInterval::initWithDuration(action->getDuration());
    assignRetained(inner_, action);
    return true;
}

void ActionEase::copyEaseInto(ActionEase* other) const {
    // The inner action is duplicated as well, so the two wrappers do not share start values. The
    // copy comes with a reference of its own, given up below once initWithAction() has taken the
    // action over.
    auto* inner = static_cast<ActionInterval*>(inner_->copy());
    other->initWithAction(inner);
    inner->release();
    copyBaseInto(other);
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The curves reach 1 only up to rounding; the end must be exact.
    if (t == 0.f || t == 1.f)
        inner_->update(t);
    else
        inner_->update(ease(t));
}

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    // Written as a negated comparison so that NaN is refused along with zero and negative rates;
    // EaseOut divides by the rate.
    if (!(rate > 0.f) || !ActionEase::initWithAction(action)) return false;
    rate_ = rate;
    return true;
}

void EaseRateAction::copyRateInto(EaseRateAction* other) const {
    copyEaseInto(other);
    // Set directly, since copyEaseInto() uses the initWithAction() that takes no rate.
    other->rate_ = rate_;
}

// ---- rate curves ----

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    auto* e = new EaseIn();
    return autoreleasedIf(e, e->initWithAction(action, rate));
}

Object* EaseIn::copy(CopyZone* zone) const {
    EaseIn* c = copyOrNew<EaseIn>(zone);
    copyRateInto(c);
    return c;
}

float EaseIn::ease(float t) const {
    // A rate above 1 starts slowly: rate 2 turns 0.5 into 0.25. A rate below 1 does the reverse.
    return std::pow(t, rate_);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    auto* e = new EaseOut();
    return autoreleasedIf(e, e->initWithAction(action, rate));
}

Object* EaseOut::copy(CopyZone* zone) const {
    EaseOut* c = copyOrNew<EaseOut>(zone);
    copyRateInto(c);
    return c;
}

float EaseOut::ease(float t) const {
    // The inverse of EaseIn's curve: rate 2 turns 0.25 into 0.5.
    return std::pow(t, 1.f / rate_);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    auto* e = new EaseInOut();
    return autoreleasedIf(e, e->initWithAction(action, rate));
}

Object* EaseInOut::copy(CopyZone* zone) const {
    EaseInOut* c = copyOrNew<EaseInOut>(zone);
    copyRateInto(c);
    return c;
}

float EaseInOut::ease(float t) const {
    // Each half of the time covers half of the way, the second mirroring the first. With rate 2,
    // 0.25 gives 0.125 and 0.75 gives 0.875.
    t *= 2.f;
    if (t < 1.f) return 0.5f * std::pow(t, rate_);
    return 1.f - 0.5f * std::pow(2.f - t, rate_);
}

// ---- sine curves ----

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    auto* e = new EaseSineIn();
    return autoreleasedIf(e, e->initWithAction(action));
}

Object* EaseSineIn::copy(CopyZone* zone) const {
    EaseSineIn* c = copyOrNew<EaseSineIn>(zone);
    copyEaseInto(c);
    return c;
}

float EaseSineIn::ease(float t) const {
    return 1.f - std::cos(t * kPi / 2.f);
}

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    auto* e = new EaseSineOut();
    return autoreleasedIf(e, e->initWithAction(action));
}

Object* EaseSineOut::copy(CopyZone* zone) const {
    EaseSineOut* c = copyOrNew<EaseSineOut>(zone);
    copyEaseInto(c);
    return c;
}

float EaseSineOut::ease(float t) const {
    return std::sin(t * kPi / 2.f);
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    auto* e = new EaseSineInOut();
    return autoreleasedIf(e, e->initWithAction(action));
}

Object* EaseSineInOut::copy(CopyZone* zone) const {
    EaseSineInOut* c = copyOrNew<EaseSineInOut>(zone);
    copyEaseInto(c);
    return c;
}

float EaseSineInOut::ease(float t) const {
    return -0.5f * (std::cos(kPi * t) - 1.f);
}

// ---- overshooting curves ----

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    auto* e = new EaseBackOut();
    return autoreleasedIf(e, e->initWithAction(action));
}

Object* EaseBackOut::copy(CopyZone* zone) const {
    EaseBackOut* c = copyOrNew<EaseBackOut>(zone);
    copyEaseInto(c);
    return c;
}

float EaseBackOut::ease(float t) const {
    // The cubic passes 1 before settling back: t = 0.5 gives about 1.088. The inner action
    // therefore has to cope with fractions above 1.
    const float overshoot = 1.70158f;
    t -= 1.f;
    return t * t * ((overshoot + 1.f) * t + overshoot) + 1.f;
}

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    auto* e = new EaseBounceOut();
    return autoreleasedIf(e, e->initWithAction(action));
}

Object* EaseBounceOut::copy(CopyZone* zone) const {
    EaseBounceOut* c = copyOrNew<EaseBounceOut>(zone);
    copyEaseInto(c);
    return c;
}

float EaseBounceOut::ease(float t) const {
    // A fall (a parabola reaching 1 at t = 1/2.75), then three hops, each a
    // parabola touching 1 at its ends, of heights 1/4, 1/16 and 1/64.
    const float k = 7.5625f;
    if (t < 1.f / 2.75f) return k * t * t;
    if (t < 2.f / 2.75f) {
        // Time is measured from the middle of the hop, where the value dips to 0.75. At either
        // end, 0.5/2.75 away, the square term adds 0.25 and brings it back to 1.
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    auto* e = new EaseElasticOut();
    // The period is a divisor in ease(), so zero, negative and NaN periods are refused.
    if (!e->initWithAction(action) || !(period > 0.f)) return autoreleasedIf(e, false);
    e->period_ = period;
    return autoreleasedIf(e, true);
}

Object* EaseElasticOut::copy(CopyZone* zone) const {
    EaseElasticOut* c = copyOrNew<EaseElasticOut>(zone);
    copyEaseInto(c);
    c->period_ = period_;
    return c;
}

float EaseElasticOut::ease(float t) const {
    // The quarter-period shift makes the sine -1 at t = 0, so the curve starts at 0. The swing
    // around 1 then shrinks to about 0.001 at the end, which update() replaces with an exact 1.
    const float s = period_ / 4.f;
    return std::pow(2.f, -10.f * t) * std::sin((t - s) * 2.f * kPi / period_) + 1.f;
}

}  // namespace engine
