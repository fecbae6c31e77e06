// The only file that sees Boost: Asio and Beast compile slowly, so every
// other file reaches the network through SocketIoTransport.h.
#include "SocketIoTransport.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/net/SocketIoHandshake.h"
#include "engine/net/SocketIoPacket.h"

namespace engine {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using error_code = boost::system::error_code;
using Kind = SocketIoTransport::Report::Kind;

const char* const kTag = "SocketIo";
constexpr std::size_t kMaxMessage = 1 << 20;
constexpr std::size_t kMaxHandshakeBody = 4096;
// Covers the whole set-up, from resolving the host to the server's connected packet, not one step
// of it.
constexpr auto kConnectTimeout = std::chrono::seconds(10);
// The longest a disconnect of an open connection waits for the last writes and the close exchange.
constexpr auto kCloseTimeout = std::chrono::seconds(1);
// In force until the server's open packet names its own interval.
constexpr int kDefaultPingIntervalMs = 25000;

// The network threads still running, for waitIdle.
std::mutex gThreadsMutex;
std::condition_variable gThreadsChanged;
// Guarded by gThreadsMutex. Raised before a thread starts and lowered after it has let go of its
// session.
int gThreads = 0;

// kOver is final: the move to kOpen is made only from kConnecting.
enum State { kConnecting = 0, kOpen = 1, kOver = 2 };

// One connection on a network thread of its own. begin() resolves the host, probe() asks over HTTP
// which protocol the server speaks, probed() opens the WebSocket, and read() then loops until
// finish(). The asynchronous steps hold the session by shared pointer, so it lives as long as work
// is pending. send(), disconnect() and isOpen() may come from other threads and touch just the
// atomics and the io_context's post. The sink is called on the network thread.
class Session final : public SocketIoTransport, public std::enable_shared_from_this<Session> {
public:
    Session(const SocketIoUrl& url, Sink sink) : url_(url), sink_(std::move(sink)) {}

    void run() {
        // Posted before run(), because an io_context without work returns from run() at once.
        asio::post(io_, [self = shared_from_this()] { self->begin(); });
        io_.run();
    }

    // Posted calls hold the session weakly: one that comes after the thread
    // has ended is dropped with the io_context instead of keeping it alive.
    void send(std::string text) override {
        // Text sent before the open is dropped here, not queued. The state is checked again in the
        // posted call, since the connection may end between the two.
        if (state_.load() != kOpen) return;
        asio::post(io_, [weak = weak_from_this(), text = std::move(text)]() mutable {
            auto self = weak.lock();
            if (!self || self->ended_ || self->closing_ || self->state_.load() != kOpen) return;
            self->enqueue(std::move(text));
        });
    }

    void disconnect() override {
        // The state changes on the caller's thread, so isOpen() is false and send() drops its text
        // as soon as this returns, before the network thread has reacted.
        int before = state_.exchange(kOver);
        // A second call has nothing left to do; the first one's request is already on its way.
        if (disconnectPosted_.exchange(true)) return;
        asio::post(io_, [weak = weak_from_this(), wasOpen = before == kOpen] {
            if (auto self = weak.lock()) self->closeDown(wasOpen);
        });
    }

    bool isOpen() const override { return state_.load() == kOpen; }

private:
    // ---- set-up: resolve, probe, WebSocket ----

    void begin() {
        // disconnect() may have posted its call before the new thread posted begin(), and then the
        // session is already over.
        if (ended_) return;
        connectTimer_.expires_after(kConnectTimeout);
        connectTimer_.async_wait([self = shared_from_this()](error_code ec) {
            // A cancelled wait arrives with an error, but a timer that had already expired can
            // still call with none; the flags cover that case.
            if (ec || self->ended_ || self->connected_) return;
            self->fail("connect timeout");
        });
        resolver_.async_resolve(url_.host, std::to_string(url_.port),
                                [self = shared_from_this()](error_code ec, tcp::resolver::results_type results) {
                                    if (self->ended_) return;
                                    if (ec) return self->fail("unknown host: " + self->url_.host);
                                    // Kept for the WebSocket connection, which uses the same
                                    // addresses without resolving again.
                                    self->endpoints_ = results;
                                    self->probe();
                                });
    }

    static std::string connectError(const error_code& ec) {
        if (ec == asio::error::connection_refused) return "connection refused";
        return "connect failed: " + ec.message();
    }

