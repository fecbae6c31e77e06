#pragma once

#include <string>

namespace engine {

// A socket.io 0.9 handshake answer, "sid:heartbeat:close:transports".
struct SocketIoHandshake {
    std::string sid;
    int heartbeatTimeout = 0;  // seconds
    int closeTimeout = 0;      // seconds

    // False with a reason for a body we cannot use: no "websocket" among the
    // transports, a sid with anything but letters, digits, '_' and '-' (it
    // goes into a path), or a time-out that is not decimal seconds.
    static bool parse(const std::string& body, SocketIoHandshake& out, std::string& error);
};

}  // namespace engine
