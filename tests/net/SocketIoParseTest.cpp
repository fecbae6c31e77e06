// The client's readers of outside input: addresses, 0.9 handshakes and the
// packets of both protocols. No network.
#include <gtest/gtest.h>

#include "engine/net/SocketIoHandshake.h"
#include "engine/net/SocketIoPacket.h"
#include "engine/net/SocketIoUrl.h"

using engine::SocketIoHandshake;
using engine::SocketIoPacket;
using engine::SocketIoUrl;
using Kind = SocketIoPacket::Kind;

// One url object takes several parses in a row, so a result must fully replace the one before it.
// websocket10Target() keeps the address's path and query and puts EIO=3 in front, while
// probeTarget() and websocket09Target() give /socket.io/1/ paths without the address's query.
TEST(SocketIoUrlTest, SplitsAWsAddressForBothProtocols) {
    SocketIoUrl url;
    ASSERT_TRUE(SocketIoUrl::parse("ws://127.0.0.1:3000/socket.io/?transport=websocket", url));
    EXPECT_EQ(url.host, "127.0.0.1");
    EXPECT_EQ(url.port, 3000);
    EXPECT_EQ(url.hostHeader(), "127.0.0.1:3000");
    EXPECT_EQ(url.websocket10Target(), "/socket.io/?EIO=3&transport=websocket");
    EXPECT_EQ(url.probeTarget(1234), "/socket.io/1/?t=1234");
    EXPECT_EQ(url.websocket09Target("abc"), "/socket.io/1/websocket/abc");

    // No port in the address means 80. As url still holds 3000 from the parse above, this also
    // shows that the default is written and not left over.
    ASSERT_TRUE(SocketIoUrl::parse("ws://chat.example/socket.io/?transport=websocket", url));
    EXPECT_EQ(url.host, "chat.example");
    EXPECT_EQ(url.port, 80);

    // Without a transport in the query the WebSocket one is named.
    ASSERT_TRUE(SocketIoUrl::parse("ws://h:1/socket.io/", url));
    EXPECT_EQ(url.websocket10Target(), "/socket.io/?EIO=3&transport=websocket");
    // An IPv6 address loses its brackets in host, the form for connecting, and gets them back in
    // hostHeader(), where they keep the address's own colons apart from the one before the port.
    // The unknown a=b stays in its place between EIO and transport.
    ASSERT_TRUE(SocketIoUrl::parse("ws://[::1]:8080/socket.io/?a=b&transport=websocket", url));
    EXPECT_EQ(url.host, "::1");
    EXPECT_EQ(url.hostHeader(), "[::1]:8080");
    EXPECT_EQ(url.websocket10Target(), "/socket.io/?EIO=3&a=b&transport=websocket");
}

// A refusal must be complete: parse() returns false and leaves the caller's url as it was.
TEST(SocketIoUrlTest, RefusesWhatIsNotAPlainWsAddress) {
    // The ports 0 and 65536 lie just outside the accepted range of 1 to 65535. A colon with
    // nothing after it is refused and does not fall back to 80, and "12a" shows that the digits
    // must reach the end of the port.
    const char* bad[] = {
        "wss://127.0.0.1:3000/socket.io/",  // no TLS: the chat's endpoint is ws://
        "http://127.0.0.1:3000/socket.io/",
        "ws://",
        "ws://:3000/socket.io/",
        "ws://host:/socket.io/",
        "ws://host:0/",
        "ws://host:65536/",
        "ws://host:12a/",
        "ws://user@host/",
        "ws://host/socket.io/?a=b c",     // a space would split the request line
        "ws://host/socket.io/\r\nX: y",   // so would a line break
        "",
    };
    for (const char* text : bad) {
        SocketIoUrl url;
        // A marker no address here could produce, so a parse that fills in the host before it
        // finds the error is caught.
        url.host = "untouched";
        EXPECT_FALSE(SocketIoUrl::parse(text, url)) << text;
        EXPECT_EQ(url.host, "untouched") << text;
    }
}

