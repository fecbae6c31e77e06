// The main menu's promotions of other apps: the row of cross-promotion icons
// with its caption, the cross-promotion popup's closing, and the partner
// app's button.

#include "CpcPopup.h"
#include "DataManager.h"
#include "GameActivity.h"
#include "GameBuildSettings.h"
#include "MainMenuLayer.h"
#include "NoloUtil.h"
#include "PopupPippet.h"
#include "QVGameAppLaunch.h"
#include "QVGamePatcher.h"
#include "QVGameUtils.h"
#include "QVGameWebLog.h"
#include "SoundManager.h"
#include "Utils.h"
#include "strutil.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/textures/SpriteFrameCache.h"

using namespace engine;

namespace {

constexpr const char* kTag = "MainMenuLayer";
// Slot k sits at 92 + 128 * k, so the first three icons are at 92, 220 and 348.
constexpr float kCpcFirstX = 92.f;
constexpr float kCpcSpacing = 128.f;
constexpr float kCpcY = 69.f;
constexpr float kCaptionStep = 0.1f;
constexpr float kCaptionFirstDelay = 1.0f;
constexpr float kCaptionPause = 1.5f;
constexpr int kPippetZOrder = 99;

// A file name of the content: relative, and without ".." or "\", since the
// name is downloaded text.
bool isContentFileName(const std::string& name) {
    // A name such as "icons/a.png" passes, while an empty name, "/a.png" and "../a.png" are
    // refused. Two dots in a row are refused anywhere, so "a..b.png" fails as well.
    return !name.empty() && name[0] != '/' && !strutil::contains(name, "..") && !strutil::contains(name, "\\");
}

// All clicks share one event name and the action tells them apart. The closing nullptr ends the
// variable argument list.
void logCpcClick(const std::string& uid, const char* action) {
    QVGameWebLog::sharedInstance()->log("cpc_btn_click", "uid", uid.c_str(), "action", action, nullptr);
}

}  // namespace

// ---- the row ----

std::vector<std::string> MainMenuLayer::chooseCpcEntries(const std::vector<CpcChoice>& listed,
                                                         const std::string& denyWord,
                                                         const std::string& firstAllowWord,
                                                         const std::string& secondAllowWord) {
    // One external entry anywhere in the list changes the rule for all entries, so this has to be
    // known before the choice starts. An external entry that the deny word later removes still
    // counts here.
    bool anyExternal = false;
    for (const CpcChoice& entry : listed) anyExternal = anyExternal || entry.external;
    std::vector<std::string> chosen;
    for (const CpcChoice& entry : listed) {
        if (strutil::contains(entry.uid, denyWord)) continue;
        const bool first = strutil::contains(entry.uid, firstAllowWord);
        // Entries with the first allow word are wanted in both cases. Say the words are "red" and
        // "blue" and the list holds red1, blue1 and an external x1: red1 and x1 are chosen.
        // Without x1 in the list, red1 and blue1 are.
        const bool wanted = anyExternal ? first || entry.external : first || strutil::contains(entry.uid, secondAllowWord);
        if (wanted) chosen.push_back(entry.uid);
    }
    return chosen;
}

// Tries three sources in order: a patched file for a web address, a loaded sprite frame, then a
// content file. The file name check guards the last one. A null result makes checkCpcData pass
// over the entry.
Sprite* MainMenuLayer::cpcIconSprite(const std::string& icon) {
    if (strutil::contains(icon, "http"))
        return Sprite::create(QVGamePatcher::sharedInstance()->getPatchFilePath(icon.c_str()));
    if (SpriteFrameCache::getInstance()->spriteFrameByName(icon)) return Sprite::createWithSpriteFrameName(icon);
    if (!isContentFileName(icon)) {
        log(LogLevel::Warn, kTag, "cpc icon refused: %s", icon.c_str());
        return nullptr;
    }
    return Sprite::create(icon);
}

