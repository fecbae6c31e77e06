/*
 * Shows the special worlds as a horizontally scrolling row of buttons and handles taps, the mine's
 * entry dialog, chat and leaving. onEnter() builds the row from DataManager's list, keeping only
 * worlds whose stage files can be read. Three flags gate input: mInTransition covers scene
 * changes, mPopupOpen covers windows, and mLeftForMain lets the way to the main menu run once.
 * Each button carries its world's uid as a string tag, which is how taps and cleared marks find
 * their world. On leaving, the layer withdraws itself from the shared managers, which outlive it.
 */
#include "SpecialWorldMenuLayer.h"

#include <vector>

#include "AdmobManager.h"
#include "ChatButton.h"
#include "DataManager.h"
#include "EnterMineDialog.h"
#include "MainMenuScene.h"
#include "NoloTransition_CrossFade.h"
#include "NoloUtil.h"
#include "QVChatManager.h"
#include "QVGameMsgBox.h"
#include "ScrollMenu.h"
#include "SoundManager.h"
#include "SpecialWorldSchedule.h"
#include "SpecialWorldSelectStageScene.h"
#include "TNKManager.h"
#include "TouchConsumeLayer.h"
#include "Utils.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/textures/SpriteFrameCache.h"

using namespace engine;

namespace {

constexpr const char* kTag = "SpecialWorldMenuLayer";
constexpr const char* kMine = "mine";
constexpr const char* kLastClearedWorldKey = "last_cleared_world";
// Equals 1136 / 640, the ratio of the design area; narrower screens get an edge margin.
constexpr float kNarrowRatio = 1.775f;
constexpr int kLeftNodeZOrder = 2;
constexpr float kStageListFade = 0.5f;
constexpr float kMainMenuFade = 1.0f;
constexpr std::uint8_t kClosedOpacity = 127;
const char* const kSheets[] = {"ccbResources/ui004.plist", "ccbResources/darkworld001.plist",
                               "ccbResources/uiChat.plist"};

bool isKorean() { return NoloUtil::getCurrentLanguageCode() == "ko"; }

std::string localized(const char* key) { return DataManager::sharedManager()->getLocalizedString(key); }

void showNotice(const char* messageKey) {
    // The temporary strings live until show() returns, so the pointers are valid only during that
    // call.
    QVGameMsgBox::sharedInstance()->show(nullptr, 0, localized("notice").c_str(), localized(messageKey).c_str(),
                                         localized("ok").c_str(), nullptr);
}

void raise(Node* node, int z) {
    if (!node) return;
    // The parent reorders the node so that its child order follows the new value; a node without a
    // parent can only store it.
    if (Node* parent = node->getParent())
        parent->reorderChild(node, z);
    else
        node->setZOrderValue(z);
}

// The position is in the button's own coordinates, since the mark becomes its child. A null button
// is accepted, so callers may pass a failed lookup.
void addClearedMark(Node* button, const Point& at) {
    if (!button) return;
    Sprite* mark = Sprite::createWithSpriteFrameName("cleared.png");
    if (!mark) {
        log(LogLevel::Warn, kTag, "no frame cleared.png");
        return;
    }
    mark->setPosition(at);
    button->addChild(mark, 1);
}

}  // namespace

float SpecialWorldMenuLayer::edgeMarginFor(float frameWidth, float frameHeight) {
    // The height is tested first, which keeps a zero height out of the division.
    if (frameHeight <= 0 || frameWidth / frameHeight >= kNarrowRatio) return 0.f;
    // For a 1024 x 768 frame the visible width is 1024 * 640 / 768 = 853.3 units, so each side
    // loses (1136 - 853.3) / 2 = 141.3.
    return (1136.f - frameWidth * 640.f / frameHeight) / 2.f;
}

