#pragma once

#include <string>

namespace engine {

// A "ws://host[:port]/path[?query]" address, split for the handshake.
struct SocketIoUrl {
    std::string host;
    int port = 80;
    std::string path = "/";  // without the query
    std::string query;       // without the '?'

    // False (out unchanged) for anything else: another scheme ("wss://" too),
    // no host, a bad port, or white space or control bytes anywhere.
    static bool parse(const std::string& url, SocketIoUrl& out);

    // "host:port", for the Host header.
    std::string hostHeader() const;
    // The 0.9 probe, "/socket.io/1/?t=<ms>".
    std::string probeTarget(long long millis) const;
    // The 0.9 WebSocket, "/socket.io/1/websocket/<sid>".
    std::string websocket09Target(const std::string& sid) const;
    // The 1.0 WebSocket: the configured path with "EIO=3&" before the query.
    std::string websocket10Target() const;
};

}  // namespace engine
