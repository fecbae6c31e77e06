/*
 * Runs the main menu: a row of world buttons in a horizontal scroller, with doors to other screens
 * around it. onEnter() makes the layer the delegate of the shared managers, loads the picture
 * sheets and then builds the buttons from the list made by worldButtonInfos(). Touches are matched
 * to buttons by hand in the container's coordinates, and the nearest button animates when the
 * scroller stops. Scrolling to a newly unlocked world waits for onEnterTransitionDidFinish().
 * mMenuState and mLeaving gate the taps, the doors and the back key, and onExit() detaches the
 * layer from the managers.
 */
#include "MainMenuLayer.h"

#include <cmath>

#include "AdmobManager.h"
#include "AnimatingButton.h"
#include "AppDelegate.h"
#include "ChatButton.h"
#include "CreateMapScene.h"
#include "DataManager.h"
#include "FBManager.h"
#include "GameActivity.h"
#include "MsgBoxId.h"
#include "MyRoomScene.h"
#include "NoloTransition_CrossFade.h"
#include "NoloUtil.h"
#include "PlayerAPIManager.h"
#include "QVChatManager.h"
#include "QVGamePatcher.h"
#include "QVGameUtils.h"
#include "SelectStageScene.h"
#include "SoundManager.h"
#include "SpecialWorldMenuScene.h"
#include "TNKManager.h"
#include "TouchConsumeLayer.h"
#include "Utils.h"
#include "strutil.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/platform/Application.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Alert.h"

using namespace engine;

namespace {

constexpr const char* kTag = "MainMenuLayer";
constexpr const char* kGoogleStore = "googlemarket";
// UserDefault key. Once it holds true, the back key shows the plain exit question in place of the
// one that also offers a review.
constexpr const char* kGoneReviewKey = "gone_review";
constexpr const char* kEventEnd = "20150502110000";
// 1136 / 640 is 1.775, the design size used throughout this layer. At exactly this ratio the
// formula in hiddenWidthFor() would give 0 as well, so the two cases meet without a jump.
constexpr float kNarrowRatio = 1.775f;
constexpr int kLeftNodeZOrder = 2;
constexpr int kIconNewZOrder = 6;
constexpr int kEventMarkZOrder = 5;
constexpr int kChatButtonTag = 106;
// Compared with furthestClearedOrder(): the special worlds appear once the furthest cleared stage
// has this order index or a higher one.
constexpr int kSpecialWorldsOrder = 84;
constexpr float kUnlockDialogDelay = 1.2f;
constexpr float kDoorFade = 0.5f;
constexpr float kDarkWorldFade = 1.0f;
constexpr int kTouchConsumeZOrder = 999;

// In the order the menu loads them.
const char* const kSheets[] = {
    "ccbResources/ui001.plist",        "ccbResources/ui003.plist",        "ccbResources/ui004.plist",
    "ccbResources/ui005.plist",        "ccbResources/ui007.plist",        "ccbResources/ui008.plist",
    "ccbResources/ui009.plist",        "ccbResources/ui010.plist",        "ccbResources/ui011.plist",
    "ccbResources/selectworld.plist",  "ccbResources/selectworld02.plist", "ccbResources/selectworld03.plist",
    "ccbResources/darkworld001.plist", "ccbResources/uiChat.plist",
};

// World names drawn light on their dark pictures.
bool hasLightName(const std::string& id) {
    return id == "world07" || id == "world09" || id == "world11" || id == "world13";
}

bool isKorean() { return NoloUtil::getCurrentLanguageCode() == "ko"; }

std::string localized(const char* key) { return DataManager::sharedManager()->getLocalizedString(key); }

// Accepts a null parent or child and then does nothing, so callers can pass the result of
// makeLabel() straight in.
void addAt(Node* parent, Node* child, const Point& position, int z, int tag = Node::kInvalidTag) {
    if (!parent || !child) return;
    child->setPosition(position);
    parent->addChild(child, z, tag);
}

// A node with a parent is moved through that parent, which keeps its list of children in drawing
// order; setting the value directly is left for a node that has no parent yet.
void raise(Node* node, int z) {
    if (!node) return;
    if (Node* parent = node->getParent())
        parent->reorderChild(node, z);
    else
        node->setZOrderValue(z);
}

}  // namespace

LabelTTF* MainMenuLayer::makeLabel(const std::string& text, float size, const Size& dimensions, const Color3B& color) {
    LabelTTF* label = LabelTTF::create(text, Utils::getFontName(), size, dimensions, TextAlignment::Center,
                                       VerticalTextAlignment::Center);
    if (label) label->setColor(color);
    return label;
}

// The panel must not be null. If the frame is missing, an empty Scale9Sprite takes its place, so
// the sizing and placing below work in both cases.
void MainMenuLayer::addPanelBackground(Node* panel, const Size& size, const Point& position) {
    Scale9Sprite* background = Scale9Sprite::createWithSpriteFrameName("bg_request.png");
    if (!background) {
        log(LogLevel::Warn, kTag, "no frame bg_request.png");
        background = Scale9Sprite::create();
    }
    background->setContentSize(size);
    background->setAnchorPoint(Point(0.5f, 0.5f));
    background->setPosition(position);
    panel->addChild(background);
}

