#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Selectors.h"

namespace engine {

class ActionManager;

// Timers and per-frame updates, all run on the rendering thread during the
// frame's tick. Rules:
//  - timers and updates run in the order they were scheduled;
//  - a timer fires at most once a frame; after firing it keeps the surplus
//    (elapsed - interval), capped below one interval, so long cadences stay
//    exact and a long frame never causes a burst afterwards;
//  - with a delay d > 0 the first fire comes after d, otherwise after one
//    interval; comparisons allow kTolerance;
//  - a timer created during a tick starts counting at the next tick;
//  - scheduling a selector that is already pending keeps its elapsed time and
//    only takes the new interval;
//  - a paused target (Object::isSchedulingPaused) holds its timers.
// The scheduler keeps a reference on every target that has a timer.
class Scheduler {
public:
    static constexpr unsigned kRepeatForever = UINT_MAX - 1;
    static constexpr double kTolerance = 1e-4;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // `repeat` counts the fires after the first one (0: fire once).
    void schedule(SelSchedule selector, Object* target, float interval, unsigned repeat = kRepeatForever,
                  float delay = 0.f);
    void scheduleOnce(SelSchedule selector, Object* target, float delay);
    void unschedule(SelSchedule selector, Object* target);
    bool isScheduled(SelSchedule selector, Object* target) const;

    // Function timers, named by a key per target.
    void schedule(std::function<void(float)> callback, Object* target, float interval, unsigned repeat,
                  float delay, const std::string& key);
    void unschedule(const std::string& key, Object* target);
    bool isScheduled(const std::string& key, Object* target) const;

    // Calls target->update(dt) every frame.
    void scheduleUpdate(Object* target);
    void unscheduleUpdate(Object* target);

    void unscheduleAllForTarget(Object* target);
    void unscheduleAll();

    void pauseTarget(Object* target) { target->setSchedulingPaused(true); }
    void resumeTarget(Object* target) { target->setSchedulingPaused(false); }
    bool isTargetPaused(const Object* target) const { return target->isSchedulingPaused(); }

    // Scales every dt handed to the tick (1 by default).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // Advances actions first, then every timer and update.
    void tick(float dt);

    ActionManager* getActionManager() const { return actions_; }
    std::size_t timerCount() const;

private:
    struct Entry {
        Object* target = nullptr;
        SelSchedule selector = nullptr;
        std::function<void(float)> callback;
        std::string key;
        bool isUpdate = false;
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        unsigned repeat = 0;
        unsigned fired = 0;
        bool removed = false;
    };

    Entry* find(Object* target, SelSchedule selector) const;
    Entry* find(Object* target, const std::string& key) const;
    Entry* findUpdate(Object* target) const;
    Entry* add(Object* target);
    void remove(Entry* e);
    void fire(Entry* e, float dt);
    void compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<Object*, std::vector<Entry*>> byTarget_;
    ActionManager* actions_;
    float timeScale_ = 1.f;
    int ticking_ = 0;
    bool needsCompact_ = false;
};

}  // namespace engine
