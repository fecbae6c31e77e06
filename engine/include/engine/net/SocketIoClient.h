#pragma once

#include <functional>
#include <string>

namespace engine {

class SocketIoClient;

// (client, event name, data as JSON text).
using SocketIoHandler = std::function<void(SocketIoClient* client, const std::string& event, const std::string& data)>;

// One socket.io connection. Shared through std::shared_ptr (watchdog threads
// hold it too); its address stays unique while anyone holds it. Everything but
// isOpen() is called on the rendering thread; every report reaches the
// listener and the handlers there, through the game-thread queue.
//
// Events fired to the handlers: "open" (the main namespace is connected),
// "close", "error" (data: its text), "ping" (our heartbeat went out), "pong"
// (its answer came), and the server's own events with the compact JSON of
// their first argument ("" when none).
class SocketIoClient {
public:
    virtual ~SocketIoClient() = default;

    // Handlers of one name run in registration order.
    virtual void on(const std::string& event, const void* owner, SocketIoHandler handler) = 0;
    // Removes the owner's handlers of that name; one not yet called in a
    // delivery under way is skipped.
    virtual void off(const std::string& event, const void* owner) = 0;
    // Sends the event with its argument; before "open" it waits (in order, up
    // to a bound) and goes right after the "open" handlers have run.
    virtual void emit(const std::string& event, const std::string& argJson) = 0;
    // Ends the connection; isOpen() is false at once, and "close" comes later.
    virtual void disconnect() = 0;
    virtual const std::string& url() const = 0;
    // Any thread.
    virtual bool isOpen() const = 0;
    // Drops the listener and every handler: nothing more is delivered.
    virtual void detach() = 0;
};

}  // namespace engine