// A missing picture is logged and replaced by an empty sprite, so one absent frame costs a picture
// and not the whole button.
Sprite* MainMenuLayer::frameSprite(const std::string& name) {
    if (Sprite* sprite = Sprite::createWithSpriteFrameName(name)) return sprite;
    log(LogLevel::Warn, kTag, "no frame %s", name.c_str());
    return Sprite::create();
}

// ---- the world buttons' model ----

MainMenuLayer::WorldLookup MainMenuLayer::dataManagerLookup() {
    // Bundles the four questions about a world as callables, so that worldButtonInfos() can work
    // from its arguments alone and does not have to know DataManager.
    WorldLookup lookup;
    lookup.playIndex = [](const std::string& id) { return DataManager::sharedManager()->indexOfWorldID(id); };
    lookup.unlocked = [](const std::string& id) { return DataManager::sharedManager()->didUnlockWorld(id); };
    lookup.open = [](const std::string& id) { return DataManager::sharedManager()->isWorldOpen(id); };
    lookup.completeByLastStage = [](const std::string& uid) {
        return DataManager::sharedManager()->worldCompleteCheckWithLastStageUid(uid);
    };
    return lookup;
}

// Turns the show order into one record per button without creating any node. The position k in
// showOrder fixes the x position and the stage number of ordinary worlds, so the order of the list
// must be the order on screen.
std::vector<MainMenuLayer::WorldButtonInfo> MainMenuLayer::worldButtonInfos(const std::vector<std::string>& showOrder,
                                                                            bool afterMineButtons,
                                                                            const WorldLookup& lookup) {
    std::vector<WorldButtonInfo> infos;
    infos.reserve(showOrder.size());
    // With the mine buttons in front, the whole row moves right by their width; otherwise the
    // first world sits at kCentreX.
    const float start = kCentreX + (afterMineButtons ? kMineButtonsWidth : 0.f);
    int openHellBefore = 0;
    for (std::size_t k = 0; k < showOrder.size(); ++k) {
        WorldButtonInfo info;
        info.id = showOrder[k];
        info.x = start + kWorldSpacing * static_cast<float>(k);
        // The tag is the world's index in play order, not its place on screen. buttonCounts()
        // later turns it back into a world id.
        info.tag = lookup.playIndex(info.id);
        info.hell = strutil::contains(info.id, "hell");
        info.unlocked = lookup.unlocked(info.id);
        info.open = lookup.open(info.id);
        if (info.hell) {
            // Hell worlds are numbered by the open hell worlds before them. With three of them,
            // open, closed and open, the first gets "stage.h1.s21" and raises the count to 1; the
            // second gets "stage.h2.s21" but leaves the count alone, so the third gets
            // "stage.h2.s21" too.
            info.lastStageUid = "stage.h" + std::to_string(openHellBefore + 1) + ".s21";
            if (info.open) ++openHellBefore;
        } else {
            // Ordinary worlds are numbered by their place in the show order, counting from 1: k =
            // 0 gives "stage.w1.s28" and k = 4 gives "stage.w5.s28". Hell worlds earlier in the
            // list take up a number as well.
            info.lastStageUid = "stage.w" + std::to_string(k + 1) + ".s28";
        }
        info.cleared = lookup.completeByLastStage(info.lastStageUid);
        info.nameColor = hasLightName(info.id) ? Color3B(220, 220, 220) : Color3B(0, 0, 0);
        infos.push_back(info);
    }
    return infos;
}

// Gives how many of the 1136 design units fall outside a frame that is narrower than the design
// when its height is scaled to 640. A 960 x 640 frame has the ratio 1.5 and hides 1136 - 960 = 176
// units. A wider frame gives 0, never a negative width, and a height of 0 or less returns before
// the division.
float MainMenuLayer::hiddenWidthFor(float frameWidth, float frameHeight) {
    if (frameHeight <= 0 || frameWidth / frameHeight >= kNarrowRatio) return 0.f;
    return 1136.f - frameWidth * 640.f / frameHeight;
}

// Compares text, which matches the order in time because both stamps are digits of the same
// length, largest unit first. A time equal to the limit counts as over, and an empty time counts
// as before it, so the event mark stays when no time is known.
bool MainMenuLayer::beforeEventEnd(const std::string& now) { return now.empty() || now < kEventEnd; }

// ---- life ----

