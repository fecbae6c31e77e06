/*
 * Runs the room screen: entry and periodic check, countdown, popups, badges and exit. onEnter
 * takes the time once into mNow, prepares the room data, and then either starts the tutorial and
 * returns early or compares check_time with the interval to choose between a new check and the
 * stored visitors. Popups hang under mRootDialog with a tag, and mCurrentPopup names the top one;
 * openPopup and onBtnClose keep it in step with the menu, close and back buttons. Badges are
 * worked out afresh on entry and whenever the last popup closes.
 */
#include "MyRoomLayer.h"

#include <algorithm>
#include <climits>

#include "AdmobManager.h"
#include "AgitTutorial.h"
#include "ChatButton.h"
#include "DataManager.h"
#include "MainMenuScene.h"
#include "MyRoomGiftCollection.h"
#include "MyRoomVisitorCollection.h"
#include "NoloTransition_CrossFade.h"
#include "NoloUtil.h"
#include "QVChatManager.h"
#include "QVGameUtils.h"
#include "QVGameWebLog.h"
#include "RoomTexts.h"
#include "SoundManager.h"
#include "TNKManager.h"
#include "Utils.h"
#include "engine/base/Log.h"
#include "engine/layout/AnimationManager.h"
#include "engine/scene/Director.h"
#include "engine/textures/SpriteFrameCache.h"

using namespace engine;

namespace {

constexpr const char* kTag = "MyRoomLayer";
constexpr float kHomeFade = 0.5f;
constexpr float kCountdownTick = 1.f;

std::string localized(const char* key) { return DataManager::sharedManager()->getLocalizedString(key); }

bool listContains(Array* list, const std::string& text) { return Utils::arrayContainsString(list, text); }

// Gives null when there is no room data, the key is absent or its value is not an array, so
// callers must check before iterating.
Array* roomArray(const char* key) {
    RoomData* room = DataManager::sharedManager()->getRoomData();
    return room ? dynamic_cast<Array*>(room->objectForKey(key)) : nullptr;
}

}  // namespace

void MyRoomLayer::loadSheets() {
    // The cache logs and skips a sheet it cannot read; loaded sheets stay.
    for (int i = 1; i <= 9; ++i)
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(Utils::stringFormat("ccbResources/agit%03d.plist", i));
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ccbResources/uiChat.plist");
}

MyRoomLayer* MyRoomLayer::create() { return createAutoreleased<MyRoomLayer>(); }

// The delegate is cleared only while it still points here, so a listener that has since taken over
// keeps its place.
MyRoomLayer::~MyRoomLayer() {
    // The offer wall may answer after the room is gone.
    if (TNKManager::sharedManager()->delegate == this) TNKManager::sharedManager()->delegate = nullptr;
    log(LogLevel::Debug, kTag, "~MyRoomLayer()");
}

bool MyRoomLayer::init() { return BaseLayer::init(); }

// ---- helpers ----

Node* MyRoomLayer::tagged(int tag) { return Utils::getChildByTagRecursive(this, tag); }

// Only warns about a missing node and still returns null, so callers have to check the result.
Node* MyRoomLayer::required(int tag) {
    Node* node = tagged(tag);
    if (!node) log(LogLevel::Warn, kTag, "the room's layout has no node tagged %d", tag);
    return node;
}

void MyRoomLayer::setTaggedVisible(int tag, bool visible) {
    if (Node* node = tagged(tag)) node->setVisible(visible);
}

// Gives the stored time of the last room check, or an empty string when it is absent or malformed.
// Callers treat empty as "never checked".
std::string MyRoomLayer::checkTime() {
    RoomData* room = DataManager::sharedManager()->getRoomData();
    auto* value = room ? dynamic_cast<String*>(room->objectForKey("check_time")) : nullptr;
    if (!value) return "";
    if (!RoomTexts::isTime(value->str())) {
        log(LogLevel::Warn, kTag, "check_time \"%s\" is not a time; taken as absent", value->str().c_str());
        return "";
    }
    return value->str();
}