void SpecialWorldMenuLayer::loadSheets() {
    for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

SpecialWorldMenuLayer* SpecialWorldMenuLayer::create() { return createAutoreleased<SpecialWorldMenuLayer>(); }

SpecialWorldMenuLayer::~SpecialWorldMenuLayer() { log(LogLevel::Debug, kTag, "~SpecialWorldMenuLayer()"); }

// ---- entering ----

void SpecialWorldMenuLayer::onEnter() {
    BaseLayer::onEnter();
    setRunningLayer(this);
    setTouchEnabled(true);
    // Taps are ignored from here until onEnterTransitionDidFinish() clears the flag.
    mInTransition = true;
    SoundManager::sharedManager()->playBG(BG_LOBBY, true);

    const Size& frame = Director::getInstance()->getFrameSize();
    mEdgeMargin = edgeMarginFor(frame.width, frame.height);
    if (mEdgeMargin > 0) {
        // On a narrow screen both side nodes move inwards by the margin, or their outer parts
        // would lie beyond the visible area.
        if (mLeftNode) mLeftNode->setPositionX(mLeftNode->getPositionX() + mEdgeMargin);
        if (mRightNode) mRightNode->setPositionX(mRightNode->getPositionX() - mEdgeMargin);
    }
    raise(mLeftNode, kLeftNodeZOrder);

    // The world buttons and the Korean images below take their frames from these sheets by name.
    loadSheets();

    // The content node and the menu must exist before buildWorldButtons(), which adds to both and
    // sets the content size; the scroll view then receives content that already has its size.
    mContentNode = Node::create();
    mContentNode->setPosition(Point(0, 0));
    mWorldMenu = ScrollMenu::create(nullptr);
    mWorldMenu->setPosition(Point(0, 0));
    mContentNode->addChild(mWorldMenu);

    const bool korean = isKorean();
    buildWorldButtons(korean);

    mScrollView = NoloScrollView::create(Size(1136, 640), mContentNode);
    if (mScrollView) {
        mScrollView->setDirection(NoloScrollView::kDirectionHorizontal);
        // Half of the 1136 view width at either end.
        mScrollView->setHeadBounceWidth(568);
        mScrollView->setTailBounceWidth(568);
        mScrollView->setAnchorPoint(Point(0, 0));
        mScrollView->setPosition(Point(mEdgeMargin, 0));
        mScrollView->setContentOffset(Point(0, 0), false);
        addChild(mScrollView);
    }

    if (mCouponBtn) mCouponBtn->setVisible(true);
    if (korean) {
        if (mFreeBtn) {
            if (Sprite* image = Sprite::createWithSpriteFrameName("btn_freediamond.ko.png"))
                mFreeBtn->setNormalImage(image);
        }
        // This sprite is not bound through onAssignMember(), so it is searched for by tag. The
        // layout's picture stays if either the sprite or the Korean frame is absent.
        auto* goOut = dynamic_cast<Sprite*>(Utils::getChildByTagRecursive(this, kGoOutTag));
        SpriteFrame* goOutKo = SpriteFrameCache::getInstance()->spriteFrameByName("goout_ko.png");
        if (goOut && goOutKo) goOut->setDisplayFrame(goOutKo);
    }

    if (mUserDiamondLabel) mUserDiamondLabel->setFontName(Utils::getFontName());
    updateDiamondLabel();

    AdmobManager::sharedManager()->setDelegate(this);
    AdmobManager::sharedManager()->showBannerIfAvailable();

    QVChatManager::AddChatBar(this, 60, 640, 95, 1);
}

void SpecialWorldMenuLayer::buildWorldButtons(bool korean) {
    DataManager* dm = DataManager::sharedManager();
    int k = 0;
    for (const std::string& uid : dm->getSpecialWorldList()) {
        const SpecialWorldInfo* info = dm->getSpecialWorldInfoByUid(uid);
        // The stage files are only tried here: a missing one is this
        // screen's answer, not a notice.
        FileUtils::getInstance()->setPopupNotify(false);
        if (!info || !hasAllStageFiles(*info)) continue;
        addWorldButton(*info, k, korean);
        // Only worlds that pass the checks advance k, so a skipped one leaves no gap: if the
        // second of three is skipped, the third takes index 1.
        ++k;
    }
}

bool SpecialWorldMenuLayer::hasAllStageFiles(const SpecialWorldInfo& info) {
    // Stages are numbered from 1: a count of 3 tries the files ending in _1, _2 and _3. The first
    // failure rejects the world, and a count of 0 passes without reading anything.
    for (int n = 1; n <= info.stage_count; ++n) {
        const std::string file = Utils::stringFormat("mapdata/%s_%d.dat", info.uid.c_str(), n);
        std::vector<unsigned char> data;
        // A downloaded uid must not name a file outside the stage folder.
        if (!Utils::isSafeNamePart(info.uid) || !FileUtils::getInstance()->getFileData(file, data)) {
            log(LogLevel::Warn, kTag, "missing map file : %s", file.c_str());
            return false;
        }
    }
    return true;
}

void SpecialWorldMenuLayer::addWorldButton(const SpecialWorldInfo& info, int index, bool korean) {
    const bool mine = info.type == kMine;
    Sprite* image = Sprite::createWithSpriteFrameName(mine ? "btn_mine.png" : "btn_eventworld.png");
    // Without the frame an empty sprite is used, so the world keeps its place in the row.
    if (!image) image = Sprite::create();
    MenuItemImage* button = MenuItemImage::create();
    if (!button || !image) return;
    button->setNormalImage(image);
    button->setTarget(this, selMenu(&SpecialWorldMenuLayer::onWorldClick));
    const Point at(kWorldSpacing * static_cast<float>(index + 1), kWorldY);
    button->setPosition(at);
    // The uid must be the tag that getStringTag() returns in onWorldClick(), so any earlier tags
    // are cleared first.
    button->clearStringTags();
    button->addStringTag(info.uid);
    mWorldMenu->addChild(button);

    const Size& size = button->getContentSize();
    // Each added button widens the content to its right edge plus the tail and the margin, so the
    // last button decides how far the row scrolls.
    mContentNode->setContentSize(Size(at.x + size.width / 2 + kTailWidth + mEdgeMargin, 640));

    SpecialWorldSchedule::addNameLabel(button, info, korean);

    // A closed world stays visible but cannot be tapped; 127 of 255 is about half opacity.
    if (!isWorldOpen(info.uid)) {
        button->setEnabled(false);
        button->setOpacity(kClosedOpacity);
    }

    // Worlds that are always open have no dates to show and get no cleared mark in this step.
    if (!info.always_open) {
        const std::string dates = SpecialWorldSchedule::dateRangeText(info, true);
        if (!dates.empty()) {
            if (LabelTTF* label = LabelTTF::create(dates, Utils::getFontName(), korean ? 35 : 32)) {
                label->setColor(Color3B(69, 92, 191));
                // The label belongs to the content node, the same space the button's position was
                // computed for, so it lies over the button and scrolls with it.
                label->setPosition(at);
                mContentNode->addChild(label);
            }
        }
        if (DataManager::sharedManager()->didClearSpecialWorld(info.uid)) addClearedMark(button, Point(280, 250));
    }

    SpecialWorldSchedule::addWeekdayBoxes(button, info, korean, mine);
}

bool SpecialWorldMenuLayer::isWorldOpen(const std::string& uid) {
    const SpecialWorldInfo* info = DataManager::sharedManager()->getSpecialWorldInfoByUid(uid);
    // A uid without a record counts as closed.
    return info && SpecialWorldSchedule::isOpenNow(*info);
}

void SpecialWorldMenuLayer::onEnterTransitionDidFinish() {
    BaseLayer::onEnterTransitionDidFinish();
    mInTransition = false;
    mPopupOpen = false;
    const std::string last = UserDefault::getInstance()->getStringForKey(kLastClearedWorldKey, "");
    // With no world stored there is nothing to mark, and the sheets need no reload.
    if (last.empty()) return;
    // The cross-fade let go of the frames nothing showed.
    loadSheets();
    // The button is found by its uid tag. If that world is not in the row, the lookup finds
    // nothing and no mark is added.
    addClearedMark(Utils::getChildByStringTagRecursive(this, last), Point(100, 100));
}

// ---- leaving ----

void SpecialWorldMenuLayer::onExitTransitionDidStart() {
    // The chat and the ads are shared, so they are taken down when the transition starts, before
    // the next screen has fully taken over.
    QVChatManager::RemoveChatBar();
    QVChatManager::HideChatDialog();
    AdmobManager* ads = AdmobManager::sharedManager();
    ads->hideAll();
    ads->setDelegate(nullptr);
    forgetListeners();
    BaseLayer::onExitTransitionDidStart();
}

void SpecialWorldMenuLayer::onExit() {
    // Timers and listeners go before the base class leaves. Calling forgetListeners() a second
    // time does no harm, as each entry is cleared only while it still points to this layer.
    unscheduleAllSelectors();
    forgetListeners();
    if (AnimationManager* timeline = AnimationManager::fromNode(this))
        if (timeline->getDelegate() == this) timeline->setDelegate(nullptr);
    if (mScrollView) mScrollView->setDelegate(nullptr);
    BaseLayer::onExit();
}

// Nobody answers a screen that has gone.
void SpecialWorldMenuLayer::forgetListeners() {
    // Each listener is compared with this layer first: the next screen may already have registered
    // itself, and its entry must survive.
    AdmobManager* ads = AdmobManager::sharedManager();
    if (ads->getDelegate() == this) ads->setDelegate(nullptr);
    TNKManager* wall = TNKManager::sharedManager();
    if (wall->delegate == this) wall->delegate = nullptr;
    QVGameCoupon* coupon = QVGameCoupon::sharedInstance();
    if (coupon->getHandler() == this) coupon->setHandlerImpl(nullptr);
}

// ---- world taps ----

void SpecialWorldMenuLayer::onWorldClick(Object* sender) {
    // A tap during a transition, or with the shop or a window open, is dropped before it can
    // change the selected uid.
    if (mShopPanel || mInTransition || mPopupOpen) return;
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    auto* node = dynamic_cast<Node*>(sender);
    // The uid is kept in a member because onEnterMineDialogClicked() needs it after the dialog has
    // been answered.
    mSelectedWorldUid = node ? node->getStringTag() : std::string();
    DataManager* dm = DataManager::sharedManager();
    const SpecialWorldInfo* info = dm->getSpecialWorldInfoByUid(mSelectedWorldUid);
    if (!info) {
        log(LogLevel::Warn, kTag, "no special world \"%s\" in the catalogue", mSelectedWorldUid.c_str());
        return;
    }
    if (info->type != kMine) {
        // The selection is stored before the stage list is created, so that scene can read it.
        dm->setSelectedSpecialWorldId(mSelectedWorldUid);
        if (SpecialWorldSelectStageScene* list = SpecialWorldSelectStageScene::create())
            Utils::replaceScene(NoloTransition_CrossFade::create(kStageListFade, list));
        AdmobManager::sharedManager()->hideAll();
        return;
    }
    // At or above the limit the mine stays shut: only the notice appears and no dialog is opened.
    if (dm->getUserDiamond() >= FREE_DIAMOND_LIMIT) {
        showNotice("msg_cannot_enter_mine_coupon");
        return;
    }
    openEnterMineDialog(info);
}

void SpecialWorldMenuLayer::openEnterMineDialog(const SpecialWorldInfo* info) {
    loadSheets();
    auto* dialog = dynamic_cast<EnterMineDialog*>(
        Utils::readNodeFromLayoutFile(EnterMineDialog::kLayoutFile, 568, 320));
    if (!dialog) {
        log(LogLevel::Warn, kTag, "cannot read %s", EnterMineDialog::kLayoutFile);
        return;
    }
    // The record and the delegate are set before the dialog joins the layer, so they are in place
    // when it enters the scene.
    dialog->setInfo(info);
    dialog->mDelegate = this;
    addChild(dialog, kDialogZOrder);
    // Set only after the dialog has been added; a layout that cannot be read leaves the screen
    // usable.
    mPopupOpen = true;
    AdmobManager::sharedManager()->hideAll();
}

EnterMineDialog* SpecialWorldMenuLayer::enterMineDialog() const {
    // The dialog is looked up among the children instead of being stored, so the answer turns null
    // as soon as it is removed.
    for (Node* child : getChildren())
        if (auto* dialog = dynamic_cast<EnterMineDialog*>(child)) return dialog;
    return nullptr;
}

void SpecialWorldMenuLayer::onEnterMineDialogClicked(Node* dialog, int) {
    // The dialog goes and the flag is cleared before entry is tried, so each outcome below starts
    // from a screen without a popup.
    removeDialog(dialog);
    mPopupOpen = false;
    switch (EnterMineDialog::enter(mSelectedWorldUid, false)) {
        case EnterMineDialog::Entry::kTooFewDiamonds:
            // Too few diamonds leads straight on to buying some.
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

void SpecialWorldMenuLayer::onEnterMineDialogClose(Node*) {
    // Unlike onEnterMineDialogClicked(), this does not remove the dialog; it only frees the screen
    // and brings the banner back.
    mPopupOpen = false;
    AdmobManager::sharedManager()->showBannerIfAvailable();
}

// ---- back ----

void SpecialWorldMenuLayer::onBack(Object*) {
    if (mShopPanel || mInTransition || enterMineDialog()) return;
    // Blocks further taps while the closing sequence plays.
    mInTransition = true;
    if (TouchConsumeLayer* blocker = TouchConsumeLayer::create()) {
        blocker->setPosition(Point(0, 0));
        addChild(blocker, kTouchConsumeZOrder);
    }
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    AnimationManager* timeline = AnimationManager::fromNode(this);
    // The delegate must be set before the sequence starts, since animationCompleted() is what
    // continues to the main menu.
    if (timeline) timeline->setDelegate(this);
    // Without the timeline the screen would wait for good.
    if (!timeline || !timeline->runSequence("onClick")) switchToMain();
}

void SpecialWorldMenuLayer::animationCompleted(const std::string& name) {
    if (name == "onClick") switchToMain();
}

void SpecialWorldMenuLayer::switchToMain() {
    // Both the end of the sequence and the fallback in onBack() lead here; the flag keeps the
    // scene from being replaced twice.
    if (mLeftForMain) return;
    mLeftForMain = true;
    if (MainMenuScene* menu = MainMenuScene::create())
        Utils::replaceScene(NoloTransition_CrossFade::create(kMainMenuFade, menu));
}

void SpecialWorldMenuLayer::onBackBtnClicked() {
    // The back key closes one thing at a time, in this order: the shop, the mine dialog, whatever
    // the chat handles, and only then the screen itself.
    if (mInTransition) return;
    if (mShopPanel) {
        onCloseTableView(nullptr);
        return;
    }
    if (EnterMineDialog* dialog = enterMineDialog()) {
        dialog->close();
        return;
    }
    if (QVChatManager::OnBackBtn()) return;
    onBack(nullptr);
}

void SpecialWorldMenuLayer::updateDiamondLabel() {
    if (mUserDiamondLabel) mUserDiamondLabel->setString(std::to_string(DataManager::sharedManager()->getUserDiamond()));
}

// ---- chat ----

void SpecialWorldMenuLayer::onBtnChat(Object*) {
    if (mShopPanel || mInTransition || mPopupOpen) return;
    // Only a window that came up holds the screen; otherwise every tap
    // would stay ignored.
    if (ChatButton::open(this, this, getContentSize())) {
        setTouchEnabled(false);
        mPopupOpen = true;
    }
}

void SpecialWorldMenuLayer::removeDialog(Node* dialog) {
    if (!dialog) return;
    // The extra reference keeps the dialog alive through its removal, as the parent may hold the
    // last one and the call may come from the dialog itself.
    Ref<Node> keep(dialog);
    dialog->removeFromParentAndCleanup(true);
}

void SpecialWorldMenuLayer::onDialogClose(Node* dialog) {
    // The chat window is hidden by its manager and not removed here. Touches were switched off in
    // onBtnChat() and must be switched on again.
    if (dialog && dialog->getTag() == QVChatManager::GetChatDialogTag()) {
        QVChatManager::HideChatDialog();
        setTouchEnabled(true);
        mPopupOpen = false;
        return;
    }
    if (dialog && dialog->getTag() == QVChatManager::GetNickNameDialogTag()) {
        setTouchEnabled(true);
        // The manager drops its nickname dialog before the node is removed, so it is not left with
        // a pointer to a dead node.
        QVChatManager::ResetNickDialog();
        removeDialog(dialog);
        mPopupOpen = false;
        return;
    }
    removeDialog(dialog);
    mPopupOpen = false;
}

void SpecialWorldMenuLayer::onDialogClicked(Node* dialog, int) {
    // Held for the whole call, because the steps below may release the dialog before
    // removeDialog() gets it.
    Ref<Node> keep(dialog);
    if (dialog && dialog->getTag() == QVChatManager::GetNickNameDialogTag()) {
        // The flag must be cleared before onBtnChat() is called below, which returns at once while
        // a popup counts as open.
        mPopupOpen = false;
        setTouchEnabled(true);
        QVChatManager::ResetNickDialog();
        // The user data is saved before the chat is opened again.
        DataManager::sharedManager()->saveUserData(true);
        onBtnChat(nullptr);
    }
    removeDialog(dialog);
}

// ---- layout binding ----

SelMenuHandler SpecialWorldMenuLayer::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    // The layout binds its buttons by these names; an unknown name ends in null.
    LAYOUT_MENU_SELECTOR(this, "onBack", SpecialWorldMenuLayer::onBack);
    LAYOUT_MENU_SELECTOR(this, "onBuy", SpecialWorldMenuLayer::onBuy);
    LAYOUT_MENU_SELECTOR(this, "onFreeDiamond", SpecialWorldMenuLayer::onFreeDiamond);
    LAYOUT_MENU_SELECTOR(this, "onBtnCoupon", SpecialWorldMenuLayer::onBtnCoupon);
    LAYOUT_MENU_SELECTOR(this, "onBtnChat", SpecialWorldMenuLayer::onBtnChat);
    return nullptr;
}

SelControlHandler SpecialWorldMenuLayer::onResolveControlSelector(Object*, const std::string&) { return nullptr; }

bool SpecialWorldMenuLayer::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    // Members the layout does not supply stay null, which is why the code above tests them before
    // use.
    LAYOUT_MEMBER(this, "mLeftNode", Node, mLeftNode);
    LAYOUT_MEMBER(this, "mRightNode", Node, mRightNode);
    LAYOUT_MEMBER(this, "mUserDiamondLabel", LabelTTF, mUserDiamondLabel);
    LAYOUT_MEMBER(this, "mCouponBtn", MenuItemImage, mCouponBtn);
    LAYOUT_MEMBER(this, "mFreeBtn", MenuItemImage, mFreeBtn);
    return false;
}
