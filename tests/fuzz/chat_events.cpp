// The chat's readers of what a server sends: a received event's data handed
// to the manager's handlers as the server sent it. The first byte picks the
// event, the rest is its data. Beyond the sanitizers, what the handlers
// promise is checked: a line never holds more than its cut, the list never
// more than twenty lines.

#include <cstdio>
#include <cstdlib>

#include "DataManagerReset.h"
#include "FuzzSupport.h"
#include "JsonManager.h"
#include "QVChatCompo.h"
#include "QVChatManagerImpl.h"
#include "UIMessageQueue.h"
#include "engine/net/SocketIoClient.h"
#include "support/FakeSocketIo.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

constexpr const char* kEvents[] = {"chat", "join", "members", "echo", "left", "moveRoom"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUp();
    if (size == 0) return 0;
    engine::ReleasePool pool;
    static testsupport::FakeSocketIo sockets;
    static QVChatManager::QVChatManagerImpl* manager = [] {
        DataManagerTestAccess::reset();
        JsonManager::Initialize(1);
        QVChatManager::UserInfo user;
        user.name = "Me";
        auto* made = new QVChatManager::QVChatManagerImpl(user);
        made->Initialize("ws://127.0.0.1:1/", 9999, 100, "tumbleroo", "others", 0);
        made->Connect();
        sockets.last()->fireOpen();
        return made;
    }();
    const std::string text = fuzz::text(data + 1, size - 1);
    // Every answer is taken as part of a join under way.
    manager->GetCompo()->SetFlags(QVChatManager::QVChatCompo::COMPO_JOINING);
    if (sockets.last()) sockets.last()->fireEvent(kEvents[data[0] % 6], text);
    QVChatManager::QVCHAT_UI_MSG msg;
    std::unique_ptr<QVChatManager::ChatItem> item;
    while (manager->GetQueue() && manager->GetQueue()->Take(msg, item)) manager->OnMessageByUIThread(msg, std::move(item));
    for (const auto& line : manager->GetChatList()) {
        if (line->text.size() > 1024 || line->name.size() > 64 || line->identifier.size() > 16) fail("a line too long");
    }
    if (manager->GetChatList().size() > 20) fail("more than twenty lines");
    // A close from the handlers connects again; keep one open connection.
    if (!manager->IsConnected()) {
        manager->Connect();
        if (sockets.last()) sockets.last()->fireOpen();
    }
    return 0;
}
