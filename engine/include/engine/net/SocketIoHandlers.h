#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/net/SocketIoClient.h"

namespace engine {

// A client's event handlers, on the rendering thread. A handler may add or
// remove handlers, or clear them all, while it runs.
class SocketIoHandlers {
public:
    void add(const std::string& event, const void* owner, SocketIoHandler handler);
    // Every handler of that event and owner.
    void remove(const std::string& event, const void* owner);
    void clear();
    bool empty() const { return entries_.empty(); }

    // Runs the event's handlers in registration order over a snapshot taken
    // now: one added meanwhile waits for the next event, one removed
    // meanwhile is skipped.
    void fire(SocketIoClient* client, std::string event, std::string data);

private:
    struct Entry {
        std::string event;
        const void* owner;
        SocketIoHandler handler;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace engine
