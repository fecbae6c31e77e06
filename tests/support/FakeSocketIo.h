#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/FakeSocketIoClient.h"

namespace testsupport {

// While alive, engine::SocketIo::connect makes FakeSocketIoClients and keeps
// them here, in the order asked for; the real connect comes back when it goes.
class FakeSocketIo {
public:
    FakeSocketIo();
    ~FakeSocketIo();
    FakeSocketIo(const FakeSocketIo&) = delete;
    FakeSocketIo& operator=(const FakeSocketIo&) = delete;

    // The next connect gives null, as for an address that is not ws://.
    void failNextConnect() { failNext_ = true; }
    const std::vector<std::shared_ptr<FakeSocketIoClient>>& clients() const { return clients_; }
    // The latest client, or null when none was made.
    FakeSocketIoClient* last() const { return clients_.empty() ? nullptr : clients_.back().get(); }
    // Every address connect was asked for, refused ones included.
    const std::vector<std::string>& urls() const { return urls_; }

private:
    std::vector<std::shared_ptr<FakeSocketIoClient>> clients_;
    std::vector<std::string> urls_;
    bool failNext_ = false;
};

}  // namespace testsupport
