#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Base of the easing wrappers: runs an interval action over the same duration
// with eased progress. Every curve starts at 0 and ends at exactly 1, so the
// inner action ends on its exact target; some overshoot in between.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_; }

    // The eased progress for t in [0, 1].
    virtual float ease(float t) const = 0;

protected:
    bool initWithAction(ActionInterval* action);
    // Fills `other` with a copy of the inner action and the base fields.
    void copyEaseInto(ActionEase* other) const;

    ActionInterval* inner_ = nullptr;
};

// Base of the curves with a rate (the exponent); null for a rate <= 0.
class EaseRateAction : public ActionEase {
public:
    float getRate() const { return rate_; }

protected:
    bool initWithAction(ActionInterval* action, float rate);
    void copyRateInto(EaseRateAction* other) const;

    float rate_ = 2.f;
};

// t^rate.
class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    Object* copy(CopyZone* zone = nullptr) const override;
    float ease(float t) const override;
};

// t^(1/rate).
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    Object* copy(CopyZone* zone = nullptr) const override;
    float ease(float t) const override;
};

// EaseIn over the first half, mirrored over the second.
class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    Object* copy(CopyZone* zone = nullptr) const override;
    float ease(float t) const override;
};

class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
    Object* copy(CopyZone* zone = nullptr) const override;
    float ease(float t) const override;
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    Object* copy(CopyZone* zone = nullptr) const override;
    float ease(float t) const override;
};

class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);
    Object* copy(CopyZone* zone = nullptr) const override;
    float ease(float t) const override;
};

// Overshoots the end a little and comes back.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    Object* copy(CopyZone* zone = nullptr) const override;
    float ease(float t) const override;
};

// Lands like a dropped ball: three bounces of decreasing height.
class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* action);
    Object* copy(CopyZone* zone = nullptr) const override;
    float ease(float t) const override;
};

// A spring settling on the end; `period` is the oscillation period in units
// of the duration (null when it is not positive).
class EaseElasticOut : public ActionEase {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    Object* copy(CopyZone* zone = nullptr) const override;
    float ease(float t) const override;
    float getPeriod() const { return period_; }

protected:
    float period_ = 0.3f;
};

}  // namespace engine
