// The special-world menu's diamond shop: its rows with the two share rows,
// the table answers, the share actions and the offer wall.

#include "CashItemCell.h"
#include "DataManager.h"
#include "FBManager.h"
#include "GameBuildSettings.h"
#include "MainMenuLayer.h"
#include "QVGameKakaoLink.h"
#include "QVGameWebLog.h"
#include "SoundManager.h"
#include "SpecialWorldMenuLayer.h"
#include "TNKManager.h"
#include "Utils.h"
#include "engine/base/Log.h"
#include "engine/textures/SpriteFrameCache.h"

using namespace engine;

namespace {

// Seconds between an offer-wall report and the redraw of the balance.
constexpr float kLabelRefreshDelay = 0.5f;
// showDiamondShop places the table at minus half of these sizes, (-440, -225), so a change to
// either one needs a matching change there.
constexpr float kTableWidth = 880.f;
constexpr float kTableHeight = 450.f;

std::string localized(const char* key) { return DataManager::sharedManager()->getLocalizedString(key); }

// Builds a row with no purchase behind it: the quantity is the share reward, the price text is the
// localized word for sharing, and is_social_item is what lets tableCellTouched act on the row.
CashItem shareRow(const char* button, CashSocialType type) {
    CashItem row;
    row.quantity = DataManager::sharedManager()->getSNSReward();
    row.appstore_price = localized("share");
    row.icon_file = "free_diamonds.png";
    row.btn_file = button;
    row.is_social_item = true;
    row.social_type = type;
    return row;
}

// Null for a null cell, for one with no child under the tag, and for a child of another type. The
// table answers lean on this and do nothing with such a cell.
CashItemCell* rowContent(TableCell* cell) {
    return cell ? dynamic_cast<CashItemCell*>(cell->getChildByTag(SWMENU_CELL_TAG_CASH)) : nullptr;
}

}  // namespace

std::vector<CashItem> SpecialWorldMenuLayer::shopRows() {
    DataManager* dm = DataManager::sharedManager();
    std::vector<CashItem> rows;
    // With sharing off the list holds the packs alone.
    if (dm->isSNSShareEnabled()) {
        if (!dm->didReceivedFacebookReward()) rows.push_back(shareRow("btn_facebook.png", SOCIAL_FACEBOOK_SHARE));
        // This row goes in at the front, so it stands before Facebook although it is tested
        // second. With both rewards still open and five packs, KakaoStory is row 0, Facebook row 1
        // and the packs rows 2 to 6.
        if (!dm->didReceivedKakaoReward() && QVGameKakaoLink::sharedInstance()->isStoryInstalled())
            rows.insert(rows.begin(), shareRow("btn_kakaostory.png", SOCIAL_KAKAOSTORY_SHARE));
    }
    const std::vector<CashItem> packs = dm->getCashItemList();
    rows.insert(rows.end(), packs.begin(), packs.end());
    return rows;
}

void SpecialWorldMenuLayer::onBuy(Object*) {
    if (mShopPanel || mInTransition || mPopupOpen) return;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ccbResources/ui001.plist", "ccbResources/ui001.png");
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    showDiamondShop();
}

void SpecialWorldMenuLayer::showDiamondShop() {
    if (mShopPanel) return;
    // The cross-fade that brought the screen in let go of the frames nothing
    // showed then: the panel's and the rows' pictures.
    MainMenuLayer::loadSheets();
    Node* panel = MainMenuLayer::createShopPanel("bg_buy.png", "title_diamond_shop", 220, 0);

    // The rows come first: the table asks for them while it is made.
    mCashItemList = shopRows();
    // The layer itself answers the table's calls, so it has to outlive the table or be detached
    // from it.
    mShopTable = MainMenuLayer::addShopTable(panel, this, this, Size(kTableWidth, kTableHeight), Point(-440, -225));
    MainMenuLayer::addShopCloseButton(panel, this, selMenu(&SpecialWorldMenuLayer::onCloseTableView),
                                      Point(460, 240));

    panel->setPosition(Point(568, 370));
    panel->setScale(Utils::getDialogScale());
    addChild(panel, kShopZOrder);
    // A set panel is what marks the shop as open: onBuy, onFreeDiamond and onBtnCoupon all return
    // early on it.
    mShopPanel = panel;
}

void SpecialWorldMenuLayer::onCloseTableView(Object*) {
    // The local reference keeps the panel alive once the member is cleared, so the shop already
    // counts as closed while the panel is being removed. A second call finds null and changes
    // nothing.
    Ref<Node> keep(mShopPanel);
    mShopPanel = nullptr;
    mShopTable = nullptr;
    if (keep) keep->removeFromParentAndCleanup(true);
}