// Builds the icon row for this store. Entries are chosen first, then filtered by date and icon.
// Leaving early for another store or an empty list also means the caption never starts from here.
void MainMenuLayer::checkCpcData() {
    if (GAGetStore() != "googlemarket") return;
    DataManager* dm = DataManager::sharedManager();
    const std::vector<std::string> list = dm->getAvailableCpcList();
    if (list.empty()) return;

    std::vector<CpcChoice> listed;
    for (const std::string& uid : list) {
        log(LogLevel::Debug, kTag, "available cpc : %s", uid.c_str());
        const CpcAdInfo* info = dm->getCpcAdInfoByUid(uid);
        // A uid without a record is listed as not external; if it is chosen all the same, the loop
        // below drops it.
        listed.push_back({uid, info && info->is_external});
    }
    const std::vector<std::string> chosen =
        chooseCpcEntries(listed, GameBuildSettings::CPC_DENY_WORDS[0], GameBuildSettings::CPC_ALLOW_WORDS[0],
                         GameBuildSettings::CPC_ALLOW_WORDS[1]);

    const std::string now = QVGameUtils::sharedInstance()->getLocalTimeWithDelta(0);
    // The first eight characters are compared as text with begin and end, so all three must share
    // one fixed-width form whose text order is its date order. Both ends are inclusive: an entry
    // still shows when today equals its end.
    const std::string today = now.substr(0, 8);
    // Searched for once, before the loop. Without a bar the buttons aren't attached to anything.
    Node* bar = Utils::getChildByTagRecursive(this, MAINMENU_TAG_CPC_BAR);
    for (std::size_t k = 0; k < chosen.size(); ++k) {
        // A skipped entry keeps its slot.
        const float x = kCpcFirstX + kCpcSpacing * static_cast<float>(k);
        const CpcAdInfo* info = dm->getCpcAdInfoByUid(chosen[k]);
        if (!info || today < info->begin || today > info->end) continue;
        Sprite* picture = cpcIconSprite(info->icon);
        if (!picture) continue;
        MenuItemImage* button = MenuItemImage::create();
        if (!button) continue;
        button->setNormalImage(picture);
        button->setTarget(this, selMenu(&MainMenuLayer::onCpcBtn));
        // onCpcBtn reads this uid back to find the entry, so the button holds no pointer to the
        // record.
        button->setStringTag(info->uid);
        button->setPosition(Point(x, kCpcY));
        if (bar) bar->addChild(button);
    }
    startAnimateCpcText();
}

// Looks the entry up afresh by the button's uid, then takes the first way that applies: run the
// installed app, open the entry's web address, or go to the store. Each way logs its own action
// before it acts.
void MainMenuLayer::onCpcBtn(Object* sender) {
    if (mMenuState != MENU_IDLE) return;
    auto* button = dynamic_cast<Node*>(sender);
    const std::string uid = button ? button->getStringTag() : std::string();
    CpcAdInfo* info = DataManager::sharedManager()->getCpcAdInfoByUid(uid);
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    // An entry gone since the row was built has nothing to open.
    if (!info) return;
    QVGameAppLaunch::AppLaunchInfo record = CpcPopup::launchInfoFor(*info);
    QVGameAppLaunch* launch = QVGameAppLaunch::sharedInstance();
    // Being installed takes precedence over the click address, which is therefore not used for an
    // app already on the device.
    if (launch->isInstalled(record)) {
        logCpcClick(uid, "app_jump");
        launch->runApp(record);
    } else if (CpcPopup::isWebAddress(info->click_url)) {
        logCpcClick(uid, "open_custom_url");
        QVGameUtils::sharedInstance()->openWebPage(info->click_url.c_str());
    } else {
        logCpcClick(uid, "open_store");
        launch->installApp(record);
    }
}

// ---- the caption ----

void MainMenuLayer::startAnimateCpcText(float) {
    mCpcCaptionText.clear();
    mCpcCaptionLength = 0;
    // Repeats without a limit of its own; updateCpcText ends it by unscheduling itself.
    schedule(selSchedule(&MainMenuLayer::updateCpcText), kCaptionStep, Scheduler::kRepeatForever, kCaptionFirstDelay);
}

// Shows a prefix of the caption that is one character longer on each step. When the prefix equals
// the whole text, the step unschedules itself and has startAnimateCpcText called after a pause, so
// the two methods keep each other going.
void MainMenuLayer::updateCpcText(float) {
    const std::string shown = Utils::getSubstring(mCpcCaptionText, 0, mCpcCaptionLength);
    if (auto* caption = dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(this, MAINMENU_TAG_CPC_CAPTION)))
        caption->setString(shown);
    // Raised after the prefix is taken, so the first step of a run uses length 0.
    ++mCpcCaptionLength;
    if (shown == mCpcCaptionText) {
        unschedule(selSchedule(&MainMenuLayer::updateCpcText));
        scheduleOnce(selSchedule(&MainMenuLayer::startAnimateCpcText), kCaptionPause);
    }
}

void MainMenuLayer::onCpcPopupClose(Node* popup) { onDialogClose(popup); }

// ---- the partner app ----

void MainMenuLayer::onBtnPippet(Object*) {
    if (mMenuState != MENU_IDLE || mLeaving) return;
    QVGameWebLog::sharedInstance()->log("onBtnPippet", nullptr);
    QVGameAppLaunch::AppLaunchInfo record = PopupPippet::partnerApp();
    QVGameAppLaunch* launch = QVGameAppLaunch::sharedInstance();
    // With the app installed it starts directly and the popup isn't shown.
    if (launch->isInstalled(record)) {
        launch->runApp(record);
        return;
    }
    // Korean has its own layout; other languages all get the English one.
    const char* file =
        NoloUtil::getCurrentLanguageCode() == "ko" ? PopupPippet::kLayoutFileKo : PopupPippet::kLayoutFileEn;
    // If the layout can't be read, nothing is added and the touch has no visible effect.
    if (Node* popup = Utils::readNodeFromLayoutFile(file, kCentreX, kCentreY)) addChild(popup, kPippetZOrder);
}
