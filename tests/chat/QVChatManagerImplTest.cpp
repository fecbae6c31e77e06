/*
 * Tests the chat manager from the socket events it receives to the lines it lists and the packets
 * it emits, with a fake socket and game data built in place. Opening the connection sends the
 * join, and its two answers, join and members, complete it. Received chats are checked on arrival
 * and queued; each frame then moves one queued line to the list and on to the listeners, so tests
 * of received text run frames before they look. Both listeners write into one shared log, which
 * makes their order visible.
 */
#include "QVChatManagerImpl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataManager.h"
#include "JsonManager.h"
#include "QVChatCompo.h"
#include "StringUtil.h"
#include "UIMessageQueue.h"
#include "engine/base/Random.h"
#include "support/ChatListenerRecorder.h"
#include "support/DataManagerReset.h"
#include "support/FakeSocketIo.h"
#include "support/FrameDriver.h"
#include "support/QVChatManagerTestAccess.h"

namespace {

using Impl = QVChatManager::QVChatManagerImpl;
using Item = QVChatManager::ChatItem;
using testsupport::FrameDriver;

using RecordingListener = ChatListenerRecorder;

// Builds the game data the manager reads its repeat limit and its texts from. The texts are pasted
// in without escaping, so a caller must not pass quotes or backslashes.
std::string gameData(int repeatCount, const char* welcome = "Welcome to channel %s",
                     const char* repeat = "Say it at most %d times") {
    return std::string(R"({"setting":{"chat_count_prohibit_repeat_saying":)") + std::to_string(repeatCount) +
           R"(},"string":{"en":{"str.chat.msg.channel.welcome":")" + welcome +
           R"(","str.chat.notice.no.repeat":")" + repeat +
           R"(","str.chat.command.ban":"Banned: ","str.chat.command.unban":"Unbanned: ","str.chat.command.invalid":"Invalid command"}}})";
}

class QVChatManagerImplTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        QVChatManagerTestAccess::setTimeUnitMs(50);
        // The JSON helper finds nothing before it is initialized, so this has to precede the first
        // socket event.
        JsonManager::Initialize(1);
        loadData(3);
        QVChatManager::UserInfo user;
        user.name = "Me";
        user.identifier = static_cast<std::uint32_t>(StringUtil::GetHashCode("Me"));
        manager_ = new Impl(user);
        // The 2 is the limit of users in a channel, low enough for three members to exceed it;
        // 9999 is the highest room accepted.
        manager_->Initialize("ws://127.0.0.1:1/socket.io/?transport=websocket", 9999, 2, "tumbleroo", "others", 5);
        manager_->SetDialogDelegate(&window_);
        manager_->SetFloatingBarDelegate(&ticker_);
    }
    void TearDown() override {
        // Finalize comes before the release, and both come before the JSON helper is shut down.
        manager_->Finalize();
        manager_->release();
        JsonManager::Finalize();
        QVChatManagerTestAccess::setTimeUnitMs(1000);
        EngineTest::TearDown();
    }
    void loadData(int repeatCount, const char* welcome = "Welcome to channel %s") {
        // The reset drops all earlier game data, so the word list has to be filled again on each
        // load; tests also call this midway to change the repeat limit.
        DataManager* dm = DataManagerTestAccess::reset();
        dm->parseGameDataFromJSON(gameData(repeatCount, welcome).c_str());
        dm->getForbiddenStringTable() = {{"bad", "bad"}, {"ugly", "ugly"}};
    }
    testsupport::FakeSocketIoClient* connectOpen() {
        EXPECT_TRUE(manager_->Connect());
        testsupport::FakeSocketIoClient* client = sockets_.last();
        client->fireOpen();
        return client;
    }
    // Both answers: a joined channel.
    void join(testsupport::FakeSocketIoClient* client, const char* room = "lobby::0007") {
        // Either answer alone leaves the join half done; the members answer after it completes the
        // join and adds the welcome line.
        client->fireEvent("join", std::string(R"({"room":")") + room + "\"}");
        client->fireEvent("members", R"({"members":["a"]})");
    }
    // Builds a user chat as the server would send it. Values are pasted in unescaped, and the
    // default msgId belongs to no message that was sent.
    static std::string userChat(const std::string& msg, const std::string& name, const std::string& identifier,
                                const std::string& msgId = "5") {
        return R"({"msg":")" + msg + R"(","identifier":")" + identifier + R"(","name":")" + name +
               R"(","metadata":{"userGrade":"2","msgType":"user","msgId":")" + msgId + R"(","avatar":"9"}})";
    }
    // Leaves out the join that each open emits, so counts cover chat packets only.
    std::vector<std::string> chatEmits(testsupport::FakeSocketIoClient* client) {
        std::vector<std::string> out;
        for (const auto& e : client->emitted())
            if (e.first == "chat") out.push_back(e.second);
        return out;
    }

    testsupport::FakeSocketIo sockets_;
    // Declared before the two listeners, which are constructed with it.
    std::vector<std::string> log_;
    RecordingListener window_{"window", log_};
    RecordingListener ticker_{"ticker", log_};
    Impl* manager_ = nullptr;
};

