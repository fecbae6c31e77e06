#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace engine {

// A retaining pointer to an engine object: holds one reference for as long as
// it points there. Copies retain, moves hand the reference over, assigning or
// resetting retains the new object before releasing the old one (so assigning
// the same object again is safe), and destruction releases. Null is fine
// everywhere. Use it for retained members, for objects kept in containers,
// and to keep an object alive across a call that may release it.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(T* o) : o_(o) {
        if (o_) o_->retain();
    }
    Ref(const Ref& other) : Ref(other.o_) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}
    Ref(Ref&& other) noexcept : o_(std::exchange(other.o_, nullptr)) {}
    ~Ref() { reset(); }

    Ref& operator=(const Ref& other) {
        reset(other.o_);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            T* old = std::exchange(o_, std::exchange(other.o_, nullptr));
            if (old) old->release();
        }
        return *this;
    }
    Ref& operator=(T* o) {
        reset(o);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    // Points at o (retained) and releases what was held before.
    void reset(T* o = nullptr) {
        if (o) o->retain();
        // The old object may go away here; this Ref already points elsewhere.
        T* old = std::exchange(o_, o);
        if (old) old->release();
    }

    T* get() const { return o_; }
    T* operator->() const { return o_; }
    T& operator*() const { return *o_; }
    operator T*() const { return o_; }
    explicit operator bool() const { return o_ != nullptr; }

private:
    T* o_ = nullptr;
};

template <typename T>
Ref(T*) -> Ref<T>;

}  // namespace engine
