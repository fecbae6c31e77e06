// The main menu's friends: the ranking, invitation and request panels, the
// friends' photos on the world buttons, and the menu's answers to the
// Facebook manager and the player server.

#include <algorithm>
#include <cstdint>

#include "AnimatingButton.h"
#include "DataManager.h"
#include "FBFriendPhoto.h"
#include "FBManager.h"
#include "GameBuildSettings.h"
#include "MainMenuLayer.h"
#include "PlayerAPIManager.h"
#include "QVGameWebLog.h"
#include "SoundManager.h"
#include "Utils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/nodes/LayerColor.h"
#include "engine/ui/Alert.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Scale9Sprite.h"

using namespace engine;

namespace {

// Shows the friends panels for ranking, invitations and requests, and keeps them and the friends'
// photos in step with what the Facebook manager and the player server report. The button handlers
// check the menu state, set the new one, prepare the data and then call buildFriendsPanel, which
// lays out each panel from a small spec. It sets mListPanel and mListTable together and
// removeListPanel clears them together; the callbacks combine mListTable with mMenuState to decide
// whether a reload is due. The photos are children of the world buttons and are found again by
// their type, so no separate list of them has to be kept.
constexpr const char* kTag = "MainMenuLayer";
constexpr const char* kRealm = "facebook_tumbleroo";
constexpr int kPanelZOrder = 10;
constexpr int kPostNoticeZOrder = 10;
constexpr int kPhotoZOrder = 3;
// onCheckAll searches the whole panel for this tag, so no other node inside the panel may carry
// it.
constexpr int kCheckMarkTag = 992;
constexpr int kMaxPhotos = 3;
constexpr float kPhotoRefresh = 2.f;

std::string localized(const char* key) { return DataManager::sharedManager()->getLocalizedString(key); }

// A button of a friends panel with its localized caption centred on it.
MenuItemSprite* panelButton(MainMenuLayer* menu, const char* frame, SelMenuHandler handler, const Point& at,
                            const char* captionKey) {
    MenuItemSprite* item =
        MenuItemSprite::create(MainMenuLayer::frameSprite(frame), MainMenuLayer::frameSprite(frame), menu, handler);
    item->setPosition(at);
    if (captionKey) {
        const Size box = item->getContentSize();
        if (LabelTTF* label = MainMenuLayer::makeLabel(localized(captionKey), 50, Size(0, 0), Color3B(255, 255, 255))) {
            label->setPosition(Point(box.width / 2, box.height / 2));
            item->addChild(label);
        }
    }
    return item;
}

// What differs between the three friends panels.
struct FriendsPanelSpec {
    // Out of 255: 120 covers the menu by about 47 percent, 204 by 80 percent.
    std::uint8_t dimOpacity;
    const char* titleKey;
    Size tableSize;
    // The table's lower left corner, measured from the panel's centre. Its x is minus half the
    // table's width, such as -452 for 904, which centres the table.
    Point tableAt;
    // Used for both ends of the table; in each spec it is half the table's height, 240 for 480 and
    // 180 for 360.
    float bounce;
};

FriendsPanelSpec friendsPanelSpec(MainMenuState state) {
    switch (state) {
        case MENU_FRIEND_RANK:
            return {120, "title_friend_rank", Size(904, 480), Point(-452, -290), 240};
        case MENU_INVITE_LIST:
            return {120, "title_invite_friends", Size(900, 480), Point(-450, -290), 240};
        // The request panel. Its table is shorter and starts at y -160 instead of -290, which
        // leaves room for the check-all and accept buttons at y -225.
        default:
            return {204, "title_pending_request", Size(900, 360), Point(-450, -160), 180};
    }
}

// The offset is read before the reload and put back without animation, so the player keeps their
// place in the list. A null table is allowed, which spares the callers a test.
void reloadKeepingOffset(NoloTableView* table) {
    if (!table) return;
    const Point offset = table->getContentOffset();
    table->reloadData();
    table->setContentOffset(offset, false);
}

std::vector<FBFriendPhoto*> photosOf(Node* button) {
    std::vector<FBFriendPhoto*> photos;
    for (Node* child : button->getChildren())
        if (auto* photo = dynamic_cast<FBFriendPhoto*>(child)) photos.push_back(photo);
    return photos;
}

// Walks the collected list and not the button's children, because each removal changes the
// children.
void removePhotos(Node* button) {
    for (FBFriendPhoto* photo : photosOf(button)) photo->removeFromParentAndCleanup(true);
}

}  // namespace

