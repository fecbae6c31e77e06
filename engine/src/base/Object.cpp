/*
 * Implements intrusive reference counting and the pools behind autorelease. An object deletes
 * itself when its count reaches zero; autorelease leaves one reference to the pool on top of the
 * stack, which releases it on drain. Pools add themselves on construction and leave on
 * destruction, above a permanent bottom pool.
 */
#include "engine/base/Object.h"

#include <atomic>
#include <cassert>

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextObjectId{1};

std::vector<ReleasePool*>& rawPoolStack() {
    static std::vector<ReleasePool*> stack;
    return stack;
}

// The bottom pool always sits first on the stack, whoever asks first.
std::vector<ReleasePool*>& poolStack() {
    ReleasePool::bottom();
    return rawPoolStack();
}
}  // namespace

// Relaxed order is enough, since ids only have to be unique.
Object::Object() : id_(g_nextObjectId.fetch_add(1, std::memory_order_relaxed)) {}

Object::~Object() = default;

void Object::retain() {
    assert(refCount_ > 0 && "retain of a released object");
    ++refCount_;
}

void Object::release() {
    assert(refCount_ > 0 && "release of a released object");
    if (--refCount_ == 0) delete this;
}

Object* Object::autorelease() {
    ReleasePool::current()->add(this);
    return this;
}

Object* Object::copy(CopyZone*) const { return nullptr; }

void Object::update(float) {}

ReleasePool::ReleasePool() { poolStack().push_back(this); }

// Uses the raw stack because poolStack() calls bottom(), whose static is still being initialized
// at this point.
ReleasePool::ReleasePool(BottomTag) { rawPoolStack().push_back(this); }

ReleasePool::~ReleasePool() {
    drain();
    auto& stack = poolStack();
    // Searches for the pool instead of popping the top, so pools may be destroyed out of order.
    for (auto it = stack.begin(); it != stack.end(); ++it) {
        if (*it == this) {
            stack.erase(it);
            break;
        }
    }
}

void ReleasePool::add(Object* o) { objects_.push_back(o); }

void ReleasePool::drain() {
    if (draining_) return;
    draining_ = true;
    std::vector<Object*> batch;
    // Objects autoreleased by destructors in the loop land in the emptied objects_, not in the
    // vector being walked.
    batch.swap(objects_);
    for (Object* o : batch) o->release();
    draining_ = false;
}

ReleasePool* ReleasePool::current() {
    return poolStack().back();
}

ReleasePool& ReleasePool::bottom() {
    // Never destroyed: objects may still be autoreleased during static teardown.
    static ReleasePool* pool = new ReleasePool(BottomTag{});
    return *pool;
}

}  // namespace engine
