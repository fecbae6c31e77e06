/*
 * Turns one text message from the server into a SocketIoPacket, with one parser for the 0.9
 * framing and one for the framing of 1.0 and later. Both give the same kinds, so the caller can
 * handle the two protocols in one switch. Input that breaks the format comes back as Malformed,
 * and well-formed packets this client has no use for come back as Ignored. JSON is parsed for
 * events and for the 1.0 open packet; message and error data are passed on as text.
 */
#include "engine/net/SocketIoPacket.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cctype>

namespace engine {

namespace {

using Kind = SocketIoPacket::Kind;

SocketIoPacket make(Kind kind, std::string data = std::string()) {
    SocketIoPacket p;
    p.kind = kind;
    p.data = std::move(data);
    return p;
}

// False when the value cannot be written: a number beyond the double range
// reads as an infinity, which JSON has no form for, and the writer stops
// there, leaving a cut-off text.
bool compact(const rapidjson::Value& value, std::string& out) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    if (!value.Accept(writer)) return false;
    out.assign(buffer.GetString(), buffer.GetSize());
    return true;
}

// The whole text must be one JSON value (RapidJSON refuses anything after it).
bool parseJson(const std::string& text, rapidjson::Document& doc) {
    doc.Parse(text.data(), text.size());
    return !doc.HasParseError();
}

// An event's name and the compact JSON of its first argument ("" when none).
SocketIoPacket event(const rapidjson::Value& name, const rapidjson::Value* firstArg) {
    // The name must be a JSON string; [7,"x"] is malformed even though it is a valid array.
    if (!name.IsString()) return make(Kind::Malformed);
    std::string data;
    if (firstArg && !compact(*firstArg, data)) return make(Kind::Malformed);
    SocketIoPacket p = make(Kind::Event, std::move(data));
    p.name.assign(name.GetString(), name.GetStringLength());
    return p;
}

// "2+0" has the reason "2" and reads as unauthorized. An unknown reason keeps the whole text, so
// "9+1" gives "server error: 9+1".
std::string errorReason09(const std::string& data) {
    // "reason+advice"; the reasons socket.io 0.9 knows.
    std::string reason = data.substr(0, data.find('+'));
    if (reason == "0") return "server error: transport not supported";
    if (reason == "1") return "server error: client not handshaken";
    if (reason == "2") return "server error: unauthorized";
    return "server error: " + data;
}

}  // namespace

SocketIoPacket SocketIoPacket::parse09(const std::string& text) {
    // type ':' id ['+'] ':' endpoint [':' data]
    if (text.size() < 3 || !std::isdigit(static_cast<unsigned char>(text[0])) || text[1] != ':') {
        return make(Kind::Malformed);
    }
    int type = text[0] - '0';
    std::size_t idEnd = text.find(':', 2);
    if (idEnd == std::string::npos) return make(Kind::Malformed);
    // The id may be empty or digits, with one '+' allowed at its end after at least one digit:
    // "5:1+::" passes, "5:+::" does not.
    for (std::size_t i = 2; i < idEnd; ++i) {
        bool last = i + 1 == idEnd;
        if (!std::isdigit(static_cast<unsigned char>(text[i])) && !(last && text[i] == '+' && i > 2)) {
            return make(Kind::Malformed);
        }
    }
    // For 5:1+::{"name":"chat","args":[7]} idEnd is 4 and endpointEnd is 5, so the endpoint is
    // empty and the data starts at index 6. The search stops at this third colon, so colons inside
    // the data stay there.
    std::size_t endpointEnd = text.find(':', idEnd + 1);
    std::string endpoint = text.substr(idEnd + 1, endpointEnd == std::string::npos ? std::string::npos
                                                                                    : endpointEnd - idEnd - 1);
    std::string data = endpointEnd == std::string::npos ? std::string() : text.substr(endpointEnd + 1);

    // Heartbeats are recognised before the endpoint check, so one that names an endpoint is still
    // answered.
    if (type == 2) return make(Kind::Heartbeat);
    if (type == 8) return make(Kind::Ignored);
    if (type > 8) return make(Kind::Malformed);
    // Packets of another endpoint (namespace) are not ours.
    if (!endpoint.empty()) return make(Kind::Ignored);
    switch (type) {
        case 0:
            return make(Kind::Close);
        case 1:
            return make(Kind::Connected);
        case 3:
        case 4:
            return make(Kind::Message, data);
        case 5: {
            rapidjson::Document doc;
            if (!parseJson(data, doc) || !doc.IsObject()) return make(Kind::Malformed);
            auto name = doc.FindMember("name");
            if (name == doc.MemberEnd()) return make(Kind::Malformed);
            // Stays null when "args" is absent or an empty array; the event then has empty data.
            const rapidjson::Value* first = nullptr;
            auto args = doc.FindMember("args");
            if (args != doc.MemberEnd()) {
                if (!args->value.IsArray()) return make(Kind::Malformed);
                if (!args->value.Empty()) first = &args->value[0];
            }
            return event(name->value, first);
        }
        case 6:
            return make(Kind::Ignored);
        default:  // 7
            return make(Kind::Error, errorReason09(data));
    }
}

