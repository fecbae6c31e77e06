#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Object;

// A "zone" for copies: when it carries an object, the copy is written into that
// object and returned; otherwise copy() makes a new one owned by the caller.
struct CopyZone {
    Object* target = nullptr;
};

// Base of every engine object: an intrusive reference count. An object starts
// with one reference owned by its creator; autorelease() hands that reference
// to the current release pool, which gives it up when the pool drains (once a
// frame, after drawing).
class Object {
public:
    Object();
    virtual ~Object();

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    void retain();
    void release();
    Object* autorelease();
    unsigned referenceCount() const { return refCount_; }

    // Copy hook. The default has nothing to copy and answers null.
    virtual Object* copy(CopyZone* zone = nullptr) const;

    // Per-frame update for scheduler targets that asked for scheduleUpdate().
    virtual void update(float dt);

    // A stable serial, handy for diagnostics and ordered sets.
    std::uint64_t objectId() const { return id_; }

    // Whether the scheduler and the action manager hold this target's timers
    // and actions. Plain objects never pause; nodes pause while off stage.
    bool isSchedulingPaused() const { return schedulingPaused_; }
    void setSchedulingPaused(bool paused) { schedulingPaused_ = paused; }

private:
    unsigned refCount_ = 1;
    bool schedulingPaused_ = false;
    std::uint64_t id_;
};

// Retains a new value and releases the old one, in that order, so assigning the
// same object again is safe.
template <typename T, typename U>
inline void assignRetained(T*& slot, U* value) {
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

inline void safeRelease(Object* o) {
    if (o) o->release();
}

template <typename T>
inline void releaseAndNull(T*& o) {
    if (o) {
        T* tmp = o;
        o = nullptr;
        tmp->release();
    }
}

// A stack of release pools. The director owns the bottom one and drains it
// every frame; tests can push a scoped pool of their own.
class ReleasePool {
public:
    ReleasePool();
    ~ReleasePool();
    ReleasePool(const ReleasePool&) = delete;
    ReleasePool& operator=(const ReleasePool&) = delete;

    void add(Object* o);
    // Gives up every reference the pool holds. Objects autoreleased while the
    // pool drains go into the next drain.
    void drain();
    std::size_t size() const { return objects_.size(); }

    // The pool that autorelease() uses right now (the innermost one).
    static ReleasePool* current();
    // The process-wide bottom pool.
    static ReleasePool& bottom();

private:
    struct BottomTag {};
    explicit ReleasePool(BottomTag);

    std::vector<Object*> objects_;
    bool draining_ = false;
};

// Creates an object with its constructor and init(args...), returning it
// autoreleased, or null when init fails.
template <typename T, typename... Args>
T* createAutoreleased(Args&&... args) {
    T* o = new T();
    if (o->init(static_cast<Args&&>(args)...)) {
        o->autorelease();
        return o;
    }
    delete o;
    return nullptr;
}

}  // namespace engine