TEST_F(QVChatManagerImplTest, ConnectRegistersTheElevenHandlersAndOpenJoins) {
    testsupport::FakeSocketIoClient* client = connectOpen();
    std::vector<std::string> ons;
    for (const std::string& call : client->calls())
        if (call.rfind("on(", 0) == 0) ons.push_back(call);
    // open, close and error appear twice: three registrations come first, then the eleven of the
    // test's name. The comparison covers their order too.
    EXPECT_EQ(ons, (std::vector<std::string>{"on(open)", "on(close)", "on(error)", "on(open)", "on(close)",
                                             "on(error)", "on(ping)", "on(pong)", "on(echo)", "on(chat)",
                                             "on(join)", "on(left)", "on(members)", "on(moveRoom)"}));
    ASSERT_EQ(client->emitted().size(), 1u);
    EXPECT_EQ(client->emitted()[0].first, "join");
    EXPECT_FALSE(manager_->GetSlangList().IsEmpty());
}

TEST_F(QVChatManagerImplTest, BothJoinAnswersInEitherOrderGiveOneWelcomeLine) {
    for (bool membersFirst : {true, false}) {
        log_.clear();
        // Ends the previous round's connection, as the next round needs a new one with a join
        // under way.
        manager_->Disconnect();
        testsupport::FakeSocketIoClient* client = connectOpen();
        if (membersFirst) client->fireEvent("members", R"({"members":["a","b"]})");
        client->fireEvent("join", R"({"room":"lobby::0007"})");
        if (!membersFirst) client->fireEvent("members", R"({"members":["a","b"]})");
        EXPECT_EQ(manager_->GetUserInfo().channel, 7);
        ASSERT_FALSE(manager_->GetChatList().empty());
        EXPECT_EQ(manager_->GetChatList().back()->text, "Welcome to channel 0007");
        EXPECT_EQ(manager_->GetChatList().back()->type, Item::CHAT_ITEM_WELCOME);
        EXPECT_FALSE(manager_->GetCompo()->GetFlags() &
                     (QVChatManager::QVChatCompo::COMPO_JOINING | QVChatManager::QVChatCompo::COMPO_JOIN_HALF));
        // With the join complete, another join answer is ignored: the channel stays 7 and no
        // second welcome line appears.
        const std::size_t lines = manager_->GetChatList().size();
        client->fireEvent("join", R"({"room":"0009"})");
        EXPECT_EQ(manager_->GetUserInfo().channel, 7) << "outside a join";
        EXPECT_EQ(manager_->GetChatList().size(), lines);
    }
}

