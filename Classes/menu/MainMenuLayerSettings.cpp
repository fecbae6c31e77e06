// The main menu's settings dialog with its text panels, and the cafe with
// the timed event's notice.

#include "AdmobManager.h"
#include "DataManager.h"
#include "FBManager.h"
#include "GameBuildSettings.h"
#include "ImageDialog.h"
#include "IntroScene.h"
#include "MainMenuLayer.h"
#include "NoloUtil.h"
#include "PlayerAPIManager.h"
#include "QVChatManager.h"
#include "QVGameIServiceAPI.h"
#include "QVGameMsgBox.h"
#include "QVGameUtils.h"
#include "SoundManager.h"
#include "Utils.h"
#include "engine/base/Log.h"
#include "engine/nodes/LayerColor.h"
#include "engine/platform/UserDefault.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Scale9Sprite.h"

using namespace engine;

namespace {

constexpr const char* kSettingsFile = "ui/ui_dialog_setting.ccbi";
constexpr const char* kImageDialogFile = "ui/ui_imagedialog.ccbi";
constexpr int kSettingsZOrder = 99;
constexpr int kTextPanelZOrder = 99;
constexpr int kImageDialogZOrder = 100;
constexpr float kFacebookLabelShift = 20.f;

std::string localized(const char* key) { return DataManager::sharedManager()->getLocalizedString(key); }

// Runs when the dialog opens and again after each mute toggle, so the picture follows isMuted:
// muted gives btn_soundoff.png, otherwise btn_soundon.png. If the button or the frame can't be
// found, the picture stays as it was.
void showSoundPicture(Node* dialog) {
    auto* button = dynamic_cast<MenuItemImage*>(Utils::getChildByTagRecursive(dialog, SETTING_BTN_SOUND));
    SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(
        DataManager::sharedManager()->isMuted() ? "btn_soundoff.png" : "btn_soundon.png");
    if (button && frame) button->setNormalSpriteFrame(frame);
}

// The caption of a settings button, centred on it (shifted right by dx).
void addCaption(Node* dialog, int tag, const std::string& text, float dx) {
    Node* button = Utils::getChildByTagRecursive(dialog, tag);
    if (!button) return;
    LabelTTF* label = LabelTTF::create(text, Utils::getFontName(), 40, Size(0, 0), TextAlignment::Center,
                                       VerticalTextAlignment::Center);
    if (!label) return;
    label->setColor(Color3B(255, 255, 255));
    // The label becomes a child of the button, so its position is in the button's own coordinates.
    // On a button 200 by 80 it lands at (100, 40), or at (120, 40) with the Facebook shift of 20.
    const Size box = button->getContentSize();
    label->setPosition(Point(box.width / 2 + dx, box.height / 2));
    button->addChild(label);
}

void notice(const std::string& message) {
    QVGameMsgBox::sharedInstance()->show(nullptr, 0, localized("notice").c_str(), message.c_str(),
                                         localized("ok").c_str(), nullptr);
}

}  // namespace

// ---- the settings dialog ----

void MainMenuLayer::onSetting(Object*) {
    // The dialog opens only from an idle menu, so a second tap while it is up does nothing. The
    // state changes further down, once the dialog is attached; a layout that fails to load
    // therefore leaves the menu idle and still answering taps.
    if (mMenuState != MENU_IDLE || mLeaving) return;
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    loadSheets();
    auto* dialog = dynamic_cast<Dialog*>(Utils::readNodeFromLayoutFile(kSettingsFile, kCentreX, kCentreY));
    if (!dialog) {
        log(LogLevel::Warn, "MainMenuLayer", "no settings dialog in %s", kSettingsFile);
        return;
    }
    mDialog = dialog;
    dialog->mDelegate = this;
    dialog->setTag(MAINMENU_DIALOG_SETTINGS);
    dialog->mTitleStr = localized("title_setting");
    showSoundPicture(dialog);
    addCaption(dialog, SETTING_BTN_CREDITS, localized("credits"), 0);
    addCaption(dialog, SETTING_BTN_LICENCE, localized("licence"), 0);
    // The caption is chosen once, from the session as it stands now. It never has to change in
    // place, because both the login and the logout answer close the dialog.
    addCaption(dialog, SETTING_BTN_FACEBOOK,
               localized(FBManager::sharedManager()->isSessionActive() ? "logout" : "login"), kFacebookLabelShift);
    addCaption(dialog, SETTING_BTN_TERMS, localized("terms"), 0);
    CheckChatImg(dialog, QVChatManager::IsChatOn());
    addChild(dialog, kSettingsZOrder);
    mMenuState = MENU_DIALOG;
    // closeSettings and the terms button ask for the banner again.
    AdmobManager::sharedManager()->hideAll();
}

