// The socket.io client against real socket.io servers (0.9.19 and 2.5.1) and
// a misbehaving engine.io peer, all Node processes on loopback.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "SocketIoRecorder.h"
#include "support/LogCapture.h"

using namespace std::chrono_literals;
using engine::SocketIo;
using nettest::pumpFor;
using nettest::pumpUntil;
using nettest::SocketIoRecorder;

namespace {

// The first five are events the client raises itself; the last three come from the server.
const std::vector<std::string> kAllEvents = {"open", "close", "error", "ping", "pong", "join", "members", "chat"};
// The server's answers are built from these fields: the room starts with "tumbleroo:korea::", and
// a chat comes back with the identifier and the name. The identifier is a string and must return
// as one.
const char* const kJoin =
    R"({"appName":"tumbleroo","domain":"korea","identifier":"-1294967296","name":"kim"})";

// What differs between the two servers, so that each ChatServerTest can be written once and run
// against both.
struct Version {
    const char* sio;   // chat-server's --sio
    int protocol;      // what protocolKnown is told
    const char* heartbeat;
    const char* disconnectReason;  // the server's reason for our own disconnect
};

// googletest finds this by argument-dependent lookup and uses it to name the parameter in its
// output; without it the struct would be shown as raw bytes.
void PrintTo(const Version& v, std::ostream* os) { *os << "socket.io " << v.sio; }

const Version kSio09{"09", 0, "1000", "DISCONNECT booted"};
const Version kSio2{"2", 1, "300", "DISCONNECT client namespace disconnect"};

// peer_ is a member and not a local of the test, so the server still runs while TearDown() waits
// for the network threads to finish. It is stopped when the fixture is destroyed.
class ChatServerTest : public nettest::SocketIoTest, public ::testing::WithParamInterface<Version> {
protected:
    // Returns void because ASSERT_TRUE leaves its function with a plain return.
    void startServer() {
        ASSERT_TRUE(peer_.start("chat-server.js", {"--sio", GetParam().sio, "--heartbeat", GetParam().heartbeat}))
            << peer_.error();
    }
    testsupport::Peer peer_;
};

// The line SocketIoRecorder writes for a join event: the name, a colon, then the data. For "0001"
// that is join:{"room":"tumbleroo:korea::0001"}.
std::string joinAnswer(const std::string& room) { return "join:{\"room\":\"tumbleroo:korea::" + room + "\"}"; }

}  // namespace

