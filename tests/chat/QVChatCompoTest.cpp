/*
 * Tests the connection component of the chat against a fake socket, with the tests firing open,
 * error and close by hand. What the component wants from its owner arrives as messages in a shared
 * queue, which the tests drain and compare. Two clocks are in play: the connect, join and
 * reconnect time-outs run on frame time moved by FrameDriver, while the watchdog threads sleep in
 * real time, scaled by a shortened unit. Tests about watchdogs therefore poll with a bound, and
 * the others advance frames.
 */
#include "QVChatCompo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "UIMessageQueue.h"
#include "support/FakeSocketIo.h"
#include "support/FrameDriver.h"
#include "support/QVChatManagerTestAccess.h"

namespace {

using Compo = QVChatManager::QVChatCompo;
using Clock = std::chrono::steady_clock;
using testsupport::FrameDriver;

// Length of one watchdog second in these tests; TearDown puts 1000 back. A delay of 4 then lasts
// 200 ms of real time. Frame-driven time-outs are not scaled by it.
constexpr int kUnitMs = 50;

// Waits for a condition the watchdog threads make true, up to a bound.
bool eventually(const std::function<bool()>& condition, int boundMs = 3000) {
    const auto until = Clock::now() + std::chrono::milliseconds(boundMs);
    while (!condition()) {
        // The clock is looked at only after a failed test, so a condition that already holds
        // passes even with a bound of 0.
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class QVChatCompoTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set before the component exists, so that no watchdog begins a sleep in full seconds.
        QVChatManagerTestAccess::setTimeUnitMs(kUnitMs);
        queue_ = std::make_shared<QVChatManager::UIMessageQueue>();
        QVChatManagerTestAccess::setQueue(queue_);
        compo_ = Compo::Create("ws://127.0.0.1:1/socket.io/?transport=websocket");
    }
    void TearDown() override {
        // A pending invoke holds the component too.
        compo_->CancelInvokes();
        // The component is let go before the queue is closed and the full second restored, so the
        // next test starts from the normal settings.
        compo_->release();
        queue_->Close();
        QVChatManagerTestAccess::setQueue(nullptr);
        QVChatManagerTestAccess::setTimeUnitMs(1000);
        EngineTest::TearDown();
    }

    // Takes everything queued so far.
    std::vector<QVChatManager::QVCHAT_UI_MSG> drain() {
        std::vector<QVChatManager::QVCHAT_UI_MSG> out;
        QVChatManager::QVCHAT_UI_MSG msg;
        std::unique_ptr<QVChatManager::ChatItem> item;
        while (queue_->Take(msg, item)) out.push_back(msg);
        return out;
    }
    // Leaves an open connection and returns its fake client. EXPECT is used because ASSERT cannot
    // leave a function that returns a value.
    testsupport::FakeSocketIoClient* connectOpen() {
        EXPECT_TRUE(compo_->Connect());
        testsupport::FakeSocketIoClient* client = sockets_.last();
        client->fireOpen();
        return client;
    }
    // A unit of real time, so the new connection's watchdogs have begun their
    // first sleep: a wake-up only cuts a sleep under way short.
    static void letWatchdogsSettle() {
        const auto until = Clock::now() + std::chrono::milliseconds(kUnitMs);
        // Used as a plain sleep: the condition is the clock itself, so the result carries no news.
        eventually([&] { return Clock::now() > until; });
    }

    // As a member it is in place before SetUp creates the component and goes only after TearDown
    // has released it.
    testsupport::FakeSocketIo sockets_;
    std::shared_ptr<QVChatManager::UIMessageQueue> queue_;
    Compo* compo_ = nullptr;
};

using Msgs = std::vector<QVChatManager::QVCHAT_UI_MSG>;

TEST(QVChatCompoBodyTest, BodiesAreCompactStringsInTheirOrder) {
    QVChatManager::ChatSettings settings;
    settings.appName = "tumbleroo";
    settings.domain = "others";
    QVChatManager::UserInfo user;
    // Above the signed 32-bit range on purpose: the bodies write ids as signed numbers, so
    // 3000000000 becomes 3000000000 - 4294967296 = -1294967296, and the avatar 4000000000 becomes
    // -294967296.
    user.identifier = 3000000000u;
    user.name = "Kim \"K\"\nLee";
    user.grade = 0;
    user.avatar = 4000000000u;
    EXPECT_EQ(Compo::JoinBody(settings, user),
              R"({"appName":"tumbleroo","domain":"others","identifier":"-1294967296","name":"Kim \"K\"\nLee"})");
    // Rooms are padded to four digits, not cut to them: 7 gives 0007 and 12345 stays whole.
    EXPECT_EQ(Compo::MoveRoomBody(7), R"({"room":"0007"})");
    EXPECT_EQ(Compo::MoveRoomBody(12345), R"({"room":"12345"})");
    EXPECT_EQ(Compo::SystemChatBody(user, "Hi"),
              R"({"msg":"Hi","metadata":{"userGrade":"0","msgType":"system","msgId":"0"}})");
    user.grade = 3;
    EXPECT_EQ(Compo::UserChatBody(user, "say \"x\"\n", 3000000000u),
              R"({"msg":"say \"x\"\n","metadata":{"userGrade":"3","msgType":"user","msgId":"-1294967296","avatar":"-294967296"}})");
}