// ---- the panels ----

MenuItemSprite* MainMenuLayer::checkAllButton(const Point& at) {
    // No caption is passed here: panelButton would centre it, and this label has to move 20 to the
    // right to make room for the check box.
    MenuItemSprite* checkAll = panelButton(this, "btn_checkall.png", selMenu(&MainMenuLayer::onCheckAll), at, nullptr);
    const Size box = checkAll->getContentSize();
    Sprite* unchecked = frameSprite("cell_unchecked.png");
    unchecked->setPosition(Point(box.width / 2 - 110, box.height / 2));
    checkAll->addChild(unchecked);
    // The tick lies over the empty box, 7 to the right and 6 up from it, and stays hidden until
    // onCheckAll finds it by its tag.
    Sprite* checked = frameSprite("cell_checked.png");
    checked->setPosition(Point(box.width / 2 - 103, box.height / 2 + 6));
    checked->setVisible(false);
    checkAll->addChild(checked, 0, kCheckMarkTag);
    if (LabelTTF* label = makeLabel(localized("check_all"), 50, Size(0, 0), Color3B(255, 255, 255))) {
        label->setPosition(Point(box.width / 2 + 20, box.height / 2));
        checkAll->addChild(label);
    }
    return checkAll;
}

// Expects that no list panel is up, since mListPanel and mListTable are overwritten without
// removing anything. The table is loaded in here, so the callers set mMenuState and the list
// behind the rows before the call.
void MainMenuLayer::buildFriendsPanel(MainMenuState state) {
    loadSheets();
    const FriendsPanelSpec spec = friendsPanelSpec(state);
    Node* panel = Node::create();
    panel->setPosition(Point(kCentreX, kCentreY));
    panel->setScale(Utils::getDialogScale());
    mListPanel = panel;

    // The square is moved by half its side, 568 of 1136, so that it is centred on the panel. It is
    // the panel's first child and lies under the rest.
    LayerColor* dim = LayerColor::create(Color4B(208, 233, 244, spec.dimOpacity), 1136, 1136);
    dim->setPosition(Point(-568, -568));
    panel->addChild(dim);

    addPanelBackground(panel, Size(924, 604), Point(0, 0));

    if (LabelTTF* title = makeLabel(localized(spec.titleKey), 60, Size(960, 60), Color3B(0, 0, 0))) {
        title->setPosition(Point(0, 250));
        panel->addChild(title);
    }

    NoloTableView* table = NoloTableView::create(this, spec.tableSize);
    if (table) {
        table->tableDelegate = this;
        table->setHeadBounceHeight(spec.bounce);
        table->setTailBounceHeight(spec.bounce);
        table->setAnchorPoint(Point(0, 0));
        table->setPosition(spec.tableAt);
        table->setDirection(NoloScrollView::kDirectionVertical);
        table->setVerticalFillOrder(NoloTableView::kFillTopDown);
        panel->addChild(table);
        table->reloadData();
    }
    // This may be null if the table could not be created; the panel still opens, and the reloads
    // test for it.
    mListTable = table;

    Menu* menu = Menu::create();
    menu->addChild(panelButton(this, "btn_cancel.png", selMenu(&MainMenuLayer::onCloseTableView), Point(420, 260),
                               nullptr));
    if (state == MENU_REQUEST_LIST) {
        menu->addChild(checkAllButton(Point(-200, -225)));
        menu->addChild(
            panelButton(this, "btn_accept.png", selMenu(&MainMenuLayer::onAccept), Point(200, -225), "accept"));
    } else {
        // The same button switches between two panels and its caption names the one it leads to:
        // the ranking offers the invitations, the invitations offer the way back to the friend
        // list.
        menu->addChild(panelButton(this, "btn_invite.png", selMenu(&MainMenuLayer::onInviteBtn), Point(-340, 240),
                                   state == MENU_FRIEND_RANK ? "invite" : "friend_list"));
    }
    menu->setPosition(Point(0, 0));
    panel->addChild(menu);

    if (state == MENU_REQUEST_LIST && mRequestList.empty()) {
        if (LabelTTF* none = makeLabel(localized("msg_no_message"), 60, Size(0, 0), Color3B(0, 0, 0))) {
            none->setPosition(Point(0, 0));
            panel->addChild(none);
        }
    }
    addChild(panel, kPanelZOrder);
}

