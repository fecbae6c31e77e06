/*
 * Routes connects into this object's lists through a factory that captures it, so the destructor
 * removes the factory before those lists go.
 */
#include "support/FakeSocketIo.h"

#include "engine/net/SocketIo.h"

namespace testsupport {

FakeSocketIo::FakeSocketIo() {
    engine::SocketIo::setFactory([this](const std::string& url, engine::SocketIoListener* listener) {
        urls_.push_back(url);
        if (failNext_) {
            // One refusal uses up the flag; the address is already noted.
            failNext_ = false;
            return std::shared_ptr<engine::SocketIoClient>();
        }
        auto client = std::make_shared<FakeSocketIoClient>(url, listener);
        clients_.push_back(client);
        return std::shared_ptr<engine::SocketIoClient>(client);
    });
}

FakeSocketIo::~FakeSocketIo() { engine::SocketIo::setFactory(nullptr); }

}  // namespace testsupport
