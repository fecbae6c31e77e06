/*
 * Tests the nick-name dialog from the name field to what an accepted name sets off. The host's
 * press opens the dialog, since a fresh user has no name, and a test then types a name and clicks
 * OK. A refused name puts a notice on the dialog and changes nothing else. An accepted one updates
 * the user, tells the host, which saves and opens the chat window, and makes a running connection
 * start again under the new name.
 */
#include <gtest/gtest.h>

#include "ChatScreensFixture.h"
#include "engine/audio/AudioEngine.h"

using namespace engine;

namespace {

class NickNameTest : public ChatScreensTest {
protected:
    void SetUp() override {
        ChatScreensTest::SetUp();
        // The frames have to be registered and loaded before the press below, which builds the
        // dialog from its layout.
        SpriteFrameCache::getInstance()->addFakeSheet("ccbResources/ui001.plist", {{"dialog_bg.png", {700, 450}},
                                                                                    {"btn_dialog_ok.png", {220, 80}},
                                                                                    {"btn_dialog_close.png", {72, 72}}});
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ccbResources/ui001.plist");
        ASSERT_TRUE(host->press());
        dialog = QVChatManager::GetNickNameDialog();
        ASSERT_NE(dialog, nullptr);
        held = dialog;  // an accepted name removes it
        frame();
    }
    // The name as typed into the field, then OK.
    void ok(const std::string& typed) {
        // Sets the text directly and so goes past the field's return key handling, which refuses
        // spaces where OK takes them out.
        dialog->GetNameField()->setText(typed);
        dialog->OnDialogClicked(nullptr);
    }
    // An empty string means that no notice is up.
    std::string notice() const { return dialog->GetNotice() ? dialog->GetNotice()->mMsgStr : ""; }
    void closeNotice() {
        // The click takes the notice off the dialog, so a reference is held to keep it alive for
        // the parent check afterwards.
        Ref<Dialog> shown(dialog->GetNotice());
        ASSERT_NE(shown.get(), nullptr);
        shown->onDialogClicked(shown->mClickBtn);
        EXPECT_EQ(dialog->GetNotice(), nullptr);
        EXPECT_EQ(shown->getParent(), nullptr);
    }

    DialogNickName* dialog = nullptr;
    Ref<DialogNickName> held;
};

TEST_F(NickNameTest, TheNameFieldSitsInItsHolderScaledAsItsModel) {
    EditBox* field = dialog->GetNameField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getParent(), Utils::getChildByTagRecursive(dialog, 14003));
    // The width is 350 times the 1.2 by which the layout scales its node 14004, that is 420; the
    // height of 60 is not scaled.
    EXPECT_EQ(field->getContentSize(), Size(350 * 1.2f, 60));
    EXPECT_EQ(field->getPosition(), Point(0, -11));
    EXPECT_EQ(field->getMaxLength(), 12);
    EXPECT_EQ(field->getPlaceHolder(), "Your name");
    EXPECT_EQ(field->getFontColor(), Color3B::BLACK);
    EXPECT_EQ(dialog->mMsgLabel->getString(), "Choose\na name");
}

TEST_F(NickNameTest, TooShortAndForbiddenNamesAreRefusedWithANotice) {
    // Connecting loads the forbidden words.
    ASSERT_TRUE(QVChatManager::Connect());
    struct Case {
        const char* typed;
        const char* notice;
    } cases[] = {
        {"a", "Too short"},
        {"\xea\xb0\x80", "Too short"},  // one Hangul syllable, three bytes
        {" a\t\n", "Too short"},
        {"xbadx", "Not allowed"},
    };
    // Length counts characters and not bytes, after blanks are taken out: the Hangul syllable is
    // three bytes but one character, and " a\t\n" comes down to "a". A forbidden word is found
    // inside a longer name as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ok(c.typed);
        EXPECT_EQ(notice(), c.notice);
        EXPECT_EQ(dialog->GetNotice()->getTag(), 14002);
        EXPECT_EQ(dialog->GetNotice()->getZOrder(), 100);
        EXPECT_EQ(QVChatManager::GetUserInfo().identifier, 0u) << "unchanged";
        EXPECT_EQ(QVChatManager::GetNickNameDialog(), dialog);
        // Needed before the next case, because OK does nothing while a notice is up.
        closeNotice();
    }
    // None of the refusals was passed on to the host.
    EXPECT_TRUE(host->calls.empty());
}

TEST_F(NickNameTest, WithANoticeUpTheNameAreaAndOkWait) {
    ok("a");
    Dialog* first = dialog->GetNotice();
    ASSERT_NE(first, nullptr);
    dialog->OnBtnInput(nullptr);
    frame();
    EXPECT_EQ(EditBoxHost::focused(), nullptr);
    // "b" is too short as well, so it would bring up a notice of its own if OK were not held back.
    ok("b");
    EXPECT_EQ(dialog->GetNotice(), first) << "no second notice";
    int notices = 0;
    // The comparison adds 1 for a child that carries the notice's tag and 0 for others.
    for (Node* child : dialog->getChildren()) notices += child->getTag() == 14002;
    EXPECT_EQ(notices, 1);
    closeNotice();
    dialog->OnBtnInput(nullptr);
    frame();
    EXPECT_EQ(EditBoxHost::focused(), dialog->GetNameField());
}