TEST_F(QVChatManagerImplTest, RoomsAreReadFromTheLastPieceAndOutOfRangeOnesClose) {
    struct Case {
        const char* room;
        int channel;
    };
    // Only the text after the last :: is read as a number, so lobby::0042 and 0042 both give 42.
    for (const Case& c : {Case{"lobby::0042", 42}, Case{"0042", 42}, Case{"x::0012", 12}, Case{"x::0", 0}}) {
        manager_->Disconnect();
        testsupport::FakeSocketIoClient* client = connectOpen();
        client->fireEvent("join", std::string(R"({"room":")") + c.room + "\"}");
        EXPECT_EQ(manager_->GetUserInfo().channel, c.channel) << c.room;
    }
    // One above the highest room, one below zero and one too large for any integer type used here:
    // each ends the connection.
    for (const char* room : {"x::10000", "-3", "x::99999999999999999999"}) {
        manager_->Disconnect();
        testsupport::FakeSocketIoClient* client = connectOpen();
        // Set to something other than 0, so that the 0 checked below can only come from the
        // refusal.
        manager_->SetChannel(5);
        // Cleared after connecting, so the log holds just what the refusal causes: the ticker is
        // cleared first, then the window is told to check.
        log_.clear();
        client->fireEvent("join", std::string(R"({"room":")") + room + "\"}");
        EXPECT_EQ(manager_->GetUserInfo().channel, 0) << room;
        EXPECT_EQ(client->calls().back(), "disconnect()") << room;
        EXPECT_EQ(log_, (std::vector<std::string>{"ticker:clear", "window:check"})) << room;
    }
    manager_->Disconnect();
    testsupport::FakeSocketIoClient* client = connectOpen();
    client->fireEvent("members", R"({"members":["a","b","c"]})");
    EXPECT_EQ(client->calls().back(), "disconnect()") << "more members than maxUser";
}

TEST_F(QVChatManagerImplTest, TheListKeepsTwentyLines) {
    for (int i = 0; i < 21; ++i) {
        auto line = std::make_unique<Item>(Item::CHAT_ITEM_SYSTEM, std::to_string(i));
        // The result is the line's index in the list. From the twentieth line on it stays 19,
        // because each further line pushes out the oldest.
        EXPECT_EQ(manager_->PushChatItem(line), i < 20 ? i : 19);
    }
    EXPECT_EQ(manager_->GetChatList().size(), 20u);
    EXPECT_EQ(manager_->GetChatList().front()->text, "1");
    EXPECT_EQ(manager_->GetChatList().back()->text, "20");
}

TEST_F(QVChatManagerImplTest, CommandsBanUnbanAndAreNeverSent) {
    testsupport::FakeSocketIoClient* client = connectOpen();
    auto& bans = manager_->GetUserInfo().banList;
    manager_->SendInstantMessage("/ban Kim Lee");
    // Bans are kept as hashes of names, not as the names themselves.
    EXPECT_TRUE(bans.count(StringUtil::GetHashCode("Kim")) && bans.count(StringUtil::GetHashCode("Lee")));
    EXPECT_EQ(manager_->GetChatList().back()->text, "Banned: Kim Lee ");
    const std::size_t lines = manager_->GetChatList().size();
    // Banning oneself and a command without names both do nothing, not even add a line; leading
    // spaces do not hide the command.
    manager_->SendInstantMessage("/ban Me");
    manager_->SendInstantMessage("  /ban");
    EXPECT_EQ(manager_->GetChatList().size(), lines);
    EXPECT_FALSE(bans.count(StringUtil::GetHashCode("Me")));
    // Commands ignore case, and the answer lists only names that were in fact banned, so Nobody is
    // left out.
    manager_->SendInstantMessage("/UNBAN Kim Nobody");
    EXPECT_EQ(manager_->GetChatList().back()->text, "Unbanned: Kim ");
    EXPECT_FALSE(bans.count(StringUtil::GetHashCode("Kim")));
    manager_->SendInstantMessage("/xyz foo");
    EXPECT_EQ(manager_->GetChatList().back()->text, "Invalid command");
    EXPECT_TRUE(chatEmits(client).empty());
}

TEST_F(QVChatManagerImplTest, TheRepeatGuardBlocksTheFourthNearRepeatUnlessOff) {
    testsupport::FakeSocketIoClient* client = connectOpen();
    // The limit is 3, so three copies go out and the fourth is answered with the notice in the
    // local list.
    for (int i = 0; i < 4; ++i) manager_->SendInstantMessage("hello big world");
    EXPECT_EQ(chatEmits(client).size(), 3u);
    EXPECT_EQ(manager_->GetChatList().back()->text, "Say it at most 3 times");

    loadData(0);
    for (int i = 0; i < 6; ++i) manager_->SendInstantMessage("hello big world");
    // The 3 sent before plus all 6 of this loop.
    EXPECT_EQ(chatEmits(client).size(), 9u) << "count 0: the guard is off";
}

