#pragma once

#include <string>

namespace engine {

// Turns an emitted event and its JSON argument into the text that follows the
// event packet's prefix ("5:::" for socket.io 0.9, "42" for 1.0). The game
// installs one (SocketIo::setPacketBuilder); both calls come on the rendering
// thread.
class SocketIoPacketBuilder {
public:
    virtual ~SocketIoPacketBuilder() = default;
    // Once per connection, after its handshake: 0 for socket.io 0.9, 1 for 1.0.
    virtual void protocolKnown(int version) = 0;
    virtual std::string build(const std::string& event, const std::string& argJson) = 0;
};

}  // namespace engine
