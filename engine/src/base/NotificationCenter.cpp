/*
 * Keeps a list of observers and calls those matching a posted name, in the order they registered.
 * While a post is running, removal only marks an entry, because erasing would shift the indexes
 * the loop relies on. posting_ counts nested posts, and the outermost one sweeps out the marked
 * entries when it ends.
 */
#include "engine/base/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter::~NotificationCenter() = default;

void NotificationCenter::addObserver(Object* target, SelCallFuncO selector, const std::string& name,
                                     Object* sender) {
    if (!target || !selector) return;
    // A target can hold one live registration per name; a second one is ignored even with another
    // selector or sender. Marked entries do not count, so a target may leave and register again
    // during a post.
    for (const Observer& o : observers_)
        if (!o.removed && o.target == target && o.name == name) return;
    observers_.push_back(Observer{target, selector, name, sender, false});
}

void NotificationCenter::removeObserver(Object* target, const std::string& name) {
    for (Observer& o : observers_)
        if (o.target == target && o.name == name) o.removed = true;
    if (!posting_)
        observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                        [](const Observer& o) { return o.removed; }),
                         observers_.end());
}

void NotificationCenter::removeAllObservers(Object* target) {
    for (Observer& o : observers_)
        if (o.target == target) o.removed = true;
    if (!posting_)
        observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                        [](const Observer& o) { return o.removed; }),
                         observers_.end());
}

void NotificationCenter::postNotification(const std::string& name, Object* object) {
    ++posting_;
    // Fixed up front, so observers added by a callback first hear the next post.
    const std::size_t count = observers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Observers may register or leave while we post; index, don't iterate.
        Observer o = observers_[i];
        if (o.removed || o.name != name) continue;
        // An observer registered without a sender hears the name from any object.
        if (o.sender && o.sender != object) continue;
        // Holds the target until its callback returns, even if the callback drops the last other
        // reference.
        Ref keep(o.target);
        (o.target->*(o.selector))(object);
    }
    --posting_;
    if (!posting_)
        observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                        [](const Observer& o) { return o.removed; }),
                         observers_.end());
}

// Entries marked during a post may still be in the list but are not counted.
std::size_t NotificationCenter::observerCount(const std::string& name) const {
    std::size_t n = 0;
    for (const Observer& o : observers_)
        if (!o.removed && o.name == name) ++n;
    return n;
}

}  // namespace engine
