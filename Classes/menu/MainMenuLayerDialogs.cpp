// The main menu's dialog answers: one table by dialog tag, what a click and
// a close do.

#include <iterator>

#include "DataManager.h"
#include "MainMenuLayer.h"
#include "QVChatManager.h"

using namespace engine;

namespace {

// Routes a dialog's click or close to the step listed for its tag; a tag without a row, or a row
// with a null entry, gets the default step. The default steps set the menu to idle, drop mDialog
// and take the dialog off the stage, and several of the special steps end in them. Those that do
// not must see to the menu state themselves or hand the dialog on.
struct DialogRow {
    int tag;
    // Null: the default step.
    void (MainMenuLayer::*clicked)(Node*, int);
    void (MainMenuLayer::*closed)(Node*);
};

const DialogRow kDialogRows[] = {
    {MAINMENU_DIALOG_SETTINGS, &MainMenuLayer::answerSettings, &MainMenuLayer::closeSettings},
    {MAINMENU_DIALOG_LOCALPUSH_REWARD, &MainMenuLayer::clickedLocalpushReward, nullptr},
    {MAINMENU_DIALOG_DAILY_REWARD_RESULT, &MainMenuLayer::clickedDailyRewardResult,
     &MainMenuLayer::closedDailyRewardResult},
    {MAINMENU_DIALOG_DAILY_BOARD, nullptr, &MainMenuLayer::closedDailyBoard},
    {MAINMENU_DIALOG_COSTUME_BOUGHT, &MainMenuLayer::clickedCostumeBought, &MainMenuLayer::closedCostumeBought},
    {QVChatManager::kChatDialogTag, nullptr, &MainMenuLayer::closedChatDialog},
    {QVChatManager::kNickNameDialogTag, &MainMenuLayer::clickedNickNameDialog,
     &MainMenuLayer::closedNickNameDialog},
};

const DialogRow* rowFor(Node* dialog) {
    if (!dialog) return nullptr;
    for (const DialogRow& row : kDialogRows)
        if (row.tag == dialog->getTag()) return &row;
    return nullptr;
}

}  // namespace

void MainMenuLayer::onDialogClicked(Node* dialog, int button) {
    const DialogRow* row = rowFor(dialog);
    if (row && row->clicked)
        (this->*row->clicked)(dialog, button);
    else
        clickedDefault(dialog, button);
}

void MainMenuLayer::onDialogClose(Node* dialog) {
    // The popup may be the dialog itself: it lives until the step is done.
    Ref<Node> popup(mPopup);
    const DialogRow* row = rowFor(dialog);
    if (row && row->closed)
        (this->*row->closed)(dialog);
    else
        closedDefault(dialog);
    // Not every closing step clears mPopup, so it is done here for all of them, after the step has
    // run.
    mPopup = nullptr;
}

// ---- the steps ----

void MainMenuLayer::clickedDefault(Node* dialog, int) {
    mMenuState = MENU_IDLE;
    // The references go first: removing may free the node.
    Ref<Node> keep(dialog);
    mDialog = nullptr;
    if (dialog) dialog->removeFromParentAndCleanup(true);
}

void MainMenuLayer::closedDefault(Node* dialog) {
    mPopup = nullptr;
    clickedDefault(dialog, 0);
}

void MainMenuLayer::clickedLocalpushReward(Node* dialog, int button) {
    // The default step goes first: run afterwards, it would reset the state and mDialog over
    // whatever checkDailyReward had set.
    clickedDefault(dialog, button);
    checkDailyReward();
}

void MainMenuLayer::clickedDailyRewardResult(Node* dialog, int button) { clickedDefault(dialog, button); }

// Closing counts as a click. The 1 has no effect, since clickedDefault ignores its button.
void MainMenuLayer::closedDailyRewardResult(Node* dialog) { clickedDailyRewardResult(dialog, 1); }

void MainMenuLayer::closedDailyBoard(Node* dialog) {
    // mDialog is cleared before the call, so that this step cannot wipe a dialog that
    // onDailyRewardClose may store there.
    mDialog = nullptr;
    mPopup = nullptr;
    onDailyRewardClose(dialog);
}

void MainMenuLayer::clickedCostumeBought(Node* dialog, int) {
    closedCostumeBought(dialog);
    updateDiamondLabel();
}

// Unlike clickedDefault this goes back to the shop's state while its panel is up. With an idle
// state onFriendList, which does not look at mListPanel, would build a second panel over the shop.
void MainMenuLayer::closedCostumeBought(Node* dialog) {
    Ref<Node> keep(dialog);
    mDialog = nullptr;
    // The shop may have closed while the notice was on its way.
    mMenuState = mListPanel ? MENU_COSTUME_SHOP : MENU_IDLE;
    if (dialog) dialog->removeFromParentAndCleanup(true);
}

void MainMenuLayer::closedChatDialog(Node*) {
    // The chat removes its own window.
    mMenuState = MENU_IDLE;
    QVChatManager::HideChatDialog();
    setTouchEnabled(true);
}

// Any button saves the user data and goes on to the chat; closing the dialog does neither.
// onBtnChat comes last, when the state is idle and the dialog is off the stage.
void MainMenuLayer::clickedNickNameDialog(Node* dialog, int button) {
    mMenuState = MENU_IDLE;
    setTouchEnabled(true);
    QVChatManager::ResetNickDialog();
    DataManager::sharedManager()->saveUserData(true);
    clickedDefault(dialog, button);
    onBtnChat(nullptr);
}

void MainMenuLayer::closedNickNameDialog(Node* dialog) {
    setTouchEnabled(true);
    QVChatManager::ResetNickDialog();
    closedDefault(dialog);
}