// Seconds until the next check is due: with an interval of 3600 and a last check 600 seconds ago,
// 3000. If either time is unusable the full interval is returned. The subtraction is done in 64
// bits and clamped, so an extreme elapsed time cannot overflow the int.
int MyRoomLayer::remainingSeconds(const std::string& now) {
    const int interval = DataManager::sharedManager()->getRoomCheckInterval();
    const std::string last = checkTime();
    if (!RoomTexts::isTime(now) || last.empty()) return interval;
    const long long remaining =
        static_cast<long long>(interval) - QVGameUtils::sharedInstance()->getElapsedTimeInSec(last, now);
    return static_cast<int>(std::max<long long>(std::min<long long>(remaining, INT_MAX), INT_MIN));
}

void MyRoomLayer::startCountdown() {
    schedule(selSchedule(&MyRoomLayer::updateTimeLabel), kCountdownTick);
}

// Shows the menu toggle when no popup is open and the close button otherwise. It reads
// mCurrentPopup, so call it after that pointer has changed.
void MyRoomLayer::swapPopupButtons() {
    Node* toggle = required(ROOM_MENU_TOGGLE_TAG);
    Node* close = required(ROOM_POPUP_CLOSE_TAG);
    if (toggle) toggle->setVisible(!mCurrentPopup);
    if (close) close->setVisible(mCurrentPopup != nullptr);
}

// ---- life ----