// Takes the dialog away but leaves mMenuState to the caller, because the next state differs: the
// credits panel keeps MENU_DIALOG, while closing goes back to MENU_IDLE.
void MainMenuLayer::removeSettingsDialog(Node* dialog) {
    // The eligibility answer must not reach a dialog that has gone.
    mEligibilityDialog = nullptr;
    // Clearing mDialog and leaving the parent can each drop a reference, so this one keeps the
    // dialog alive until the method is done with the pointer.
    Ref<Node> keep(dialog);
    // If another dialog has taken the slot meanwhile, it stays there.
    if (mDialog.get() == dialog) mDialog = nullptr;
    if (dialog) dialog->removeFromParentAndCleanup(true);
}

// Sound and chat are answered in place and the dialog stays open. The other buttons remove it, and
// each of those branches settles what the menu does next before returning.
void MainMenuLayer::answerSettings(Node* dialog, int button) {
    switch (button) {
        case SETTING_BTN_SOUND:
            DataManager::sharedManager()->toggleMute();
            showSoundPicture(dialog);
            return;
        case SETTING_BTN_CREDITS:
        case SETTING_BTN_LICENCE: {
            const bool credits = button == SETTING_BTN_CREDITS;
            std::string text = credits ? GameBuildSettings::kCreditsText : GameBuildSettings::kLicenceText;
            QVGameIServiceAPI* server = QVGameIServiceAPI::sharedInstance();
            // Only the credits name the player, and only when logged in: a text "Thanks" with a
            // player called "Sam" becomes "Thanks and Sam".
            if (credits && server->isLoggedIn()) text += " and " + server->getPlayerName();
            Node* panel = createTextPanel(localized(credits ? "credits" : "licence"), text);
            addChild(panel, kTextPanelZOrder, MAINMENU_TAG_TEXT_PANEL);
            removeSettingsDialog(dialog);
            // The panel takes over as the open popup. With the state still MENU_DIALOG, the taps
            // that need an idle menu stay blocked while it is read.
            mPopup = panel;
            mMenuState = MENU_DIALOG;
            return;
        }
        case SETTING_BTN_FACEBOOK: {
            FBManager* facebook = FBManager::sharedManager();
            if (facebook->isSessionActive()) {
                facebook->performLogout();
                UserDefault* store = UserDefault::getInstance();
                store->setStringForKey("FB_CURRENT_USER_ID", "");
                store->flush();
                PlayerAPIManager::sharedManager()->userLogout();
                // Set before the scene is replaced, so that settings, cafe and world taps are
                // refused while this layer is on its way out.
                mLeaving = true;
                Utils::replaceScene(IntroScene::create());
                removeSettingsDialog(dialog);
                return;
            }
            // The dialog closes without waiting for the login's outcome; the next opening reads
            // the session afresh for its caption.
            facebook->performLogin(false);
            mMenuState = MENU_IDLE;
            removeSettingsDialog(dialog);
            return;
        }
        case SETTING_BTN_CHAT:
            // Switching chat off takes effect at once. Switching it on must wait for the
            // eligibility answer, which comes back through onEligibleAllContents. The delegate and
            // the dialog are stored before the question is asked, so even an immediate answer
            // finds them.
            if (QVChatManager::IsChatOn()) {
                CheckChatImg(dialog, false);
                return;
            }
            NativeBridge::sharedManager()->setDelegate(this);
            mEligibilityDialog = dialog;
            NativeBridge::sharedManager()->checkEligibleAllContents();
            return;
        case SETTING_BTN_TERMS: {
            std::string url = GameBuildSettings::kTermsUrl;
            // Korean uses the address as it is and every other language gets the English page:
            // "ja" and "en" both add "_en".
            if (NoloUtil::getCurrentLanguageCode() != "ko") url += "_en";
            mMenuState = MENU_IDLE;
            removeSettingsDialog(dialog);
            QVGameUtils::sharedInstance()->openWebPage(url.c_str());
            AdmobManager::sharedManager()->showBannerIfAvailable();
            return;
        }
        default:
            mMenuState = MENU_IDLE;
            removeSettingsDialog(dialog);
            return;
    }
}

