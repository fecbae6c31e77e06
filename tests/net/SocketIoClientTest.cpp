// The client's life: addresses it refuses, handlers changed during a
// delivery, detaching and letting go while connected, many connections in a
// row, and the seam the chat's tests use.
#include <gtest/gtest.h>

#include "SocketIoRecorder.h"
#include "engine/net/SocketIoHandlers.h"
#include "support/FakeSocketIo.h"
#include "support/LogCapture.h"

using namespace std::chrono_literals;
using engine::SocketIo;
using nettest::pumpFor;
using nettest::pumpUntil;
using nettest::SocketIoRecorder;

using SocketIoClientTest = nettest::SocketIoTest;

// Covers three refusals: a secure scheme, a wrong scheme, and the right scheme with no host after
// it. Each must return null rather than a client that fails later.
TEST_F(SocketIoClientTest, AddressesNotWsGiveNullWithALogLine) {
    for (const char* url : {"wss://127.0.0.1:3000/socket.io/", "http://127.0.0.1:3000/socket.io/", "ws://"}) {
        // A fresh capture for each address, so a line logged for an earlier one cannot satisfy the
        // check.
        LogCapture log;
        SocketIoRecorder rec;
        EXPECT_EQ(SocketIo::connect(url, &rec), nullptr) << url;
        EXPECT_TRUE(log.contains(url)) << log.dump();
    }
}

TEST(SocketIoHandlersTest, ChangesDuringADeliveryFollowTheSnapshot) {
    engine::SocketIoHandlers handlers;
    std::vector<std::string> calls;
    // Only the addresses of these are used, as the owner keys by which handlers are removed; their
    // values mean nothing.
    int a = 0, b = 0, c = 0, late = 0;
    handlers.add("chat", &a, [&](engine::SocketIoClient*, const std::string&, const std::string& data) {
        calls.push_back("a:" + data);
        handlers.remove("chat", &b);  // a later one: skipped now
        // Added while "chat" is being delivered, so it must wait for the next firing.
        handlers.add("chat", &late, [&](engine::SocketIoClient*, const std::string&, const std::string&) {
            calls.push_back("late");
        });
    });
    handlers.add("chat", &b, [&](engine::SocketIoClient*, const std::string&, const std::string&) {
        calls.push_back("b");
    });
    handlers.add("chat", &c, [&](engine::SocketIoClient*, const std::string&, const std::string&) {
        calls.push_back("c");
    });
    // The same owner under another event name. Firing "chat" must not reach it.
    handlers.add("other", &b, [&](engine::SocketIoClient*, const std::string&, const std::string&) {
        calls.push_back("other");
    });
    // The snapshot holds a, b and c. Running a removes b and adds late, so b is skipped, late is
    // not yet included, and the calls are "a:1" and "c".
    handlers.fire(nullptr, "chat", "1");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "c"}));

    calls.clear();
    // With a gone, this firing changes nothing in the list: c and late remain and run in the order
    // they were added.
    handlers.remove("chat", &a);
    handlers.fire(nullptr, "chat", "2");
    EXPECT_EQ(calls, (std::vector<std::string>{"c", "late"}));

    // A handler that clears them all stops the rest of its own delivery.
    calls.clear();
    // Added behind c and late, so those two have already run when this one clears the list. The
    // handler for b, added next, is still ahead in the snapshot and must be skipped.
    handlers.add("chat", &a, [&](engine::SocketIoClient*, const std::string&, const std::string&) {
        calls.push_back("clear");
        handlers.clear();
    });
    handlers.add("chat", &b, [&](engine::SocketIoClient*, const std::string&, const std::string&) {
        calls.push_back("after clear");
    });
    handlers.fire(nullptr, "chat", "3");
    EXPECT_EQ(calls, (std::vector<std::string>{"c", "late", "clear"}));
    // Clearing reaches the handler under "other" too, not just the event being fired.
    EXPECT_TRUE(handlers.empty());
}

namespace {

// One way of letting a client go: detached first, or simply dropped. The name becomes the suffix
// of the test's name, so it must hold only characters GoogleTest accepts there.
struct Lifetime {
    bool detachFirst;
    const char* name;
};

class LetGoTest : public nettest::SocketIoTest, public ::testing::WithParamInterface<Lifetime> {};

}  // namespace

TEST_P(LetGoTest, NothingIsDeliveredAfterwardsAndTheThreadEnds) {
    testsupport::Peer peer;
    ASSERT_TRUE(peer.start("chat-server.js", {"--sio", "2", "--heartbeat", "100"})) << peer.error();
    SocketIoRecorder rec;
    auto client = SocketIo::connect(peer.url(), &rec);
    ASSERT_TRUE(client);
    rec.watch(client.get(), {"open", "close", "error", "ping", "pong"});
    // Waiting for a pong proves that the connection is open and heartbeats are running, so there
    // is live traffic that could still be delivered after the client is dropped.
    ASSERT_TRUE(pumpUntil([&] { return rec.count("pong") >= 1; }, 10s));
    if (GetParam().detachFirst) client->detach();
    // Counted after the optional detach and before the drop. Nothing is pumped in between, so any
    // later growth comes from a delivery that should not have happened.
    std::size_t before = rec.calls().size();
    client.reset();
    EXPECT_TRUE(SocketIo::waitIdle(5s));
    // Whatever the thread posted on its way out finds nobody.
    pumpFor(50ms);
    EXPECT_EQ(rec.calls().size(), before) << ::testing::PrintToString(rec.calls());
    // The server must see the connection end although the test never calls disconnect().
    EXPECT_TRUE(peer.waitLine("DISCONNECT", 5s));
}

