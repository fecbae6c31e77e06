#pragma once

#include <memory>

#include "support/FakeSocketIo.h"

namespace testsupport {

// The fake socket client a game suite runs with (null outside a run): the
// clients the chat opened, for tests that look at what it sent.
FakeSocketIo* defaultFakeSocketIo();

namespace detail {
std::unique_ptr<FakeSocketIo>& defaultSockets();
}

}  // namespace testsupport
