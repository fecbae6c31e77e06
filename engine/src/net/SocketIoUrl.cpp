#include "engine/net/SocketIoUrl.h"

#include <cctype>

namespace engine {

namespace {

bool hostChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

}  // namespace

bool SocketIoUrl::parse(const std::string& url, SocketIoUrl& out) {
    static const std::string kScheme = "ws://";
    if (url.compare(0, kScheme.size(), kScheme) != 0) return false;
    for (char c : url) {
        // The text ends up in a request line: nothing that could split it.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    }
    std::size_t pos = kScheme.size();
    std::size_t authorityEnd = url.find_first_of("/?#", pos);
    if (authorityEnd == std::string::npos) authorityEnd = url.size();
    std::string authority = url.substr(pos, authorityEnd - pos);

    SocketIoUrl parsed;
    std::string portText;
    if (!authority.empty() && authority[0] == '[') {
        std::size_t close = authority.find(']');
        if (close == std::string::npos || close == 1) return false;
        parsed.host = authority.substr(1, close - 1);
        for (char c : parsed.host) {
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
        }
        // Only a port may follow the bracket: [::1]:8080 leaves ":8080" here and "8080" as the
        // port text.
        std::string rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest[0] != ':') return false;
            portText = rest.substr(1);
            if (portText.empty()) return false;
        }
    } else {
        std::size_t colon = authority.find(':');
        parsed.host = authority.substr(0, colon);
        if (colon != std::string::npos) {
            portText = authority.substr(colon + 1);
            if (portText.empty()) return false;
        }
        if (parsed.host.empty()) return false;
        for (char c : parsed.host) {
            if (!hostChar(c)) return false;
        }
    }
    if (!portText.empty()) {
        // Five digits keep the sum at 99999 or less, so it cannot overflow before the range check.
        if (portText.size() > 5) return false;
        int port = 0;
        for (char c : portText) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            port = port * 10 + (c - '0');
        }
        if (port < 1 || port > 65535) return false;
        parsed.port = port;
    }

    std::string rest = url.substr(authorityEnd);
    // The fragment goes before the query is split off, so a question mark inside it does not start
    // a query.
    std::size_t hash = rest.find('#');
    if (hash != std::string::npos) rest.erase(hash);
    std::size_t question = rest.find('?');
    parsed.path = rest.substr(0, question);
    if (parsed.path.empty()) parsed.path = "/";
    if (question != std::string::npos) parsed.query = rest.substr(question + 1);
    out = parsed;
    return true;
}

std::string SocketIoUrl::hostHeader() const {
    // A colon in the host can only come from the bracketed form, as hostChar() refuses it
    // elsewhere.
    std::string h = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return h + ":" + std::to_string(port);
}

std::string SocketIoUrl::probeTarget(long long millis) const { return "/socket.io/1/?t=" + std::to_string(millis); }

std::string SocketIoUrl::websocket09Target(const std::string& sid) const { return "/socket.io/1/websocket/" + sid; }

std::string SocketIoUrl::websocket10Target() const {
    std::string q = query;
    // The transport is always the WebSocket; engine.io wants it named.
    bool named = q.compare(0, 10, "transport=") == 0 || q.find("&transport=") != std::string::npos;
    // With path "/" and query "a=1" the result is "/?EIO=3&a=1&transport=websocket".
    if (!named) q = q.empty() ? "transport=websocket" : q + "&transport=websocket";
    return path + "?EIO=3&" + q;
}

}  // namespace engine
