// The main menu's costume shop: the panel, its rows' answers, the purchase
// with diamonds and the worn costume's check.

#include "AdmobManager.h"
#include "DataManager.h"
#include "MainMenuLayer.h"
#include "MsgBoxId.h"
#include "QVGameAppLaunch.h"
#include "QVGameWebLog.h"
#include "ShopCostumeCell.h"
#include "SoundManager.h"
#include "Utils.h"
#include "engine/base/Log.h"
#include "engine/nodes/LayerColor.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Menu.h"

using namespace engine;

namespace {

// Runs the costume shop of the main menu, from opening the panel to wearing, buying or installing
// an outfit. A touched row branches on its status, and a purchase takes two steps: the touch
// stores the offer's uid and its row, and the message box's answer picks both up and clears them.
// The worn costume lives in DataManager; costumeCheck reads it from there, falls back to the plain
// one where needed and puts its icon on the costume button.
constexpr const char* kTag = "MainMenuLayer";
constexpr const char* kNoCostume = "costume.none";
constexpr const char* kMarket = "googlemarket";
constexpr int kPanelZOrder = 10;
constexpr float kTableWidth = 840.f;
constexpr float kTableHeight = 500.f;
constexpr float kNoticeDelay = 0.1f;

const char* const kCostumeSheets[] = {
    "ccbResources/ui001.plist", "ccbResources/ui003.plist", "ccbResources/ui005.plist", "ccbResources/ui007.plist",
    "ccbResources/ui008.plist", "ccbResources/ui009.plist", "ccbResources/ui010.plist", "ccbResources/ui011.plist",
};

void loadCostumeSheets() {
    for (const char* sheet : kCostumeSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

std::string localized(const char* key) {
    return DataManager::sharedManager()->getLocalizedString(key);
}

// The package name doubles as the app id. costumeCheck passes a url scheme for both arguments, the
// install row passes two separate values.
QVGameAppLaunch::AppLaunchInfo partnerApp(const std::string& package, const std::string& scheme) {
    QVGameAppLaunch::AppLaunchInfo app;
    app.market = kMarket;
    app.pkgName = package;
    app.urlScheme = scheme;
    app.appId = package;
    return app;
}

}  // namespace

void MainMenuLayer::onBtnCostume(Object*) {
    // The panel is tested besides the state, because a default dialog answer sets the menu to idle
    // without removing a list panel. A second panel would overwrite mListPanel and leave the first
    // one on the stage.
    if (mMenuState != MENU_IDLE || mLeaving || mListPanel) return;
    loadCostumeSheets();
    mMenuState = MENU_COSTUME_SHOP;
    Node* panel = createShopPanel("bg_costumestore.png", "title_costume_shop", 200);
    mListPanel = panel;

    mListTable = addShopTable(panel, this, this, Size(kTableWidth, kTableHeight), Point(-420, -335));
    addShopCloseButton(panel, this, selMenu(&MainMenuLayer::onCloseTableView), Point(430, 220));

    panel->setPosition(Point(568, 370));
    panel->setScale(Utils::getDialogScale());
    addChild(panel, kPanelZOrder);

    // A newly opened shop has no pending purchase: an answer that arrives now finds an empty uid
    // and buys nothing.
    mBuyingCostumeUid.clear();
    mBuyingCostumeCell = nullptr;
    AdmobManager::sharedManager()->hideAll();
}

// The uid list is fetched anew for each row, so the index counts in the list as it stands now. An
// index past its end leaves the row as it was.
void MainMenuLayer::fillCostumeRow(TableCell* cell, unsigned index) {
    auto* row = rowContent<ShopCostumeCell>(cell);
    if (!row) return;
    DataManager* dm = DataManager::sharedManager();
    const std::vector<std::string> uids = dm->getShopItemUidsRemoveDuplicated();
    if (index < uids.size()) row->setShopItem(dm->getShopItemByUid(uids[index]));
}

void MainMenuLayer::costumeRowTouched(TableCell* cell) {
    auto* row = rowContent<ShopCostumeCell>(cell);
    if (!row || !row->isSelectable() || !row->getShopItem()) return;
    const ShopItem item = *row->getShopItem();
    DataManager* dm = DataManager::sharedManager();
    switch (row->getStatus()) {
        case COSTUME_CELL_WEAR:
            // costumeCheck reads the selection back from DataManager, so the uid has to be stored
            // before it runs.
            dm->setSelectedCostumeUid(item.costume);
            dm->saveUserData(false);
            costumeCheck();
            onCloseTableView(nullptr);
            return;
        case COSTUME_CELL_DIAMOND:
            // A price of 50 with 30 diamonds leads to onBuy instead of the message box; exactly 50
            // is enough. The flag is raised after the close, so nothing the close does can clear
            // it before onBuy.
            if (dm->getUserDiamond() < item.diamond_price) {
                onCloseTableView(nullptr);
                mReopenCostumeShop = true;
                onBuy(nullptr);
                return;
            }
            QVGameMsgBox::sharedInstance()->show(
                this, MSGBOX_COSTUME_PURCHASE, localized("notice").c_str(),
                Utils::formatLocalized(localized("purchase_costume_by_diamond"), item.diamond_price).c_str(),
                localized("ok").c_str(), localized("cancel").c_str(), nullptr);
            // The uid decides what the answer buys; the row is kept just to be redrawn afterwards.
            mBuyingCostumeUid = item.uid;
            mBuyingCostumeCell = row;
            return;
        case COSTUME_CELL_INSTALL: {
            QVGameAppLaunch::AppLaunchInfo app = partnerApp(item.pkg_name, item.url_scheme);
            QVGameAppLaunch::sharedInstance()->installApp(app);
            onCloseTableView(nullptr);
            return;
        }
        default:
            return;
    }
}

void MainMenuLayer::onQVGameMsgBoxResult(int tag, int button) {
    if (tag != MSGBOX_COSTUME_PURCHASE) return;
    // The pending purchase ends with any answer.
    const std::string uid = mBuyingCostumeUid;
    Ref<Node> pendingRow = mBuyingCostumeCell;
    mBuyingCostumeUid.clear();
    mBuyingCostumeCell = nullptr;
    if (button != 0) return;

    // Time has passed since the touch, so the offer is looked up again by uid and the balance is
    // compared with its price once more.
    DataManager* dm = DataManager::sharedManager();
    ShopItem* item = uid.empty() ? nullptr : dm->getShopItemByUid(uid);
    if (!item || dm->getUserDiamond() < item->diamond_price) return;
    // An offer of nothing wearable must not take the diamonds.
    if (item->costume.find("costume.") == std::string::npos || !dm->getCostumeSetInfo(item->costume)) {
        log(LogLevel::Warn, kTag, "offer %s sells no costume (%s): not bought", uid.c_str(), item->costume.c_str());
        return;
    }
    dm->addCostume(item->costume);
    dm->useDiamond(item->diamond_price);
    if (auto* row = dynamic_cast<ShopCostumeCell*>(pendingRow.get())) {
        // While the box was open the row may have left the stage or been given another offer. It
        // is refilled only if it still runs and still shows the bought uid.
        if (row->isRunning() && row->getShopItem() && row->getShopItem()->uid == uid) row->setShopItem(item);
    }
    updateDiamondLabel();
    makeNotice(MAINMENU_DIALOG_COSTUME_BOUGHT,
               Utils::formatLocalized(localized("purchase_costume_completed"), item->name));
    SoundManager::sharedManager()->playFX(FX_GOAL);
    scheduleOnce(selSchedule(&MainMenuLayer::showDialogLater), kNoticeDelay);
    QVGameWebLog::sharedInstance()->log("buy_costume", "uid", uid.c_str(), nullptr);
}

void MainMenuLayer::costumeCheck() {
    // The icon is looked up by frame name, so the sheets come first; getMetaDataFinished can lead
    // here before the shop was ever opened.
    loadCostumeSheets();
    DataManager* dm = DataManager::sharedManager();
    CostumeSetInfo* costume = dm->getCostumeSetInfo(dm->getSelectedCostumeUid());
    if (!costume) {
        dm->setSelectedCostumeUid(kNoCostume);
        costume = dm->getCostumeSetInfo(kNoCostume);
    }
    // A costume with a url scheme is tied to a partner app and is worn only while that app is
    // installed. One without a scheme skips the test, and so needs no app.
    if (costume && !costume->urlscheme.empty()) {
        log(LogLevel::Debug, kTag, "check costume");
        QVGameAppLaunch::AppLaunchInfo app = partnerApp(costume->urlscheme, costume->urlscheme);
        if (!QVGameAppLaunch::sharedInstance()->isInstalled(app)) {
            log(LogLevel::Debug, kTag, "not installed");
            dm->setSelectedCostumeUid(kNoCostume);
            costume = dm->getCostumeSetInfo(kNoCostume);
        }
    }
    if (!costume || !mBtnCostume) return;
    // If no sprite comes back for the icon's frame, the button keeps the image it has.
    if (Sprite* icon = Sprite::createWithSpriteFrameName(costume->icon)) mBtnCostume->setNormalImage(icon);
}