TEST_F(QVChatManagerImplTest, SentTextIsMaskedAndEmptyMasksSendNothing) {
    testsupport::FakeSocketIoClient* client = connectOpen();
    // Runs of separators shrink to one space and the forbidden word turns into stars: the comma
    // with two spaces becomes a space, and so does the semicolon.
    manager_->SendInstantMessage("hi,  bad;word");
    // Nothing but separators leaves an empty text, so nothing is sent.
    manager_->SendInstantMessage(" ,;: ");
    // This long text sends nothing either; together with the line above it explains why one packet
    // is expected from three calls.
    manager_->SendInstantMessage(std::string(3000, 'x'));
    const auto sent = chatEmits(client);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find(R"("msg":"hi *** word")"), std::string::npos) << sent[0];
    EXPECT_EQ(manager_->PendingCount(), 1u) << "no copy of what was not sent";
}

TEST_F(QVChatManagerImplTest, BannedSendersNeverReachTheList) {
    testsupport::FakeSocketIoClient* client = connectOpen();
    auto& bans = manager_->GetUserInfo().banList;
    // Identifiers are compared as signed 32-bit numbers: 3000000000 wraps to -1294967296, so this
    // one entry stops both spellings below.
    bans.insert(-1294967296);
    // An identifier of 0 never counts as banned, even with 0 in the list, so the third message
    // gets through.
    bans.insert(0);
    client->fireEvent("chat", userChat("one", "Bob", "3000000000"));
    client->fireEvent("chat", userChat("two", "Bob", "-1294967296"));
    client->fireEvent("chat", userChat("three", "Eve", "0"));
    // One line is taken per frame, so four frames would be enough to show all three messages if
    // the bans failed.
    FrameDriver::frames(4);
    ASSERT_EQ(manager_->GetChatList().size(), 1u);
    EXPECT_EQ(manager_->GetChatList()[0]->text, "three");
    EXPECT_EQ(manager_->GetChatList()[0]->grade, 2);
    EXPECT_EQ(manager_->GetChatList()[0]->avatar, 9);
}

TEST_F(QVChatManagerImplTest, ReceivedChatsNeedTheirFieldsAndAreCut) {
    testsupport::FakeSocketIoClient* client = connectOpen();
    // Each of these five is refused: no metadata, empty text, empty type, a user message without
    // its sender fields, and an unknown type.
    client->fireEvent("chat", R"({"msg":"x"})");
    client->fireEvent("chat", R"({"msg":"","metadata":{"msgType":"system"}})");
    client->fireEvent("chat", R"({"msg":"x","metadata":{"msgType":""}})");
    client->fireEvent("chat", R"({"msg":"x","metadata":{"msgType":"user"}})");
    client->fireEvent("chat", R"({"msg":"x","metadata":{"msgType":"weird"}})");
    // Looked at before a frame runs: refused messages never get as far as the queue.
    EXPECT_EQ(manager_->GetQueue()->Size(), 0u);
    // Metadata is also accepted as a string that holds the object as JSON text.
    client->fireEvent("chat", R"({"msg":"n","metadata":"{\"msgType\":\"notice\"}"})");
    // Each field is longer than its limit, and the message is kept but cut: text to 1024, name to
    // 64 and identifier to 16 characters.
    client->fireEvent("chat", userChat(std::string(5000, 'm'), std::string(100, 'n'), std::string(30, '1')));
    FrameDriver::frames(3);
    ASSERT_EQ(manager_->GetChatList().size(), 2u);
    EXPECT_EQ(manager_->GetChatList()[0]->type, Item::CHAT_ITEM_NOTICE);
    EXPECT_EQ(manager_->GetChatList()[1]->text.size(), 1024u);
    EXPECT_EQ(manager_->GetChatList()[1]->name.size(), 64u);
    EXPECT_EQ(manager_->GetChatList()[1]->identifier.size(), 16u);
}