void MyRoomLayer::onEnter() {
    BaseLayer::onEnter();
    setRunningLayer(this);
    setTouchEnabled(true);
    SoundManager::sharedManager()->playBG(BG_AGIT, true);

    const Size& frame = Director::getInstance()->getFrameSize();
    if (frame.height > 0 && frame.width / frame.height < kNarrowRatio) {
        // Both side groups move inwards by half of the width that is cut off. A 1024x768 frame
        // shows about 853 of 1136 units, so each group moves by about 141.
        const float shift = (1136.f - frame.width * 640.f / frame.height) / 2.f;
        if (mLeftNode) mLeftNode->setPositionX(mLeftNode->getPositionX() + shift);
        if (mRightNode) mRightNode->setPositionX(mRightNode->getPositionX() - shift);
    }

    Utils::changeAllLabelFontRecursive(this);
    loadSheets();

    DataManager* dm = DataManager::sharedManager();
    const std::string now = QVGameUtils::sharedInstance()->getLocalTimeWithDelta(0);
    // Every later time comparison uses this one value, even the one in onTutorialEnd. Empty means
    // the device gave no usable time, and then check_time is neither compared nor written here.
    mNow = RoomTexts::isTime(now) ? now : "";
    if (mNow.empty()) log(LogLevel::Warn, kTag, "no time from the device (\"%s\"): no room check", now.c_str());

    RoomData* room = dm->getRoomData();
    if (!room || room->count() == 0) dm->setUpRoomData();
    // Fetched again because setUpRoomData may just have created the data.
    room = dm->getRoomData();

    Node* weather = required(ROOM_WEATHER_TAG);
    if (weather) {
        if (Node* parent = weather->getParent())
            parent->reorderChild(weather, kWeatherZOrder);
    }
    if (room && !room->objectForKey("weather")) checkWeather();

    mTutorialRunning = dm->getShowTutorial();
    dm->agitTutorialRunning = mTutorialRunning;
    if (mTutorialRunning) Utils::changeAllMenuItemToTouchBegin(this);

    if (mTutorialRunning) {
        // The tutorial sets the room data up anew, so the weather is determined again after it
        // even if that was done above. This branch returns early: visitors, gift box, badges, chat
        // bar and countdown are left out.
        dm->setUpRoomData();
        checkWeather();
        setTaggedVisible(ROOM_GIFT_SIGN_TAG, false);
        setTaggedVisible(ROOM_GIFT_SIGN2_TAG, false);
        updateGoldDiamondLabel();
        setObjectsAndFood();
        Node* overlay = Utils::readNodeFromLayoutFile("ui/ui_myroom_tutorial.ccbi", 0, 0);
        if (overlay) {
            if (auto* tutorial = dynamic_cast<AgitTutorial*>(overlay)) tutorial->mDelegate = this;
            overlay->setTag(ROOM_TUTORIAL_TAG);
            addChild(overlay, kTutorialZOrder);
        }
        // Asks for the room data again, since the pointer fetched earlier may be out of date after
        // setUpRoomData. The time is stored before the save so that it is saved too.
        if (RoomData* fresh = dm->getRoomData(); fresh && !mNow.empty())
            fresh->setObject(String::create(mNow), "check_time");
        dm->saveUserData(true);
        if (Node* countdown = required(ROOM_COUNTDOWN_TAG)) countdown->setVisible(false);
        return;
    }

    const std::string last = checkTime();
    if (!last.empty()) {
        const int interval = dm->getRoomCheckInterval();
        // Without a device time the elapsed time counts as 0 and the stored visitors are shown.
        const int elapsed = mNow.empty() ? 0 : QVGameUtils::sharedInstance()->getElapsedTimeInSec(last, mNow);
        // The comparison is strict: with an interval of 3600, an elapsed 3600 still shows the
        // stored visitors and 3601 runs a new check. After a check, check_time moves to mNow,
        // which starts the next interval, and the result is saved.
        if (!mNow.empty() && elapsed > interval) {
            checkWeather();
            checkMissedVisitors();
            checkVisibleVisitors();
            if (RoomData* r = dm->getRoomData()) r->setObject(String::create(mNow), "check_time");
            dm->saveUserData(true);
        } else {
            setVisitors();
        }
    } else if (!mNow.empty()) {
        if (room) room->setObject(String::create(mNow), "check_time");
    }

    // The signs are only ever hidden here; with gifts in the box they keep the visibility the
    // layout gave them.
    mGiftList = dm->getRemainingGiftInBox();
    if (!mGiftList || mGiftList->count() == 0) {
        setTaggedVisible(ROOM_GIFT_SIGN_TAG, false);
        setTaggedVisible(ROOM_GIFT_SIGN2_TAG, false);
    }

    updateGoldDiamondLabel();
    setObjectsAndFood();
    // The visitor check must come before the photo check. Both write the same badge, and the photo
    // check leaves it alone if it is already shown.
    checkExistNewVisitor();
    checkExistNewPhoto();
    checkExistNewGift();

    if (auto* caption = dynamic_cast<LabelTTF*>(required(ROOM_NEXT_VISIT_LABEL_TAG)))
        caption->setString(localized("next_visit"));
    // Called only for its warning when the countdown node is missing.
    required(ROOM_COUNTDOWN_TAG);

    // Computed after check_time may have been moved to mNow, so a fresh check starts the countdown
    // at the full interval.
    mRemainingSeconds = remainingSeconds(mNow);
    startCountdown();
    QVChatManager::AddChatBar(this, 60, 640, 135, 1);

    // Kept in named strings so that the c_str() pointers stay valid through the log call, whose
    // argument list ends with nullptr.
    const std::string gold = std::to_string(dm->getUserGold());
    const std::string diamond = std::to_string(dm->getUserDiamond());
    const std::string stage = dm->getLastOfClearedStage(false);
    QVGameWebLog::sharedInstance()->log("agit_enter", "gold", gold.c_str(), "diamond", diamond.c_str(), "stage",
                                        stage.c_str(), nullptr);
}

void MyRoomLayer::onExitTransitionDidStart() {
    QVChatManager::RemoveChatBar();
    QVChatManager::HideChatDialog();
    BaseLayer::onExitTransitionDidStart();
}

void MyRoomLayer::onExit() {
    // Offer-wall grants after this reach no room.
    if (TNKManager::sharedManager()->delegate == this) TNKManager::sharedManager()->delegate = nullptr;
    // Timers and actions stop before the children go, so neither can run against a room that is
    // half taken down.
    unscheduleAllSelectors();
    stopAllActions();
    removeAllChildrenWithCleanup(true);
    mFoodImage = nullptr;
    mLeftNode = nullptr;
    mRightNode = nullptr;
    mRootDialog = nullptr;
    mRootObject = nullptr;
    mTimeLabel = nullptr;
    mBackBtn = nullptr;
    mCurrentPopup = nullptr;
    mDialog = nullptr;
    mLoading = nullptr;
    mFoodProgressBar = nullptr;
    mGiftList = nullptr;
    BaseLayer::onExit();
}

// ---- the countdown and the tutorial's end ----

