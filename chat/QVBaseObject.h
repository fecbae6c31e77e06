#pragma once

#include <atomic>
#include <cstdint>

// Base of the chat's objects that keep a flags word of their own bits. The
// word is shared with the watchdog threads, so a bit only ever changes by an
// atomic or / and of the named bits.
class QVBaseObject {
public:
    QVBaseObject() = default;
    virtual ~QVBaseObject();
    QVBaseObject(const QVBaseObject&) = delete;
    QVBaseObject& operator=(const QVBaseObject&) = delete;

    // Each answers the word as it was before the change.
    std::uint32_t SetFlags(std::uint32_t bits) { return flags.fetch_or(bits); }
    std::uint32_t ClearFlags(std::uint32_t bits) { return flags.fetch_and(~bits); }
    bool HasFlags(std::uint32_t bits) const { return (flags.load() & bits) == bits; }
    void ResetFlags() { flags.fetch_and(0u); }

    std::atomic<std::uint32_t> flags{0};
};
