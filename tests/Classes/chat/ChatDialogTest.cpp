/*
 * Exercises the chat window from outside: button handlers are called directly, lines arrive
 * through a fake socket, and typing comes from a keyboard host that the tests control. WindowTest
 * opens the window by pressing the host's button and collects what the socket was sent. Tests step
 * time with frame(), frames() and advance(), because notices, new rows and the keyboard appear on
 * later frames. A check placed before or after such a step is therefore part of what the test
 * proves.
 */
#include <gtest/gtest.h>

#include "ChatScreensFixture.h"
#include "NoloTableView.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/ui/TableCell.h"

using namespace engine;
using Item = QVChatManager::ChatItem;

namespace {

class WindowTest : public ChatScreensTest {
protected:
    ChatDialog* open() {
        name("Kim");
        // A fatal assertion cannot be used in a function that returns a value, so a failed press
        // still returns whatever GetChatDialog() gives. Some callers check it for null themselves.
        EXPECT_TRUE(host->press());
        return QVChatManager::GetChatDialog();
    }
    // Past the 0.2 s in which the buttons do not answer.
    ChatDialog* openReady() {
        ChatDialog* window = open();
        advance(0.25);
        return window;
    }
    static bool dispatching() { return Director::getInstance()->getTouchDispatcher()->isDispatchEvents(); }
    std::vector<std::string> emitted(const std::string& event) const {
        std::vector<std::string> out;
        // With no socket the list is empty, just as when nothing was sent. An empty result alone
        // does not show that a connection existed.
        if (testsupport::FakeSocketIoClient* client = socket())
            for (const auto& sent : client->emitted())
                if (sent.first == event) out.push_back(sent.second);
        return out;
    }
    // The editing events the keyboard sends, a frame after each.
    void edit(EditBox* box, const std::string& text, bool returnKey, bool confirmed) {
        // Return and the end of editing are separate events: returnKey false with confirmed false
        // plays a user who leaves the keyboard without submitting.
        box->openKeyboard();
        frame();
        EditBoxHost::typeText(text);
        if (returnKey) EditBoxHost::pressReturn();
        EditBoxHost::endEditing(confirmed);
        frame();
    }
};

TEST_F(WindowTest, CloseDoesNothingForTheFirstMomentThenReachesTheHost) {
    ChatDialog* window = open();
    ASSERT_NE(window, nullptr);
    window->OnBtnClose(nullptr);
    EXPECT_TRUE(host->calls.empty());
    EXPECT_EQ(QVChatManager::GetChatDialog(), window);
    advance(0.25);
    // Closing takes the window off its parent, which may drop the last reference; this one keeps
    // it alive for the getParent() check below.
    Ref<ChatDialog> keep(window);
    window->OnBtnClose(nullptr);
    EXPECT_EQ(host->calls, std::vector<std::string>{"close:14999"});
    EXPECT_EQ(window->getParent(), nullptr);
    EXPECT_TRUE(host->isTouchEnabled());
}

TEST_F(WindowTest, TheListFillsTheHeightLeftAndNarrowScreensShrinkTheWindow) {
    ChatDialog* window = open();
    // 640 - 80 (top bar) - 100 (bottom model) - 110 - 42.
    EXPECT_EQ(window->GetListSize(), Size(1094, 308));
    EXPECT_FLOAT_EQ(window->getScale(), 1.f);
    Node* bottom = Utils::getChildByTagRecursive(window, 14300);
    // The bottom part hangs below the bar and the list, with y counted downwards as negative: -(80
    // + 308 + 100) = -488.
    EXPECT_FLOAT_EQ(bottom->getPositionY(), 0 - 80 - 308 - 100);
    ASSERT_NE(window->GetTableView(), nullptr);
    EXPECT_EQ(window->GetTableView()->getViewSize(), Size(1094, 308));
    QVChatManager::HideChatDialog();

    // Half height, on a 4:3 screen.
    useFrame(1024, 768);
    auto* half = dynamic_cast<ChatDialog*>(Utils::readNodeFromLayoutFile("ui/ui_dialog_chat.ccbi", 568, 620));
    ASSERT_NE(half, nullptr);
    half->SetDialogType(QVChatManager::CHAT_DIALOG_HALF);
    half->SetAnchorPositionFromBottom(110);
    host->addChild(half);
    // Half mode takes half of the 350 and then the same 42 as above: 175 - 42 = 133.
    EXPECT_FLOAT_EQ(half->GetListSize().height, 350 * 0.5f - 42);
    // The scale is the screen's aspect ratio over 1.775: 1024 / 768 = 1.3333, which gives 0.7512.
    EXPECT_NEAR(half->getScale(), (1024.f / 768.f) / 1.775f, 1e-6);
    EXPECT_NEAR(half->getScale(), 0.751f, 0.001f);
}

TEST_F(WindowTest, TheChannelFieldTakesOnlyChannelsInRange) {
    joinChannel(7);
    ChatDialog* window = openReady();
    EditBox* field = window->GetChannelField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getText(), "Channel 7");
    EXPECT_EQ(field->getPlaceHolder(), "1~9999");
    EXPECT_EQ(field->getMaxLength(), 6);