TEST_F(NickNameTest, TheReturnKeyWarnsOfSpacesAndOkTakesTheNameWithoutThem) {
    dialog->OnBtnInput(nullptr);
    frame();
    EditBoxHost::typeText("a b");
    // The return key refuses a name with a space and empties the field, so the user has to type it
    // again.
    EditBoxHost::pressReturn();
    frame();
    EXPECT_EQ(notice(), "No spaces");
    EXPECT_EQ(dialog->GetNameField()->getText(), "");
    closeNotice();

    // Two syllables pass; "a b" through OK is "ab".
    testsupport::FakeSocketIo* sockets = testsupport::defaultFakeSocketIo();
    // A joined connection is needed here, or the rename would have nothing to close and open
    // again.
    joinChannel(7);
    // Fetched before the rename, because socket() gives the new client once the chat has
    // reconnected.
    testsupport::FakeSocketIoClient* before = socket();
    ok("a b");
    EXPECT_EQ(dialog->GetNotice(), nullptr);
    EXPECT_EQ(QVChatManager::GetUserInfo().name, "ab");
    const int hash = StringUtil::GetHashCode("ab");
    // The hash is a signed int but the identifier is unsigned, and a negative hash has to be
    // compared, and searched for in the join message below, in its unsigned form.
    EXPECT_EQ(QVChatManager::GetUserInfo().identifier, static_cast<std::uint32_t>(hash));
    EXPECT_EQ(host->calls, std::vector<std::string>{"click:14998:0"});
    // Renamed and connected again under the new name.
    EXPECT_NE(std::find(before->calls().begin(), before->calls().end(), "disconnect()"), before->calls().end());
    advance(1.2);  // the component connects again a moment after the close
    ASSERT_NE(sockets->last(), before);
    // The new client has no handshake either, so the protocol is set again before it opens.
    JsonManager::Initialize(1);
    sockets->last()->fireOpen();
    frames(3);
    bool joined = false;
    // A later join overwrites the result of an earlier one, so the last join sent has to carry
    // both the new name and its hash.
    for (const auto& sent : sockets->last()->emitted())
        if (sent.first == "join")
            joined = sent.second.find("\"ab\"") != std::string::npos &&
                     sent.second.find(std::to_string(static_cast<std::uint32_t>(hash))) != std::string::npos;
    EXPECT_TRUE(joined);
    // The host saved the record and pressed again: the window.
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(QVChatManager::GetNickNameDialog(), nullptr);
    ASSERT_NE(QVChatManager::GetChatDialog(), nullptr);
    bool saved = false;
    // Looks for one write of the user data that holds the chat record and the new name together.
    // The arguments are optional strings, so the second is tested before it is read.
    for (const auto& call : testsupport::JavaSide::calls("QVGameProperty.setString"))
        if (call.args.size() > 1 && call.args[0] == std::optional<std::string>("userdata") && call.args[1] &&
            call.args[1]->find("\"chat_userinfo\"") != std::string::npos && call.args[1]->find("\"ab\"") != std::string::npos)
            saved = true;
    EXPECT_TRUE(saved);
}

TEST_F(NickNameTest, TwoHangulSyllablesAreAName) {
    // The other side of the length limit: two characters in six bytes are enough.
    ok("\xea\xb0\x80\xeb\x82\x98");
    EXPECT_EQ(dialog->GetNotice(), nullptr);
    EXPECT_EQ(QVChatManager::GetUserInfo().name, "\xea\xb0\x80\xeb\x82\x98");
}

TEST_F(NickNameTest, BeforeTheForbiddenWordsAreLoadedNoNameIsRefusedForThem) {
    // No test step has connected yet, so the chat's list is still empty although the game data
    // already has the word.
    ASSERT_TRUE(QVChatManager::GetSlangList().IsEmpty());
    ok("xbadx");
    EXPECT_EQ(dialog->GetNotice(), nullptr);
    EXPECT_EQ(QVChatManager::GetUserInfo().name, "xbadx");
}

TEST_F(NickNameTest, TheCloseButtonAndTheBackKeyReachTheHost) {
    // Forgets the sounds played while the dialog opened, so that the count below covers the back
    // key alone.
    AudioEngine::getInstance()->clearCalls();
    EXPECT_TRUE(QVChatManager::OnBackBtn());
    EXPECT_EQ(AudioEngine::getInstance()->calls("playEffect").size(), 1u);
    EXPECT_EQ(host->calls, std::vector<std::string>{"close:14998"});
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(QVChatManager::GetNickNameDialog(), nullptr);
    EXPECT_TRUE(host->isTouchEnabled());

    // Without a host it removes itself.
    auto* alone = dynamic_cast<DialogNickName*>(Utils::readNodeFromLayoutFile("ui/ui_dialog_nickname.ccbi", 0, 0));
    ASSERT_NE(alone, nullptr);
    Ref<DialogNickName> keepAlone(alone);
    // It needs a parent first, or the check that closing removes it would pass without proving
    // anything.
    scene->addChild(alone);
    alone->OnClose(nullptr);
    EXPECT_EQ(alone->getParent(), nullptr);
}

}  // namespace