    void probe() {
        asio::async_connect(probe_.socket(), endpoints_, [self = shared_from_this()](error_code ec, const tcp::endpoint&) {
            if (self->ended_) return;
            if (ec) return self->fail(connectError(ec));
            // The request is a member because async_write works on it until its handler runs.
            self->request_ = {};
            self->request_.method(http::verb::get);
            self->request_.target(self->url_.probeTarget(Clock::millis()));
            self->request_.version(11);
            self->request_.set(http::field::host, self->url_.hostHeader());
            http::async_write(self->probe_, self->request_, [self](error_code wec, std::size_t) {
                if (self->ended_) return;
                if (wec) return self->fail("handshake failed: " + wec.message());
                self->readProbe();
            });
        });
    }

    void readProbe() {
        // A parser reads a single message, so a fresh one is built here. It must outlive the read,
        // hence the member.
        parser_.emplace();
        parser_->body_limit(kMaxHandshakeBody);
        http::async_read(probe_, buffer_, *parser_, [self = shared_from_this()](error_code ec, std::size_t) {
            if (self->ended_) return;
            if (ec == http::error::body_limit) return self->fail("handshake refused: answer too big");
            if (ec) return self->fail("handshake failed: " + ec.message());
            self->probed();
        });
    }

    void probed() {
        const auto& answer = parser_->get();
        unsigned status = answer.result_int();
        std::string target;
        // The status picks the protocol: 200 means the 0.9 path exists and its body is the
        // handshake, 400 means version 1, and anything else ends the attempt.
        if (status == 200) {
            SocketIoHandshake handshake;
            std::string error;
            if (!SocketIoHandshake::parse(answer.body(), handshake, error)) return fail(error);
            version_ = 0;
            heartbeatTimeout_ = std::chrono::seconds(handshake.heartbeatTimeout);
            target = url_.websocket09Target(handshake.sid);
        } else if (status == 400) {
            // Servers of 1.0 and later do not know the 0.9 path.
            version_ = 1;
            target = url_.websocket10Target();
        } else {
            return fail("handshake refused: " + std::to_string(status));
        }
        // The probe's answer has been read in full, so errors while closing its socket have no
        // bearing on the rest.
        error_code ignored;
        probe_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        probe_.socket().close(ignored);
        // The same buffer serves the WebSocket reads, so leftover HTTP bytes must go. The answer
        // above refers into parser_ and is not to be used after the reset; target was built before
        // it.
        buffer_.clear();
        parser_.reset();

        // The limit makes a larger message fail the read with message_too_big.
        ws_.read_message_max(kMaxMessage);
        asio::async_connect(beast::get_lowest_layer(ws_).socket(), endpoints_,
                            [self = shared_from_this(), target](error_code ec, const tcp::endpoint&) {
                                if (self->ended_) return;
                                if (ec) return self->fail(connectError(ec));
                                self->ws_.async_handshake(self->url_.hostHeader(), target, [self](error_code hec) {
                                    if (self->ended_) return;
                                    if (hec) return self->fail("websocket handshake failed: " + hec.message());
                                    // From here enqueue() accepts text. The connection is not yet
                                    // open to the caller; that waits for the connected packet.
                                    self->wsReady_ = true;
                                    self->ws_.text(true);
                                    // Started before the first read, so a 0.9 server that stays
                                    // silent after the handshake is noticed as well.
                                    if (self->version_ == 0) self->armHeartbeatCheck();
                                    self->read();
                                });
                            });
    }

    // ---- reading ----

    void read() {
        ws_.async_read(buffer_, [self = shared_from_this()](error_code ec, std::size_t) {
            if (self->ended_) return;
            // The peer's close frame is an ordinary end, unlike a broken link, which is reported
            // as a failure unless we are closing.
            if (ec == websocket::error::closed) return self->finish(Kind::Closed);
            if (ec == websocket::error::message_too_big) {
                return self->fail("message too big: over " + std::to_string(kMaxMessage) + " bytes");
            }
            if (ec) {
                if (self->closing_) return self->finish(Kind::Closed);
                return self->fail("read failed: " + ec.message());
            }
            std::string text = beast::buffers_to_string(self->buffer_.data());
            // Emptied before the next read, because async_read appends and the next message would
            // otherwise follow this one's text.
            self->buffer_.consume(self->buffer_.size());
            self->received(text);
            // The packet may have ended the session, and then no new read may start on the closed
            // socket.
            if (!self->ended_) self->read();
        });
    }

