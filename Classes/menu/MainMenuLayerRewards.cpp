// The main menu's free rewards: the returning-player reward, the daily board
// and its notice, and the notices the menu's features show.

#include "DailyRewardDialog.h"
#include "DataManager.h"
#include "MainMenuLayer.h"
#include "QVChatManager.h"
#include "QVGameMsgBox.h"
#include "SoundManager.h"
#include "Utils.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/textures/SpriteFrameCache.h"

using namespace engine;

namespace {

constexpr const char* kNoticeFile = "ui/ui_dialog.ccbi";
constexpr int kDialogZOrder = 50;
constexpr float kBounce = 0.5f;
constexpr int kLastBoardDay = 10;

std::string localized(const char* key) {
    return DataManager::sharedManager()->getLocalizedString(key);
}

}  // namespace

// ---- notices ----

Dialog* MainMenuLayer::makeNotice(int tag, const std::string& message) {
    // The cross-fade that brought the menu in let go of the frames nothing
    // showed then, the dialog's among them.
    loadSheets();
    auto* dialog = dynamic_cast<Dialog*>(
        Utils::readNodeFromLayoutFile(kNoticeFile, MainMenuLayer::kCentreX, MainMenuLayer::kCentreY));
    if (!dialog) return nullptr;
    dialog->mDelegate = this;
    dialog->setCloseBtnHidden(true);
    dialog->mTitleStr = localized("notice");
    dialog->mMsgStr = message;
    dialog->mBtnStr = localized("ok");
    dialog->setTag(tag);
    mDialog = dialog;
    mMenuState = MENU_DIALOG;
    return dialog;
}

void MainMenuLayer::addNotice(int tag, const std::string& message) {
    if (Dialog* dialog = makeNotice(tag, message)) addChild(dialog, kDialogZOrder);
}

void MainMenuLayer::showDialog() {
    if (!mDialog) return;
    addChild(mDialog, kDialogZOrder);
    mDialog->setScale(0.f);
    mDialog->runAction(EaseBounceOut::create(ScaleTo::create(kBounce, 1.f)));
    updateDiamondLabel();
}

void MainMenuLayer::showDialogLater(float) {
    showDialog();
}

// ---- the reward chain ----

void MainMenuLayer::checkLocalpushReward() {
    // A notice over an open list or dialog would take its place; the chain
    // waits for the next appearance or return instead.
    if (mMenuState != MENU_IDLE || mListPanel || mDialog || mPopup || mLeaving) return;
    DataManager* dm = DataManager::sharedManager();
    const int amount = dm->getLocalPushReward();
    if (amount < 1) {
        checkDailyReward();
        return;
    }
    addNotice(MAINMENU_DIALOG_LOCALPUSH_REWARD, Utils::formatLocalized(localized("msg_special_reward"), amount));
    dm->gainDiamond(amount, true);
    SoundManager::sharedManager()->playFX(FX_GOAL);
    updateDiamondLabel();
}

void MainMenuLayer::checkDailyReward() {
    DataManager* dm = DataManager::sharedManager();
    if (!dm->isDailyRewardAvailable()) return;
    if (dm->getUserDiamond() > FREE_DIAMOND_LIMIT - 1) {
        QVGameMsgBox::sharedInstance()->show(nullptr, 0, localized("notice").c_str(),
                                             localized("msg_cannot_earn_daily_reward").c_str(),
                                             localized("ok").c_str(), nullptr);
        dm->dailyRewardComplete();
        return;
    }
    // The board's layout file draws from the menu's sheets and its own.
    loadSheets();
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(DailyRewardDialog::kSheet);
    auto* board = dynamic_cast<DailyRewardDialog*>(
        Utils::readNodeFromLayoutFile(DailyRewardDialog::kLayoutFile, MainMenuLayer::kCentreX, MainMenuLayer::kCentreY));
    if (board) {
        board->setTag(MAINMENU_DIALOG_DAILY_BOARD);
        board->setDelegate(this);
        addChild(board, kDialogZOrder);
        mPopup = board;
        mMenuState = MENU_DIALOG;
    }
    // The board showed today's box; now the day is taken and paid.
    const int day = dm->getDayCount();
    const int amount = dm->getDailyRewardAmount(day + 1);
    dm->dailyRewardComplete();
    dm->gainDiamond(amount, true);
    QVChatManager::HideChatDialog();
}

void MainMenuLayer::onDailyRewardClose(Node* board) {
    mMenuState = MENU_IDLE;
    Ref<Node> keep(board);
    mPopup = nullptr;
    if (board) board->removeFromParentAndCleanup(true);
    DataManager* dm = DataManager::sharedManager();
    const int day = dm->getDayCount();
    const int amount = dm->getDailyRewardAmount(day == 0 ? kLastBoardDay : day);
    addNotice(MAINMENU_DIALOG_DAILY_REWARD_RESULT, Utils::formatLocalized(localized("msg_daily_reward"), amount));
    SoundManager::sharedManager()->playFX(FX_GOAL);
    updateDiamondLabel();
}

