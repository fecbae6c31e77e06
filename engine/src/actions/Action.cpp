/*
 * Keeps the target and the clock that actions share: a timed action adds up its dt and gives
 * update() a fraction held within 0 to 1, while an instant one is done after its first step.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

Action::~Action() = default;

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() { target_ = nullptr; }

bool Action::isDone() const { return true; }

void Action::step(float) {}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float d) {
    duration_ = std::max(0.f, d);
    elapsed_ = 0;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

bool ActionInterval::isDone() const { return elapsed_ + kTolerance >= duration_; }

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    float t = 1.f;
    // Zero duration, or less than kTolerance left, gives exactly 1, in line with isDone(); 0.5 of
    // 2 gives 0.25.
    if (duration_ > 0 && elapsed_ + kTolerance < duration_) t = static_cast<float>(elapsed_ / duration_);
    update(std::max(0.f, std::min(1.f, t)));
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.f);
}

}  // namespace engine