// A 0.9 answer has exactly four fields between colons: session id, heartbeat time-out, close
// time-out and a comma-separated transport list that must name websocket. A trailing line break is
// tolerated. The id ends up in the path of the next request, so a '/', a '?' or an id of ".." is
// refused.
TEST(SocketIoHandshakeTest, TakesOnlyUsableAnswers) {
    struct Case {
        const char* body;
        bool ok;
        const char* sid;
        // The second field, in seconds. The row with 2 and 60 proves that it is not mixed up with
        // the third.
        int heartbeat;
    } cases[] = {
        {"4_KnpaTJKlgETXfZieXj:6:6:websocket", true, "4_KnpaTJKlgETXfZieXj", 6},
        {"sid:60:60:websocket,xhr-polling", true, "sid", 60},
        {"M43Z-p6l:2:60:websocket\n", true, "M43Z-p6l", 2},
        {"sid:60:60:xhr-polling", false, "", 0},
        {"s/d:60:60:websocket", false, "", 0},
        {"s?d:60:60:websocket", false, "", 0},
        {"..:60:60:websocket", false, "", 0},
        {"sid:x:60:websocket", false, "", 0},
        {"sid:60:-1:websocket", false, "", 0},
        {"sid::60:websocket", false, "", 0},
        {"sid:0:60:websocket", false, "", 0},
        {":60:60:websocket", false, "", 0},
        {"sid:60:60", false, "", 0},
        {"sid:60:60:websocket:extra", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        SocketIoHandshake hs;
        std::string error;
        bool ok = SocketIoHandshake::parse(c.body, hs, error);
        EXPECT_EQ(ok, c.ok) << c.body;
        // sid and heartbeat count only for accepted rows; the "" and 0 of the others are fillers.
        // A refused row must explain itself with an error text instead.
        if (ok) {
            EXPECT_EQ(hs.sid, c.sid);
            EXPECT_EQ(hs.heartbeatTimeout, c.heartbeat);
        } else {
            EXPECT_FALSE(error.empty()) << c.body;
        }
    }
}

namespace {

// One input and what must come of it. For an event, data is its first argument as JSON; for a
// message or an error it is the text. Kinds without content leave name and data empty, and that is
// checked too.
struct PacketCase {
    std::string text;
    Kind kind;
    std::string name;
    std::string data;
};

// Takes the parser as a function pointer, so that both protocols share one set of checks. EXPECT
// keeps going after a mismatch, and the packet's text in the output tells which row failed.
void checkPackets(SocketIoPacket (*parse)(const std::string&), const std::vector<PacketCase>& cases) {
    for (const PacketCase& c : cases) {
        SocketIoPacket p = parse(c.text);
        // Compared as ints, so a mismatch prints as two plain numbers.
        EXPECT_EQ(static_cast<int>(p.kind), static_cast<int>(c.kind)) << c.text;
        EXPECT_EQ(p.name, c.name) << c.text;
        EXPECT_EQ(p.data, c.data) << c.text;
    }
}

}  // namespace

// A 0.9 packet is type:id:endpoint, with :data after it for the types that carry some. Splitting
// stops after the third colon, so "3:::hello: there" keeps the colon in its text. A packet for
// another endpoint, such as "1::/other", is ignored and not malformed, while "1:" has too few
// colons and "1:x:" an id that is no number.
TEST(SocketIoPacketTest, ReadsSocketIo09Packets) {
    // Event data is written out anew from the parsed JSON: the spaces around "msg" go, the escapes
    // stay, and the second argument, 2, is dropped. In "7:::1+0" the reason 1 becomes words; 9 has
    // none, so the number itself is shown.
    checkPackets(&SocketIoPacket::parse09,
                 {
                     {"1::", Kind::Connected, "", ""},
                     {"2::", Kind::Heartbeat, "", ""},
                     {"0::", Kind::Close, "", ""},
                     {"8::", Kind::Ignored, "", ""},
                     {R"(5:::{"name":"join","args":[{"room":"lobby::0001"}]})", Kind::Event, "join",
                      R"({"room":"lobby::0001"})"},
                     // With a message id asking for an ack, and with spaces in the JSON.
                     {R"(5:12+::{ "name" : "chat", "args" : [ {"msg" : "a\"b\n"}, 2 ] })", Kind::Event, "chat",
                      R"({"msg":"a\"b\n"})"},
                     {R"(5:::{"name":"left"})", Kind::Event, "left", ""},
                     {R"(5:::{"name":"n","args":["text"]})", Kind::Event, "n", R"("text")"},
                     {R"(5::/other:{"name":"join","args":[{}]})", Kind::Ignored, "", ""},
                     {"1::/other", Kind::Ignored, "", ""},
                     {"3:::hello: there", Kind::Message, "", "hello: there"},
                     {R"(4:::{"a":1})", Kind::Message, "", R"({"a":1})"},
                     {"6:::1+[]", Kind::Ignored, "", ""},
                     {"7:::1+0", Kind::Error, "", "server error: client not handshaken"},
                     {"7:::9", Kind::Error, "", "server error: 9"},
                     {"5:::{", Kind::Malformed, "", ""},
                     {R"(5:::{"name":1,"args":[]})", Kind::Malformed, "", ""},
                     {R"(5:::{"name":"a","args":{}})", Kind::Malformed, "", ""},
                     {R"(5:::{"name":"a"} trailing)", Kind::Malformed, "", ""},
                     // A number read as an infinity has no JSON form: no cut-off data.
                     {R"(5:::{"name":"a","args":[[1,-222111122222111297622332E285]]})", Kind::Malformed, "", ""},
                     {"9::", Kind::Malformed, "", ""},
                     {"1:x:", Kind::Malformed, "", ""},
                     {"1:+:", Kind::Malformed, "", ""},
                     {"1:", Kind::Malformed, "", ""},
                     {"", Kind::Malformed, "", ""},
                 });
}