TEST_F(QVChatCompoTest, ErrorsDoubleTheDelayUpTo64AndOpenResetsIt) {
    ASSERT_TRUE(compo_->Connect());
    EXPECT_EQ(compo_->GetReconnectDelay(), 2);
    // The delay starts at 2 and doubles with each error, here all fired on the same client; the
    // sixth would reach 128 and is held at 64.
    const int expected[] = {4, 8, 16, 32, 64, 64};
    for (int delay : expected) {
        sockets_.last()->fireError("refused");
        EXPECT_EQ(compo_->GetReconnectDelay(), delay);
    }
    ASSERT_TRUE(compo_->Connect());
    sockets_.last()->fireOpen();
    EXPECT_EQ(compo_->GetReconnectDelay(), 2);
}

TEST_F(QVChatCompoTest, AnErrorOnTheCurrentConnectionAsksForOneConnectAfterTheDoubledDelay) {
    testsupport::FakeSocketIoClient* client = connectOpen();
    // An error fired before the watchdog is in its first sleep would have no sleep to cut short,
    // and the timing below would not hold.
    letWatchdogsSettle();
    const auto start = Clock::now();
    client->fireError("reset");
    // The client is forgotten at once, while the request to connect comes later from the watchdog
    // thread.
    EXPECT_EQ(compo_->GetCurrentClient(), nullptr);
    ASSERT_TRUE(eventually([&] { return queue_->Size() > 0; }));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    // About 4 units: the doubled delay.
    EXPECT_GE(took, 3 * kUnitMs);
    EXPECT_LE(took, 12 * kUnitMs);
    EXPECT_EQ(drain(), (Msgs{QVChatManager::QVCHAT_UI_MSG_CONNECT}));
    // Waiting for the record to go means its watchdogs are done, so the empty queue after it
    // proves that no second request follows.
    ASSERT_TRUE(eventually([&] { return compo_->RecordCount() == 0; }));
    EXPECT_TRUE(drain().empty());
}

TEST_F(QVChatCompoTest, ConnectWhileConnectingAnswersFalseAndArmsNothing) {
    ASSERT_TRUE(compo_->Connect());
    EXPECT_FALSE(compo_->Connect());
    EXPECT_EQ(sockets_.clients().size(), 1u);
    sockets_.failNextConnect();
    // Ends the connecting state. Without it the next Connect would be refused as a repeat and
    // never reach the failure prepared above.
    compo_->Disconnect();
    EXPECT_FALSE(compo_->Connect()) << "no client";
    // Just past the ten seconds a connect may take.
    FrameDriver::advance(10.2f, 0.1f);
    // Only the first connect's time-out was armed, and Disconnect ended its
    // connecting state.
    EXPECT_TRUE(drain().empty());
}