TEST_P(ChatServerTest, JoinsAndChatsThroughTheServer) {
    startServer();
    // Made on the test's thread, whose id it keeps for wrongThread(). It is declared before
    // client, so it is destroyed after it; the client holds a pointer to it.
    SocketIoRecorder rec;
    auto client = SocketIo::connect(peer_.url(), &rec);
    ASSERT_TRUE(client);
    rec.expectClient(client.get());
    // Watching after connect() is early enough: the calls are delivered by the frames that
    // pumpUntil() runs, and none has run yet.
    rec.watch(client.get(), kAllEvents);
    // then runs inside the call being recorded, so join is emitted from within the open handler
    // itself.
    rec.then = [&](const std::string& call) {
        if (call == "open") client->emit("join", kJoin);
    };

    // Another thread watches isOpen() the whole time; every call still comes here.
    std::atomic<bool> stop{false};
    std::atomic<int> openSeen{0};
    std::thread watcher([&] {
        while (!stop.load()) {
            openSeen += client->isOpen() ? 1 : 0;
            std::this_thread::yield();
        }
    });

    ASSERT_TRUE(pumpUntil([&] { return rec.hasPrefix("join:") && rec.hasPrefix("members:"); }, 10s))
        << ::testing::PrintToString(rec.calls());
    // protocolKnown must have been told exactly once, with 0 for the 0.9 server or 1 for the 2.x
    // one.
    EXPECT_EQ(builder_.versions(), std::vector<int>{GetParam().protocol});
    ASSERT_GE(rec.calls().size(), 2u);
    // The listener hears of the connection before the "open" handler does.
    EXPECT_EQ(rec.calls()[0], "onConnect");
    EXPECT_EQ(rec.calls()[1], "open");
    EXPECT_TRUE(rec.has(joinAnswer("0001")));
    EXPECT_TRUE(rec.has(R"(members:{"members":["kim"]})"));
    EXPECT_TRUE(client->isOpen());

    // In a raw string the \n is two characters, a JSON escape. The echo must bring it and the
    // quotes back unchanged, which tests the escaping in both directions.
    client->emit("chat", R"({"msg":"hi \"there\"\n"})");
    const std::string echo = R"(chat:{"msg":"hi \"there\"\n","identifier":"-1294967296","name":"kim"})";
    ASSERT_TRUE(pumpUntil([&] { return rec.has(echo); }, 10s)) << ::testing::PrintToString(rec.calls());

    // The watcher reads on, while the link is still open, until it has seen it so.
    auto until = std::chrono::steady_clock::now() + 5s;
    while (openSeen.load() == 0 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    stop = true;
    // Joined before the test ends, because the thread uses client and openSeen by reference.
    watcher.join();
    EXPECT_GT(openSeen.load(), 0);
    EXPECT_EQ(rec.wrongThread(), 0);
    EXPECT_EQ(rec.wrongClient(), 0);
    // Matches from the start of the line, so "onError:" would not count here.
    EXPECT_EQ(rec.countPrefix("error"), 0);
}

TEST_P(ChatServerTest, DisconnectIsOpenFalseAtOnceAndCloseLater) {
    startServer();
    SocketIoRecorder rec;
    auto client = SocketIo::connect(peer_.url(), &rec);
    ASSERT_TRUE(client);
    rec.watch(client.get(), kAllEvents);
    ASSERT_TRUE(pumpUntil([&] { return rec.has("open"); }, 10s));
    ASSERT_TRUE(client->isOpen());

    // isOpen() turns false on the calling thread at once, while onClose waits for a later frame. A
    // caller can therefore disconnect from its own code without being called back in the middle of
    // it.
    client->disconnect();
    EXPECT_FALSE(client->isOpen());
    EXPECT_FALSE(rec.has("onClose"));  // never inside the call
    client->disconnect();              // harmless
    // An emit after disconnect() is allowed and must not cause an error; the onError count below
    // covers it.
    client->emit("chat", R"({"msg":"late"})");
    ASSERT_TRUE(pumpUntil([&] { return rec.has("close"); }, 3s)) << ::testing::PrintToString(rec.calls());
    // "open" and "close" are both recorded by now, so there are at least two entries to take.
    std::vector<std::string> tail(rec.calls().end() - 2, rec.calls().end());
    EXPECT_EQ(tail, (std::vector<std::string>{"onClose", "close"}));
    EXPECT_EQ(rec.countPrefix("onError"), 0);
    EXPECT_EQ(rec.count("onClose"), 1);
    // The reason shows that the server was told of the disconnect and did not just see the link go
    // away. Its output arrives on its own time, hence the wait.
    EXPECT_TRUE(peer_.waitLine(GetParam().disconnectReason, 5s)) << ::testing::PrintToString(peer_.lines());
    if (GetParam().protocol == 1) {
        // "41", then a close frame of our own (a normal close, not a dropped link).
        EXPECT_TRUE(peer_.waitLine("WSCLOSE 1000", 5s)) << ::testing::PrintToString(peer_.lines());
    }
}