    struct Case {
        const char* typed;
        bool refused;
    } refused[] = {{"0", true}, {"10000", true}, {"4a", false}, {"", false}};
    // 0 and 10000 sit just outside 1~9999 and post a notice each. Text that is not a number, or is
    // empty, restores the field silently. None of the four may send moveRoom.
    for (const Case& c : refused) {
        SCOPED_TRACE(c.typed);
        field->setText(c.typed);
        window->editBoxReturn(field);
        EXPECT_EQ(field->getText(), "Channel 7");
        EXPECT_TRUE(emitted("moveRoom").empty());
        EXPECT_EQ(window->QueuedCount(), c.refused ? 1u : 0u) << "channels out of range are posted";
        // Lets the posted notice drain, so the next case counts from an empty queue.
        frame();
    }
    // Through the keyboard.
    window->onBtnChannel(nullptr);
    // Waits out the delay between pressing the button and the keyboard opening.
    advance(0.6);
    edit(field, "42", true, true);
    ASSERT_EQ(emitted("moveRoom").size(), 1u);
    // The channel number goes out padded to four digits, so 42 is sent as "0042".
    EXPECT_NE(emitted("moveRoom")[0].find("\"room\":\"0042\""), std::string::npos) << emitted("moveRoom")[0];

    // An edit that ends without the return key puts the channel back.
    advance(0.6);
    window->onBtnChannel(nullptr);
    advance(0.6);
    edit(field, "55", false, false);
    // No answer to the earlier moveRoom is fired here, so the current channel is still 7 even
    // though 42 was asked for. The count below stays at 1, which shows that 55 was not sent.
    EXPECT_EQ(field->getText(), "Channel 7");
    EXPECT_EQ(emitted("moveRoom").size(), 1u);
}

TEST_F(WindowTest, AJoinFailureLeavesTheFieldOnTheCurrentChannel) {
    ChatDialog* window = open();
    EXPECT_EQ(window->GetChannelField()->getText(), "") << "channel 0";
    // Puts text in the field as if the user had asked for channel 42. The failure must replace it
    // with the current channel's text, which is empty for channel 0, and post one notice.
    window->GetChannelField()->setText("Channel 42");
    window->OnChatMessage(QVChatManager::CHAT_MSG_JOIN_FAILED, 0, nullptr);
    EXPECT_EQ(window->GetChannelField()->getText(), "");
    EXPECT_EQ(window->QueuedCount(), 1u);
    frame();
    EXPECT_EQ(window->QueuedCount(), 0u) << "drained one a frame";
}

TEST_F(WindowTest, UserLinesAreWrappedToTheRow) {
    // "Kim" + " " + 150 code points at 15 points each: 2310 wide, so
    // maxChars = (int)(1094 / (15 x 1.2)) = 60.
    std::string word(150, 'w');
    std::string text = word;
    ChatDialog::InsertNewLine(text, "Kim");
    // The 150 characters split into 56, 56 and 38, and the last piece gets a trailing space. Two
    // breaks make three lines.
    EXPECT_EQ(text, word.substr(0, 56) + "\n" + word.substr(56, 56) + "\n" + word.substr(112) + " ");
    EXPECT_EQ(ChatDialog::GetLineCount(text), 3);

    // A short line is left as it is, and so is text that already has a break, even with 200
    // characters in a row. In the third case the break falls after the space between the words
    // rather than inside the second one.
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"short line", "short line"},
        {"already\nbroken " + std::string(200, 'x'), "already\nbroken " + std::string(200, 'x')},
        {std::string(40, 'a') + " " + std::string(30, 'b'), std::string(40, 'a') + " \n" + std::string(30, 'b') + " "},
    };
    for (Case& c : cases) {
        ChatDialog::InsertNewLine(c.in, "Kim");
        EXPECT_EQ(c.in, c.out);
    }
    // Empty text counts as no lines, not one.
    EXPECT_EQ(ChatDialog::GetLineCount(""), 0);
}