void MyRoomLayer::updateTimeLabel(float) {
    const int s = mRemainingSeconds;
    // 3725 seconds show as 01:02:05. The label is written before the count goes down, so the first
    // tick shows the starting value.
    if (mTimeLabel) mTimeLabel->setString(Utils::stringFormat("%02d:%02d:%02d", s / 3600, (s % 3600) / 60, s % 60));
    // Stops at 0 and stays there; a negative value also becomes 0 after one tick. Reaching 0
    // starts no room check here, as that happens in onEnter.
    mRemainingSeconds = s >= 2 ? s - 1 : 0;
}

void MyRoomLayer::onTutorialEnd() {
    DataManager* dm = DataManager::sharedManager();
    mTutorialRunning = false;
    dm->setTutorialEnd();
    dm->agitTutorialRunning = false;
    // The tutorial branch of onEnter stored mNow as check_time, so with that value unchanged the
    // countdown begins at the full interval. The timer is started here because that branch
    // returned before doing so.
    mRemainingSeconds = remainingSeconds(mNow);
    if (Node* countdown = required(ROOM_COUNTDOWN_TAG)) countdown->setVisible(true);
    startCountdown();
    onBtnExpend(nullptr);
}

// ---- exits, back key and close ----

void MyRoomLayer::onBtnHome(Object*) {
    log(LogLevel::Debug, kTag, "onBtnHome");
    // Ignores a second tap or back key during the cross-fade, which would otherwise replace the
    // scene twice.
    if (mLeaving) return;
    mLeaving = true;
    AdmobManager::sharedManager()->hideAll();
    SoundManager::sharedManager()->playBG(BG_LOBBY, true);
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    if (MainMenuScene* menu = MainMenuScene::create())
        Utils::replaceScene(NoloTransition_CrossFade::create(kHomeFade, menu));
}

// Each press undoes one layer, from the top down: share dialog, chat, popup, then the room itself.
// During the tutorial the key does nothing.
void MyRoomLayer::onBackBtnClicked() {
    if (mTutorialRunning) return;
    if (Node* share = tagged(AGIT_SHARE_DIALOG_TAG)) {
        share->removeFromParentAndCleanup(true);
        return;
    }
    if (QVChatManager::OnBackBtn()) return;
    if (mCurrentPopup) {
        onBtnClose(nullptr);
        return;
    }
    onBtnHome(nullptr);
}

void MyRoomLayer::onBtnClose(Object*) {
    if (mCurrentPopup) {
        // Holds the popup while mCurrentPopup is reassigned and the node is detached.
        Ref<Node> popup = mCurrentPopup;
        bool forGood = true;
        // A popup taken away behind the room's back is closed already.
        if (mRootDialog && popup->getParent() == mRootDialog) {
            const int tag = popup->getTag();
            Node* back = nullptr;
            // A detail lies over its collection, which is still a child of the room. If that
            // collection is found, it gets its touches back and becomes the current popup. Without
            // it, or for any other popup, the close is for good.
            if (tag == ROOM_POPUP_VISITOR_DETAIL) {
                auto* collection = dynamic_cast<MyRoomVisitorCollection*>(tagged(ROOM_POPUP_VISITOR_COLLECTION));
                if (collection) collection->setTouchEnabled(true);
                back = collection;
            } else if (tag == ROOM_POPUP_GIFT_DETAIL) {
                auto* collection = dynamic_cast<MyRoomGiftCollection*>(tagged(ROOM_POPUP_GIFT_COLLECTION));
                if (collection) collection->setMenuItemsEnabled(true);
                back = collection;
            }
            removeLater(popup);
            if (back) {
                mCurrentPopup = back;
                forGood = false;
            }
        }
        if (forGood) {
            mCurrentPopup = nullptr;
            AdmobManager::sharedManager()->hideAll();
            if (mBackBtn) mBackBtn->setVisible(true);
            // Popups can mark entries as seen, as the gift detail does, so the badges are worked
            // out again.
            checkExistNewVisitor();
            checkExistNewPhoto();
            checkExistNewGift();
        }
    }
    // Runs even when no popup was open, which brings the two buttons back in line with the state.
    swapPopupButtons();
}

void MyRoomLayer::onClose() { onBtnClose(nullptr); }