TEST_F(QVChatManagerImplTest, OwnEchoFreesThePendingCopyAndTheOldestGoesBeyond64) {
    testsupport::FakeSocketIoClient* client = connectOpen();
    engine::Random::script({77u});
    manager_->SendInstantMessage("first words");
    EXPECT_TRUE(manager_->IsPending(77u));
    // The echo carries the id of the pending copy, 77. The copy is freed on arrival, but the line
    // needs a frame to show.
    client->fireEvent("chat", userChat("first words", "Me", "1", "77"));
    EXPECT_FALSE(manager_->IsPending(77u));
    FrameDriver::frames(2);
    EXPECT_EQ(manager_->GetChatList().back()->text, "first words") << "the echo is shown";

    // Turns off the repeat guard, which could otherwise hold back some of the 65 similar messages.
    loadData(0);
    std::vector<std::uint32_t> ids;
    // Ids 1000 to 1064. With room for 64 copies, the last send pushes out the oldest, 1000.
    for (std::uint32_t i = 0; i < 65; ++i) ids.push_back(1000 + i);
    engine::Random::script(ids);
    for (int i = 0; i < 65; ++i) manager_->SendInstantMessage("message " + std::to_string(i));
    EXPECT_EQ(manager_->PendingCount(), 64u);
    EXPECT_FALSE(manager_->IsPending(1000u));
    EXPECT_TRUE(manager_->IsPending(1064u));

    manager_->Disconnect();
    manager_->SendInstantMessage("nobody hears");
    EXPECT_EQ(manager_->PendingCount(), 64u) << "nothing kept while not connected";
}

TEST_F(QVChatManagerImplTest, BrokenFormatTextsShowUnformatted) {
    // The text asks for two values where only the channel is supplied, so it is shown as it stands
    // instead of being formatted.
    loadData(3, "%s%s");
    testsupport::FakeSocketIoClient* client = connectOpen();
    join(client);
    EXPECT_EQ(manager_->GetChatList().back()->text, "%s%s");
}

TEST_F(QVChatManagerImplTest, TheSixthErrorClearsTheTickerAndDisconnects) {
    testsupport::FakeSocketIoClient* client = connectOpen();
    // Five errors are tolerated without a word to the listeners; the sixth ends the connection.
    for (int i = 0; i < 5; ++i) client->fireEvent("error", "e");
    EXPECT_TRUE(log_.empty());
    client->fireEvent("error", "e");
    EXPECT_EQ(log_, std::vector<std::string>{"ticker:clear"});
    EXPECT_EQ(client->calls().back(), "disconnect()");
    // The event handlers are taken off the client as well, shown here by the one registered last.
    EXPECT_NE(std::find(client->calls().begin(), client->calls().end(), "off(moveRoom)"), client->calls().end());
}

TEST_F(QVChatManagerImplTest, QueuedLinesReachTheListenersOnePerFrameWindowFirst) {
    for (int i = 0; i < 10; ++i)
        QVChatManager::SendMessageToUIThread(new Item(Item::CHAT_ITEM_SYSTEM, std::to_string(i)));
    for (int frame = 0; frame < 10; ++frame) {
        // Cleared before each frame, so the comparison proves that a frame delivers exactly one
        // line, to the window first and then to the ticker.
        log_.clear();
        FrameDriver::frame();
        const std::string n = std::to_string(frame);
        EXPECT_EQ(log_, (std::vector<std::string>{"window:1:" + n + ":" + n, "ticker:1:" + n + ":" + n}));
    }
}

TEST_F(QVChatManagerImplTest, RenamingWithAnOpenSocketReconnectsUnderTheNewName) {
    testsupport::FakeSocketIoClient* client = connectOpen();
    join(client);
    // Empties the list, leaves the channel and closes the socket at once; the new connection waits
    // for the close to be reported.
    manager_->ResetUserName("Neo");
    EXPECT_TRUE(manager_->GetChatList().empty());
    EXPECT_EQ(manager_->GetUserInfo().channel, 0);
    EXPECT_EQ(client->calls().back(), "disconnect()");
    client->fireClose();
    // Long enough to pass the 0.1 s between the close and the new connect.
    FrameDriver::advance(0.2f, 0.05f);
    ASSERT_EQ(sockets_.clients().size(), 2u) << "connected again 0.1 s after the close";
    sockets_.last()->fireOpen();
    // The new name travels in the join body sent when the second connection opens.
    EXPECT_NE(sockets_.last()->emitted().back().second.find(R"("name":"Neo")"), std::string::npos);
}

TEST_F(QVChatManagerImplTest, PauseHoldsTheWatchdogAndResumeRefreshesTheWindow) {
    testsupport::FakeSocketIoClient* client = connectOpen();
    manager_->OnApplicationPause(true);
    // The connection is lost while paused. Clearing the log afterwards leaves only what resuming
    // does.
    client->setOpen(false);
    log_.clear();
    manager_->OnApplicationPause(false);
    EXPECT_EQ(log_, std::vector<std::string>{"window:check"});
}

}  // namespace
