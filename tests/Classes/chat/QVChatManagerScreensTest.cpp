/*
 * Tests how the chat's manager opens, places, closes and forgets its screens. A press on the host
 * asks for the chat, and the manager answers with the nick-name dialog for a user without a name,
 * the window for one with a name, or nothing while the chat is off. While a screen is up the
 * manager keeps pointers to it, and the tests check that these are cleared however the screen
 * goes: hidden, closed by the back key, or destroyed with its scene. The ticker is tested for its
 * place on different screens and for staying a single one.
 */
#include <gtest/gtest.h>

#include "ChatScreensFixture.h"
#include "engine/base/Random.h"

using namespace engine;

namespace {

using Screens = ChatScreensTest;

TEST_F(Screens, TheFourLoadersAreRegisteredAndTheLayoutsLoadWithEveryTag) {
    QVChatManager::Initialize(9999, 100, "tumbleroo", "others", kFadeTime);  // a second time is harmless
    EXPECT_NE(QVChatManager::GetChatManager(), nullptr);

    Ref<Node> window(Utils::readNodeFromLayoutFile("ui/ui_dialog_chat.ccbi", 0, 0));
    // The cast to the chat's own class shows that its loader built the root; a plain node from the
    // layout would give null here.
    ASSERT_NE(dynamic_cast<ChatDialog*>(window.get()), nullptr);
    for (int tag : {14110, 14120, 14121, 14130, 14200, 14210, 14300, 14301, 14310, 14311, 14320})
        EXPECT_NE(Utils::getChildByTagRecursive(window, tag), nullptr) << tag;
    Ref<Node> cell(Utils::readNodeFromLayoutFile("ui/ui_cell_chatdlg.ccbi", 0, 0));
    ASSERT_NE(dynamic_cast<ChatDialogCell*>(cell.get()), nullptr);
    EXPECT_NE(dynamic_cast<Sprite*>(Utils::getChildByTagRecursive(cell, 14401)), nullptr);
    EXPECT_NE(dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(cell, 14402)), nullptr);
    Ref<Node> bar(Utils::readNodeFromLayoutFile("ui/ui_floating_chat.ccbi", 0, 0));
    ASSERT_NE(dynamic_cast<ChatFloatingBar*>(bar.get()), nullptr);
    EXPECT_NE(dynamic_cast<Scale9Sprite*>(Utils::getChildByTagRecursive(bar, 14501)), nullptr);
    for (int tag : {14500, 14510, 14511, 14512, 14520, 14521, 14522})
        EXPECT_NE(Utils::getChildByTagRecursive(bar, tag), nullptr) << tag;
    Ref<Node> nick(Utils::readNodeFromLayoutFile("ui/ui_dialog_nickname.ccbi", 0, 0));
    auto* dialog = dynamic_cast<DialogNickName*>(nick.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->mTitleLabel.get(), nullptr);
    EXPECT_NE(dialog->mMsgLabel.get(), nullptr);
    EXPECT_NE(dialog->mBtnLabel.get(), nullptr);
    EXPECT_NE(dialog->mCloseBtn.get(), nullptr);
    EXPECT_NE(dialog->mClickBtn.get(), nullptr);
    EXPECT_NE(dialog->mBlockLayer.get(), nullptr);
    for (int tag : {787, 14003, 14004}) EXPECT_NE(Utils::getChildByTagRecursive(nick, tag), nullptr) << tag;
    // The name field takes its scale from this node, so a change in the layout also changes the
    // field's width of 350 x 1.2.
    EXPECT_FLOAT_EQ(Utils::getChildByTagRecursive(nick, 14004)->getScaleX(), 1.2f);
}

TEST_F(Screens, WithTheChatOffNothingOpensAndTheTickerWaitsForTheNextHide) {
    QVChatManager::AddChatBar(host, 60, 640, 95, QVChatManager::CHAT_BAR_DEFAULT);
    ChatFloatingBar* bar = chatBarOf(host);
    ASSERT_NE(bar, nullptr);
    Node* root = bar->getChildByTag(ChatFloatingBar::kRootTag);
    QVChatManager::GetUserInfo().chatOn = false;
    name("Kim");
    // The user has a name, so it is the switch alone that refuses. The host gets its touches back,
    // but the ticker was hidden on the way and returns only with HideChatDialog.
    EXPECT_FALSE(host->press());
    EXPECT_FALSE(chatUp());
    EXPECT_TRUE(host->isTouchEnabled());
    EXPECT_FALSE(root->isVisible());
    QVChatManager::HideChatDialog();
    EXPECT_TRUE(root->isVisible());
    // Switched on again so that the user record is not left with the chat off.
    QVChatManager::GetUserInfo().chatOn = true;
}