SocketIoPacket SocketIoPacket::parse10(const std::string& text) {
    if (text.empty()) return make(Kind::Malformed);
    switch (text[0]) {
        case '0': {
            rapidjson::Document doc;
            if (!parseJson(text.substr(1), doc) || !doc.IsObject()) return make(Kind::Malformed);
            auto interval = doc.FindMember("pingInterval");
            // An interval below 1 is refused because the ping timer re-arms itself with this
            // value.
            if (interval == doc.MemberEnd() || !interval->value.IsInt() || interval->value.GetInt() < 1) {
                return make(Kind::Malformed);
            }
            SocketIoPacket p = make(Kind::Open);
            p.pingIntervalMs = interval->value.GetInt();
            return p;
        }
        case '1':
            // A close packet carries nothing, so "1" closes the link while "1x" is malformed.
            return text.size() == 1 ? make(Kind::Close) : make(Kind::Malformed);
        case '2':
            return make(Kind::Ping);
        case '3':
            return make(Kind::Pong);
        case '4':
            break;
        case '5':  // upgrade: we never probe for one
        case '6':  // noop
            return make(Kind::Ignored);
        default:
            return make(Kind::Malformed);
    }
    // A socket.io packet: type [/nsp,] [ack id] [JSON].
    if (text.size() < 2) return make(Kind::Malformed);
    // The first digit was the outer message type 4; the second is the socket.io type, so "40"
    // means connected and "42" starts an event.
    char type = text[1];
    std::string rest = text.substr(2);
    // A namespace starts with '/', as in 42/chat,["x"]. Packets for another namespace are ignored,
    // so closing or refusing that one does not end this connection.
    bool otherNamespace = !rest.empty() && rest[0] == '/';
    switch (type) {
        case '0':
            return otherNamespace ? make(Kind::Ignored) : make(Kind::Connected);
        case '1':
            return otherNamespace ? make(Kind::Ignored) : make(Kind::Close);
        case '2': {
            if (otherNamespace) return make(Kind::Ignored);
            // Skips an ack id: in 4217["chat",7] the rest is 17["chat",7] and start becomes 2. The
            // id is not kept, so no ack is sent.
            std::size_t start = 0;
            while (start < rest.size() && std::isdigit(static_cast<unsigned char>(rest[start]))) ++start;
            rapidjson::Document doc;
            if (!parseJson(rest.substr(start), doc) || !doc.IsArray() || doc.Empty()) return make(Kind::Malformed);
            // The first array element is the name and the second the argument; further ones are
            // dropped.
            return event(doc[0], doc.Size() > 1 ? &doc[1] : nullptr);
        }
        case '3':  // acks: we ask for none
        case '5':  // binary events and acks: the chat sends none
        case '6':
            return make(Kind::Ignored);
        case '4':
            return otherNamespace ? make(Kind::Ignored) : make(Kind::Error, "server error: " + rest);
        default:
            return make(Kind::Malformed);
    }
}

}  // namespace engine