void MainMenuLayer::loadSheets() {
    // The cache logs and skips a sheet it cannot read.
    for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

MainMenuLayer* MainMenuLayer::create() { return createAutoreleased<MainMenuLayer>(); }

MainMenuLayer::~MainMenuLayer() { log(LogLevel::Debug, kTag, "~MainMenuLayer()"); }

// Builds the whole menu anew on each entry. The base class goes first, and the sheets must be
// loaded before the world buttons and applyLanguage(), since both look up frames by name.
void MainMenuLayer::onEnter() {
    BaseLayer::onEnter();
    setRunningLayer(this);
    setTouchEnabled(true);
    SoundManager::sharedManager()->playBG(BG_LOBBY, true);
    if (AnimationManager* timeline = AnimationManager::fromNode(this)) timeline->setDelegate(this);

    placeButtonGroups();
    // The node with this tag belongs to one store only and is hidden in the others. It is looked
    // up among the direct children of mLeftNode.
    if (GAGetStore() != kGoogleStore && mLeftNode) {
        if (Node* googleOnly = mLeftNode->getChildByTag(MAINMENU_TAG_GOOGLE_ONLY)) googleOnly->setVisible(false);
    }

    AdmobManager* ads = AdmobManager::sharedManager();
    FBManager::sharedManager()->setDelegate(this);
    ads->setDelegate(this);
    PlayerAPIManager::sharedManager()->setDelegate(this);
    ads->showBannerIfAvailable();

    loadSheets();

    DataManager* dm = DataManager::sharedManager();
    // The map holds pointers to labels inside the world buttons, so it is emptied before a new set
    // of buttons is built.
    mHellCounterLabels.clear();
    mWorldContainer = Node::create();
    mWorldContainer->setAnchorPoint(Point(0, 0));
    mWorldContainer->setPosition(Point(0, 0));
    // Once a stage has been cleared, the mine buttons come first in the row. The same flag goes to
    // worldButtonInfos(), because the worlds must leave room exactly when addDiaMineBtn() has run.
    const bool mineButtons = dm->getClearedStageCount() > 0;
    if (mineButtons) addDiaMineBtn();
    const auto infos = worldButtonInfos(dm->getWorldIDListOrderByShow(), mineButtons, dataManagerLookup());
    for (const WorldButtonInfo& info : infos) buildWorldButton(info);

    // The container is filled before the scroller takes it over, so its content size, set by
    // buildWorldButton(), is already final at this point.
    mWorldScroller = NoloScrollView::create(Size(1136, 640), mWorldContainer);
    if (mWorldScroller) {
        mWorldScroller->setDirection(NoloScrollView::kDirectionHorizontal);
        mWorldScroller->setDelegate(this);
        // The layer registers twice, as the general delegate and as the listener for the end of a
        // scroll; onExit() has to clear both.
        mWorldScroller->scrollFinishedListener = this;
        mWorldScroller->setAnchorPoint(Point(0, 0));
        mWorldScroller->setPosition(Point(0, 0));
        mWorldScroller->setContentOffset(Point(0, 0), false);
        mWorldScroller->setHeadBounceWidth(kCentreX);
        mWorldScroller->setTailBounceWidth(kCentreX);
        addChild(mWorldScroller);
    }

    dm->saveUserData(false);

    if (mUserDiamondLabel) mUserDiamondLabel->setFontName(Utils::getFontName());
    raise(mIconNew, kIconNewZOrder);
    updateDiamondLabel();

    // Needs both the buttons and the scroller, so it can only come after they have been made.
    centreSelectedWorld();

    if (mIconNew) mIconNew->setVisible(false);
    // The editor's door is not offered to players; a developer's launch
    // shows it with the environment value "editor_door" set to "1".
    auto* app = dynamic_cast<AppDelegate*>(Application::getInstance());
    const bool editorDoor = app && std::string(app->getKey2Str("editor_door", "")) == "1";
    if (mBtnMapEdit) mBtnMapEdit->setVisible(editorDoor);

    if (Node* mark = Utils::getChildByTagRecursive(this, MAINMENU_TAG_EVENT_MARK)) {
        raise(mark, kEventMarkZOrder);
        if (!beforeEventEnd(QVGameUtils::sharedInstance()->getLocalTimeWithDelta(0))) mark->setVisible(false);
    }
    if (mFreeBtn) mFreeBtn->setVisible(true);
    if (mBtnCoupon) mBtnCoupon->setVisible(true);

    // Runs after the event mark and the free button have been set up, because outside Korean it
    // hides the mark whatever the time is and moves the free button.
    applyLanguage();
    placeSpecialWorldsNode();

    if (auto* caption = dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(this, MAINMENU_TAG_CPC_CAPTION))) {
        caption->setFontName(Utils::getFontName());
        caption->setString("");
    }

    QVChatManager::AddChatBar(this, 60, 640, 95, 1);

    costumeCheck();
    checkCpcData();
}

// Pulls the two side groups inwards by half the hidden width each, so they stay on a narrow
// screen: with 176 units hidden, each moves by 88. The shift is added to the current position, so
// a second call on the same layout would move them again.
void MainMenuLayer::placeButtonGroups() {
    const Size& frame = Director::getInstance()->getFrameSize();
    const float hidden = hiddenWidthFor(frame.width, frame.height);
    if (hidden > 0) {
        if (mLeftNode) mLeftNode->setPositionX(mLeftNode->getPositionX() + hidden / 2);
        if (mRightNode) mRightNode->setPositionX(mRightNode->getPositionX() - hidden / 2);
    }
    raise(mLeftNode, kLeftNodeZOrder);
}