TEST_F(QVChatCompoTest, ConnectingTimesOutUnlessOpenComesFirst) {
    ASSERT_TRUE(compo_->Connect());
    FrameDriver::advance(10.2f, 0.1f);
    EXPECT_EQ(drain(), (Msgs{QVChatManager::QVCHAT_UI_MSG_JOIN_FAILED}));
    EXPECT_FALSE(compo_->IsTryingConnect());
    EXPECT_NE(compo_->GetCurrentClient(), nullptr) << "the connection stays current";

    compo_->Disconnect();
    ASSERT_TRUE(compo_->Connect());
    // Open comes at 9 s, and the 3 s after it carry the clock past the 10 s mark, where the
    // time-out must find nothing to do.
    FrameDriver::advance(9.f, 0.1f);
    sockets_.last()->fireOpen();
    FrameDriver::advance(3.f, 0.1f);
    EXPECT_TRUE(drain().empty());
}

TEST_F(QVChatCompoTest, AnUnansweredJoinFailsAfterTenSecondsAndASecondJoinRestartsIt) {
    testsupport::FakeSocketIoClient* client = connectOpen();
    QVChatManager::ChatSettings settings;
    QVChatManager::UserInfo user;
    compo_->JoinChannel(settings, user);
    ASSERT_EQ(client->emitted().size(), 1u);
    EXPECT_EQ(client->emitted()[0].first, "join");
    EXPECT_TRUE(compo_->GetFlags() & Compo::COMPO_JOINING);
    // Set by hand as if one of the two join answers had come, to show that a new join starts from
    // neither.
    compo_->SetFlags(Compo::COMPO_JOIN_HALF);
    FrameDriver::advance(5.f, 0.1f);
    compo_->JoinChannel(settings, user);
    EXPECT_FALSE(compo_->GetFlags() & Compo::COMPO_JOIN_HALF);
    // The second join at 5 s moves the limit from 10 s to 15 s. This stops at 14.8 s, and the next
    // step goes to 15.2 s.
    FrameDriver::advance(9.8f, 0.1f);
    EXPECT_TRUE(drain().empty()) << "moved to 15 s";
    FrameDriver::advance(0.4f, 0.1f);
    EXPECT_EQ(drain(), (Msgs{QVChatManager::QVCHAT_UI_MSG_JOIN_FAILED}));
    EXPECT_FALSE(compo_->GetFlags() & (Compo::COMPO_JOINING | Compo::COMPO_JOIN_HALF));

    // Moving to another room counts as joining too, so it raises the same flag.
    compo_->MoveRoom(12);
    EXPECT_EQ(client->emitted().back(), std::make_pair(std::string("moveRoom"), std::string(R"({"room":"0012"})")));
    EXPECT_TRUE(compo_->GetFlags() & Compo::COMPO_JOINING);
}

TEST_F(QVChatCompoTest, AnUnansweredPingTimesOutAndTheTimeOutClosesTheClient) {
    testsupport::FakeSocketIoClient* client = connectOpen();
    compo_->OnPing();
    compo_->OnPong();
    // Answered: the pong watchdog waits at its gate again.
    const auto quiet = Clock::now() + std::chrono::milliseconds(14 * kUnitMs);
    eventually([&] { return Clock::now() > quiet; }, 20 * kUnitMs);
    EXPECT_TRUE(drain().empty());

    const auto start = Clock::now();
    compo_->OnPing();
    ASSERT_TRUE(eventually([&] { return queue_->Size() > 0; }));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    // The limit is 10 units, here 500 ms, with 5 ms of slack below and 3 units above for thread
    // scheduling.
    EXPECT_GE(took, 10 * kUnitMs - 5);
    EXPECT_LE(took, 13 * kUnitMs);
    EXPECT_EQ(drain(), (Msgs{QVChatManager::QVCHAT_UI_MSG_PONG_TIMEOUT}));
    // The watchdog only queues the message; the client is closed by this call, made with the
    // client the time-out is about.
    compo_->TriggerTimeout(compo_->GetCurrentClient());
    EXPECT_EQ(client->calls().back(), "disconnect()");
}

TEST_F(QVChatCompoTest, NothingIsEmittedAfterDisconnect) {
    testsupport::FakeSocketIoClient* client = connectOpen();
    QVChatManager::UserInfo user;
    compo_->SendSystemMessage(user, "before");
    EXPECT_EQ(client->emitted().size(), 1u);
    compo_->Disconnect();
    // Without a connection the messages are dropped, and only SendInstantMessage tells its caller
    // so.
    compo_->Emit("chat", "{}");
    compo_->SendSystemMessage(user, "after");
    EXPECT_FALSE(compo_->SendInstantMessage(user, "after", 1));
    EXPECT_EQ(client->emitted().size(), 1u);
    EXPECT_EQ(client->calls().back(), "disconnect()");
}