// The client does not call disconnect() here. Each step is set off by the one before it: open
// sends join, members sends the "bye" chat, and the close that follows comes from the server. It
// must be reported as a close and not as an error.
TEST_P(ChatServerTest, ServerDisconnectEndsInClose) {
    startServer();
    SocketIoRecorder rec;
    auto client = SocketIo::connect(peer_.url(), &rec);
    ASSERT_TRUE(client);
    rec.watch(client.get(), kAllEvents);
    rec.then = [&](const std::string& call) {
        if (call == "open") client->emit("join", kJoin);
        if (call.compare(0, 8, "members:") == 0) client->emit("chat", R"({"msg":"bye"})");
    };
    ASSERT_TRUE(pumpUntil([&] { return rec.has("close") || rec.has("error"); }, 10s))
        << ::testing::PrintToString(rec.calls());
    EXPECT_TRUE(rec.has("onClose"));
    EXPECT_EQ(rec.countPrefix("onError"), 0);
    EXPECT_FALSE(client->isOpen());
}

// Both join and moveRoom are answered with a join event, so the order of the answers shows the
// order of sending. The waiting moveRoom must follow what the open handler emits; sent first, it
// would ask for a room change before the client had joined.
TEST_P(ChatServerTest, EventsEmittedBeforeOpenGoAfterTheOpenHandlers) {
    startServer();
    SocketIoRecorder rec;
    auto client = SocketIo::connect(peer_.url(), &rec);
    ASSERT_TRUE(client);
    rec.watch(client.get(), kAllEvents);
    rec.then = [&](const std::string& call) {
        if (call == "open") client->emit("join", kJoin);
    };
    // No frame has run since connect(), so the open handler has not been called and this event has
    // to wait.
    client->emit("moveRoom", R"({"room":"0007"})");
    ASSERT_TRUE(pumpUntil([&] { return rec.countPrefix("join:") == 2; }, 10s))
        << ::testing::PrintToString(rec.calls());
    std::vector<std::string> joins;
    // Picks out the join answers, as other events such as members may come between them.
    for (const auto& call : rec.calls()) {
        if (call.compare(0, 5, "join:") == 0) joins.push_back(call);
    }
    EXPECT_EQ(joins, (std::vector<std::string>{joinAnswer("0001"), joinAnswer("0007")}));
}

INSTANTIATE_TEST_SUITE_P(BothServers, ChatServerTest, ::testing::Values(kSio09, kSio2),
                         [](const ::testing::TestParamInfo<Version>& p) {
                             // Gives test names ending in /sio09 and /sio2, which can be used in a
                             // filter.
                             return std::string("sio") + p.param.sio;
                         });

using SocketIo09Test = nettest::SocketIoTest;
using SocketIo2Test = nettest::SocketIoTest;

TEST_F(SocketIo09Test, StaysOpenOnHeartbeatsWithoutPingOrPong) {
    testsupport::Peer peer;
    ASSERT_TRUE(peer.start("chat-server.js", {"--sio", "09", "--heartbeat", "1000"})) << peer.error();
    SocketIoRecorder rec;
    auto client = SocketIo::connect(peer.url(), &rec);
    ASSERT_TRUE(client);
    rec.watch(client.get(), kAllEvents);
    ASSERT_TRUE(pumpUntil([&] { return rec.has("open"); }, 10s));
    // The server's heartbeat time-out is 2 s: five of them pass only when we answer.
    pumpFor(5s);
    EXPECT_TRUE(client->isOpen());
    // The whole list is compared: the heartbeats are answered without any ping, pong or other call
    // reaching the listener or the handlers.
    EXPECT_EQ(rec.calls(), (std::vector<std::string>{"onConnect", "open"}));
}