TEST_F(Screens, AFreshUserGetsTheNickNameDialogAndAfterANameTheWindow) {
    ASSERT_EQ(QVChatManager::GetUserInfo().identifier, 0u);
    ASSERT_TRUE(host->press());
    DialogNickName* nick = QVChatManager::GetNickNameDialog();
    ASSERT_NE(nick, nullptr);
    EXPECT_EQ(host->getChildByTag(14998), nick);
    // The dialog sits in the middle of the 1136 x 640 design area.
    EXPECT_EQ(nick->getPosition(), Point(568, 320));
    EXPECT_EQ(nick->getZOrder(), 99);
    EXPECT_EQ(nick->mMsgStr, "Choose\na name");
    EXPECT_EQ(nick->mTitleStr, "Nick name");
    // The manager remembers the host while the dialog is up; once the window is open this is null
    // again, as checked below.
    EXPECT_EQ(manager()->GetBaseCaller(), host);
    EXPECT_FALSE(host->isTouchEnabled());

    // Its close hands the touches back.
    nick->OnClose(nullptr);
    EXPECT_EQ(host->calls, std::vector<std::string>{"close:14998"});
    EXPECT_FALSE(chatUp());
    EXPECT_TRUE(host->isTouchEnabled());

    name("Kim");
    ASSERT_TRUE(host->press());
    ChatDialog* window = QVChatManager::GetChatDialog();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(host->getChildByTag(14999), window);
    // Centred across, and 20 below the top: 640 - 20 = 620.
    EXPECT_EQ(window->getPosition(), Point(568, 620));
    EXPECT_EQ(window->getZOrder(), 99);
    EXPECT_EQ(manager()->GetDialogDelegate(), window);
    EXPECT_EQ(manager()->GetBaseCaller(), nullptr);

    // Hiding takes it off the host and forgets it.
    Ref<ChatDialog> keep(window);
    // The reference taken above keeps the window alive, so its parent can still be asked for after
    // it has left the host.
    QVChatManager::HideChatDialog();
    EXPECT_EQ(window->getParent(), nullptr);
    EXPECT_EQ(QVChatManager::GetChatDialog(), nullptr);
    EXPECT_EQ(manager()->GetDialogDelegate(), nullptr);
}

TEST_F(Screens, AHostThatIsNoNodeGetsNothingAndKeepsItsTouches) {
    // Has both delegate interfaces but is no node, so there is nothing to add a screen to.
    struct Listener : ChatDialogDelegate, DialogNickNameDelegate {} listener;
    EXPECT_FALSE(QVChatManager::ShowChatDialog(&listener, &listener, Size(1136, 640), 20, 110, 2));
    name("Kim");
    // With a name the other branch is taken, the one for the window, and it has to refuse in the
    // same way.
    EXPECT_FALSE(QVChatManager::ShowChatDialog(&listener, &listener, Size(1136, 640), 20, 110, 2));
    EXPECT_FALSE(chatUp());
    frame();  // the built window goes with the release pool
    EXPECT_EQ(manager()->GetDialogDelegate(), nullptr);
}

TEST_F(Screens, TheTickerKeepsInsideTheVisiblePartOfNarrowScreens) {
    struct Case {
        float width, height;
        int x;
    } cases[] = {{1024, 768, 201}, {1136, 640, 60}, {2400, 1080, 60}};
    // At 1024 x 768 the scale is 1.2, and (1136 - 1024 / 1.2) / 2 = 141 points are cut off at the
    // left, so the 60 asked for becomes 201. The other two frames show the full width and keep 60.
    // y is 640 - 95 = 545 in all three.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        useFrame(c.width, c.height);
        QVChatManager::AddChatBar(host, 60, 640, 95, QVChatManager::CHAT_BAR_DEFAULT);
        ChatFloatingBar* bar = chatBarOf(host);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->getPosition(), Point(static_cast<float>(c.x), 545));
        EXPECT_EQ(bar->getZOrder(), 99);
        EXPECT_DOUBLE_EQ(bar->GetDispDuration(), kFadeTime);
        EXPECT_EQ(manager()->GetFloatingBarDelegate(), bar);
    }
    // Adding again left one ticker.
    int bars = 0;
    // Counts by class, so a ticker left over from an earlier AddChatBar would be found whatever
    // its tag.
    for (Node* child : host->getChildren()) bars += dynamic_cast<ChatFloatingBar*>(child) != nullptr;
    EXPECT_EQ(bars, 1);
    QVChatManager::RemoveChatBar();
    EXPECT_EQ(chatBarOf(host), nullptr);
    EXPECT_EQ(manager()->GetFloatingBarDelegate(), nullptr);
}