void MainMenuLayer::applyLanguage() {
    Node* eventMark = Utils::getChildByTagRecursive(this, MAINMENU_TAG_EVENT_MARK);
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    if (isKorean()) {
        if (mCafeBtn) mCafeBtn->setVisible(true);
        // Each Korean picture is exchanged only if its frame was found; otherwise the one from the
        // layout stays.
        if (mFreeBtn) {
            if (Sprite* image = Sprite::createWithSpriteFrameName("btn_freediamond.ko.png"))
                mFreeBtn->setNormalImage(image);
        }
        auto* darkWorld = dynamic_cast<Sprite*>(Utils::getChildByTagRecursive(this, MAINMENU_TAG_DARK_WORLD_SPRITE));
        SpriteFrame* darkFrame = frames->spriteFrameByName("darkworld_ko.png");
        if (darkWorld && darkFrame) darkWorld->setDisplayFrame(darkFrame);
        auto* room = dynamic_cast<MenuItemImage*>(Utils::getChildByTagRecursive(this, MAINMENU_TAG_ROOM_BUTTON));
        SpriteFrame* roomFrame = frames->spriteFrameByName("btn_agit.png");
        if (room && roomFrame) room->setNormalSpriteFrame(roomFrame);
        return;
    }
    if (eventMark) eventMark->setVisible(false);
    if (mCafeBtn) mCafeBtn->setVisible(false);
    // The free button takes the place of the hidden cafe button. The position is copied as it is,
    // which fits only while both have the same parent.
    if (mFreeBtn && mCafeBtn) mFreeBtn->setPosition(mCafeBtn->getPosition());
}

int MainMenuLayer::furthestClearedOrder() {
    DataManager* dm = DataManager::sharedManager();
    return dm->getStageOrderIndex(dm->getLastOfClearedStage(false));
}

// Decides whether the special worlds are shown on entry. With a furthest order of 83 the node is
// hidden, and with 85 it is shown. At exactly 84 it depends on a pending unlock: if there is one,
// the node stays hidden until scrollToPendingWorld() lets it bounce in, which is why that flag
// must still be set here.
void MainMenuLayer::placeSpecialWorldsNode() {
    Node* node = Utils::getChildByTagRecursive(this, MAINMENU_TAG_SPECIAL_WORLDS);
    if (!node) return;
    DataManager* dm = DataManager::sharedManager();
    const int n = furthestClearedOrder();
    if (dm->getSpecialWorldList().empty())
        node->setVisible(false);
    else if (n == kSpecialWorldsOrder && dm->mWorldUnlockPending)
        node->setVisible(false);  // it bounces in once the menu has appeared
    else
        node->setVisible(n > kSpecialWorldsOrder - 1);
}

// Makes one button and hangs its decorations on it as children, so they move and disappear with
// it. There are three looks: unlocked and open shows the name, open but not unlocked shows a lock,
// and a closed world shows the lock, a caption and half opacity, even if it is unlocked.
void MainMenuLayer::buildWorldButton(const WorldButtonInfo& info) {
    AnimatingButton* button =
        AnimatingButton::create(frameSprite("select_" + info.id + ".png"), frameSprite("world_mask.png"));
    if (!button) return;
    button->setPosition(Point(info.x, kCentreY));
    button->setAnimationType(info.hell ? AnimatingButton::kTypeTurn : AnimatingButton::kTypeSway);
    button->setFrameFilePath(info.hell ? "hell_border.png" : "world_border.png");
    // The tag and the world id serve different callers: buttonCounts() reads the tag,
    // worldButtonFor() the id.
    button->setTag(info.tag);
    button->mDelegate = this;
    button->setWorldID(info.id);
    button->setStringTag(info.id);
    mWorldContainer->addChild(button);
    // Each button overwrites the size set by the one before. Since x grows along the row, the last
    // button decides, and the container ends one spacing beyond that button's x plus its width.
    mWorldContainer->setContentSize(Size(info.x + button->getContentSize().width + kWorldSpacing, 640));

    if (info.unlocked && info.open) {
        addAt(button, makeLabel(localized(info.id.c_str()), 48, Size(960, 100), info.nameColor), Point(0, 0), 1);
    } else {
        addAt(button, frameSprite("world_lock.png"), Point(0, 0), 1, WORLD_BUTTON_TAG_LOCK);
        if (!info.open) {
            addAt(button, makeLabel("Comming Soon", 40, Size(960, 100), Color3B(0, 0, 0)), Point(0, -75), 1);
            button->setOpacity(127);
        }
    }
    if (info.open && info.hell) {
        addAt(button, frameSprite("skull.png"), Point(0, 80), 1);
        addAt(button, makeLabel(localized("challenger"), 32, Size(300, 60), Color3B(0, 0, 0)), Point(0, -100), 1);
        // The key under which the player server counts for this hell world. The label is kept in
        // mHellCounterLabels under the same key, so it can be found again when a number arrives.
        const std::string key = "flingdrop_count_" + info.id;
        LabelTTF* count = makeLabel("Loading", 32, Size(300, 60), Color3B(0, 0, 0));
        const int value = PlayerAPIManager::sharedManager()->getCounter(key);
        // kHellCounterBase means that there is no number to show yet, so the label keeps the text
        // "Loading".
        if (count && value != kHellCounterBase) count->setString(std::to_string(value));
        addAt(button, count, Point(0, -65), 1);
        if (count) mHellCounterLabels[key] = count;
    }
    if (info.cleared) {
        addAt(button, frameSprite("cleared.png"), Point(100, 100), 1, WORLD_BUTTON_TAG_CLEARED);
        button->setVisible(true);
    }
}