void MainMenuLayer::closeSettings(Node* dialog) {
    AdmobManager::sharedManager()->showBannerIfAvailable();
    mMenuState = MENU_IDLE;
    mPopup = nullptr;
    removeSettingsDialog(dialog);
}

// A refusal only shows the message and leaves the chat switch as it was.
void MainMenuLayer::onEligibleAllContents(bool eligible) {
    if (!eligible) {
        notice(localized("str.chat.not.eligible.message"));
        return;
    }
    // The switch goes on even when the dialog has closed meanwhile.
    CheckChatImg(mEligibilityDialog, true);
}

// Laid out in screen coordinates: the dim layer starts at (0, 0) and covers 1136 by 640, and the
// background and body sit at its middle, (568, 320). The caller can therefore add the panel
// without moving it. It comes back unattached.
Node* MainMenuLayer::createTextPanel(const std::string& title, const std::string& text) {
    loadSheets();
    Node* panel = Node::create();
    LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, 120), 1136, 640);
    dim->setPosition(Point(0, 0));
    panel->addChild(dim);

    addPanelBackground(panel, Size(808, 528), Point(568, 320));

    if (LabelTTF* heading = LabelTTF::create(title, Utils::getFontName(), 65, Size(800, 0), TextAlignment::Center,
                                             VerticalTextAlignment::Center)) {
        heading->setColor(Color3B(0, 0, 0));
        heading->setPosition(Point(568, 539));
        panel->addChild(heading);
    }
    if (LabelTTF* body = LabelTTF::create(text, Utils::getFontName(), 23, Size(760, 600), TextAlignment::Left,
                                          VerticalTextAlignment::Center)) {
        body->setColor(Color3B(0, 0, 0));
        body->setPosition(Point(568, 320));
        panel->addChild(body);
    }
    Menu* menu = Menu::create();
    MenuItemSprite* close = MenuItemSprite::create(frameSprite("btn_cancel.png"), frameSprite("btn_cancel.png"), this,
                                                   selMenu(&MainMenuLayer::onCloseScrollView));
    close->setPosition(Point(968, 570));
    menu->addChild(close);
    menu->setPosition(Point(0, 0));
    panel->addChild(menu);
    return panel;
}

// ---- the cafe and the timed event ----

void MainMenuLayer::onCafe(Object*) {
    if (mMenuState != MENU_IDLE || mLeaving) return;
    const std::string now = QVGameUtils::sharedInstance()->getLocalTimeWithDelta(0);
    // The times are compared as text, which gives the right order only if both are written in the
    // same fixed-width form with the largest unit first: "09:30" sorts before "10:00", but "9:30"
    // would sort after it. The end moment itself already counts as over.
    if (now >= GameBuildSettings::kEventEnd) {
        QVGameUtils::sharedInstance()->openWebPage(GameBuildSettings::kCommunityUrl);
        return;
    }
    auto* dialog = dynamic_cast<ImageDialog*>(Utils::readNodeFromLayoutFile(kImageDialogFile, kCentreX, kCentreY));
    if (!dialog) return;
    dialog->mDelegate = this;
    dialog->setTag(MAINMENU_DIALOG_IMAGE_EVENT);
    addChild(dialog, kImageDialogZOrder);
}

void MainMenuLayer::onImageDialogClicked(Node* dialog, int) {
    if (dialog && dialog->getTag() == MAINMENU_DIALOG_IMAGE_EVENT) {
        // The time is read again here, because the event may have started while the dialog stood
        // open. Before the start a notice is shown instead of the page, and either way the dialog
        // closes.
        const std::string now = QVGameUtils::sharedInstance()->getLocalTimeWithDelta(0);
        if (now >= GameBuildSettings::kEventStart)
            QVGameUtils::sharedInstance()->openWebPage(GameBuildSettings::kEventUrl);
        else
            notice(GameBuildSettings::kEventNotYetText);
    }
    onImageDialogClose(dialog);
}

void MainMenuLayer::onImageDialogClose(Node* dialog) {
    mMenuState = MENU_IDLE;
    Ref<Node> keep(dialog);
    // onCafe does not store its dialog in mDialog, so for that one the slot is left alone. A null
    // dialog only resets the state.
    if (dialog && mDialog.get() == dialog) mDialog = nullptr;
    if (dialog) dialog->removeFromParentAndCleanup(true);
}