TEST_F(WindowTest, ALongLineArrivingWhileOpenGetsATallerRowAndClosedLinesStayAsTheyCame) {
    joinChannel(7);
    const std::string word(150, 'w');
    socket()->fireEvent("chat", userLine(word, "Lee"));  // before the window
    frames(3);
    ChatDialog* window = open();
    socket()->fireEvent("chat", userLine(word, "Kim"));
    frames(3);
    const auto& list = QVChatManager::GetChatList();
    ASSERT_GE(list.size(), 3u);
    // The last entry arrived with the window open and was wrapped on arrival. The one before it
    // came earlier and keeps its single line, since opening the window does not wrap it
    // afterwards.
    const std::size_t last = list.size() - 1;
    EXPECT_EQ(ChatDialog::GetLineCount(list[last]->text), 3);
    EXPECT_EQ(ChatDialog::GetLineCount(list[last - 1]->text), 1) << "arrived while closed";
    NoloTableView* table = window->GetTableView();
    // Three lines of 32 plus 8 make a row of 104. An index past the end of the list, such as 99,
    // gets the plain height of 32 instead of failing.
    EXPECT_EQ(window->tableCellSizeForIndex(table, static_cast<unsigned>(last)), Size(1094, 3 * 32 + 8));
    EXPECT_EQ(window->tableCellSizeForIndex(table, 99), Size(1094, 32));
    EXPECT_EQ(window->numberOfCellsInTableView(table), list.size());
}

TEST_F(WindowTest, ThePlaceholderShowsTheConnectionAndSendingOnlyRetriesWhileNotReady) {
    ChatDialog* window = openReady();
    EditBox* message = window->GetMessageField();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getPlaceHolder(), "No connection");
    EXPECT_EQ(message->getMaxLength(), 200);
    const std::size_t sockets = testsupport::defaultFakeSocketIo()->clients().size();
    // While not connected, Send asks for a new connection and leaves the message field alone: one
    // more client exists, no box has the focus, and touches are still delivered.
    window->onBtnSend(nullptr);
    frame();
    EXPECT_EQ(testsupport::defaultFakeSocketIo()->clients().size(), sockets + 1) << "retried";
    EXPECT_EQ(EditBoxHost::focused(), nullptr) << "no keyboard";
    EXPECT_TRUE(dispatching());
    window->CheckAvailable();
    EXPECT_EQ(message->getPlaceHolder(), "Connecting") << "in use, the socket not open yet";
    JsonManager::Initialize(1);
    // Opening the socket is followed by CheckAvailable(), after which the placeholder moves from
    // "Connecting" to its ready text.
    socket()->fireOpen();
    window->CheckAvailable();
    EXPECT_EQ(message->getPlaceHolder(), "Touch to chat");
}

TEST_F(WindowTest, EditingTheMessageSendsItAndEmptiesTheField) {
    joinChannel(7);
    ChatDialog* window = openReady();
    EditBox* message = window->GetMessageField();
    message->setText("left over");
    // Old text is cleared and touches stop at once, but the editing flag is only checked a frame
    // later, when the keyboard is open.
    window->onBtnSend(nullptr);
    EXPECT_EQ(message->getText(), "");
    EXPECT_FALSE(dispatching()) << "touches wait for the keyboard";
    frame();
    EXPECT_TRUE(window->HasFlags(ChatDialog::FLAG_EDITING));
    EditBoxHost::typeText("hello all");
    EditBoxHost::pressReturn();
    // Return sends the message and empties the field while editing goes on. The flag falls only
    // after endEditing(), and touches are checked 0.6 s after that.
    frame();
    EXPECT_EQ(message->getText(), "");
    ASSERT_EQ(emitted("chat").size(), 1u);
    EXPECT_NE(emitted("chat")[0].find("hello all"), std::string::npos);
    EditBoxHost::endEditing(true);
    frame();
    EXPECT_FALSE(window->HasFlags(ChatDialog::FLAG_EDITING));
    advance(0.6);
    EXPECT_TRUE(dispatching());
}

