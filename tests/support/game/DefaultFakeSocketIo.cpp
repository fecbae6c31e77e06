// Linked into every suite of the game library but the chat's own: a fake
// socket client for the whole run, so that screens switching the chat on
// reach no network. The chat's suite makes its own.

#include <gtest/gtest.h>

#include "support/DefaultFakeSocketIo.h"

namespace {

class DefaultFakeSocketIoEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { testsupport::detail::defaultSockets() = std::make_unique<testsupport::FakeSocketIo>(); }
    void TearDown() override { testsupport::detail::defaultSockets().reset(); }
};

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new DefaultFakeSocketIoEnvironment);

}  // namespace

namespace testsupport {
namespace detail {
std::unique_ptr<FakeSocketIo>& defaultSockets() {
    static std::unique_ptr<FakeSocketIo> sockets;
    return sockets;
}
}  // namespace detail

FakeSocketIo* defaultFakeSocketIo() { return detail::defaultSockets().get(); }
}  // namespace testsupport
