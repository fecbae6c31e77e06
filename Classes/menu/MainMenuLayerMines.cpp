// The main menu's mine buttons at the front of the world scroller, and the
// answers of the mine entry dialog they open.

#include "AdmobManager.h"
#include "DataManager.h"
#include "EnterMineDialog.h"
#include "MainMenuLayer.h"
#include "NoloUtil.h"
#include "QVGameMsgBox.h"
#include "ScrollMenu.h"
#include "SoundManager.h"
#include "SpecialWorldSchedule.h"
#include "Utils.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {

constexpr const char* kTag = "MainMenuLayer";
constexpr float kMineSpacing = 400.f;
constexpr float kFirstMineX = 370.f;
constexpr int kDateZOrder = 3;
constexpr int kDialogZOrder = 3;

std::string localized(const char* key) { return DataManager::sharedManager()->getLocalizedString(key); }

}  // namespace

// A uid without a record counts as closed.
bool MainMenuLayer::isWorldOpen(const std::string& uid) {
    const SpecialWorldInfo* info = DataManager::sharedManager()->getSpecialWorldInfoByUid(uid);
    return info && SpecialWorldSchedule::isOpenNow(*info);
}

// Puts one button per mine into the world scroller, and needs mWorldContainer to exist already.
// The uid stored on each button is what onDiaMineBtn later uses to look the mine up again.
void MainMenuLayer::addDiaMineBtn() {
    if (!mWorldContainer) return;
    DataManager* dm = DataManager::sharedManager();
    ScrollMenu* menu = ScrollMenu::create(nullptr);
    menu->setPosition(Point(0, 0));
    mWorldContainer->addChild(menu);
    const bool korean = NoloUtil::getCurrentLanguageCode() == "ko";
    const std::vector<std::string> list = dm->getSpecialWorldList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const SpecialWorldInfo* info = dm->getSpecialWorldInfoByUid(list[i]);
        if (!info || info->type != "mine") continue;
        MenuItemImage* button = MenuItemImage::create();
        button->setNormalImage(frameSprite("btn_mine.png"));
        button->setTarget(this, selMenu(&MainMenuLayer::onDiaMineBtn));
        // The place follows the index in the whole list: 370, 770, 1170 and so on. An entry
        // skipped above therefore leaves a gap, and the others don't move up.
        const Point at(kMineSpacing * static_cast<float>(i) + kFirstMineX, kCentreY);
        button->setPosition(at);
        button->clearStringTags();
        // The tags are cleared first so that the uid is the button's sole string tag when the
        // touch handler reads it.
        button->addStringTag(info->uid);
        menu->addChild(button);

        SpecialWorldSchedule::addNameLabel(button, *info, korean);
        // A closed mine stays visible at about half opacity, 127 of 255, but can't be pressed.
        if (!isWorldOpen(info->uid)) {
            button->setEnabled(false);
            button->setOpacity(127);
        }
        // The dates and the cleared mark apply just to mines that open for a time; one that is
        // always open gets neither.
        if (!info->always_open) {
            const std::string dates = SpecialWorldSchedule::dateRangeText(*info, false);
            if (!dates.empty()) {
                if (LabelTTF* label = LabelTTF::create(dates, Utils::getFontName(), korean ? 46 : 36)) {
                    label->setColor(Color3B(0, 0, 0));
                    label->setPosition(at);
                    // Added to the container and not to the button, so the label keeps its full
                    // opacity on a closed mine. The menu sits at (0, 0), so the same point serves
                    // both.
                    mWorldContainer->addChild(label, kDateZOrder);
                }
            }
            if (dm->didClearSpecialWorld(info->uid)) {
                Sprite* mark = frameSprite("cleared.png");
                mark->setPosition(Point(280, 250));
                button->addChild(mark, 1);
            }
        }
        SpecialWorldSchedule::addWeekdayBoxes(button, *info, korean, true);
    }
}

void MainMenuLayer::onDiaMineBtn(Object* sender) {
    if (mMenuState != MENU_IDLE || mLeaving) return;
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    DataManager* dm = DataManager::sharedManager();
    if (dm->getUserDiamond() >= FREE_DIAMOND_LIMIT) {
        QVGameMsgBox::sharedInstance()->show(nullptr, 0, localized("notice").c_str(),
                                             localized("msg_cannot_enter_mine_coupon").c_str(),
                                             localized("ok").c_str(), nullptr);
        return;
    }
    auto* node = dynamic_cast<Node*>(sender);
    // Kept in a member because onEnterMineDialogClicked needs it after the dialog is gone. A
    // sender that isn't a node gives an empty uid, which then has to pass the record check below.
    mSelectedMineUid = node ? node->getStringTag() : std::string();
    const SpecialWorldInfo* info = dm->getSpecialWorldInfoByUid(mSelectedMineUid);
    if (!info || info->type != "mine") return;
    loadSheets();
    auto* dialog = dynamic_cast<EnterMineDialog*>(Utils::readNodeFromLayoutFile(EnterMineDialog::kLayoutFile, 568, 320));
    // Returning here leaves the menu idle and the banner as it was, since both are changed further
    // down, once the dialog is known to exist.
    if (!dialog) {
        log(LogLevel::Warn, kTag, "cannot read %s", EnterMineDialog::kLayoutFile);
        return;
    }
    dialog->setInfo(info);
    dialog->mDelegate = this;
    addChild(dialog, kDialogZOrder);
    mPopup = dialog;
    // While this state holds, handlers that require MENU_IDLE ignore their buttons. Both dialog
    // answers below set it back.
    mMenuState = MENU_DIALOG;
    AdmobManager::sharedManager()->hideAll();
}

void MainMenuLayer::onEnterMineDialogClose(Node*) {
    mPopup = nullptr;
    mMenuState = MENU_IDLE;
    AdmobManager::sharedManager()->showBannerIfAvailable();
}

void MainMenuLayer::onEnterMineDialogClicked(Node* dialog, int) {
    // Keeps the dialog alive until this method returns, although it is detached and mPopup is
    // cleared before the entry is tried.
    Ref<Node> keep(dialog);
    if (dialog) dialog->removeFromParentAndCleanup(true);
    mPopup = nullptr;
    // Must precede the switch, since onBuy returns without opening the shop unless the menu is
    // idle.
    mMenuState = MENU_IDLE;
    switch (EnterMineDialog::enter(mSelectedMineUid, true)) {
        case EnterMineDialog::Entry::kTooFewDiamonds:
            onBuy(nullptr);
            break;
        case EnterMineDialog::Entry::kNoRecord:
            // The record went: as a close, for nothing.
            AdmobManager::sharedManager()->showBannerIfAvailable();
            break;
        default:
            break;
    }
}