TEST_F(WindowTest, ClosingDuringTheKeyboardDelayGivesTheTouchesBack) {
    ChatDialog* window = openReady();
    window->onBtnChannel(nullptr);
    EXPECT_FALSE(dispatching());
    advance(0.2);
    EXPECT_FALSE(dispatching());
    // A dialog opening closes the window meanwhile.
    QVChatManager::HideChatDialog();
    EXPECT_TRUE(dispatching());
    // This is 0.7 s after the press, longer than the 0.6 s other tests allow for the keyboard, so
    // a delayed step left over from the closed window would show up as touches switched off again.
    advance(0.5);
    EXPECT_TRUE(dispatching());
}

TEST_F(WindowTest, RowsShowTheSenderInTheGradesColourAndSystemLinesWithoutAvatar) {
    open();
    struct Case {
        const char* text;
        const std::string* name;
        unsigned avatar;
        Color3B color;
        bool avatarShown;
        const char* frame;
        const char* shown;
    };
    // Blanks, the tab and the newline are dropped from the sender, so the row shows "[Kim]".
    const std::string sender = " K\ti m\n";
    const unsigned kim = static_cast<unsigned>(StringUtil::GetHashCode("costume.kim"));
    // The first avatar is the hash of a costume's name and finds its icon; 777 matches none and
    // falls back to m55_i.png. A null name marks a system line, which has no bracketed sender, its
    // own colour and a hidden avatar.
    const Case cases[] = {
        {"hi", &sender, kim, Color3B(120, 220, 255), true, "icon_kim.png", "[Kim] hi"},
        {"hi", &sender, 777, Color3B(120, 220, 255), true, "m55_i.png", "[Kim] hi"},
        {"server", nullptr, 0, Color3B(255, 220, 0), false, "m55_i.png", "server"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        auto* cell = dynamic_cast<ChatDialogCell*>(Utils::readNodeFromLayoutFile("ui/ui_cell_chatdlg.ccbi", 0, 0));
        ASSERT_NE(cell, nullptr);
        host->addChild(cell);
        cell->SetItem(c.text, 2, c.name, c.avatar, Size(1094, 40));
        auto* label = dynamic_cast<LabelTTF*>(cell->getChildByTag(14402));
        auto* avatar = dynamic_cast<Sprite*>(cell->getChildByTag(14401));
        EXPECT_EQ(label->getString(), c.shown);
        EXPECT_EQ(label->getColor(), c.color);
        EXPECT_EQ(avatar->isVisible(), c.avatarShown);
        EXPECT_TRUE(avatar->isFrameDisplayed(SpriteFrameCache::getInstance()->spriteFrameByName(c.frame)));
        cell->removeFromParent();
    }
    // Several lines: the avatar moves up to the first.
    auto* cell = dynamic_cast<ChatDialogCell*>(Utils::readNodeFromLayoutFile("ui/ui_cell_chatdlg.ccbi", 0, 0));
    host->addChild(cell);
    auto* avatar = dynamic_cast<Sprite*>(cell->getChildByTag(14401));
    const float y = avatar->getPositionY();
    cell->SetItem("one\ntwo\nthree", 2, &sender, 0, Size(1094, 104));
    // The row is 3 * 32 + 8 = 104 high. At a scale of 1 the avatar rises by 104 - 30 - 5 = 69,
    // which puts it beside the first line.
    EXPECT_FLOAT_EQ(avatar->getPositionY(), y + 104 - 30 * avatar->getScaleY() - 5);
}

TEST_F(WindowTest, TenLinesInOneFrameBecomeRowsOneAFrame) {
    joinChannel(7);
    ChatDialog* window = open();
    // Joining the channel may already have left lines in the list, so rows are counted from here.
    const std::size_t before = QVChatManager::GetChatList().size();
    for (int i = 0; i < 10; ++i) socket()->fireEvent("chat", userLine("line " + std::to_string(i), "Lee"));
    // The ten lines arrive together, yet the table grows by exactly one row a frame. After frame i
    // the newest row has index before + i - 1, and it must already have a cell.
    for (std::size_t i = 1; i <= 10; ++i) {
        frame();
        EXPECT_EQ(window->numberOfCellsInTableView(window->GetTableView()), before + i);
        EXPECT_NE(window->GetTableView()->cellAtIndex(static_cast<unsigned>(before + i - 1)), nullptr) << i;
    }
}

}  // namespace
