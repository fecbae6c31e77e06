#pragma once

#include <string>
#include <vector>

#include "engine/net/SocketIo.h"
#include "engine/net/SocketIoPacketBuilder.h"

namespace testsupport {

// A packet builder for the socket client's tests: it pastes the event name and
// the argument into the form of the protocol it was told, as the chat's JSON
// builder would, and writes down every protocolKnown. Installed while alive.
class ConcatPacketBuilder final : public engine::SocketIoPacketBuilder {
public:
    ConcatPacketBuilder() : previous_(engine::SocketIo::getPacketBuilder()) { engine::SocketIo::setPacketBuilder(this); }
    ~ConcatPacketBuilder() override { engine::SocketIo::setPacketBuilder(previous_); }
    ConcatPacketBuilder(const ConcatPacketBuilder&) = delete;
    ConcatPacketBuilder& operator=(const ConcatPacketBuilder&) = delete;

    void protocolKnown(int version) override {
        version_ = version;
        versions_.push_back(version);
    }
    std::string build(const std::string& event, const std::string& argJson) override {
        if (version_ == 0) return "{\"name\":\"" + event + "\",\"args\":[" + argJson + "]}";
        return "[\"" + event + "\"," + argJson + "]";
    }
    const std::vector<int>& versions() const { return versions_; }

private:
    engine::SocketIoPacketBuilder* previous_;
    int version_ = -1;
    std::vector<int> versions_;
};

}  // namespace testsupport