// The menu state is left alone, so the caller has to set the next one: onAccept goes to idle,
// onInviteBtn to the other panel.
void MainMenuLayer::removeListPanel() {
    if (mListPanel) mListPanel->removeFromParentAndCleanup(true);
    mListPanel = nullptr;
    // No later reload may reach the table that went with it.
    mListTable = nullptr;
}

void MainMenuLayer::onFriendList(Object*) {
    if (mMenuState != MENU_IDLE || mLeaving) return;
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    FBManager* facebook = FBManager::sharedManager();
    // Without a session the tap only starts a login. fbLoginCallback then requests the friends but
    // opens no panel, so the ranking takes another tap.
    if (!facebook->isSessionActive()) {
        facebook->performLogin(false);
        return;
    }
    mMenuState = MENU_FRIEND_RANK;
    mFriendRankList = facebook->getIntalledFriendRankIncludeMe();
    buildFriendsPanel(MENU_FRIEND_RANK);
}

// Does not insist on an idle menu, because its button sits inside open panels. From the ranking it
// swaps that panel for the invitations, from the invitations it goes back to the ranking, and with
// neither panel up it opens the invitations directly.
void MainMenuLayer::onInviteBtn(Object*) {
    if (mMenuState == MENU_DIALOG || mLeaving) return;
    if (mListPanel && mMenuState == MENU_FRIEND_RANK) {
        removeListPanel();
    } else if (mListPanel && mMenuState == MENU_INVITE_LIST) {
        removeListPanel();
        // onFriendList returns at once unless the menu is idle, so the state is reset before the
        // call.
        mMenuState = MENU_IDLE;
        onFriendList(nullptr);
        return;
    }
    mMenuState = MENU_INVITE_LIST;
    mInviteList = FBManager::sharedManager()->getNotInstalledFriendList();
    buildFriendsPanel(MENU_INVITE_LIST);
}

void MainMenuLayer::onShowRequest(Object*) {
    if (mMenuState != MENU_IDLE || mLeaving) return;
    FBManager* facebook = FBManager::sharedManager();
    if (!facebook->isSessionActive()) {
        facebook->performLogin(false);
        return;
    }
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    showPendingRequests();
}

void MainMenuLayer::showPendingRequests() {
    if (mListPanel) return;
    // Starts with a newly built value even if an earlier panel left one behind; onAccept drops it
    // again.
    mPendingRequests.emplace();
    mMenuState = MENU_REQUEST_LIST;
    buildFriendsPanel(MENU_REQUEST_LIST);
}

void MainMenuLayer::onCheckAll(Object*) {
    if (!mListPanel || mMenuState == MENU_IDLE || mLeaving) return;
    if (mMenuState == MENU_REQUEST_LIST || mMenuState == MENU_ASK_LIST) {
        if (Node* mark = Utils::getChildByTagRecursive(mListPanel, kCheckMarkTag)) mark->setVisible(true);
    }
    reloadKeepingOffset(mListTable);
}

void MainMenuLayer::onAccept(Object*) {
    if (!mListPanel || mMenuState == MENU_IDLE) return;
    if (mMenuState == MENU_REQUEST_LIST) {
        updateDiamondLabel();
        mPendingRequests.reset();
    } else if (mMenuState == MENU_ASK_LIST) {
        std::vector<std::string> ids;
        // With no selection, or an empty one, the list of ids stays empty: no request is sent, but
        // the panel closes all the same.
        if (mAskFriendSelection) {
            for (const std::string& id : *mAskFriendSelection) {
                log(LogLevel::Debug, kTag, "selected id : %s", id.c_str());
                ids.push_back(id);
            }
        }
        if (!ids.empty()) FBManager::sharedManager()->askHelpTo(ids);
        mAskFriendSelection.reset();
    }
    removeListPanel();
    mMenuState = MENU_IDLE;
}

