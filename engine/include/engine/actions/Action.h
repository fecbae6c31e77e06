#pragma once

#include "engine/base/Object.h"

namespace engine {

class Node;

// Base of every action. An action runs on one target node at a time; the
// action manager steps it with the frame delta until it is done.
class Action : public Object {
public:
    static constexpr int kInvalidTag = -1;

    ~Action() override;

    virtual void startWithTarget(Node* target);
    // Called once when the action ends or is stopped.
    virtual void stop();
    virtual bool isDone() const;
    // Advances by dt seconds.
    virtual void step(float dt);
    // Applies progress t in [0, 1] (interval actions) to the target.
    void update(float t) override;

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTarget(Node* target) { target_ = target; }

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    // Copies the fields of the base into a copy.
    void copyBaseInto(Action* other) const { other->tag_ = tag_; }

    Node* originalTarget_ = nullptr;
    Node* target_ = nullptr;
    int tag_ = kInvalidTag;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }

protected:
    float duration_ = 0.f;
};

// An action that lasts a duration: progress goes from 0 to 1 as elapsed time
// reaches the duration.
class ActionInterval : public FiniteTimeAction {
public:
    static constexpr double kTolerance = 1e-4;

    bool initWithDuration(float d);
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    double getElapsed() const { return elapsed_; }

protected:
    double elapsed_ = 0;
};

// An action that happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;

protected:
    bool done_ = false;
};

}  // namespace engine