INSTANTIATE_TEST_SUITE_P(Both, LetGoTest,
                         ::testing::Values(Lifetime{true, "DetachThenDrop"}, Lifetime{false, "DropOnly"}),
                         [](const ::testing::TestParamInfo<Lifetime>& p) { return std::string(p.param.name); });

TEST_F(SocketIoClientTest, DetachWhileConnectedSilencesTheClientItKeeps) {
    testsupport::Peer peer;
    ASSERT_TRUE(peer.start("chat-server.js", {"--sio", "2", "--heartbeat", "100"})) << peer.error();
    SocketIoRecorder rec;
    auto client = SocketIo::connect(peer.url(), &rec);
    ASSERT_TRUE(client);
    rec.watch(client.get(), {"open", "close", "ping", "pong"});
    ASSERT_TRUE(pumpUntil([&] { return rec.has("open"); }, 10s));
    client->detach();
    // The client object stays alive here, unlike in the test above, so silence must come from
    // detach() alone. It has to cover both the heartbeats, at 100 ms each, and the close that
    // disconnect() would otherwise report.
    std::size_t before = rec.calls().size();
    pumpFor(400ms);  // a few heartbeats
    client->disconnect();
    EXPECT_TRUE(SocketIo::waitIdle(5s));
    pumpFor(20ms);
    EXPECT_EQ(rec.calls().size(), before) << ::testing::PrintToString(rec.calls());
}

TEST_F(SocketIoClientTest, FiftyConnectionsInARowLeaveNoThread) {
    testsupport::Peer peer;
    ASSERT_TRUE(peer.start("chat-server.js", {"--sio", "2"})) << peer.error();
    for (int i = 0; i < 50; ++i) {
        // Declared before the client, so it is destroyed after it and outlives the handlers that
        // record into it.
        SocketIoRecorder rec;
        auto client = SocketIo::connect(peer.url(), &rec);
        ASSERT_TRUE(client);
        rec.watch(client.get(), {"open", "close", "error"});
        // Every other one is cut short before it opens.
        if (i % 2 == 0) {
            ASSERT_TRUE(pumpUntil([&] { return rec.has("open"); }, 10s)) << i;
        }
        // For odd i nothing has been pumped since connecting, so "open" cannot have been recorded.
        // A close is still expected, without an error, whether or not the connection opened.
        client->disconnect();
        ASSERT_TRUE(pumpUntil([&] { return rec.has("close"); }, 5s)) << i << ::testing::PrintToString(rec.calls());
        EXPECT_EQ(rec.countPrefix("error"), 0) << i;
        EXPECT_EQ(rec.count("open"), i % 2 == 0 ? 1 : 0) << i;
    }
    // Checked once after the loop: all fifty connections' threads must have ended.
    EXPECT_TRUE(SocketIo::waitIdle(5s));
}

TEST_F(SocketIoClientTest, TheFakeStandsInForConnect) {
    // Must exist before connect() is called, which then hands out the fake's client instead of
    // opening a connection. The host name below need not resolve.
    testsupport::FakeSocketIo fake;
    SocketIoRecorder rec;
    auto client = SocketIo::connect("ws://chat.invalid/socket.io/?transport=websocket", &rec);
    ASSERT_TRUE(client);
    ASSERT_EQ(fake.last(), client.get());
    rec.watch(client.get(), {"open", "join"});
    // Runs as calls are recorded, so the emit happens from inside the delivery of "open", as a
    // real user of the client might do it.
    rec.then = [&](const std::string& call) {
        if (call == "open") client->emit("join", "{}");
    };
    // The fake delivers at once, so no pumping is needed. This one call accounts for both
    // "onConnect" and "open" in the record.
    fake.last()->fireOpen();
    fake.last()->fireEvent("join", R"({"room":"x::0001"})");
    EXPECT_EQ(rec.calls(), (std::vector<std::string>{"onConnect", "open", R"(join:{"room":"x::0001"})"}));
    EXPECT_TRUE(client->isOpen());
    client->detach();
    // After the detach a close reaches nobody, so the record stays at three calls.
    fake.last()->fireClose();
    EXPECT_EQ(rec.calls().size(), 3u);
    // The fake's own record lists what was asked of the client, in order; the events fired by the
    // test are not in it.
    EXPECT_EQ(fake.last()->calls(), (std::vector<std::string>{"on(open)", "on(join)", "emit(join,{})", "detach()"}));

    fake.failNextConnect();
    EXPECT_EQ(SocketIo::connect("ws://x/", &rec), nullptr);
    // The failed attempt is counted as well: one address from the first connect and one from this.
    EXPECT_EQ(fake.urls().size(), 2u);
}