TEST_F(SocketIo2Test, PingsAndPongsOnTheServersInterval) {
    testsupport::Peer peer;
    ASSERT_TRUE(peer.start("chat-server.js", {"--sio", "2", "--heartbeat", "300"})) << peer.error();
    SocketIoRecorder rec;
    auto client = SocketIo::connect(peer.url(), &rec);
    ASSERT_TRUE(client);
    rec.watch(client.get(), {"open", "close", "error", "ping", "pong"});
    ASSERT_TRUE(pumpUntil([&] { return rec.has("open"); }, 10s));
    auto opened = std::chrono::steady_clock::now();
    // Five pings 300 ms apart take about 1.5 s, so the 2 s below leave room for a slow machine but
    // not for a much longer interval.
    ASSERT_TRUE(pumpUntil([&] { return rec.count("pong") >= 5; }, 3s)) << ::testing::PrintToString(rec.calls());
    EXPECT_LE(std::chrono::steady_clock::now() - opened, 2s);
    // Strictly ping, pong, ping, pong, ... after the opening.
    for (std::size_t i = 2; i < rec.calls().size(); ++i) {
        // Entries 0 and 1 are onConnect and open, so pings fall on even indexes from 2 and pongs
        // on odd ones.
        EXPECT_EQ(rec.calls()[i], (i % 2 == 0) ? "ping" : "pong") << i;
    }
}

TEST_F(SocketIo2Test, EmitWithoutABuilderIsDroppedWithALogLine) {
    testsupport::Peer peer;
    ASSERT_TRUE(peer.start("silent-server.js", {"--mode", "silent"})) << peer.error();
    // Taken away before connect(), so there is none at any point of this connection. Opening must
    // work all the same; only emit() needs a builder.
    SocketIo::setPacketBuilder(nullptr);
    LogCapture log;
    SocketIoRecorder rec;
    auto client = SocketIo::connect(peer.url(), &rec);
    ASSERT_TRUE(client);
    rec.watch(client.get(), {"open"});
    rec.then = [&](const std::string& call) {
        if (call == "open") client->emit("join", kJoin);
    };
    ASSERT_TRUE(pumpUntil([&] { return rec.has("open"); }, 10s));
    // No further wait is needed: the emit ran inside the open call, in a frame that has finished.
    EXPECT_TRUE(log.contains("no packet builder")) << log.dump();
    // The peer got nothing but the heartbeat.
    client->disconnect();
    // "41" is sent after anything the emit could have sent. Once the peer has printed it, a "42"
    // would be in its lines too, so finding none means something.
    ASSERT_TRUE(peer.waitLine("RECV 41", 5s));
    for (const auto& line : peer.lines()) EXPECT_NE(line.compare(0, 7, "RECV 42"), 0) << line;
}

// ---- a peer that misbehaves ----

using SocketIoFailureTest = nettest::SocketIoTest;

namespace {

// A connection to silent-server.js in one of its modes. Members are destroyed from the last to the
// first: the client goes before the recorder it reports to, and the peer goes last.
struct Misbehaving {
    testsupport::Peer peer;
    SocketIoRecorder rec;
    std::shared_ptr<engine::SocketIoClient> client;

    ::testing::AssertionResult start(const char* mode) {
        // Failures are returned as an AssertionResult, so the caller's ASSERT_TRUE prints the
        // reason and stops the test.
        if (!peer.start("silent-server.js", {"--mode", mode})) return ::testing::AssertionFailure() << peer.error();
        client = SocketIo::connect(peer.url(), &rec);
        if (!client) return ::testing::AssertionFailure() << "no client";
        rec.watch(client.get(), {"open", "close", "error", "ping", "pong"});
        return ::testing::AssertionSuccess();
    }
};

}  // namespace

TEST_F(SocketIoFailureTest, ASilentServerStaysOpenWhilePingsGoUnanswered) {
    Misbehaving m;
    ASSERT_TRUE(m.start("silent"));
    ASSERT_TRUE(pumpUntil([&] { return m.rec.has("open"); }, 10s));
    pumpFor(2s);
    EXPECT_TRUE(m.client->isOpen());
    // Two seconds at 200 ms make about ten pings; asking for five leaves slack. Missing pongs
    // alone do not end the connection.
    EXPECT_GE(m.rec.count("ping"), 5);  // every 200 ms
    EXPECT_EQ(m.rec.count("pong"), 0);
    EXPECT_FALSE(m.rec.has("close"));
    EXPECT_EQ(m.rec.countPrefix("error"), 0);
}

