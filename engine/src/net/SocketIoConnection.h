#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SocketIoTransport.h"
#include "engine/net/SocketIoClient.h"
#include "engine/net/SocketIoHandlers.h"
#include "engine/net/SocketIoListener.h"

namespace engine {

// Counts what the network threads have posted (SocketIo::waitReport).
void socketIoReportPosted();

// The rendering thread's side of a client: the listener, the handlers, the
// events waiting for "open", and the order of the reports. The network
// thread's reports come here through the game-thread queue; one that finds
// the client gone or detached does nothing.
class SocketIoConnection final : public SocketIoClient, public std::enable_shared_from_this<SocketIoConnection> {
public:
    static constexpr std::size_t kMaxWaiting = 64;

    static std::shared_ptr<SocketIoConnection> open(const std::string& url, const SocketIoUrl& parsed,
                                                    SocketIoListener* listener);
    SocketIoConnection(const std::string& url, SocketIoListener* listener);
    // The last holder let go: the connection ends quietly.
    ~SocketIoConnection() override;

    void on(const std::string& event, const void* owner, SocketIoHandler handler) override;
    void off(const std::string& event, const void* owner) override;
    void emit(const std::string& event, const std::string& argJson) override;
    void disconnect() override;
    const std::string& url() const override { return url_; }
    bool isOpen() const override;
    void detach() override;

private:
    void deliver(const SocketIoTransport::Report& report);
    void opened(int version);
    void ended(bool failed, const std::string& text);
    void send(const std::string& event, const std::string& argJson);

    const std::string url_;
    SocketIoListener* listener_;
    SocketIoHandlers handlers_;
    std::shared_ptr<SocketIoTransport> transport_;
    std::vector<std::pair<std::string, std::string>> waiting_;
    int version_ = -1;
    bool opened_ = false;
    bool ended_ = false;
    bool disconnected_ = false;
};

}  // namespace engine
