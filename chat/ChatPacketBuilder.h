#pragma once

#include <string>

#include "engine/net/SocketIoPacketBuilder.h"

// Frames the chat's emitted events for the socket client through JsonManager,
// in the protocol revision of the first handshake.
class ChatPacketBuilder final : public engine::SocketIoPacketBuilder {
public:
    void protocolKnown(int version) override;
    std::string build(const std::string& event, const std::string& argJson) override;

    // The one the chat installs.
    static ChatPacketBuilder* shared();
};
