#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/actions/IntervalActions.h"

namespace engine {
namespace actiondetail {

// The object a copy fills: the zone's when it is a T, otherwise a new one
// owned by the caller.
template <typename T>
T* copyOrNew(CopyZone* zone) {
    T* c = copyZoneTarget<T>(zone);
    return c ? c : new T();
}

// Hands a newly made action to the release pool when its init succeeded;
// otherwise drops it and answers null.
template <typename T>
T* autoreleasedIf(T* o, bool ok) {
    if (ok) {
        o->autorelease();
        return o;
    }
    o->release();
    return nullptr;
}

// Linear blend that lands exactly on `b` at t == 1 (eased t may leave [0, 1]).
inline float lerp(float a, float b, float t) {
    return t == 1.f ? b : a + (b - a) * t;
}

inline std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::max(0.f, std::min(255.f, v))));
}

}  // namespace actiondetail
}  // namespace engine