// Collects the buttons from the container on each call, so there is no second list to keep in
// step. The cast passes over children of other types, and once onExit() has dropped the container
// the result is empty.
std::vector<AnimatingButton*> MainMenuLayer::worldButtons() const {
    std::vector<AnimatingButton*> buttons;
    if (!mWorldContainer) return buttons;
    for (Node* child : mWorldContainer->getChildren())
        if (auto* button = dynamic_cast<AnimatingButton*>(child)) buttons.push_back(button);
    return buttons;
}

// Gives null if no button has this id, which includes the empty id that scrollToPendingWorld()
// ends up with when it finds no target.
AnimatingButton* MainMenuLayer::worldButtonFor(const std::string& id) const {
    for (AnimatingButton* button : worldButtons())
        if (button->getWorldId() == id) return button;
    return nullptr;
}

void MainMenuLayer::centreSelectedWorld() {
    DataManager* dm = DataManager::sharedManager();
    AnimatingButton* selected = worldButtonFor(dm->getWorldID(dm->getSelectedWorldIndex()));
    if (!selected || !mWorldScroller) return;
    // A button appears at its own x plus the content offset, so this offset puts it exactly on
    // kCentreX. The jump is not animated, hence no end of scroll is relied on and the button is
    // started by hand.
    mWorldScroller->setContentOffset(Point(kCentreX - selected->getPositionX(), 0), false);
    selected->startAnimate();
}

void MainMenuLayer::onEnterTransitionDidFinish() {
    QVGamePatcher::sharedInstance()->showEvents();
    BaseLayer::onEnterTransitionDidFinish();
    checkLocalpushReward();
    DataManager* dm = DataManager::sharedManager();
    if (dm->mWorldUnlockPending || dm->mWorldChangePending) scrollToPendingWorld();
}

// Brings the world that has just been unlocked, or the one the next stage lies in, to the centre.
// If both flags are set the unlock wins, and both are cleared at the end so that the next entry
// does not repeat it.
void MainMenuLayer::scrollToPendingWorld() {
    DataManager* dm = DataManager::sharedManager();
    const bool unlock = dm->mWorldUnlockPending;
    std::string target;
    if (unlock) {
        target = dm->getWorldID(dm->getWorldIndexToUnlock());
    } else {
        // The next stage's uid leads to a world index in data order, which is converted to a place
        // in the show order before the list is read. An index outside the list leaves the target
        // empty, and nothing scrolls.
        const std::string next = dm->getNextStageUid(dm->getSelectedWorldIndex(), dm->getSelectedStageIndex());
        const int show = dm->chageWorldDataIndexToShowIndex(dm->getWorldStageIdxFromUid(next).world);
        const std::vector<std::string>& order = dm->getWorldIDListOrderByShow();
        if (show >= 0 && static_cast<std::size_t>(show) < order.size()) target = order[show];
    }
    // The test for exactly 84 matches the case in which placeSpecialWorldsNode() held the node
    // back. It is made before the unlock flag is cleared further down.
    if (!dm->getSpecialWorldList().empty() && furthestClearedOrder() == kSpecialWorldsOrder) bounceInSpecialWorlds();
    if (AnimatingButton* button = worldButtonFor(target)) {
        if (mWorldScroller) mWorldScroller->setContentOffset(Point(kCentreX - button->getPositionX(), 0), true);
    }
    if (unlock) {
        // The dialog waits 1.2 seconds, which leaves time for the animated scroll. A hell world
        // gets no such dialog from here, but its flag is cleared all the same.
        if (!strutil::contains(target, "hell"))
            scheduleOnce(selSchedule(&MainMenuLayer::showWorldUnlockDialogLater), kUnlockDialogDelay);
        dm->mWorldUnlockPending = false;
    }
    dm->mWorldChangePending = false;
}

void MainMenuLayer::showWorldUnlockDialogLater(float) { showWorldUnlockDialog(); }

void MainMenuLayer::bounceInSpecialWorlds() {
    Node* node = Utils::getChildByTagRecursive(this, MAINMENU_TAG_SPECIAL_WORLDS);
    if (!node) return;
    node->setVisible(true);
    // The scale starts at 0 before the action runs, so the node grows from nothing to full size in
    // half a second.
    node->setScale(0);
    node->runAction(EaseBounceOut::create(ScaleTo::create(0.5f, 1.f)));
}

// The chat bar and the banner go as soon as the transition starts, not at its end, so they do not
// stay on top of the fade.
void MainMenuLayer::onExitTransitionDidStart() {
    BaseLayer::onExitTransitionDidStart();
    QVChatManager::RemoveChatBar();
    QVChatManager::HideChatDialog();
    AdmobManager* ads = AdmobManager::sharedManager();
    ads->hideAll();
    ads->setDelegate(nullptr);
}