// The first digit is the engine.io type; after a 4, the second is the socket.io type. So
// "421[...]" reads as 4, 2 and the ack id 1.
TEST(SocketIoPacketTest, ReadsEngineIo3Packets) {
    // Checked apart from the table, since PacketCase has no field for the interval. The 300 is
    // already in milliseconds and is taken over unchanged.
    SocketIoPacket open =
        SocketIoPacket::parse10(R"(0{"sid":"s","upgrades":[],"pingInterval":300,"pingTimeout":60000})");
    EXPECT_EQ(open.kind, Kind::Open);
    EXPECT_EQ(open.pingIntervalMs, 300);

    checkPackets(&SocketIoPacket::parse10,
                 {
                     {"40", Kind::Connected, "", ""},
                     {"40/nsp", Kind::Ignored, "", ""},
                     {R"(42["chat",{"msg":"hi"}])", Kind::Event, "chat", R"({"msg":"hi"})"},
                     {R"(421["a",{}])", Kind::Event, "a", "{}"},
                     {R"(42/nsp,["a",{}])", Kind::Ignored, "", ""},
                     {R"(42["a"])", Kind::Event, "a", ""},
                     {R"(42["a",{"x":"\u00e9\u0001"},3])", Kind::Event, "a", "{\"x\":\"\xc3\xa9\\u0001\"}"},
                     {"41", Kind::Close, "", ""},
                     {"41/nsp,", Kind::Ignored, "", ""},
                     {R"(44{"message":"no"})", Kind::Error, "", R"(server error: {"message":"no"})"},
                     {"43[]", Kind::Ignored, "", ""},
                     {R"(451-["a",{"_placeholder":true,"num":0}])", Kind::Ignored, "", ""},
                     {"1", Kind::Close, "", ""},
                     {"2", Kind::Ping, "", ""},
                     {"3", Kind::Pong, "", ""},
                     {"6", Kind::Ignored, "", ""},
                     {"42[", Kind::Malformed, "", ""},
                     {"42[]", Kind::Malformed, "", ""},
                     {R"(42[1,{}])", Kind::Malformed, "", ""},
                     {R"(42{"a":1})", Kind::Malformed, "", ""},
                     {R"(42["a",[1,-222111122222111297622332E285]])", Kind::Malformed, "", ""},
                     {R"(42["a",222111122222111297622332E285])", Kind::Malformed, "", ""},
                     {"0{", Kind::Malformed, "", ""},
                     {R"(0{"pingInterval":"x"})", Kind::Malformed, "", ""},
                     {"4", Kind::Malformed, "", ""},
                     {"49", Kind::Malformed, "", ""},
                     {"7", Kind::Malformed, "", ""},
                     {"", Kind::Malformed, "", ""},
                 });
}