void MyRoomLayer::openPopup(Node* popup, int tag) {
    if (!popup || !mRootDialog) return;
    // The tag is what onBtnClose later uses to tell a detail from a collection. The popup enters
    // the scene here if the room is running, so its delegate and uid must be set beforehand.
    mRootDialog->addChild(popup, 0, tag);
    mCurrentPopup = popup;
    swapPopupButtons();
    if (mBackBtn) mBackBtn->setVisible(false);
}

// ---- chat ----

void MyRoomLayer::onBtnChat(Object*) {
    // Room touches go off only if the chat really opened; otherwise the room would stay deaf with
    // nothing over it.
    if (ChatButton::open(this, this, getContentSize())) setTouchEnabled(false);
}

// ---- badges ----

void MyRoomLayer::checkExistNewVisitor() {
    Node* badge = tagged(ROOM_NEW_VISITOR_BADGE_TAG);
    if (!badge) return;
    DataManager* dm = DataManager::sharedManager();
    Array* checked = dm->getCheckedVisitorList();
    bool fresh = false;
    // One found visitor that is not in the checked list is enough, so the search stops there.
    for (const std::string& uid : dm->getRoomVisitorList())
        if (dm->didFoundVisitor(uid) && !listContains(checked, uid)) {
            fresh = true;
            break;
        }
    badge->setVisible(fresh);
}

void MyRoomLayer::checkExistNewPhoto() {
    Node* badge = tagged(ROOM_NEW_VISITOR_BADGE_TAG);
    // A visible badge already announces a new visitor, and a search without result would switch it
    // off.
    if (!badge || badge->isVisible()) return;
    DataManager* dm = DataManager::sharedManager();
    Array* checked = dm->getCheckedPhotoList();
    bool fresh = false;
    for (const std::string& uid : dm->getRoomVisitorList()) {
        for (const std::string& photo : getVisitorPhotoList(uid))
            if (!listContains(checked, photo)) {
                fresh = true;
                break;
            }
        if (fresh) break;
    }
    badge->setVisible(fresh);
}

void MyRoomLayer::checkExistNewGift() {
    Node* badge = tagged(ROOM_NEW_GIFT_BADGE_TAG);
    if (!badge) return;
    Array* received = roomArray("received_gifts");
    Array* checked = DataManager::sharedManager()->getCheckedGiftList();
    bool fresh = false;
    // Without a received list nothing counts as new and the badge is hidden.
    if (received)
        for (Object* entry : *received) {
            auto* uid = dynamic_cast<String*>(entry);
            if (uid && !listContains(checked, uid->str())) {
                fresh = true;
                break;
            }
        }
    badge->setVisible(fresh);
}

std::vector<std::string> MyRoomLayer::getVisitorPhotoList(const std::string& uid) {
    std::vector<std::string> photos;
    // The uid is tested before it is used to look for files; one that fails gives an empty list.
    if (!Utils::isSafeNamePart(uid)) return photos;
    for (const std::string& name : Utils::getScreenshotFileList(uid))
        if (RoomTexts::isPhotoOf(name, uid)) photos.push_back(name);
    return photos;
}

// ---- loading overlay ----

void MyRoomLayer::showLoading() {
    // Removes any earlier overlay first, so there is at most one and mLoading always refers to it.
    hideLoading();
    Node* loading = Utils::readNodeFromLayoutFile("ui/ui_loading.ccbi", kDialogX, kDialogY);
    if (!loading) return;
    loading->setAnchorPoint(Point(0, 0));
    addChild(loading, kLoadingZOrder);
    mLoading = loading;
}

void MyRoomLayer::hideLoading() {
    if (!mLoading) return;
    Ref<Node> loading = mLoading;
    // Cleared before the removal, so a nested call finds nothing to do; the local reference keeps
    // the node alive meanwhile.
    mLoading = nullptr;
    loading->removeFromParentAndCleanup(true);
}

// Takes a node off the screen now but keeps it alive until the frame ends:
// a popup's own handler may be what led here.
void MyRoomLayer::removeLater(Node* node) {
    if (!node) return;
    // The retain and autorelease pair has to come before the removal, which may drop the last
    // other reference.
    node->retain();
    node->autorelease();
    node->removeFromParentAndCleanup(true);
}

