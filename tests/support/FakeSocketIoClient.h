#pragma once

#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/SocketIoClient.h"
#include "engine/net/SocketIoHandlers.h"
#include "engine/net/SocketIoListener.h"

namespace testsupport {

// A socket.io client that talks to nobody: it writes down what it is told,
// and the test fires its reports, synchronously on the test's thread, in the
// real client's order (the listener first, then the handlers).
class FakeSocketIoClient final : public engine::SocketIoClient {
public:
    FakeSocketIoClient(std::string url, engine::SocketIoListener* listener)
        : url_(std::move(url)), listener_(listener) {}

    void on(const std::string& event, const void* owner, engine::SocketIoHandler handler) override;
    void off(const std::string& event, const void* owner) override;
    void emit(const std::string& event, const std::string& argJson) override;
    void disconnect() override;
    const std::string& url() const override { return url_; }
    bool isOpen() const override { return open_.load(); }
    void detach() override;

    // What it was told, in order: "on(open)", "off(open)", "emit(join,{...})",
    // "disconnect()", "detach()".
    const std::vector<std::string>& calls() const { return calls_; }
    // (event, argument) of every emit.
    const std::vector<std::pair<std::string, std::string>>& emitted() const { return emitted_; }
    engine::SocketIoListener* listener() const { return listener_; }
    bool detached() const { return detached_; }

    // Any thread may read isOpen(); the test sets it.
    void setOpen(bool open) { open_.store(open); }
    // onConnect, then the "open" handlers; isOpen() becomes true first.
    void fireOpen();
    // onClose, then the "close" handlers; isOpen() becomes false first.
    void fireClose();
    // onError, then the "error" handlers with the text; isOpen() becomes false first.
    void fireError(const std::string& text);
    void firePing() { handlers_.fire(this, "ping", std::string()); }
    void firePong() { handlers_.fire(this, "pong", std::string()); }
    // A server event with its data (the first argument's JSON text).
    void fireEvent(const std::string& event, const std::string& data) { handlers_.fire(this, event, data); }
    void fireMessage(const std::string& text);

private:
    const std::string url_;
    engine::SocketIoListener* listener_;
    engine::SocketIoHandlers handlers_;
    std::atomic<bool> open_{false};
    bool detached_ = false;
    std::vector<std::string> calls_;
    std::vector<std::pair<std::string, std::string>> emitted_;
};

}  // namespace testsupport
