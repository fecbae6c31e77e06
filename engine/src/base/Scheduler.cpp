/*
 * Drives the action manager and then the timers and per-frame updates of its targets from tick.
 * entries_ owns the entries in firing order, and byTarget_ lists the same entries by target for
 * lookup. A target is retained once for as long as it has at least one entry. Removal takes an
 * entry out of byTarget_ at once, but during a tick it stays marked in entries_ until compact
 * runs, so the pointers used by tick and fire remain valid.
 */
#include "engine/base/Scheduler.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"

namespace engine {

Scheduler::Scheduler() : actions_(new ActionManager()) {}

Scheduler::~Scheduler() {
    unscheduleAll();
    compact();
    actions_->release();
}

// The three finders keep the kinds of entry apart: selector timers have an empty key, keyed timers
// have no selector, and update entries match neither search.
Scheduler::Entry* Scheduler::find(Object* target, SelSchedule selector) const {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return nullptr;
    for (Entry* e : it->second)
        if (!e->isUpdate && e->selector == selector && e->key.empty()) return e;
    return nullptr;
}

Scheduler::Entry* Scheduler::find(Object* target, const std::string& key) const {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return nullptr;
    for (Entry* e : it->second)
        if (!e->isUpdate && !e->selector && e->key == key) return e;
    return nullptr;
}

Scheduler::Entry* Scheduler::findUpdate(Object* target) const {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return nullptr;
    for (Entry* e : it->second)
        if (e->isUpdate) return e;
    return nullptr;
}

Scheduler::Entry* Scheduler::add(Object* target) {
    auto& list = byTarget_[target];
    // Only the first entry takes a reference; remove gives it back with the last one.
    if (list.empty()) target->retain();
    // Each entry has its own allocation, so the pointers in byTarget_ survive when entries_ grows.
    entries_.push_back(std::make_unique<Entry>());
    Entry* e = entries_.back().get();
    e->target = target;
    list.push_back(e);
    return e;
}

void Scheduler::remove(Entry* e) {
    if (e->removed) return;
    e->removed = true;
    // Frees what the callback captured right away; fire runs its own copy, so a callback may
    // remove its own timer.
    e->callback = nullptr;
    needsCompact_ = true;
    Object* target = e->target;
    auto it = byTarget_.find(target);
    if (it != byTarget_.end()) {
        auto& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), e), list.end());
        if (list.empty()) {
            // Erased before the release, which may delete the target and run a destructor that
            // calls back into the scheduler. After the release neither target nor e may be used.
            byTarget_.erase(it);
            target->release();
        }
    }
    if (!ticking_) compact();
}

void Scheduler::compact() {
    if (!needsCompact_) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const std::unique_ptr<Entry>& e) { return e->removed; }),
                   entries_.end());
    needsCompact_ = false;
}

void Scheduler::schedule(SelSchedule selector, Object* target, float interval, unsigned repeat, float delay) {
    if (!selector || !target) return;
    // Scheduling an existing timer again changes only its interval; repeat, delay and elapsed time
    // stay as they were.
    if (Entry* e = find(target, selector)) {
        e->interval = std::max(0.f, interval);
        return;
    }
    Entry* e = add(target);
    e->selector = selector;
    e->interval = std::max(0.f, interval);
    // Counts the fires after the first: 0 fires once, 2 fires three times.
    e->repeat = repeat;
    e->delay = std::max(0.f, delay);
}

void Scheduler::scheduleOnce(SelSchedule selector, Object* target, float delay) {
    schedule(selector, target, 0.f, 0, delay);
}

void Scheduler::unschedule(SelSchedule selector, Object* target) {
    if (Entry* e = find(target, selector)) remove(e);
}

bool Scheduler::isScheduled(SelSchedule selector, Object* target) const { return find(target, selector) != nullptr; }

void Scheduler::schedule(std::function<void(float)> callback, Object* target, float interval, unsigned repeat,
                         float delay, const std::string& key) {
    // An empty key is refused because it is what marks a selector timer.
    if (!callback || !target || key.empty()) return;
    if (Entry* e = find(target, key)) {
        e->interval = std::max(0.f, interval);
        return;
    }
    Entry* e = add(target);
    e->callback = std::move(callback);
    e->key = key;
    e->interval = std::max(0.f, interval);
    e->repeat = repeat;
    e->delay = std::max(0.f, delay);
}