// ---- friends' photos on the world buttons ----

void MainMenuLayer::addFriendPhoto() {
    PlayerAPIManager* server = PlayerAPIManager::sharedManager();
    for (AnimatingButton* button : worldButtons()) {
        // The old photos go first, so a repeated call replaces them instead of stacking new ones
        // on top.
        removePhotos(button);
        const std::vector<std::string> ids = server->getFriendsAtWorld(button->getTag());
        const int n = std::min(kMaxPhotos, static_cast<int>(ids.size()));
        for (int i = 0; i < n; ++i) {
            FBFriendPhoto* photo = FBFriendPhoto::create();
            if (!photo) continue;
            Point at(0, -80);
            // One photo sits at x 0, two at 30 and -30, three at 0, -60 and 60. With five friends
            // n is 3: the first three ids are placed here and the other two can turn up through
            // refreshFriendPhoto.
            if (n == 2)
                at = Point(i == 0 ? 30.f : -30.f, -80.f);
            else if (i == 1)
                at = Point(-60, -80);
            else if (i == 2)
                at = Point(60, -80);
            photo->setPosition(at);
            // On the stage first: only then has the photo its holder.
            button->addChild(photo, kPhotoZOrder);
            photo->setFBID(ids[i]);
            photo->setPhotoPath(ids[i].c_str());
        }
    }
    // The timer is set whatever the numbers of friends are; a pass skips the buttons that have
    // nobody waiting.
    schedule(static_cast<SelSchedule>(&MainMenuLayer::refreshFriendPhoto), kPhotoRefresh);
}

// Gives each photo a new friend on every pass, with no friend twice on a button as long as enough
// are left. Take friends A to E with A, B and C shown: the first photo picks from B, C, D and E,
// say D; the second from A, C and E, say E; the third is left with A and B.
void MainMenuLayer::refreshFriendPhoto(float) {
    PlayerAPIManager* server = PlayerAPIManager::sharedManager();
    for (AnimatingButton* button : worldButtons()) {
        std::vector<std::string> ids = server->getFriendsAtWorld(button->getTag());
        // Up to three friends all have a photo already. The count includes repeated ids, so a list
        // like A, A, A, A gets past this line; there the only candidate is the photo's own id, and
        // it stays.
        if (ids.size() <= static_cast<std::size_t>(kMaxPhotos)) continue;
        std::vector<std::string> distinct;
        for (const std::string& id : ids)
            if (std::find(distinct.begin(), distinct.end(), id) == distinct.end()) distinct.push_back(id);
        std::vector<std::string> given;
        for (FBFriendPhoto* photo : photosOf(button)) {
            // Leaving out the photo's own id and those given this pass; with
            // none left (a list that repeats ids) the photo keeps its friend.
            std::vector<std::string> candidates;
            for (const std::string& id : distinct)
                if (id != photo->getFBID() && std::find(given.begin(), given.end(), id) == given.end())
                    candidates.push_back(id);
            if (candidates.empty()) {
                given.push_back(photo->getFBID());
                continue;
            }
            const std::string& id = candidates[Random::next32() % candidates.size()];
            photo->setFBID(id);
            photo->setPhotoPath(id.c_str());
            given.push_back(id);
        }
    }
}

// ---- the Facebook manager's answers ----

void MainMenuLayer::fbFetchedNewPhoto(const char* fbId) {
    // The range test relies on the order of the enum: any state placed between the request list
    // and the ask list is treated as one whose table shows photos.
    if (mListTable && mMenuState >= MENU_REQUEST_LIST && mMenuState <= MENU_ASK_LIST) reloadKeepingOffset(mListTable);
    // Without an id the table has still been reloaded, but there is no world button photo to look
    // for.
    if (!fbId) return;
    for (AnimatingButton* button : worldButtons()) {
        for (FBFriendPhoto* photo : photosOf(button)) {
            if (photo->getFBID() != fbId) continue;
            photo->setPhotoPath(fbId);
            return;
        }
    }
}