TEST_F(Screens, TheBackKeyClosesTheDialogOrTheWindowAndOtherwiseIsTheScreens) {
    // With nothing open the key is not taken, and false leaves it to the screen.
    EXPECT_FALSE(QVChatManager::OnBackBtn());

    ASSERT_TRUE(host->press());
    Ref<DialogNickName> nick(QVChatManager::GetNickNameDialog());
    EXPECT_TRUE(QVChatManager::OnBackBtn());
    EXPECT_EQ(host->calls, std::vector<std::string>{"close:14998"});
    // The reference taken before the key keeps the dialog alive for this check, as the host no
    // longer holds it.
    EXPECT_EQ(nick->getParent(), nullptr);
    EXPECT_EQ(QVChatManager::GetNickNameDialog(), nullptr);
    EXPECT_TRUE(host->isTouchEnabled());

    name("Kim");
    ASSERT_TRUE(host->press());
    Ref<ChatDialog> window(QVChatManager::GetChatDialog());
    advance(0.25);
    EXPECT_TRUE(QVChatManager::OnBackBtn());
    EXPECT_EQ(window->getParent(), nullptr);
    EXPECT_EQ(QVChatManager::GetChatDialog(), nullptr);
    // The window is gone, so a second press of the key is no longer the chat's.
    EXPECT_FALSE(QVChatManager::OnBackBtn());
}

TEST_F(Screens, AHostReplacedWithTheWindowOpenLeavesNothingDangling) {
    name("Kim");
    ASSERT_TRUE(host->press());
    QVChatManager::AddChatBar(host, 60, 640, 95, QVChatManager::CHAT_BAR_DEFAULT);
    ASSERT_NE(QVChatManager::GetChatDialog(), nullptr);
    // The screen goes without hiding or removing anything.
    Director::getInstance()->replaceScene(Scene::create());
    // The host goes with the old scene, so the pointer is cleared to keep later steps from using
    // it.
    host = nullptr;
    frame();
    // Frees what is still waiting for release, so that the checks below run after the old nodes
    // are gone. The manager must have been told by then, since nobody called its hide or remove
    // functions.
    ReleasePool::bottom().drain();
    EXPECT_EQ(QVChatManager::GetChatDialog(), nullptr);
    EXPECT_EQ(manager()->GetDialogDelegate(), nullptr);
    EXPECT_EQ(manager()->GetFloatingBarDelegate(), nullptr);
    // These calls have neither window nor ticker to work on, and have to get through without one.
    QVChatManager::HideChatDialog();
    EXPECT_FALSE(QVChatManager::OnBackBtn());
    QVChatManager::ShowChatBar();
    QVChatManager::CancelMenuTouches(nullptr);
    // A line now reaches no freed listener.
    joinChannel(7);
    socket()->fireEvent("chat", userLine("hi", "Lee"));
    frames(3);
    // The line is still kept in the manager's list, though no screen is there to show it.
    EXPECT_FALSE(QVChatManager::GetChatList().empty());
}

TEST_F(Screens, TheNickNameDialogOutlivingTheChatClosesWithoutIt) {
    ASSERT_TRUE(host->press());
    // Held before the chat ends, so that the dialog can be looked at after it has closed.
    Ref<DialogNickName> nick(QVChatManager::GetNickNameDialog());
    chat.reset();  // the application ends the chat first
    // The back key still finds the dialog and the host still hears of the close, although the chat
    // that opened it has ended.
    EXPECT_TRUE(QVChatManager::OnBackBtn());
    EXPECT_EQ(host->calls, std::vector<std::string>{"close:14998"});
    EXPECT_EQ(nick->getParent(), nullptr);
}

}  // namespace
