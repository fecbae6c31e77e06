#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/SocketIo.h"
#include "support/ConcatPacketBuilder.h"
#include "support/FrameDriver.h"
#include "support/Peer.h"

namespace nettest {

// Writes down, in order, every listener call ("onConnect", "onClose",
// "onError:<text>", "onMessage:<text>") and every handler call of the events
// it watches ("open", "ping", "error:<text>", "join:<data>", ...), and counts
// the calls made on any thread but the one that made it.
class SocketIoRecorder : public engine::SocketIoListener {
public:
    void onConnect(engine::SocketIoClient* c) override { note(c, "onConnect"); }
    void onMessage(engine::SocketIoClient* c, const std::string& text) override { note(c, "onMessage:" + text); }
    void onClose(engine::SocketIoClient* c) override { note(c, "onClose"); }
    void onError(engine::SocketIoClient* c, const std::string& text) override { note(c, "onError:" + text); }

    // Watches these events on the client; data, when not empty, follows a ':'.
    void watch(engine::SocketIoClient* client, const std::vector<std::string>& events) {
        for (const std::string& event : events) {
            client->on(event, this, [this](engine::SocketIoClient* c, const std::string& name, const std::string& data) {
                note(c, data.empty() ? name : name + ":" + data);
            });
        }
    }

    const std::vector<std::string>& calls() const { return calls_; }
    int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls_) n += c == call;
        return n;
    }
    int countPrefix(const std::string& prefix) const {
        int n = 0;
        for (const auto& c : calls_) n += c.compare(0, prefix.size(), prefix) == 0;
        return n;
    }
    bool has(const std::string& call) const { return count(call) > 0; }
    bool hasPrefix(const std::string& prefix) const { return countPrefix(prefix) > 0; }
    // Listener or handler calls whose client was not the one expected.
    int wrongThread() const { return wrongThread_; }
    int wrongClient() const { return wrongClient_; }
    void expectClient(engine::SocketIoClient* client) { client_ = client; }
    // Runs after each call is written down (a test's own reaction).
    std::function<void(const std::string&)> then;

private:
    void note(engine::SocketIoClient* c, const std::string& call) {
        if (std::this_thread::get_id() != thread_) ++wrongThread_;
        if (client_ && c != client_) ++wrongClient_;
        calls_.push_back(call);
        if (then) then(call);
    }

    std::thread::id thread_ = std::this_thread::get_id();
    engine::SocketIoClient* client_ = nullptr;
    std::vector<std::string> calls_;
    int wrongThread_ = 0;
    int wrongClient_ = 0;
};

// Runs frames until done() holds or the time is up, waking when the network
// threads post something instead of spinning.
inline bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::uint64_t seen = engine::SocketIo::reportsPosted();
        testsupport::FrameDriver::frame();
        if (done()) return true;
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        engine::SocketIo::waitReport(seen, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now));
    }
}

// Frames for this long, delivering whatever comes (to see that something does not).
inline void pumpFor(std::chrono::milliseconds duration) {
    pumpUntil([] { return false; }, duration);
}

// Every socket test starts and ends with a fresh director and the test
// builder, and ends with every network thread gone.
class SocketIoTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        testsupport::EngineTest::TearDown();
        EXPECT_TRUE(engine::SocketIo::waitIdle(std::chrono::seconds(5))) << "a network thread is still running";
    }
    testsupport::ConcatPacketBuilder builder_;
};

}  // namespace nettest
