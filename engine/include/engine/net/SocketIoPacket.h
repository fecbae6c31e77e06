#pragma once

#include <string>

namespace engine {

// One received text message, read as a socket.io 0.9 packet
// ("type:id[+]:endpoint[:data]") or as an engine.io 3 / socket.io 1.0 one.
struct SocketIoPacket {
    enum class Kind {
        Ignored,    // well formed, nothing to do (another namespace, acks, binary, noop)
        Malformed,  // logged once by the caller, otherwise ignored
        Open,       // 1.0: engine.io's open packet; pingIntervalMs
        Connected,  // "1::" or "40": the main namespace is connected
        Heartbeat,  // 0.9 "2::": answered "2::"
        Ping,       // 1.0 server "2": answered "3"
        Pong,       // 1.0 "3": the answer to our "2"
        Message,    // 0.9 "3" and "4": data to onMessage
        Event,      // name and the compact JSON of the first argument
        Close,      // an orderly end
        Error,      // data: the text to report
    };

    Kind kind = Kind::Ignored;
    std::string name;
    std::string data;
    int pingIntervalMs = 0;

    static SocketIoPacket parse09(const std::string& text);
    static SocketIoPacket parse10(const std::string& text);
};

}  // namespace engine