void MainMenuLayer::fbLoginCallback(bool ok, const std::string&) {
    if (!ok) {
        Alert::show(localized("msg_facebook_login_failed"), localized("notice"));
        return;
    }
    FBManager* facebook = FBManager::sharedManager();
    // The menu registers itself before it asks for the list, so that the answer has a delegate to
    // reach.
    facebook->setDelegate(this);
    facebook->setParentNode(this);
    facebook->requestFriendsList();
}

void MainMenuLayer::fbUserDetailCallback(bool ok, FacebookUser user) {
    // The star reads the first character, so an empty id counts as a failure. Neither this pointer
    // nor the token's may be null.
    if (!ok || !*user.getFBID()) {
        log(LogLevel::Debug, kTag, "User Name = NULL");
        return;
    }
    if (!*user.getAccessToken()) return;
    // Shown only once a registration is certain to be sent; getMetaDataFinished hides it again.
    showLoading();
    // The token goes to the registration only, never to the log.
    PlayerAPIManager::sharedManager()->registerToRealmWithFB(kRealm, user.getFBID(), user.getAccessToken(),
                                                             GameBuildSettings::kFacebookAppId);
}

void MainMenuLayer::fbGetFriendListFinished() {
    log(LogLevel::Debug, kTag, "completed fetch friend list");
    mAskFriendList = FBManager::sharedManager()->getInstalledFriendList();
    if (mMenuState == MENU_FRIEND_RANK && mListTable) mListTable->reloadData();
}

void MainMenuLayer::fbFetchedNewRequest() {
    if (mMenuState == MENU_REQUEST_LIST && mListTable) mListTable->reloadData();
}

void MainMenuLayer::fbIncomingRequest(int) {
    if (mMenuState == MENU_REQUEST_LIST && mListTable) mListTable->reloadData();
}

void MainMenuLayer::fbSendGiftCompleted(const char* fbId) {
    QVGameWebLog::sharedInstance()->log("send_diamond_facebook_friend", nullptr);
    // The gift is recorded before the reload, so the rows are rebuilt after DataManager knows of
    // it.
    DataManager::sharedManager()->sendGiftComplete(fbId);
    if (mMenuState == MENU_FRIEND_RANK) reloadKeepingOffset(mListTable);
}

void MainMenuLayer::fbSendInviteCompleted(const char* fbId) {
    QVGameWebLog::sharedInstance()->log("send_facebook_invite", nullptr);
    DataManager::sharedManager()->sendInviteComplete(fbId);
    // The label is refreshed whichever panel is up; the reload is for the invitation list alone.
    updateDiamondLabel();
    if (mMenuState == MENU_INVITE_LIST) reloadKeepingOffset(mListTable);
}

void MainMenuLayer::fbPostWallCompleted(bool ok) {
    DataManager* dm = DataManager::sharedManager();
    const std::string message =
        ok ? Utils::formatLocalized(localized("fb_post_success"), dm->getSNSReward()) : localized("fb_post_fail");
    if (Dialog* notice = makeNotice(Node::kInvalidTag, message)) addChild(notice, kPostNoticeZOrder);
    // The notice appears for success and failure alike. The share record, the diamonds and the web
    // log entry belong to a successful post only.
    if (!ok) return;
    dm->fbShareCompleted();
    dm->gainDiamond(dm->getSNSReward(), true);
    updateDiamondLabel();
    QVGameWebLog::sharedInstance()->log("share_facebook_common", nullptr);
}

// ---- the player server's answers ----

void MainMenuLayer::fetchFriendInfoFinished() {
    // addFriendPhoto clears the buttons too, but it is not called without a session. Clearing here
    // keeps friends' photos from staying on after a logout.
    for (AnimatingButton* button : worldButtons()) removePhotos(button);
    if (FBManager::sharedManager()->isSessionActive()) addFriendPhoto();
}

// The result is ignored, because the loading display has to go after a failure as well. The label
// and the costume are brought up to date with whatever DataManager holds by then.
void MainMenuLayer::getMetaDataFinished(bool) {
    log(LogLevel::Debug, kTag, "getMetaDataFinished");
    hideLoading();
    updateDiamondLabel();
    costumeCheck();
}

void MainMenuLayer::onShareImageResult(int result) { log(LogLevel::Debug, kTag, "--- share result : %d", result); }
