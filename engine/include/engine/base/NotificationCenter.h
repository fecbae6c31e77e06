#pragma once

#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Selectors.h"

namespace engine {

// Named notifications: observers register a member function for a name and
// are called, in the order they registered, when the name is posted.
class NotificationCenter {
public:
    // The engine posts this after the GL context was re-created.
    static constexpr const char* kComeToForeground = "event_come_to_foreground";

    ~NotificationCenter();

    // `sender` filters: when not null only posts with that object reach the
    // observer. Observers are not retained; remove them before they die.
    void addObserver(Object* target, SelCallFuncO selector, const std::string& name, Object* sender = nullptr);
    void removeObserver(Object* target, const std::string& name);
    void removeAllObservers(Object* target);
    void postNotification(const std::string& name, Object* object = nullptr);
    std::size_t observerCount(const std::string& name) const;

private:
    struct Observer {
        Object* target;
        SelCallFuncO selector;
        std::string name;
        Object* sender;
        bool removed;
    };
    std::vector<Observer> observers_;
    int posting_ = 0;
};

}  // namespace engine