void Scheduler::unschedule(const std::string& key, Object* target) {
    if (Entry* e = find(target, key)) remove(e);
}

bool Scheduler::isScheduled(const std::string& key, Object* target) const { return find(target, key) != nullptr; }

void Scheduler::scheduleUpdate(Object* target) {
    if (!target || findUpdate(target)) return;
    Entry* e = add(target);
    e->isUpdate = true;
}

void Scheduler::unscheduleUpdate(Object* target) {
    if (Entry* e = findUpdate(target)) remove(e);
}

void Scheduler::unscheduleAllForTarget(Object* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    // Works on a copy because remove edits the original list and erases it from the map once it is
    // empty.
    std::vector<Entry*> list = it->second;
    // Ref the target alive until its last entry is gone.
    Ref keep(target);
    for (Entry* e : list) remove(e);
}

void Scheduler::unscheduleAll() {
    // Targets are collected first because unscheduling erases from byTarget_. One that has already
    // left by its turn is simply not found.
    std::vector<Object*> targets;
    targets.reserve(byTarget_.size());
    for (auto& kv : byTarget_) targets.push_back(kv.first);
    for (Object* t : targets) unscheduleAllForTarget(t);
}

std::size_t Scheduler::timerCount() const {
    std::size_t n = 0;
    for (auto& kv : byTarget_) n += kv.second.size();
    return n;
}

// With interval 0.5 and frames of 0.3, the second frame reaches 0.6, fires with 0.6 and carries
// 0.1 over, so the next fire comes two frames later at 0.7. This takes kTolerance as tiny beside
// these values.
void Scheduler::fire(Entry* e, float dt) {
    if (e->isUpdate) {
        e->target->update(dt);
        return;
    }
    e->elapsed += dt;
    // The delay replaces the interval for the first fire only; without a delay the first fire
    // comes after one interval.
    double threshold = (e->fired == 0 && e->delay > 0) ? e->delay : e->interval;
    if (e->elapsed + kTolerance < threshold) return;
    // Callbacks get the time since their last fire (the frame dt for a
    // timer without interval).
    float reported = static_cast<float>(e->elapsed);
    e->elapsed -= threshold;
    // Ref the surplus, but never a whole interval of it.
    double cap = e->interval > 2 * kTolerance ? e->interval - 2 * kTolerance : 0.0;
    // A timer fires at most once per tick. With interval 0.5, a frame of 2 seconds leaves a
    // surplus of 1.5, which is cut to just under 0.5, so missed fires are dropped instead of
    // replayed.
    if (e->elapsed > cap) e->elapsed = cap;
    // The tolerance lets a timer fire slightly early, which would leave a negative remainder.
    if (e->elapsed < 0) e->elapsed = 0;
    ++e->fired;
    bool last = e->repeat != kRepeatForever && e->fired > e->repeat;
    if (e->selector)
        (e->target->*(e->selector))(reported);
    else if (e->callback) {
        auto cb = e->callback;  // the callback may unschedule itself
        cb(reported);
    }
    if (last) remove(e);
}

void Scheduler::tick(float dt) {
    dt *= timeScale_;
    ++ticking_;
    // Runs inside the ticking_ section, so timers removed by actions are only marked. Timers that
    // actions add fall within the count taken below.
    actions_->update(dt);
    // Entries scheduled during this tick wait for the next one.
    const std::size_t count = entries_.size();
    // Goes by index because callbacks may append to entries_ and move its storage.
    for (std::size_t i = 0; i < count; ++i) {
        Entry* e = entries_[i].get();
        // removed must be tested first: the target of a removed entry may already be deleted.
        if (e->removed || e->target->isSchedulingPaused()) continue;
        // The callback may unschedule its target's last entry, which drops the scheduler's own
        // reference.
        Ref keep(e->target);
        fire(e, dt);
    }
    --ticking_;
    if (!ticking_) compact();
}

}  // namespace engine