    void received(const std::string& text) {
        SocketIoPacket packet = version_ == 0 ? SocketIoPacket::parse09(text) : SocketIoPacket::parse10(text);
        // Done before the packet's kind is looked at, so a malformed one also restarts the
        // time-out.
        if (version_ == 0) armHeartbeatCheck();
        using P = SocketIoPacket::Kind;
        switch (packet.kind) {
            case P::Malformed:
                logText(LogLevel::Warn, kTag, "malformed packet ignored: " + text.substr(0, 80));
                return;
            case P::Ignored:
                return;
            case P::Open:
                pingInterval_ = std::chrono::milliseconds(packet.pingIntervalMs);
                return;
            case P::Connected: {
                int expected = kConnecting;
                // The exchange fails if disconnect() has already set kOver, so no open is reported
                // after it. A repeated connected packet stops at connected_.
                if (connected_ || !state_.compare_exchange_strong(expected, kOpen)) return;
                connected_ = true;
                connectTimer_.cancel();
                report(Kind::Opened);
                if (version_ == 1) armPing();
                return;
            }
            case P::Heartbeat:
                // Answered even before the connected packet, since the server may count time from
                // the handshake.
                enqueue("2::");
                return;
            case P::Ping:
                enqueue("3");
                return;
            case P::Pong:
                // This check, here and in the next two cases, keeps reports from reaching the sink
                // ahead of Opened.
                if (connected_) report(Kind::Pong);
                return;
            case P::Message:
                if (connected_) report(Kind::Message, std::string(), packet.data);
                return;
            case P::Event:
                if (connected_) report(Kind::Event, packet.name, packet.data);
                return;
            case P::Close:
                return finish(Kind::Closed);
            case P::Error:
                return fail(packet.data);
        }
    }

    // ---- heartbeats ----

    // 0.9: any packet proves the link alive; none within the time-out ends it.
    void armHeartbeatCheck() {
        // Setting a new expiry cancels the wait in progress, whose handler then gets an error and
        // returns. With a time-out of 60 seconds, a packet at second 50 moves the limit to second
        // 110.
        heartbeatTimer_.expires_after(heartbeatTimeout_);
        heartbeatTimer_.async_wait([self = shared_from_this()](error_code ec) {
            if (ec || self->ended_ || self->closing_) return;
            self->fail("heartbeat timeout");
        });
    }

    // 1.0: our ping every interval; the server's answer is reported, never awaited.
    void armPing() {
        pingTimer_.expires_after(pingInterval_);
        pingTimer_.async_wait([self = shared_from_this()](error_code ec) {
            if (ec || self->ended_ || self->closing_) return;
            // The report says the ping was queued; it does not wait for the write to finish. With
            // the default interval this repeats about every 25 seconds.
            self->enqueue("2");
            self->report(Kind::Ping);
            self->armPing();
        });
    }

    // ---- writing ----

    void enqueue(std::string text) {
        if (!wsReady_) return;
        writes_.push_back(std::move(text));
        // A WebSocket stream allows one write at a time, so text arriving during a write waits for
        // the handler to start the next.
        if (!writing_) write();
    }

    void write() {
        writing_ = true;
        // asio::buffer refers to the front string without copying it. Adding to the end of a deque
        // leaves references to its elements valid, so enqueue() may run while this write is
        // pending.
        ws_.async_write(asio::buffer(writes_.front()), [self = shared_from_this()](error_code ec, std::size_t) {
            self->writing_ = false;
            if (self->ended_) return;
            if (ec) {
                if (self->closing_) return self->finish(Kind::Closed);
                return self->fail("write failed: " + ec.message());
            }
            self->writes_.pop_front();
            if (!self->writes_.empty()) return self->write();
            // The close frame starts once the queue is empty, so events already accepted and the
            // goodbye packet go out first.
            if (self->closing_ && !self->closeStarted_) self->startClose();
        });
    }

    // ---- the end ----

    void closeDown(bool wasOpen) {
        if (ended_ || closing_) return;
        closing_ = true;
        // Without an open connection there is no goodbye to send, so set-up is cut short and the
        // end is reported at once.
        if (!wasOpen || !wsReady_) return finish(Kind::Closed);
        // Bounds the wait for a peer that does not read or answer; when it expires the socket is
        // closed regardless.
        closeTimer_.expires_after(kCloseTimeout);
        closeTimer_.async_wait([self = shared_from_this()](error_code ec) {
            if (ec || self->ended_) return;
            self->finish(Kind::Closed);
        });
        // The protocol's own disconnect packet joins the queue behind earlier events. closing_ is
        // already set, so send() calls that run later add nothing after it.
        writes_.push_back(version_ == 0 ? "0::" : "41");
        if (!writing_) write();
    }

