/*
 * Drives the main menu's two dialog answers, onDialogClicked and onDialogClose, and checks what
 * they leave behind. A table first pairs a dialog tag with a click or a close, and a bare Dialog
 * is put on the menu by hand for each row. The same menu then goes through the real nick-name
 * dialog and chat window, and last through a popup that is a plain node. Since the parts share one
 * layer, each sets the menu state it needs before it calls an answer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChatDialog.h"
#include "Dialog.h"
#include "DialogNickName.h"
#include "ListPanelFixture.h"
#include "QVChatManager.h"
#include "support/ChatScope.h"

using namespace engine;
using testsupport::JavaSide;

namespace {

struct Row {
    const char* name;
    int tag;
    bool clicked;
    // After the answer.
    MainMenuState state;
    // Whether the answer takes the dialog off its parent. Closing the chat window is the one row
    // with false.
    bool removed;
};

}  // namespace

using MainMenuDialogAnswersTest = testsupport::ListPanelTest;

TEST_F(MainMenuDialogAnswersTest, EveryDialogTagAnswersThroughOneTable) {
    testsupport::PanelMenu* layer = openPanelMenu();
    ASSERT_NE(layer, nullptr);
    // The row that closes the settings expects showAd(banner), so the banner must be showable
    // before the loop starts.
    bannerReady();
    const Row rows[] = {
        {"settings clicked", MAINMENU_DIALOG_SETTINGS, true, MENU_IDLE, true},
        {"settings closed", MAINMENU_DIALOG_SETTINGS, false, MENU_IDLE, true},
        {"returning player clicked", MAINMENU_DIALOG_LOCALPUSH_REWARD, true, MENU_IDLE, true},
        {"returning player closed", MAINMENU_DIALOG_LOCALPUSH_REWARD, false, MENU_IDLE, true},
        {"daily notice clicked", MAINMENU_DIALOG_DAILY_REWARD_RESULT, true, MENU_IDLE, true},
        {"daily notice closed", MAINMENU_DIALOG_DAILY_REWARD_RESULT, false, MENU_IDLE, true},
        {"costume bought clicked", MAINMENU_DIALOG_COSTUME_BOUGHT, true, MENU_IDLE, true},
        {"costume bought closed", MAINMENU_DIALOG_COSTUME_BOUGHT, false, MENU_IDLE, true},
        {"chat window clicked", QVChatManager::kChatDialogTag, true, MENU_IDLE, true},
        {"chat window closed", QVChatManager::kChatDialogTag, false, MENU_IDLE, false},
        {"nick name closed", QVChatManager::kNickNameDialogTag, false, MENU_IDLE, true},
        {"untagged notice clicked", Node::kInvalidTag, true, MENU_IDLE, true},
        {"untagged notice closed", Node::kInvalidTag, false, MENU_IDLE, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Dialog* dialog = Dialog::create();
        ASSERT_NE(dialog, nullptr);
        dialog->setTag(row.tag);
        layer->addChild(dialog);
        layer->mDialog = dialog;
        // A different node from the dialog, so that forgetting mPopup and forgetting mDialog are
        // seen separately.
        layer->mPopup = Node::create();
        layer->mMenuState = MENU_DIALOG;
        // Turned off first, so that touches found on afterwards can only have come from the
        // answer.
        layer->setTouchEnabled(false);
        // Empties the ad record, or a banner shown earlier would count for this row.
        ads.clear();
        // Keeps the dialog alive when the answer drops it from the layer and from mDialog;
        // getParent() is still read after that.
        Ref<Node> keep(dialog);
        if (row.clicked)
            layer->onDialogClicked(dialog, 0);
        else
            layer->onDialogClose(dialog);
        EXPECT_EQ(layer->mMenuState, row.state);
        EXPECT_EQ(dialog->getParent() == nullptr, row.removed);
        if (row.removed) {
            EXPECT_EQ(layer->mDialog.get(), nullptr);
        }
        if (!row.clicked) {
            EXPECT_EQ(layer->mPopup.get(), nullptr) << "a close forgets the popup";
        }
        // True for two rows, the nick name closed and the chat window closed. The other rows make
        // no claim about touches.
        const bool touchesBack = row.tag == QVChatManager::kNickNameDialogTag ||
                                 (row.tag == QVChatManager::kChatDialogTag && !row.clicked);
        if (touchesBack) {
            EXPECT_TRUE(layer->isTouchEnabled());
        }
        if (row.tag == MAINMENU_DIALOG_SETTINGS) {
            EXPECT_EQ(ads.called("showAd(banner)"), !row.clicked);
        }
        // The closed chat row leaves its dialog on the layer, so it is taken off here before the
        // next row adds its own.
        if (dialog->getParent()) dialog->removeFromParent();
        layer->mPopup = nullptr;
    }

    // The real nick-name dialog and window: the name's button saves with
    // upload and opens the window; the window's close hides it.
    ChatScope chatSetUp(9999, 100, "others", 5);
    QVChatManager::ChatOn(true);
    // With the identifier at 0 the chat button is expected to bring the nick-name dialog first.
    QVChatManager::GetUserInfo().identifier = 0;
    layer->mMenuState = MENU_IDLE;
    layer->setTouchEnabled(true);
    layer->onBtnChat(nullptr);
    Ref<DialogNickName> nick(QVChatManager::GetNickNameDialog());
    ASSERT_NE(nick.get(), nullptr);
    QVChatManager::UpdateUserName("Kim");
    // Counted after UpdateUserName, so that only what the button itself stores can raise the
    // number.
    const int stores = static_cast<int>(JavaSide::calls("QVGameProperty.setString").size());
    layer->onDialogClicked(nick, 1);
    EXPECT_GT(static_cast<int>(JavaSide::calls("QVGameProperty.setString").size()), stores) << "saved";
    EXPECT_EQ(QVChatManager::GetNickNameDialog(), nullptr);
    EXPECT_EQ(nick->getParent(), nullptr);
    Ref<ChatDialog> window(QVChatManager::GetChatDialog());
    ASSERT_NE(window.get(), nullptr) << "the chat opens again";
    // The window is held by a Ref because the manager lets go of it here, while its parent is
    // still checked below.
    layer->onDialogClose(window);
    EXPECT_EQ(QVChatManager::GetChatDialog(), nullptr);
    EXPECT_EQ(window->getParent(), nullptr);
    EXPECT_TRUE(layer->isTouchEnabled());
    EXPECT_EQ(layer->mMenuState, MENU_IDLE);
    // The chat manager is reached through static calls, so the switch would stay on for later
    // tests.
    QVChatManager::ChatOn(false);

    // A popup that is no Dialog takes the default close.
    Node* popup = Node::create();
    layer->addChild(popup);
    layer->mPopup = popup;
    layer->mMenuState = MENU_DIALOG;
    Ref<Node> held(popup);
    layer->onDialogClose(popup);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(layer->mPopup.get(), nullptr);
    EXPECT_EQ(layer->mMenuState, MENU_IDLE);
}