TEST_F(SocketIoFailureTest, ADroppedLinkIsOneError) {
    Misbehaving m;
    ASSERT_TRUE(m.start("drop"));
    ASSERT_TRUE(pumpUntil([&] { return m.rec.hasPrefix("error"); }, 10s)) << ::testing::PrintToString(m.rec.calls());
    // First the network threads must end, then a few more frames deliver whatever they had posted.
    // Only after that does a count of exactly one rule out a second error.
    EXPECT_TRUE(SocketIo::waitIdle(5s));
    nettest::pumpFor(50ms);
    EXPECT_EQ(m.rec.countPrefix("onError:"), 1);
    EXPECT_EQ(m.rec.countPrefix("error"), 1);
    EXPECT_FALSE(m.rec.has("close"));
    EXPECT_FALSE(m.client->isOpen());
}

TEST_F(SocketIoFailureTest, AnOversizedMessageIsAnErrorNamingTheLimit) {
    Misbehaving m;
    ASSERT_TRUE(m.start("big"));
    ASSERT_TRUE(pumpUntil([&] { return m.rec.hasPrefix("error"); }, 10s)) << ::testing::PrintToString(m.rec.calls());
    // 1048576 is 1024 * 1024, so the limit is 1 MiB, and the text must give it in bytes.
    EXPECT_TRUE(m.rec.has("error:message too big: over 1048576 bytes")) << ::testing::PrintToString(m.rec.calls());
}

TEST_F(SocketIoFailureTest, DisconnectEndsWithinASecondWhenThePeerDoesNotAnswer) {
    Misbehaving m;
    ASSERT_TRUE(m.start("deaf"));
    ASSERT_TRUE(pumpUntil([&] { return m.rec.has("open"); }, 10s));
    auto asked = std::chrono::steady_clock::now();
    m.client->disconnect();
    // Waits longer than the limit checked below and also stops on an error, so a late or wrong
    // ending fails at the check that describes it.
    ASSERT_TRUE(pumpUntil([&] { return m.rec.has("close") || m.rec.hasPrefix("error"); }, 3s));
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 1500ms);
    // A peer that does not answer still gives an ordinary close, since the ending was asked for.
    EXPECT_TRUE(m.rec.has("onClose"));
    EXPECT_EQ(m.rec.countPrefix("error"), 0);
}

TEST_F(SocketIoFailureTest, EventsWaitingForOpenAreBoundedAndKeepTheirOrder) {
    Misbehaving m;
    LogCapture log;
    ASSERT_TRUE(m.start("silent"));
    // Runs without a frame in between, so all 65 are emitted before the open handlers run. Events
    // 0 to 63 fill the queue; the one with n = 64 finds it full, is dropped and leaves the single
    // log line.
    for (int i = 0; i < 65; ++i) m.client->emit("e", "{\"n\":\"" + std::to_string(i) + "\"}");
    EXPECT_EQ(log.count("too many events before open"), 1u) << log.dump();
    ASSERT_TRUE(pumpUntil([&] { return m.rec.has("open"); }, 10s));
    // The last event that was kept. The order is preserved, so once it has arrived the 63 before
    // it have too.
    ASSERT_TRUE(m.peer.waitLine(R"(RECV 42["e",{"n":"63"}])", 5s));
    std::vector<std::string> received;
    for (const auto& line : m.peer.lines()) {
        if (line.compare(0, 7, "RECV 42") == 0) received.push_back(line);
    }
    // An ASSERT, because the loop below indexes 64 entries.
    ASSERT_EQ(received.size(), 64u);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(received[i], "RECV 42[\"e\",{\"n\":\"" + std::to_string(i) + "\"}]");
}

