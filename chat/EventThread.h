#pragma once

#include <memory>

#include "Event.h"
#include "QVBaseObject.h"
#include "QVChatManager.h"
#include "engine/net/SocketIoClient.h"

// One connection's record: the events its two watchdogs wait on and the
// client they watch. Shared by the component's table, both watchdogs and a
// caller terminating it; it holds its client, so the client's address (the
// table's key) is never reused while the record lives.
class QVChatManager::EventThread : public QVBaseObject {
public:
    enum : std::uint32_t {
        THREAD_ACTIVE = 0x1,
        THREAD_CONNECTING = 0x2,
        THREAD_PONG_PENDING = 0x400,
        THREAD_CLOSING = 0x800,
        THREAD_ONE_EXITED = 0x2000,
        // Each watchdog has ended: terminating skips waiting for its ack.
        THREAD_RUN_ENDED = 0x10000,
        THREAD_PONG_ENDED = 0x20000,
    };

    explicit EventThread(std::shared_ptr<engine::SocketIoClient> socket) : client(std::move(socket)) {}

    // Closed while the game is in the background.
    Event runGate{true, false};
    Event runDelay{false, false};
    Event runExitAck{false, false};
    // Open from a "ping" until its "pong".
    Event pongGate{false, false};
    Event pongDelay{false, false};
    Event pongExitAck{false, false};
    const std::shared_ptr<engine::SocketIoClient> client;
};