void MyRoomLayer::removeNode(Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

// ---- side menu, labels and the food bars ----

void MyRoomLayer::onBtnExpend(Object*) {
    auto* timeline = AnimationManager::fromNode(this);
    log(LogLevel::Debug, kTag, "onBtnExpend. am.%p", static_cast<void*>(timeline));
    // Leaves before the flag changes, so mMenuExpanded keeps matching what is on screen when no
    // animation can run.
    if (!timeline) return;
    // The flag still holds the old state here: an expanded menu plays "fold" and gets the open
    // image, a folded one plays "expend" and gets the close image. It flips only at the end.
    timeline->runSequence(mMenuExpanded ? "fold" : "expend");
    if (auto* toggle = dynamic_cast<MenuItemSprite*>(tagged(ROOM_MENU_TOGGLE_TAG))) {
        if (Sprite* image = Sprite::createWithSpriteFrameName(mMenuExpanded ? "agit_btn_menuopen.png"
                                                                            : "agit_btn_menuclose.png"))
            toggle->setNormalImage(image);
    }
    mMenuExpanded = !mMenuExpanded;
}

void MyRoomLayer::onExpend() { onBtnExpend(nullptr); }

void MyRoomLayer::updateGoldDiamondLabel() {
    DataManager* dm = DataManager::sharedManager();
    if (auto* gold = dynamic_cast<LabelTTF*>(tagged(ROOM_GOLD_LABEL_TAG)))
        gold->setString(std::to_string(dm->getUserGold()));
    if (auto* diamond = dynamic_cast<LabelTTF*>(tagged(ROOM_DIAMOND_LABEL_TAG)))
        diamond->setString(std::to_string(dm->getUserDiamond()));
}

void MyRoomLayer::setFoodProgreeBarVisible(bool visible) {
    if (mFoodProgressBar) mFoodProgressBar->setVisible(visible);
    setTaggedVisible(ROOM_FOOD_BAR_TAG, visible);
}

// ---- layout binding ----

SelMenuHandler MyRoomLayer::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    // The strings are the handler names the layout file uses, so renaming one here without the
    // layout breaks that button.
    LAYOUT_MENU_SELECTOR(this, "onBtnExpend", MyRoomLayer::onBtnExpend);
    LAYOUT_MENU_SELECTOR(this, "onBtnHome", MyRoomLayer::onBtnHome);
    LAYOUT_MENU_SELECTOR(this, "onBtnShop", MyRoomLayer::onBtnShop);
    LAYOUT_MENU_SELECTOR(this, "onBtnVisitorCollection", MyRoomLayer::onBtnVisitorCollection);
    LAYOUT_MENU_SELECTOR(this, "onBtnGiftCollection", MyRoomLayer::onBtnGiftCollection);
    LAYOUT_MENU_SELECTOR(this, "onBtnCamera", MyRoomLayer::onBtnCamera);
    LAYOUT_MENU_SELECTOR(this, "onBtnMessage", MyRoomLayer::onBtnMessage);
    LAYOUT_MENU_SELECTOR(this, "onBtnClose", MyRoomLayer::onBtnClose);
    LAYOUT_MENU_SELECTOR(this, "onBtnChat", MyRoomLayer::onBtnChat);
    return nullptr;
}

SelControlHandler MyRoomLayer::onResolveControlSelector(Object*, const std::string&) { return nullptr; }

bool MyRoomLayer::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    // onExit sets these references back to null, so a node bound here should be cleared there too.
    LAYOUT_MEMBER(this, "mFoodImage", Sprite, mFoodImage);
    LAYOUT_MEMBER(this, "mLeftNode", Node, mLeftNode);
    LAYOUT_MEMBER(this, "mRightNode", Node, mRightNode);
    LAYOUT_MEMBER(this, "mRootDialog", Node, mRootDialog);
    LAYOUT_MEMBER(this, "mRootObject", Node, mRootObject);
    LAYOUT_MEMBER(this, "mBackBtn", MenuItem, mBackBtn);
    LAYOUT_MEMBER(this, "mTimeLabel", LabelTTF, mTimeLabel);
    return false;
}
