// The chat over the real socket client against the Node chat servers of
// tests/peers, in both socket.io revisions.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "ChatPacketBuilder.h"
#include "DataManager.h"
#include "JsonManager.h"
#include "QVChatCompo.h"
#include "QVChatManagerImpl.h"
#include "StringUtil.h"
#include "engine/base/Random.h"
#include "engine/net/SocketIo.h"
#include "support/DataManagerReset.h"
#include "support/FrameDriver.h"
#include "support/Peer.h"
#include "support/QVChatManagerTestAccess.h"

namespace {

using namespace std::chrono_literals;

// Runs one engine frame per round and tests done() after it, so at least one frame runs even with
// a timeout of zero. The report count is read before the frame: a report posted while the frame
// runs then still counts as new to the wait at the end of the round.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const std::uint64_t seen = engine::SocketIo::reportsPosted();
        testsupport::FrameDriver::frame();
        if (done()) return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        // Short waits: the manager's own queue is drained by frames too.
        engine::SocketIo::waitReport(seen, std::min(20ms, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now)));
    }
}

class ChatEndToEndTest : public testsupport::EngineTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        QVChatManagerTestAccess::setTimeUnitMs(50);
        // The reset comes first because both the welcome text and the word list go into the
        // manager it returns.
        DataManager* dm = DataManagerTestAccess::reset();
        dm->parseGameDataFromJSON(
            R"({"string":{"en":{"str.chat.msg.channel.welcome":"Welcome to channel %s"}}})");
        dm->getForbiddenStringTable() = {{"bad", "bad"}};
        engine::SocketIo::setPacketBuilder(ChatPacketBuilder::shared());
    }
    void TearDown() override {
        // Still null when the test stopped before creating it, for example because the peer did
        // not start.
        if (manager_) {
            manager_->Finalize();
            manager_->release();
        }
        engine::SocketIo::setPacketBuilder(nullptr);
        // The next server may speak the other revision.
        JsonManager::Finalize();
        QVChatManagerTestAccess::setTimeUnitMs(1000);
        EngineTest::TearDown();
        // Asked last, after the manager has let go of its connection, so that socket work left
        // over from one revision does not run on into the next test.
        EXPECT_TRUE(engine::SocketIo::waitIdle(5s));
    }
    QVChatManager::QVChatManagerImpl* manager_ = nullptr;
};

TEST_P(ChatEndToEndTest, JoinsWithAWelcomeAndTheOwnLineComesBack) {
    testsupport::Peer peer;
    ASSERT_TRUE(peer.start("chat-server.js", {"--sio", GetParam()})) << peer.error();
    QVChatManager::UserInfo user;
    user.name = "Kim";
    // The identifier is the name's hash, kept as an unsigned 32-bit number.
    user.identifier = static_cast<std::uint32_t>(StringUtil::GetHashCode("Kim"));
    manager_ = new QVChatManager::QVChatManagerImpl(user);
    manager_->Initialize(peer.url(), 9999, 100, "tumbleroo", "korea", 0);
    ASSERT_TRUE(manager_->Connect());
    auto welcomed = [&] {
        for (const auto& line : manager_->GetChatList())
            if (line->type == QVChatManager::ChatItem::CHAT_ITEM_WELCOME) return true;
        return false;
    };
    // Connecting, joining and the answers all cross a real socket, so this waits for the resulting
    // line and not for a number of frames.
    ASSERT_TRUE(pumpUntil(welcomed, 10s));
    // Channel 1 is shown padded to four digits.
    EXPECT_EQ(manager_->GetChatList().back()->text, "Welcome to channel 0001");
    EXPECT_EQ(manager_->GetUserInfo().channel, 1);

    // Fixes the next random number, which becomes the message id, so the pending copy can be
    // looked up as 4242. It has to be scripted before the send.
    engine::Random::script({4242u});
    manager_->SendInstantMessage("hi bad");
    EXPECT_TRUE(manager_->IsPending(4242u));
    // Both conditions are needed: the echo frees the pending copy on arrival, but its line reaches
    // the list only when a later frame takes it from the queue.
    ASSERT_TRUE(pumpUntil([&] { return !manager_->IsPending(4242u) && manager_->GetChatList().back()->type ==
                                                                             QVChatManager::ChatItem::CHAT_ITEM_USER; },
                          10s));
    EXPECT_EQ(manager_->GetChatList().back()->text, "hi ***") << "sent masked";
    EXPECT_EQ(manager_->GetChatList().back()->name, "Kim");
}

// Each value is handed to the server script as its --sio argument, so the whole exchange runs once
// per revision.
INSTANTIATE_TEST_SUITE_P(BothRevisions, ChatEndToEndTest, ::testing::Values("09", "2"));

}  // namespace
