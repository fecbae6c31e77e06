/*
 * Runs a popup that offers one partner app and either starts its installation or simply goes away.
 * The layout connects the buttons and the menu by name; entering the scene registers the popup for
 * touches and the back button, and leaving it undoes both. Install, close and the back button all
 * end by removing the popup from its parent.
 */
#include "PopupPippet.h"

#include "BackBtnManager.h"
#include "GameBuildSettings.h"
#include "QVGameWebLog.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

using namespace engine;

// The build's one partner app, the one the partner costume asks for.
const std::string PopupPippet::market = "googlemarket";
const std::string PopupPippet::pkgname = GameBuildSettings::kPartnerPackage;
const std::string PopupPippet::urlscheme = GameBuildSettings::kPartnerScheme;
const std::string PopupPippet::appid = GameBuildSettings::kPartnerPackage;

QVGameAppLaunch::AppLaunchInfo PopupPippet::partnerApp() {
    QVGameAppLaunch::AppLaunchInfo record;
    record.market = market;
    record.pkgName = pkgname;
    record.urlScheme = urlscheme;
    record.appId = appid;
    return record;
}

PopupPippet* PopupPippet::create() { return createAutoreleased<PopupPippet>(); }

// The names must match those in the layout file; an unknown one gets no handler.
SelMenuHandler PopupPippet::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    LAYOUT_MENU_SELECTOR(this, "onBtnClose", PopupPippet::onBtnClose);
    LAYOUT_MENU_SELECTOR(this, "onBtnInstall", PopupPippet::onBtnInstall);
    return nullptr;
}

bool PopupPippet::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mMenu", Menu, mMenu);
    return false;
}

void PopupPippet::onEnter() {
    Layer::onEnter();
    // Lower numbers are served first. Starting from 0, the layer registers at -1 and the menu
    // moves to -2.
    --mTouchPriority;
    Director::getInstance()->getTouchDispatcher()->addOneByOneDelegate(this, mTouchPriority, true);
    // The buttons are served before the layer that swallows the rest.
    if (mMenu) {
        --mTouchPriority;
        mMenu->setTouchPriority(mTouchPriority);
    }
    BackBtnManager::Inst()->pushHandler(this);
}

void PopupPippet::onExit() {
    Layer::onExit();
    Director::getInstance()->getTouchDispatcher()->removeDelegate(static_cast<TouchDelegate*>(this));
    BackBtnManager::Inst()->popHandler(this);
}

// Claims every touch; registered as swallowing, the layer thus keeps them from what lies beneath.
bool PopupPippet::touchBegan(Touch*) { return true; }

void PopupPippet::onBtnInstall(Object*) {
    QVGameWebLog::sharedInstance()->log("onBtnPippetInstall", nullptr);
    QVGameAppLaunch::AppLaunchInfo record = partnerApp();
    QVGameAppLaunch::sharedInstance()->installApp(record);
    // Kept last, as removal may free the popup.
    removeFromParentAndCleanup(true);
}

void PopupPippet::onBtnClose(Object*) { removeFromParentAndCleanup(true); }

void PopupPippet::onBackBtnClicked() { removeFromParentAndCleanup(true); }
