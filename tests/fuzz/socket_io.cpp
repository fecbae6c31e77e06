// The chat link's readers of what a server sends, and of the address it is
// given: the first byte picks the reader, the rest is its text.
//   0: a socket.io 0.9 packet    1: an engine.io 3 / socket.io 1.0 packet
//   2: a 0.9 handshake answer    3: a "ws://" address
// Beyond the sanitizers, what each reader promises is checked: an event's data
// is compact one-line JSON, a handshake's session id is safe
// in a path, and an address gives request targets and a Host header without
// white space or control bytes.

#include <rapidjson/document.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/net/SocketIoHandshake.h"
#include "engine/net/SocketIoPacket.h"
#include "engine/net/SocketIoUrl.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", what, text.c_str());
    std::abort();
}

void checkPacket(const engine::SocketIoPacket& packet) {
    using Kind = engine::SocketIoPacket::Kind;
    if (packet.kind != Kind::Event || packet.data.empty()) return;
    rapidjson::Document doc;
    doc.Parse(packet.data.data(), packet.data.size());
    if (doc.HasParseError()) fail("event data is not JSON", packet.data);
    // Compact: one line, control bytes escaped, no white space between tokens
    // (a number's last digits may differ when written again, so the text
    // itself is not compared).
    bool inString = false;
    bool escaped = false;
    for (char c : packet.data) {
        if (static_cast<unsigned char>(c) < 0x20) fail("event data holds a control byte", packet.data);
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == ' ') {
            fail("event data is not compact", packet.data);
        }
    }
}

bool plain(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUp();
    if (size == 0) return 0;
    const std::string text = fuzz::text(data + 1, size - 1);
    switch (data[0] % 4) {
    case 0:
        checkPacket(engine::SocketIoPacket::parse09(text));
        break;
    case 1:
        checkPacket(engine::SocketIoPacket::parse10(text));
        break;
    case 2: {
        engine::SocketIoHandshake handshake;
        std::string error;
        if (engine::SocketIoHandshake::parse(text, handshake, error)) {
            if (handshake.sid.empty() || handshake.sid.size() > 128) fail("session id length", handshake.sid);
            for (char c : handshake.sid)
                if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') fail("session id", handshake.sid);
            if (handshake.heartbeatTimeout < 1 || handshake.closeTimeout < 0) fail("time-outs", text);
        } else if (error.empty()) {
            fail("a refused handshake without a reason", text);
        }
        break;
    }
    default: {
        engine::SocketIoUrl url;
        if (engine::SocketIoUrl::parse(text, url)) {
            if (url.host.empty() || url.port < 1 || url.port > 65535) fail("host or port", text);
            if (!plain(url.hostHeader()) || !plain(url.probeTarget(1)) || !plain(url.websocket10Target()))
                fail("a request line would split", text);
        }
        break;
    }
    }
    return 0;
}
