/*
 * Keeps event handlers as shared entries in order of registration and calls those whose name
 * matches a fired event. fire() works on a snapshot while remove() and clear() flag what they take
 * out, so a handler may change the list during a call.
 */
#include "engine/net/SocketIoHandlers.h"

#include <algorithm>

namespace engine {

void SocketIoHandlers::add(const std::string& event, const void* owner, SocketIoHandler handler) {
    if (!handler) return;
    auto entry = std::make_shared<Entry>();
    entry->event = event;
    entry->owner = owner;
    entry->handler = std::move(handler);
    entries_.push_back(std::move(entry));
}

void SocketIoHandlers::remove(const std::string& event, const void* owner) {
    auto gone = std::remove_if(entries_.begin(), entries_.end(), [&](const std::shared_ptr<Entry>& e) {
        if (e->event != event || e->owner != owner) return false;
        // A fire() in progress may still hold this entry; the flag makes it skip the handler.
        e->removed = true;
        return true;
    });
    entries_.erase(gone, entries_.end());
}

void SocketIoHandlers::clear() {
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
}

void SocketIoHandlers::fire(SocketIoClient* client, std::string event, std::string data) {
    // An entry added by a handler during this call is not in the snapshot and waits for the next
    // fire().
    std::vector<std::shared_ptr<Entry>> snapshot;
    for (const auto& e : entries_) {
        if (e->event == event) snapshot.push_back(e);
    }
    // The snapshot keeps each entry, and so its handler, alive while it runs.
    for (const auto& e : snapshot) {
        if (!e->removed) e->handler(client, event, data);
    }
}

}  // namespace engine
