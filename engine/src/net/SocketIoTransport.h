#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/SocketIoUrl.h"

namespace engine {

// The network side of one socket.io client: its own thread running the
// handshake, the WebSocket, the heartbeat and the end. It reports through a
// sink called on that thread. No Boost in this header: Beast stays in the one
// file that implements it.
class SocketIoTransport {
public:
    struct Report {
        enum class Kind { Opened, Event, Message, Ping, Pong, Closed, Failed };
        Kind kind = Kind::Closed;
        int version = 0;   // Opened: 0 for socket.io 0.9, 1 for 1.0
        std::string name;  // Event
        std::string data;  // Event, Message, Failed
    };
    using Sink = std::function<void(Report)>;

    // Starts the network thread; it ends after the one Closed or Failed report.
    static std::shared_ptr<SocketIoTransport> start(const SocketIoUrl& url, Sink sink);
    // Waits until every network thread has ended.
    static bool waitIdle(std::chrono::milliseconds timeout);

    virtual ~SocketIoTransport() = default;
    // Any thread. A packet's whole text; dropped unless connected.
    virtual void send(std::string text) = 0;
    // Any thread; isOpen() is false from here on. Harmless more than once.
    virtual void disconnect() = 0;
    virtual bool isOpen() const = 0;
};

}  // namespace engine
