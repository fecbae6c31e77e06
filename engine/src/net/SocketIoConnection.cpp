/*
 * Relays what the network session reports to a listener and to named handlers on the game thread,
 * and passes emitted events the other way. A report travels from the transport's sink through the
 * game-thread queue to deliver(), which turns it into opened(), ended() or a direct callback.
 * Events emitted before the open report wait in waiting_ until opened() has learned the protocol
 * version and can send them. The flags opened_, ended_ and disconnected_ have no lock, so callers
 * are expected to be on the thread that drains that queue.
 */
#include "SocketIoConnection.h"

#include "engine/base/Log.h"
#include "engine/net/SocketIo.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
const char* const kTag = "SocketIo";
}

std::shared_ptr<SocketIoConnection> SocketIoConnection::open(const std::string& url, const SocketIoUrl& parsed,
                                                             SocketIoListener* listener) {
    auto connection = std::make_shared<SocketIoConnection>(url, listener);
    GameThreadQueue* queue = &Director::getInstance()->getGameThreadQueue();
    // The transport keeps the sink and the connection keeps the transport, so a strong pointer
    // here would close a cycle and the destructor would not run.
    std::weak_ptr<SocketIoConnection> weak = connection;
    connection->transport_ = SocketIoTransport::start(parsed, [queue, weak](SocketIoTransport::Report report) {
        queue->post([weak, report = std::move(report)] {
            if (auto self = weak.lock()) self->deliver(report);
        });
        // Counted after the post, so whoever sees the new count knows the task is already queued.
        socketIoReportPosted();
    });
    return connection;
}

SocketIoConnection::SocketIoConnection(const std::string& url, SocketIoListener* listener)
    : url_(url), listener_(listener) {}

SocketIoConnection::~SocketIoConnection() {
    // transport_ is null when the object was built without open().
    if (transport_) transport_->disconnect();
}

void SocketIoConnection::on(const std::string& event, const void* owner, SocketIoHandler handler) {
    handlers_.add(event, owner, std::move(handler));
}

void SocketIoConnection::off(const std::string& event, const void* owner) { handlers_.remove(event, owner); }

void SocketIoConnection::emit(const std::string& event, const std::string& argJson) {
    if (disconnected_ || ended_) {
        logText(LogLevel::Debug, kTag, "emit after the end dropped: " + event);
        return;
    }
    if (!opened_) {
        // With 64 events waiting, the 65th is the one dropped; the earlier ones keep their place.
        if (waiting_.size() >= kMaxWaiting) {
            logText(LogLevel::Warn, kTag, "too many events before open, dropped: " + event);
            return;
        }
        waiting_.emplace_back(event, argJson);
        return;
    }
    send(event, argJson);
}

void SocketIoConnection::send(const std::string& event, const std::string& argJson) {
    SocketIoPacketBuilder* builder = SocketIo::getPacketBuilder();
    if (!builder) {
        logText(LogLevel::Warn, kTag, "no packet builder, emit dropped: " + event);
        return;
    }
    // Version 0 is the 0.9 framing: type 5 with empty id and endpoint. Otherwise 4 marks a message
    // and 2 an event, so a built text X goes out as 42X.
    transport_->send((version_ == 0 ? "5:::" : "42") + builder->build(event, argJson));
}

void SocketIoConnection::disconnect() {
    if (disconnected_) return;
    disconnected_ = true;
    waiting_.clear();
    transport_->disconnect();
}

bool SocketIoConnection::isOpen() const { return transport_->isOpen(); }

void SocketIoConnection::detach() {
    listener_ = nullptr;
    handlers_.clear();
}

void SocketIoConnection::deliver(const SocketIoTransport::Report& report) {
    using Kind = SocketIoTransport::Report::Kind;
    if (ended_) return;
    // State changes are handled first because the end must still be told after disconnect();
    // opened() turns down a late open by itself.
    switch (report.kind) {
        case Kind::Opened:
            return opened(report.version);
        case Kind::Closed:
            return ended(false, std::string());
        case Kind::Failed:
            return ended(true, report.data);
        default:
            break;
    }
    // Once disconnect() is called only the end is told.
    if (disconnected_) return;
    switch (report.kind) {
        case Kind::Event:
            return handlers_.fire(this, report.name, report.data);
        case Kind::Message:
            if (listener_) listener_->onMessage(this, report.data);
            return;
        case Kind::Ping:
            return handlers_.fire(this, "ping", std::string());
        case Kind::Pong:
            return handlers_.fire(this, "pong", std::string());
        default:
            return;
    }
}

void SocketIoConnection::opened(int version) {
    if (disconnected_ || opened_) return;
    version_ = version;
    // Set before the callbacks, so an emit() made inside them is sent at once instead of joining
    // waiting_.
    opened_ = true;
    if (SocketIoPacketBuilder* builder = SocketIo::getPacketBuilder()) builder->protocolKnown(version);
    if (listener_) listener_->onConnect(this);
    handlers_.fire(this, "open", std::string());
    // What was emitted before "open" goes after what the "open" handlers sent.
    std::vector<std::pair<std::string, std::string>> waiting;
    waiting.swap(waiting_);
    for (const auto& event : waiting) {
        if (disconnected_ || ended_) break;
        send(event.first, event.second);
    }
}

void SocketIoConnection::ended(bool failed, const std::string& text) {
    // Set before the callbacks, so an emit() from an error or close handler is dropped.
    ended_ = true;
    waiting_.clear();
    // After our own disconnect() the end is always a close.
    if (failed && !disconnected_) {
        if (listener_) listener_->onError(this, text);
        handlers_.fire(this, "error", text);
    } else {
        if (listener_) listener_->onClose(this);
        handlers_.fire(this, "close", std::string());
    }
}

}  // namespace engine
