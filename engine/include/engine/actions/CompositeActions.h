#pragma once

#include <vector>

#include "engine/actions/Action.h"

namespace engine {

// Composites hold a reference to each inner action; their copies are deep, so
// a copy runs on another node independently of the original.

// Runs its actions one after another. Each is started when its turn comes and
// gets its final update and stop() exactly once when its time has passed, in
// order, even when one step passes over several of them. A sequence only moves
// forward. Null when the list is empty or holds a null.
class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... More>
    static Sequence* create(FiniteTimeAction* first, More*... more) {
        return create(std::vector<FiniteTimeAction*>{first, more...});
    }
    ~Sequence() override;

    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    Object* copy(CopyZone* zone = nullptr) const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    const std::vector<FiniteTimeAction*>& getActions() const { return actions_; }

private:
    std::vector<FiniteTimeAction*> actions_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
    double currentStart_ = 0;
};

// Runs its actions together; lasts as long as the longest. Null when the list
// is empty or holds a null.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... More>
    static Spawn* create(FiniteTimeAction* first, More*... more) {
        return create(std::vector<FiniteTimeAction*>{first, more...});
    }
    ~Spawn() override;

    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    Object* copy(CopyZone* zone = nullptr) const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    const std::vector<FiniteTimeAction*>& getActions() const { return actions_; }

private:
    std::vector<FiniteTimeAction*> actions_;
    std::vector<bool> finished_;
};

// Runs an action `times` times in a row (zero times: finishes at once). Each
// round starts the action anew and ends it with its final update and stop().
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    bool initWithAction(FiniteTimeAction* action, unsigned times);
    Object* copy(CopyZone* zone = nullptr) const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    FiniteTimeAction* getInnerAction() const { return inner_; }
    unsigned getTimes() const { return times_; }

private:
    FiniteTimeAction* inner_ = nullptr;
    unsigned times_ = 0;
    unsigned round_ = 0;
    bool roundStarted_ = false;
};

// Runs an interval action over and over and never finishes. The time left
// over at the end of a round goes into the next one; an action without
// duration runs once per step.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;

    bool initWithAction(ActionInterval* action);
    Object* copy(CopyZone* zone = nullptr) const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;

    ActionInterval* getInnerAction() const { return inner_; }

private:
    ActionInterval* inner_ = nullptr;
};

}  // namespace engine
