/*
 * Builds compound actions out of other actions: children run one after another, side by side, a
 * given number of times, or without end. The first three are driven by update(t), where t is the
 * fraction of the whole duration; they turn it into seconds and hand the children fractions of
 * their own. RepeatForever has no whole to take a fraction of, so it works from step(dt). The
 * composites hold references to their children until destroyed. A child's callback may stop the
 * composite in mid-call, so the code settles its bookkeeping before such calls or tests its state
 * again after them.
 */
#include <algorithm>

#include "ActionHelpers.h"
#include "engine/actions/CompositeActions.h"
#include "engine/nodes/Node.h"

namespace engine {

using actiondetail::autoreleasedIf;
using actiondetail::copyOrNew;

namespace {

// One null entry refuses the whole list, so the loops over children can do without null checks.
bool validList(const std::vector<FiniteTimeAction*>& actions) {
    return !actions.empty() && std::find(actions.begin(), actions.end(), nullptr) == actions.end();
}

// Takes a reference to each new action before dropping the old ones, so a list
// that shares actions with the old one stays alive.
void replaceList(std::vector<FiniteTimeAction*>& slot, const std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* a : actions) a->retain();
    for (FiniteTimeAction* a : slot) a->release();
    slot = actions;
}

void releaseList(std::vector<FiniteTimeAction*>& list) {
    for (FiniteTimeAction* a : list) a->release();
    list.clear();
}

// Copies of each action, owned by the caller.
std::vector<FiniteTimeAction*> copyList(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions.size());
    for (FiniteTimeAction* a : actions) copies.push_back(static_cast<FiniteTimeAction*>(a->copy()));
    return copies;
}

}  // namespace

// ---- Sequence ----

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    return autoreleasedIf(s, s->initWithActions(actions));
}

Sequence::~Sequence() {
    releaseList(actions_);
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    // Tested before anything is changed, so a refused list leaves the sequence as it was.
    if (!validList(actions)) return false;
    // Summed in double, so the total is rounded to float once and not at each addition.
    double total = 0;
    for (FiniteTimeAction* a : actions) total += a->getDuration();
    ActionInterval::initWithDuration(static_cast<float>(total));
    replaceList(actions_, actions);
    current_ = 0;
    currentStarted_ = false;
    currentStart_ = 0;
    return true;
}

Object* Sequence::copy(CopyZone* zone) const {
    Sequence* c = copyOrNew<Sequence>(zone);
    std::vector<FiniteTimeAction*> copies = copyList(actions_);
    c->initWithActions(copies);
    // initWithActions took references of its own through replaceList, so the ones that came with
    // the copies are dropped here.
    releaseList(copies);
    copyBaseInto(c);
    return c;
}

// Starts no child yet. update() starts each one when its turn comes, so a child begins from the
// state its predecessors left the target in.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
    currentStart_ = 0;
}

void Sequence::stop() {
    // Children whose turn has not come were never started and so get no stop().
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

// Finishes the children whose time has passed, then updates the one that is due. With durations 1
// and 2 and t = 0.5, now is 1.5: the first child gets update(1) and stop(), currentStart_ becomes
// 1, and the second starts and gets 0.5 / 2 = 0.25. A long frame can thus finish several children
// in one call, in order and without skipping their final state.
void Sequence::update(float t) {
    if (!target_) return;
    Node* target = target_;
    const double now = static_cast<double>(t) * duration_;
    while (current_ < actions_.size()) {
        FiniteTimeAction* a = actions_[current_];
        if (!currentStarted_) {
            a->startWithTarget(target);
            currentStarted_ = true;
        }
        const double d = a->getDuration();
        const double local = now - currentStart_;
        // At t = 1 the rest is finished whatever the durations add up to, so rounding cannot leave
        // a last child open.
        if (t >= 1.f || local + kTolerance >= d) {
            // The position moves on before the child is called. If its callback stops this
            // sequence, stop() finds nothing started and leaves the child to the a->stop() below.
            currentStarted_ = false;
            ++current_;
            currentStart_ += d;
            a->update(1.f);
            a->stop();
            // A callback may have stopped this sequence (its node removed).
            if (!target_) return;
            continue;
        }
        a->update(static_cast<float>(std::max(0.0, local) / d));
        break;
    }
}

// ---- Spawn ----

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn();
    return autoreleasedIf(s, s->initWithActions(actions));
}

Spawn::~Spawn() {
    releaseList(actions_);
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    if (!validList(actions)) return false;
    float longest = 0.f;
    for (FiniteTimeAction* a : actions) longest = std::max(longest, a->getDuration());
    ActionInterval::initWithDuration(longest);
    replaceList(actions_, actions);
    // finished_ sets the bounds of the loops in stop() and update(), so it must not keep the
    // length of an earlier list. While it is empty, both leave the children alone.
    finished_.clear();
    return true;
}

