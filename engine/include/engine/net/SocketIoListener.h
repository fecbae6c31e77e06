#pragma once

#include <string>

namespace engine {

class SocketIoClient;

// Told about one client's connection, always on the rendering thread. The
// slots keep this order; onScriptEvent is never called by our client.
class SocketIoListener {
public:
    virtual ~SocketIoListener() = default;
    virtual void onConnect(SocketIoClient* client) { (void)client; }
    virtual void onMessage(SocketIoClient* client, const std::string& text) {
        (void)client;
        (void)text;
    }
    virtual void onClose(SocketIoClient* client) { (void)client; }
    virtual void onError(SocketIoClient* client, const std::string& text) {
        (void)client;
        (void)text;
    }
    virtual void onScriptEvent(SocketIoClient* client, const std::string& event, const std::string& data) {
        (void)client;
        (void)event;
        (void)data;
    }
};

}  // namespace engine