// Takes the screen apart. Callbacks from the scroller and the timeline are cut before the children
// are removed, and the members that refer to those children are emptied so that nothing reaches a
// removed node through them.
void MainMenuLayer::onExit() {
    mFriendRankList.clear();
    mCashItemList.clear();
    mRequestList.clear();
    mAskFriendList.clear();
    mInviteList.clear();
    mUserDiamondLabel = nullptr;
    mIconNew = nullptr;
    mPendingRequests.reset();
    mAskFriendSelection.reset();
    mHellCounterLabels.clear();
    if (mWorldScroller) {
        mWorldScroller->setDelegate(nullptr);
        mWorldScroller->scrollFinishedListener = nullptr;
    }
    if (AnimationManager* timeline = AnimationManager::fromNode(this))
        if (timeline->getDelegate() == this) timeline->setDelegate(nullptr);
    removeAllChildrenWithCleanup(true);
    mWorldContainer = nullptr;
    mWorldScroller = nullptr;
    mLoadingView = nullptr;
    mDialog = nullptr;
    mPopup = nullptr;
    mListPanel = nullptr;
    mListTable = nullptr;
    unscheduleAllSelectors();
    stopAllActions();
    // Nobody answers a screen that has gone.
    AdmobManager* ads = AdmobManager::sharedManager();
    // The next screen may have made itself the delegate by now, so each manager is cleared only if
    // it still points to this layer. Clearing without the test would cut off the new screen.
    if (ads->getDelegate() == this) ads->setDelegate(nullptr);
    FBManager* facebook = FBManager::sharedManager();
    if (facebook->getDelegate() == this) facebook->setDelegate(nullptr);
    PlayerAPIManager* players = PlayerAPIManager::sharedManager();
    if (players->getDelegate() == this) players->setDelegate(nullptr);
    TNKManager* wall = TNKManager::sharedManager();
    if (wall->delegate == this) wall->delegate = nullptr;
    QVGameCoupon* coupon = QVGameCoupon::sharedInstance();
    if (coupon->getHandler() == this) coupon->setHandlerImpl(nullptr);
    BaseLayer::onExit();
}

// ---- helpers the features share ----

void MainMenuLayer::updateDiamondLabel() {
    if (mUserDiamondLabel) mUserDiamondLabel->setString(std::to_string(DataManager::sharedManager()->getUserDiamond()));
}

void MainMenuLayer::showLoading() {
    // An earlier view is removed first, so at most one is on screen and a single hideLoading() is
    // enough.
    hideLoading();
    mLoadingView = Utils::readNodeFromLayoutFile("ui/ui_loading.ccbi", kCentreX, kCentreY);
    if (!mLoadingView) return;
    mLoadingView->setAnchorPoint(Point(0, 0));
    addChild(mLoadingView, kLoadingZOrder);
}

void MainMenuLayer::hideLoading() {
    if (!mLoadingView) return;
    mLoadingView->removeFromParentAndCleanup(true);
    mLoadingView = nullptr;
}