    void startClose() {
        closeStarted_ = true;
        // The read still pending may see the close first. Whichever handler comes first calls
        // finish(), and ended_ stops the other.
        ws_.async_close(websocket::close_code::normal, [self = shared_from_this()](error_code) {
            if (!self->ended_) self->finish(Kind::Closed);
        });
    }

    void fail(const std::string& text) { finish(Kind::Failed, text); }

    // The one end report; afterwards every pending operation completes as
    // aborted and the io_context runs out of work.
    void finish(Kind kind, const std::string& text = std::string()) {
        if (ended_) return;
        // Set before anything is cancelled, so the handlers of the aborted operations see it and
        // return without a second report.
        ended_ = true;
        state_.store(kOver);
        // Our own disconnect ends in close, whatever happened on the way.
        if (closing_) kind = Kind::Closed;
        error_code ignored;
        connectTimer_.cancel();
        heartbeatTimer_.cancel();
        pingTimer_.cancel();
        closeTimer_.cancel();
        resolver_.cancel();
        probe_.socket().close(ignored);
        beast::get_lowest_layer(ws_).socket().close(ignored);
        writes_.clear();
        report(kind, std::string(), kind == Kind::Failed ? text : std::string());
        if (kind == Kind::Failed) logText(LogLevel::Info, kTag, "connection failed: " + text);
    }

    // Runs on the network thread, so the sink has to hand the report over itself. The version is
    // -1 until the probe is answered, for example when the host is unknown.
    void report(Kind kind, std::string name = std::string(), std::string data = std::string()) {
        Report r;
        r.kind = kind;
        r.version = version_;
        r.name = std::move(name);
        r.data = std::move(data);
        if (sink_) sink_(std::move(r));
    }

    // Declared first, so it is built before the resolver, sockets and timers that use it and
    // destroyed after them.
    asio::io_context io_;
    tcp::resolver resolver_{io_};
    beast::tcp_stream probe_{io_};
    websocket::stream<beast::tcp_stream> ws_{io_};
    asio::steady_timer connectTimer_{io_};
    asio::steady_timer heartbeatTimer_{io_};
    asio::steady_timer pingTimer_{io_};
    asio::steady_timer closeTimer_{io_};
    beast::flat_buffer buffer_;
    http::request<http::empty_body> request_;
    std::optional<http::response_parser<http::string_body>> parser_;
    tcp::resolver::results_type endpoints_;
    std::deque<std::string> writes_;

    const SocketIoUrl url_;
    const Sink sink_;
    // Shared between threads, like disconnectPosted_.
    std::atomic<int> state_{kConnecting};
    std::atomic<bool> disconnectPosted_{false};

    // The network thread's own.
    int version_ = -1;
    std::chrono::milliseconds heartbeatTimeout_{60000};
    std::chrono::milliseconds pingInterval_{kDefaultPingIntervalMs};
    bool wsReady_ = false;
    bool connected_ = false;
    bool writing_ = false;
    bool closing_ = false;
    bool closeStarted_ = false;
    bool ended_ = false;
};

}  // namespace

std::shared_ptr<SocketIoTransport> SocketIoTransport::start(const SocketIoUrl& url, Sink sink) {
    auto session = std::make_shared<Session>(url, std::move(sink));
    {
        std::lock_guard<std::mutex> lock(gThreadsMutex);
        // Counted here and not on the new thread, so a waitIdle() right after start() cannot miss
        // it.
        ++gThreads;
    }
    // The thread holds its own reference, so the session outlives a caller that drops the returned
    // pointer. Being detached, it can be waited for through the count alone.
    std::thread([session]() mutable {
        session->run();
        // Let go before counting down, so an idle count means nothing of the
        // session is left on this thread.
        session.reset();
        std::lock_guard<std::mutex> lock(gThreadsMutex);
        --gThreads;
        gThreadsChanged.notify_all();
    }).detach();
    return session;
}

bool SocketIoTransport::waitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(gThreadsMutex);
    // True at once when no thread is running, false when some still are at the time-out. The
    // condition is checked under the lock, so a wake-up without a change does not end the wait.
    return gThreadsChanged.wait_for(lock, timeout, [] { return gThreads == 0; });
}

}  // namespace engine