Object* Spawn::copy(CopyZone* zone) const {
    Spawn* c = copyOrNew<Spawn>(zone);
    std::vector<FiniteTimeAction*> copies = copyList(actions_);
    c->initWithActions(copies);
    releaseList(copies);
    copyBaseInto(c);
    return c;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (FiniteTimeAction* a : actions_) a->startWithTarget(target);
}

// Stops the children still running. The flag is set before the child's stop(), so a nested call
// does not stop the same child twice.
void Spawn::stop() {
    for (std::size_t i = 0; i < finished_.size(); ++i) {
        if (finished_[i]) continue;
        finished_[i] = true;
        actions_[i]->stop();
    }
    ActionInterval::stop();
}

// The children share one time axis, and shorter ones finish early. With durations 1 and 3 and t =
// 0.5, now is 1.5: the first gets update(1) and stop(), the second gets 1.5 / 3 = 0.5. If a
// callback stops the spawn, stop() marks the remaining children finished and the loop passes over
// them.
void Spawn::update(float t) {
    if (!target_) return;
    const double now = static_cast<double>(t) * duration_;
    for (std::size_t i = 0; i < finished_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_[i];
        const double d = a->getDuration();
        if (t >= 1.f || now + kTolerance >= d) {
            finished_[i] = true;
            a->update(1.f);
            a->stop();
        } else {
            a->update(static_cast<float>(std::max(0.0, now) / d));
        }
    }
}

// ---- Repeat ----

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* r = new Repeat();
    return autoreleasedIf(r, r->initWithAction(action, times));
}

Repeat::~Repeat() {
    safeRelease(inner_);
}

// With times = 0 the duration is 0 and update() never enters its loop, so the inner action is not
// started.
bool Repeat::initWithAction(FiniteTimeAction* action, unsigned times) {
    if (!action) return false;
    ActionInterval::initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
    assignRetained(inner_, action);
    times_ = times;
    round_ = 0;
    roundStarted_ = false;
    return true;
}

Object* Repeat::copy(CopyZone* zone) const {
    Repeat* c = copyOrNew<Repeat>(zone);
    auto* inner = static_cast<FiniteTimeAction*>(inner_->copy());
    c->initWithAction(inner, times_);
    inner->release();
    copyBaseInto(c);
    return c;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    round_ = 0;
    roundStarted_ = false;
}

void Repeat::stop() {
    if (roundStarted_) inner_->stop();
    roundStarted_ = false;
    ActionInterval::stop();
}

// Runs as many rounds as the time covers. With an inner duration of 2 and 3 rounds, t = 0.75 gives
// now = 4.5: rounds 0 and 1 are completed, and round 2 gets 0.5 / 2 = 0.25. A round passed over by
// a long frame still gets its start, update(1) and stop.
void Repeat::update(float t) {
    if (!target_) return;
    Node* target = target_;
    const double d = inner_->getDuration();
    const double now = static_cast<double>(t) * duration_;
    while (round_ < times_) {
        if (!roundStarted_) {
            inner_->startWithTarget(target);
            roundStarted_ = true;
        }
        // The start of a round is multiplied out, not added up, so rounding errors do not pile up
        // over many rounds.
        const double local = now - d * round_;
        if (t >= 1.f || local + kTolerance >= d) {
            roundStarted_ = false;
            ++round_;
            inner_->update(1.f);
            inner_->stop();
            if (!target_) return;
            continue;
        }
        inner_->update(static_cast<float>(std::max(0.0, local) / d));
        break;
    }
}

// ---- RepeatForever ----

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* r = new RepeatForever();
    return autoreleasedIf(r, r->initWithAction(action));
}

RepeatForever::~RepeatForever() {
    safeRelease(inner_);
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) return false;
    assignRetained(inner_, action);
    return true;
}

Object* RepeatForever::copy(CopyZone* zone) const {
    RepeatForever* c = copyOrNew<RepeatForever>(zone);
    auto* inner = static_cast<ActionInterval*>(inner_->copy());
    c->initWithAction(inner);
    inner->release();
    copyBaseInto(c);
    return c;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

// Steps the inner action and restarts it when it is done, carrying the surplus time over. If a
// round of 1 second ends with 1.25 elapsed, the next one is stepped by 0.25 at once, so the rhythm
// does not drift with the frame rate. The loop goes round again if the surplus completes another
// round.
void RepeatForever::step(float dt) {
    if (!target_) return;
    Node* target = target_;
    inner_->step(dt);
    while (inner_->isDone()) {
        // Read before the restart, while the inner action still holds the times of the round just
        // ended.
        const double over = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        if (!target_) return;  // stopped by its own callback
        inner_->startWithTarget(target);
        // An action without duration would finish again at once: one round
        // per step is all it gets.
        if (inner_->getDuration() <= ActionInterval::kTolerance || over <= 0) break;
        inner_->step(static_cast<float>(over));
    }
}

}  // namespace engine
