#include "engine/net/SocketIoHandshake.h"

#include <cctype>
#include <vector>

namespace engine {

namespace {

// Empty parts are kept: "a::b" gives "a", "" and "b", and an empty text gives one empty part. This
// lets the caller check the field count exactly.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(sep, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

bool seconds(const std::string& text, int& out) {
    // Six digits allow at most 999999, so the sum below cannot overflow an int.
    if (text.empty() || text.size() > 6) return false;
    int value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

}  // namespace

bool SocketIoHandshake::parse(const std::string& body, SocketIoHandshake& out, std::string& error) {
    std::string text = body;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    std::vector<std::string> fields = split(text, ':');
    if (fields.size() != 4) {
        error = "handshake malformed";
        return false;
    }
    SocketIoHandshake parsed;
    parsed.sid = fields[0];
    if (parsed.sid.empty() || parsed.sid.size() > 128) {
        error = "handshake has a bad session id";
        return false;
    }
    // The id becomes part of the WebSocket target, so characters with a meaning in a URL are
    // refused.
    for (char c : parsed.sid) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') {
            error = "handshake has a bad session id";
            return false;
        }
    }
    // A close time-out of 0 passes, but a heartbeat time-out must be at least 1.
    if (!seconds(fields[1], parsed.heartbeatTimeout) || !seconds(fields[2], parsed.closeTimeout) ||
        parsed.heartbeatTimeout < 1) {
        error = "handshake has a bad time-out";
        return false;
    }
    bool websocket = false;
    for (const std::string& transport : split(fields[3], ',')) {
        if (transport == "websocket") websocket = true;
    }
    if (!websocket) {
        error = "handshake offers no websocket transport";
        return false;
    }
    out = parsed;
    return true;
}

}  // namespace engine