void SpecialWorldMenuLayer::onFreeDiamond(Object*) {
    if (mShopPanel || mInTransition || mPopupOpen) return;
    TNKManager* wall = TNKManager::sharedManager();
    // Set before the list is shown, so that this layer is the delegate by the time the wall is up.
    wall->delegate = this;
    wall->showAdList();
}

void SpecialWorldMenuLayer::onTnkPurchaseItem() {
    // The label is not redrawn at once but after half a second, through updateDiamondLabelLater,
    // which only adapts the call to the scheduler's signature.
    scheduleOnce(selSchedule(&SpecialWorldMenuLayer::updateDiamondLabelLater), kLabelRefreshDelay);
}

void SpecialWorldMenuLayer::updateDiamondLabelLater(float) { updateDiamondLabel(); }

// ---- the table's answers ----

unsigned SpecialWorldMenuLayer::numberOfCellsInTableView(NoloTableView*) {
    // Counts the list filled when the shop was opened, not a fresh shopRows(), so the count and
    // the rows drawn from the same list agree.
    return static_cast<unsigned>(mCashItemList.size());
}

Size SpecialWorldMenuLayer::cellSizeForTable(NoloTableView*) { return Size(192, 205); }

TableCell* SpecialWorldMenuLayer::tableCellAtIndex(NoloTableView* table, unsigned index) {
    // A cell given back by the table may still show another row, so index and item are set again
    // for reused and new cells alike.
    TableCell* cell = table ? table->dequeueCell() : nullptr;
    if (!cell) cell = CashItemCell::createTableCell(SWMENU_CELL_TAG_CASH);
    // tableCellTouched reads this index back to find the item.
    cell->setIndex(index);
    // An index past the end of the list leaves the cell's content untouched.
    if (CashItemCell* row = rowContent(cell))
        if (index < mCashItemList.size()) row->setCashItem(mCashItemList[index]);
    return cell;
}

void SpecialWorldMenuLayer::tableCellHighlight(NoloTableView*, TableCell* cell) {
    if (CashItemCell* row = rowContent(cell)) row->onHighlight();
}

void SpecialWorldMenuLayer::tableCellUnhighlight(NoloTableView*, TableCell* cell) {
    if (CashItemCell* row = rowContent(cell)) row->onUnHighlight();
}

void SpecialWorldMenuLayer::tableCellTouched(NoloTableView*, TableCell* cell) {
    if (!rowContent(cell)) return;
    const unsigned index = cell->getIndex();
    if (index >= mCashItemList.size()) return;
    // A copy: closing the panel lets go of the rows' table.
    const CashItem item = mCashItemList[index];
    if (!item.is_social_item) return;
    // The shop has to close before the action runs: onFreeDiamond returns at once while mShopPanel
    // is set. The handler ignores its sender, so null will do.
    onCloseTableView(nullptr);
    switch (item.social_type) {
        case SOCIAL_FACEBOOK_SHARE:
            shareOnFacebook(FBManager::sharedManager()->isSessionActive());
            break;
        case SOCIAL_KAKAOSTORY_SHARE:
            shareOnKakaoStory();
            break;
        case SOCIAL_FREE_DIAMONDS:
            onFreeDiamond(nullptr);
            break;
        default:
            break;
    }
}

void SpecialWorldMenuLayer::shareOnFacebook(bool sessionActive) {
    FBManager* facebook = FBManager::sharedManager();
    // Without a session the tap only starts the log-in and posts nothing; the post dialog needs
    // another call with an active session.
    if (!sessionActive) {
        facebook->performLogin(false);
        return;
    }
    facebook->showPostDialog(localized("fb_post_heading"), localized("fb_post_caption"), "",
                             localized("fb_post_description"), DataManager::sharedManager()->getShareIconUrl(),
                             GameBuildSettings::kShareLink);
}

void SpecialWorldMenuLayer::shareOnKakaoStory() {
    DataManager* dm = DataManager::sharedManager();
    QVGameKakaoLink* kakao = QVGameKakaoLink::sharedInstance();
    kakao->setStoryUrlInfo(localized("appname").c_str(), localized("kakao_post_title").c_str(),
                           dm->getShareIconUrl().c_str(), "website");
    // The link stands on a line of its own below the message.
    const std::string text = localized("kakao_post_msg") + "\n" + GameBuildSettings::kShareLink;
    kakao->openStoryLink(text.c_str(), localized("kakao_post_desc").c_str());
    // Paid when the share screen is asked for, whatever the player does there.
    const int reward = dm->getSNSReward();
    // The amount was read before the share is marked as completed, so that step cannot change what
    // is paid. The label comes last because it has to show the new balance.
    dm->kakaoShareCompleted();
    dm->gainDiamond(reward, true);
    updateDiamondLabel();
    QVGameWebLog::sharedInstance()->log("share_kakao_story_common", nullptr);
}
