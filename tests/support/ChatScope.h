#pragma once

#include <string>
#include <vector>

#include "QVChatManager.h"
#include "support/DefaultFakeSocketIo.h"

// The chat set up as the title sets it up, for the scope's lifetime; the
// suite's fake socket client stands for the server.
class ChatScope {
public:
    ChatScope(int maxChannel, int maxUser, const char* domain, double fadeTime) {
        if (testsupport::FakeSocketIo* sockets = testsupport::defaultFakeSocketIo())
            socketsBefore_ = sockets->clients().size();
        QVChatManager::Initialize(maxChannel, maxUser, "tumbleroo", domain, fadeTime);
    }
    // The next scope starts with a player who has no nick name yet.
    ~ChatScope() {
        QVChatManager::Finalize();
        QVChatManager::GetUserInfo() = QVChatManager::UserInfo();
    }
    ChatScope(const ChatScope&) = delete;
    ChatScope& operator=(const ChatScope&) = delete;

    // The "chat" bodies sent on connections opened in this scope, in order.
    std::vector<std::string> sentChatBodies() const {
        std::vector<std::string> out;
        testsupport::FakeSocketIo* sockets = testsupport::defaultFakeSocketIo();
        if (!sockets) return out;
        for (std::size_t i = socketsBefore_; i < sockets->clients().size(); ++i)
            for (const auto& sent : sockets->clients()[i]->emitted())
                if (sent.first == "chat") out.push_back(sent.second);
        return out;
    }

private:
    std::size_t socketsBefore_ = 0;
};