void MainMenuLayer::removeNode(Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

// The chat setting changes even without a dialog; only the picture of the button with tag 106
// needs one. If the button or the frame is missing, the picture stays as it was.
void MainMenuLayer::CheckChatImg(Node* dialog, bool on) {
    QVChatManager::ChatOn(on);
    if (!dialog) return;
    auto* button = dynamic_cast<MenuItemImage*>(Utils::getChildByTagRecursive(dialog, kChatButtonTag));
    SpriteFrame* frame =
        SpriteFrameCache::getInstance()->spriteFrameByName(on ? "btn_chattingon.png" : "btn_chattingoff.png");
    if (button && frame) button->setNormalSpriteFrame(frame);
}

// ---- the timeline and the scroller ----

void MainMenuLayer::animationCompleted(const std::string& name) {
    // The second half of onDarkWorldBtn(): the scene changes when the "onClick" sequence has
    // played to its end, and other sequences are ignored.
    if (name == "onClick") switchToDarkWorld();
}

// Stops every world button and then starts the one closest to the centre. If a button's x is
// kCentreX + 300 and the offset is -300, its distance is 0. The strict comparison keeps the
// earlier button on a tie, and an empty row starts none.
void MainMenuLayer::onScrollViewXScrollFinished(NoloScrollView* scroller) {
    if (!mWorldScroller || scroller != mWorldScroller.get()) return;
    const float offset = mWorldScroller->getContentOffset().x;
    AnimatingButton* nearest = nullptr;
    float best = 9999.f;
    for (AnimatingButton* button : worldButtons()) {
        button->stopAnimate();
        const float distance = std::fabs(button->getPositionX() + offset - kCentreX);
        if (distance < best) {
            best = distance;
            nearest = button;
        }
    }
    if (nearest) nearest->startAnimate();
}

// ---- world-button touches ----

bool MainMenuLayer::worldTouchesAct() const {
    // The touch handlers ask this first, and the null check on the container is what allows
    // containerPoint() to use it without a check of its own.
    if (mMenuState != MENU_IDLE || mLeaving || !mWorldContainer) return false;
    for (Node* child : getChildren())
        if (dynamic_cast<Dialog*>(child)) return false;
    return true;
}

// The tag is turned back into a world id. Only closed worlds are left out; a world that is open
// but still locked does receive touches.
bool MainMenuLayer::buttonCounts(const AnimatingButton* button) const {
    DataManager* dm = DataManager::sharedManager();
    return dm->isWorldOpen(dm->getWorldID(button->getTag()));
}

Touch* MainMenuLayer::firstTouch(Set* touches) {
    return touches ? dynamic_cast<Touch*>(touches->anyObject()) : nullptr;
}

// The touch in the container's own space, so that the wide view's margin
// and a bounce past either end are taken into account.
Point MainMenuLayer::containerPoint(Set* touches) const {
    Touch* touch = firstTouch(touches);
    // Without a touch the point lies so far away that no button can contain it, so callers need no
    // separate case.
    return touch ? mWorldContainer->convertToNodeSpace(touch->getLocation()) : Point(-1e9f, -1e9f);
}

// Remembers where the finger went down, in view coordinates, and presses the first button under
// it. touchesEnded() measures the drag from this point, so it is stored even if no button is hit.
void MainMenuLayer::touchesBegan(Set* touches) {
    if (!worldTouchesAct() || !firstTouch(touches)) return;
    mTouchStartPoint = firstTouch(touches)->getLocationInView();
    const Point point = containerPoint(touches);
    for (AnimatingButton* button : worldButtons()) {
        if (buttonCounts(button) && button->getBoundingBox().containsPoint(point)) {
            button->onTouchDown();
            break;
        }
    }
}

// Cancels pressed buttons that the finger has left. Moving back onto one does not press it again,
// since only touchesBegan() calls onTouchDown().
void MainMenuLayer::releaseOutside(const Point& point) {
    for (AnimatingButton* button : worldButtons())
        if (buttonCounts(button) && button->isPressed() && !button->getBoundingBox().containsPoint(point))
            button->onTouchCancel();
}

void MainMenuLayer::touchesMoved(Set* touches) {
    if (!worldTouchesAct() || !firstTouch(touches)) return;
    releaseOutside(containerPoint(touches));
}

void MainMenuLayer::touchesCancelled(Set* touches) {
    if (!worldTouchesAct() || !firstTouch(touches)) return;
    releaseOutside(containerPoint(touches));
}

void MainMenuLayer::touchesEnded(Set* touches) {
    if (!worldTouchesAct() || !firstTouch(touches)) return;
    const Point view = firstTouch(touches)->getLocationInView();
    const std::vector<AnimatingButton*> buttons = worldButtons();
    // Only the horizontal way counts, as the row scrolls sideways. View coordinates are used
    // because they do not move with the content: in the container's space, a button dragged along
    // would seem to have stayed under the finger.
    if (std::fabs(view.x - mTouchStartPoint.x) > kDragSlop) {
        // A drag of the scroller: nothing is tapped.
        for (AnimatingButton* button : buttons) button->onTouchCancel();
        return;
    }
    const Point point = containerPoint(touches);
    for (AnimatingButton* button : buttons) {
        // A tap needs the press and the release on the same button. The loop ends after the first
        // match, so one touch triggers at most one button.
        if (buttonCounts(button) && button->isPressed() && button->getBoundingBox().containsPoint(point)) {
            button->onTouchUpInside();
            break;
        }
    }
}

// ---- taps, doors, back key and chat ----

void MainMenuLayer::replaceSelectStageLayer(int worldIndex) {
    DataManager* dm = DataManager::sharedManager();
    // The world's first stage, index 0, stands for the whole world: an order index below 1 means
    // that there is no data for it. The player is told so, and the selection stays unchanged.
    if (dm->getStageOrderIndexDivisionHell(dm->getUidForStage(worldIndex, 0)) < 1) {
        Alert::show(localized("no_world_data"), localized("notice"));
        return;
    }
    // The selection is stored before the scene is created, so it already holds while
    // SelectStageScene is being set up.
    dm->setSelectedWorldIndex(worldIndex);
    dm->setIsSpecialWorldSelected(false);
    if (SelectStageScene* scene = SelectStageScene::create())
        Utils::replaceScene(NoloTransition_CrossFade::create(kDoorFade, scene));
}

void MainMenuLayer::onDarkWorldBtn(Object* sender) {
    if (mMenuState != MENU_IDLE || mLeaving) return;
    // Set before anything else, so that a second tap, another door, a world button or the back key
    // does nothing while the sequence plays. The layer added below also takes the touches meant
    // for the rest of the menu.
    mLeaving = true;
    if (TouchConsumeLayer* blocker = TouchConsumeLayer::create()) {
        blocker->setPosition(Point(0, 0));
        addChild(blocker, kTouchConsumeZOrder);
    }
    if (auto* item = dynamic_cast<MenuItem*>(sender)) item->setEnabled(false);
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    AnimationManager* timeline = AnimationManager::fromNode(this);
    if (timeline) timeline->setDelegate(this);
    // Without the timeline the menu would wait for good.
    if (!timeline || !timeline->runSequence("onClick")) switchToDarkWorld();
}

void MainMenuLayer::switchToDarkWorld() {
    if (SpecialWorldMenuScene* specials = SpecialWorldMenuScene::create())
        Utils::replaceScene(NoloTransition_CrossFade::create(kDarkWorldFade, specials));
}

void MainMenuLayer::onBtnAgit(Object*) {
    if (mMenuState != MENU_IDLE || mLeaving) return;
    if (MyRoomScene* room = MyRoomScene::create())
        Utils::replaceScene(NoloTransition_CrossFade::create(kDoorFade, room));
}

void MainMenuLayer::onEditMap(Object*, ControlEvent) {
    if (mMenuState != MENU_IDLE || mLeaving) return;
    DataManager* dm = DataManager::sharedManager();
    // The selection goes back to world 0, outside the special worlds, before the editor scene is
    // created.
    dm->setIsSpecialWorldSelected(false);
    dm->setSelectedWorldIndex(0);
    if (CreateMapScene* editor = CreateMapScene::create()) Utils::replaceScene(editor);
}

void MainMenuLayer::onBtnChat(Object*) {
    if (mMenuState != MENU_IDLE || mLeaving) return;
    // Only if the chat did open are touches switched off and the state changed. Since mDialog and
    // mPopup are not set here, the back key then falls through to QVChatManager::OnBackBtn().
    if (ChatButton::open(this, this, getContentSize())) {
        setTouchEnabled(false);
        mMenuState = MENU_DIALOG;
    }
}

// Closes whatever is on top, judged by the state: the idle menu asks about leaving the game, the
// dialog state closes mDialog, else mPopup, else the chat, and in other states an open list panel
// is closed.
void MainMenuLayer::onBackBtnClicked() {
    if (mLeaving) return;
    if (mMenuState == MENU_IDLE) {
        auto* app = dynamic_cast<AppDelegate*>(Application::getInstance());
        // The review is offered in the Google store only, and only until the stored flag is set.
        // That box has three buttons, the plain one has two; the null pointer after the last
        // caption ends the list. The captions are temporaries that live until show() returns.
        const bool review =
            GAGetStore() == kGoogleStore && !UserDefault::getInstance()->getBoolForKey(kGoneReviewKey, false);
        QVGameMsgBox* boxes = QVGameMsgBox::sharedInstance();
        if (review)
            boxes->show(app, MSGBOX_REVIEW_ON_EXIT, localized("notice").c_str(),
                        localized("msg_review_on_exit").c_str(), localized("go_review").c_str(),
                        localized("exit").c_str(), localized("cancel").c_str(), nullptr);
        else
            boxes->show(app, MSGBOX_EXIT, localized("notice").c_str(), localized("msg_exit").c_str(),
                        localized("ok").c_str(), localized("cancel").c_str(), nullptr);
        return;
    }
    if (mMenuState == MENU_DIALOG) {
        if (mDialog) {
            onDialogClose(mDialog);
        } else if (mPopup) {
            onDialogClose(mPopup);
        } else {
            QVChatManager::OnBackBtn();
        }
        return;
    }
    if (mListPanel) onCloseTableView(nullptr);
}

// ---- layout binding ----

SelMenuHandler MainMenuLayer::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    // The strings are the names used in the layout, so they must match it letter for letter. A
    // name that is not listed here ends in null.
    LAYOUT_MENU_SELECTOR(this, "onBuy", MainMenuLayer::onBuy);
    LAYOUT_MENU_SELECTOR(this, "onSetting", MainMenuLayer::onSetting);
    LAYOUT_MENU_SELECTOR(this, "onShowRequest", MainMenuLayer::onShowRequest);
    LAYOUT_MENU_SELECTOR(this, "onFriendList", MainMenuLayer::onFriendList);
    LAYOUT_MENU_SELECTOR(this, "onBtnPippet", MainMenuLayer::onBtnPippet);
    LAYOUT_MENU_SELECTOR(this, "onBtnCostume", MainMenuLayer::onBtnCostume);
    LAYOUT_MENU_SELECTOR(this, "onBtnCoupon", MainMenuLayer::onBtnCoupon);
    LAYOUT_MENU_SELECTOR(this, "onCafe", MainMenuLayer::onCafe);
    LAYOUT_MENU_SELECTOR(this, "onFreeDiamond", MainMenuLayer::onFreeDiamond);
    LAYOUT_MENU_SELECTOR(this, "onDarkWorldBtn", MainMenuLayer::onDarkWorldBtn);
    LAYOUT_MENU_SELECTOR(this, "onBtnAgit", MainMenuLayer::onBtnAgit);
    LAYOUT_MENU_SELECTOR(this, "onBtnChat", MainMenuLayer::onBtnChat);
    return nullptr;
}