TEST_F(SocketIoFailureTest, NoListenerOnThePortIsOneErrorAndNeverOpen) {
    // A port that was free a moment ago: a peer that has ended.
    int port = 0;
    {
        // The inner block ends this peer before the client connects, which leaves a port with
        // nobody listening.
        testsupport::Peer gone;
        ASSERT_TRUE(gone.start("silent-server.js", {"--mode", "silent"})) << gone.error();
        port = gone.port();
    }
    SocketIoRecorder rec;
    auto client = SocketIo::connect("ws://127.0.0.1:" + std::to_string(port) + "/socket.io/?transport=websocket", &rec);
    ASSERT_TRUE(client);
    rec.watch(client.get(), {"open", "close", "error"});
    std::atomic<bool> stop{false};
    std::atomic<bool> everOpen{false};
    std::thread watcher([&] {
        while (!stop.load()) {
            // Once set, everOpen stays set, so even a short moment of being open is caught if the
            // watcher sees it.
            if (client->isOpen()) everOpen = true;
            std::this_thread::yield();
        }
    });
    ASSERT_TRUE(pumpUntil([&] { return rec.hasPrefix("error"); }, 10s));
    EXPECT_TRUE(SocketIo::waitIdle(5s));
    stop = true;
    watcher.join();
    pumpFor(20ms);
    // Comparing the whole list shows that there was one error, told to the listener first and the
    // handler second, and no onConnect, open or close.
    EXPECT_EQ(rec.calls(), (std::vector<std::string>{"onError:connection refused", "error:connection refused"}));
    EXPECT_FALSE(everOpen.load());
}

TEST_F(SocketIoFailureTest, AHangingHandshakeTimesOutWithinTenSeconds) {
    Misbehaving m;
    ASSERT_TRUE(m.start("hang"));
    auto started = std::chrono::steady_clock::now();
    // Waits 12 s, past the upper bound below, so a time-out that comes a little late fails on its
    // measured time.
    ASSERT_TRUE(pumpUntil([&] { return m.rec.hasPrefix("error"); }, 12s));
    auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(m.rec.calls(), (std::vector<std::string>{"onError:connect timeout", "error:connect timeout"}));
    EXPECT_GE(took, 9s);
    EXPECT_LE(took, 10500ms);
}

namespace {

// A mode of silent-server.js and the complete list of calls it must lead to, in order.
struct Ending {
    const char* mode;
    std::vector<std::string> calls;
};

class HandshakeEndingTest : public nettest::SocketIoTest, public ::testing::WithParamInterface<Ending> {};

void PrintTo(const Ending& e, std::ostream* os) { *os << e.mode; }

}  // namespace

TEST_P(HandshakeEndingTest, EndsInTheOneErrorItNames) {
    Misbehaving m;
    ASSERT_TRUE(m.start(GetParam().mode));
    // The "error" handler call is the last entry of every expected list, so waiting for it covers
    // the ones before.
    ASSERT_TRUE(pumpUntil([&] { return m.rec.hasPrefix("error"); }, 10s)) << ::testing::PrintToString(m.rec.calls());
    EXPECT_TRUE(SocketIo::waitIdle(5s));
    pumpFor(20ms);
    EXPECT_EQ(m.rec.calls(), GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(
    Peers, HandshakeEndingTest,
    ::testing::Values(
        Ending{"refuse", {"onError:handshake refused: 500", "error:handshake refused: 500"}},
        // The 0.9 answer is read up to 4 KiB.
        Ending{"fat", {"onError:handshake refused: answer too big", "error:handshake refused: answer too big"}},
        // 0.9 has no ping of ours: silence past the handshake's time-out is the end.
        Ending{"mute09", {"onConnect", "open", "onError:heartbeat timeout", "error:heartbeat timeout"}}),
    [](const ::testing::TestParamInfo<Ending>& p) { return std::string(p.param.mode); });