TEST_F(QVChatCompoTest, ARequestedReconnectFollowsTheCloseOrTheOneSecondTimeOut) {
    testsupport::FakeSocketIoClient* client = connectOpen();
    // Has to come before Disconnect: a plain Disconnect asks for no new connection.
    compo_->SetReconnect();
    compo_->Disconnect();
    FrameDriver::advance(0.5f, 0.05f);
    // The close comes at 0.5 s and the request 0.1 s after it: 0.05 s later the queue is still
    // empty, at 0.15 s the message is there.
    client->fireClose();
    FrameDriver::advance(0.05f, 0.05f);
    EXPECT_TRUE(drain().empty());
    FrameDriver::advance(0.1f, 0.05f);
    EXPECT_EQ(drain(), (Msgs{QVChatManager::QVCHAT_UI_MSG_CONNECT}));
    FrameDriver::advance(1.f, 0.05f);
    EXPECT_TRUE(drain().empty()) << "the 1 s time-out found nothing to do";

    client = connectOpen();
    compo_->SetReconnect();
    compo_->Disconnect();
    // This time no close is fired, so only the one-second limit can bring the request: nothing at
    // 0.9 s, one message at 1.1 s.
    FrameDriver::advance(0.9f, 0.05f);
    EXPECT_TRUE(drain().empty());
    FrameDriver::advance(0.2f, 0.05f);
    EXPECT_EQ(drain(), (Msgs{QVChatManager::QVCHAT_UI_MSG_CONNECT}));
}

TEST_F(QVChatCompoTest, TerminatingADeadConnectionEndsBothWatchdogsAndRetiresTheRecord) {
    testsupport::FakeSocketIoClient* client = connectOpen();
    EXPECT_EQ(compo_->RecordCount(), 1u);
    letWatchdogsSettle();
    // Closed by the server: Closed terminates the record and forgets the client.
    client->fireClose();
    EXPECT_EQ(compo_->GetCurrentClient(), nullptr);
    ASSERT_TRUE(eventually([&] { return compo_->RecordCount() == 0; }));
    // A close from the other side asks for a new connection, unlike the Disconnect further down.
    EXPECT_EQ(drain(), (Msgs{QVChatManager::QVCHAT_UI_MSG_CONNECT}));

    // Switched off: the watchdogs end without asking for anything.
    client = connectOpen();
    letWatchdogsSettle();
    compo_->Disconnect();
    ASSERT_TRUE(eventually([&] { return compo_->RecordCount() == 0; }));
    EXPECT_FALSE(compo_->IsConnected());
    EXPECT_TRUE(drain().empty());
}

TEST_F(QVChatCompoTest, TheComponentGoesWhileAWatchdogSleepsItsLongestDelay) {
    ASSERT_TRUE(compo_->Connect());
    // Five errors take the delay from 2 through 4, 8, 16 and 32 to 64.
    for (int i = 0; i < 5; ++i) sockets_.last()->fireError("refused");
    ASSERT_EQ(compo_->GetReconnectDelay(), 64);
    ASSERT_TRUE(compo_->Connect());
    testsupport::FakeSocketIoClient* client = sockets_.last();
    letWatchdogsSettle();
    client->fireError("refused");
    // The watchdog now sleeps 64 units; the component and the queue go first.
    const auto start = Clock::now();
    queue_->Close();
    compo_->CancelInvokes();
    // The fixture holds the only reference left, so the sleeping watchdog does not keep the
    // component alive.
    EXPECT_EQ(compo_->referenceCount(), 1u);
    compo_->release();
    // Gives TearDown a component to release again.
    compo_ = Compo::Create("ws://127.0.0.1:1/");
    // 64 units are 3200 ms, so staying under 1000 shows that the release did not wait for the
    // sleeping thread.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(), 1000);
    EXPECT_TRUE(client->detached());
    EXPECT_EQ(queue_->Size(), 0u);
}

}  // namespace