SelControlHandler MainMenuLayer::onResolveControlSelector(Object* target, const std::string& selectorName) {
    LAYOUT_CONTROL_SELECTOR(this, "onEditMap", MainMenuLayer::onEditMap);
    return nullptr;
}

bool MainMenuLayer::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    // A member stays null if the layout has no node of that name, which is why the code above
    // checks these members before using them.
    LAYOUT_MEMBER(this, "mUserDiamondLabel", LabelTTF, mUserDiamondLabel);
    LAYOUT_MEMBER(this, "mIconNew", Sprite, mIconNew);
    LAYOUT_MEMBER(this, "mBtnMapEdit", ControlButton, mBtnMapEdit);
    LAYOUT_MEMBER(this, "mBtnCostume", MenuItemSprite, mBtnCostume);
    LAYOUT_MEMBER(this, "mLeftNode", Node, mLeftNode);
    LAYOUT_MEMBER(this, "mRightNode", Node, mRightNode);
    LAYOUT_MEMBER(this, "mBtnCoupon", MenuItemImage, mBtnCoupon);
    LAYOUT_MEMBER(this, "mCafeBtn", MenuItemImage, mCafeBtn);
    LAYOUT_MEMBER(this, "mFreeBtn", MenuItemImage, mFreeBtn);
    return false;
}
