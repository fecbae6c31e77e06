#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/SocketIoClient.h"
#include "engine/net/SocketIoListener.h"
#include "engine/net/SocketIoPacketBuilder.h"

namespace engine {

// Opens socket.io clients over WebSocket ("ws://host[:port]/path[?query]"),
// telling socket.io 0.9 from 1.0 by its handshake. Each client runs its I/O
// on a network thread of its own.
class SocketIo {
public:
    using Factory = std::function<std::shared_ptr<SocketIoClient>(const std::string& url, SocketIoListener* listener)>;

    // Null, with a log line, only for an address not of the form above; any
    // other failure is reported later, to the listener and the handlers.
    // The listener is not owned; detach() the client before it goes.
    static std::shared_ptr<SocketIoClient> connect(const std::string& url, SocketIoListener* listener);

    // Tests replace connect; an empty function restores it.
    static void setFactory(Factory factory);
    // Not owned; null removes it. Without one, emit drops with a log line.
    static void setPacketBuilder(SocketIoPacketBuilder* builder);
    static SocketIoPacketBuilder* getPacketBuilder();

    // ---- for tests ----
    // Waits until every network thread has ended; false on time-out.
    static bool waitIdle(std::chrono::milliseconds timeout);
    // How many reports the network threads have posted so far, and a wait
    // until that count passes `seen` (false on time-out), so a test can pump
    // frames only when there is something to deliver.
    static std::uint64_t reportsPosted();
    static bool waitReport(std::uint64_t seen, std::chrono::milliseconds timeout);
};

}  // namespace engine
