/*
 * Fills the stage list of the selected special world. onEnter reads the world and the player's
 * progress from DataManager, has StageGrid build a button per stage and parks the buttons above
 * the screen; onEnterTransitionDidFinish then drops them to their grid places. A tap stores the
 * chosen stage in DataManager before the game scene is made, and the way back cross-fades to the
 * special-world menu. The layout's own nodes arrive through onAssignMember, and those used here
 * are checked for null first.
 */
#include "SpecialWorldSelectStageLayer.h"

#include "AdmobManager.h"
#include "DataManager.h"
#include "FBManager.h"
#include "GameScene.h"
#include "NoloUtil.h"
#include "PlayerAPIManager.h"
#include "SoundManager.h"
#include "SpecialWorldMenuScene.h"
#include "StageGrid.h"
#include "Utils.h"
#include "engine/base/Log.h"
#include "engine/scene/Transition.h"
#include "engine/textures/SpriteFrameCache.h"

using namespace engine;

namespace {
constexpr const char* kTag = "SpecialWorldSelectStageLayer";
constexpr const char* kShareBadge = "btn_specialstage.png";
constexpr float kFade = 0.5f;
// The special worlds' grid stands this far right of a world's.
constexpr float kStageMenuX = 88.f;
}  // namespace

bool SpecialWorldSelectStageLayer::isEnabled(bool cleared, bool skipped, bool isStageToChallenge, int index) {
    return cleared || skipped || isStageToChallenge || index == 0;
}

// The range is checked before the cast, since a negative index would become a huge size_t. With
// rewards {0, 5}, index 1 shows the badge until its reward is received, index 0 has nothing to pay
// and index 2 is past the end.
bool SpecialWorldSelectStageLayer::showsShareBadge(const std::vector<int>& rewardShare, int index, bool received) {
    if (index < 0 || index >= static_cast<int>(rewardShare.size())) return false;
    return rewardShare[static_cast<std::size_t>(index)] > 0 && !received;
}

SpecialWorldSelectStageLayer* SpecialWorldSelectStageLayer::create() {
    return createAutoreleased<SpecialWorldSelectStageLayer>();
}

SpecialWorldSelectStageLayer::~SpecialWorldSelectStageLayer() {
    log(LogLevel::Debug, kTag, "~SpecialWorldSelectStageLayer()");
}

void SpecialWorldSelectStageLayer::onEnter() {
    BaseLayer::onEnter();
    setRunningLayer(this);
    setTouchEnabled(true);
    AdmobManager::sharedManager()->hideAll();
    SoundManager::sharedManager()->playBG(BG_LOBBY, true);

    setScale(Utils::getDialogScale());
    // Sprites made by frame name are looked up in this cache, so the sheet is loaded before the
    // buttons and badges are built.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    // Cancels the layer's scale for the background: at a dialog scale of 0.8 it gets 1.25, a net
    // 1. This has to follow setScale, whose result it reads back.
    if (mBgImage) mBgImage->setScale(1.f / getScale());

    DataManager* dm = DataManager::sharedManager();
    const std::string worldUid = dm->getSelectedSpecialWorldId();
    const SpecialWorldInfo* info = dm->getSpecialWorldInfoByUid(worldUid);
    if (!info) log(LogLevel::Warn, kTag, "no special world \"%s\" in the catalogue", worldUid.c_str());
    // An unknown world counts as having no stages. The loop below then never runs, which is why it
    // can use info without a check.
    const int stages = info ? info->stage_count : 0;

    mStageMenu = Menu::create();
    if (mStageMenu) {
        mStageMenu->setTag(kStageMenuTag);
        mStageMenu->setPosition(Point(kStageMenuX, 0));
        addChild(mStageMenu);
    }
    const std::string challenge = info ? dm->getStageToChallangeForSpecialWorld(info->uid) : "";

    // Read once, so that the crowns and the visibility of their count follow the same answer.
    const bool session = FBManager::sharedManager()->isSessionActive();
    int gold = 0;
    for (int n = 1; n <= stages; ++n) {
        // Uids and printed numbers count from 1, grid indexes and tags from 0: the third stage of
        // world "w" has the uid "w_3" and the index 2.
        const int i = n - 1;
        MenuItemSprite* button =
            StageGrid::makeButton(i, this, selMenu(&SpecialWorldSelectStageLayer::onStageClick));
        if (!button) continue;
        if (mStageMenu) mStageMenu->addChild(button);
        const std::string uid = info->uid + "_" + Utils::to_string(n);
        LabelTTF* number = StageGrid::makeNumberLabel(button, Utils::to_string(n), Size());
        const bool cleared = dm->isClearedStageUid(uid);
        const bool skipped = dm->isSkippedStageUid(uid);
        if (cleared) StageGrid::addStar(button);
        if (!isEnabled(cleared, skipped, uid == challenge, i)) {
            button->setEnabled(false);
            // The number is passed along because it is not yet a child of the button.
            StageGrid::dim(button, number);
        }
        // Added after the star: children of equal z order draw in the order they were added, so
        // the number stays readable on top.
        if (number) button->addChild(number, 0);
        if (showsShareBadge(info->reward_share, i, dm->didReceivedPostReward(uid))) {
            if (Sprite* badge = Sprite::createWithSpriteFrameName(kShareBadge)) {
                const Size& size = button->getContentSize();
                badge->setPosition(Point(size.width / 2, size.height / 2));
                button->addChild(badge, 0);
            }
        }
        // addCrown takes the session and the clear for granted, so both are tested here. Only gold
        // crowns are counted; gray ones are shown but leave the total alone.
        if (session && cleared) {
            const float own = dm->getClearRecord(uid);
            const float best = PlayerAPIManager::sharedManager()->getFriendIDAndBestScoreForStage(uid).second;
            if (StageGrid::addCrown(button, own, best) == StageGrid::Crown::Gold) ++gold;
        }
        // Replaces only the y of the build position, so each button falls straight down its
        // column: index 8 waits at (222, 800) and comes to rest at (222, 325).
        button->setPositionY(StageGrid::kWaitingY);
    }
    // The second figure is the whole world's stage count, not just the cleared ones: 3 gold crowns
    // in 20 stages read "3 / 20".
    if (mCrownLabel) mCrownLabel->setString(StageGrid::crownCountText(gold, stages));

    std::string title;
    if (info) title = NoloUtil::getCurrentLanguageCode() == "ko" ? info->name_ko : info->name;
    mTitleLabel = StageGrid::makeTitle(title, Color3B(255, 255, 255));
    if (mTitleLabel) addChild(mTitleLabel);

    // Without a session no crown is given and gold stays 0, so the count and its background are
    // hidden.
    if (!session) {
        if (mCrownLabel) mCrownLabel->setVisible(false);
        if (mCrownBg) mCrownBg->setVisible(false);
    }
}

void SpecialWorldSelectStageLayer::onEnterTransitionDidFinish() {
    BaseLayer::onEnterTransitionDidFinish();
    // The order of the children sets how long each button waits, while its tag sets where it
    // lands.
    std::vector<MenuItem*> items;
    if (Node* menu = Utils::getChildByTagRecursive(this, kStageMenuTag))
        for (Node* child : menu->getChildren())
            if (auto* item = dynamic_cast<MenuItem*>(child)) items.push_back(item);
    StageGrid::dropIn(items);
}

void SpecialWorldSelectStageLayer::onExit() {
    mBgImage = nullptr;
    BaseLayer::onExit();
}

void SpecialWorldSelectStageLayer::onStageClick(Object* item) {
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    auto* button = dynamic_cast<Node*>(item);
    if (!button) return;
    DataManager* dm = DataManager::sharedManager();
    // The tag is the index from 0 that makeButton set. The choice is stored before
    // GameScene::create, so it is in place while that scene is being built.
    dm->setSelectedSpecialWorldStage(button->getTag());
    dm->setIsSpecialWorldSelected(true);
    dm->isEditorTestPlay = false;
    if (GameScene* play = GameScene::create()) Utils::replaceScene(TransitionCrossFade::create(kFade, play));
}

void SpecialWorldSelectStageLayer::onBack(Object*) {
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    if (SpecialWorldMenuScene* menu = SpecialWorldMenuScene::create())
        Utils::replaceScene(TransitionCrossFade::create(kFade, menu));
}

// Takes the same path as the layout's button, sound included; onBack ignores its sender, so null
// will do.
void SpecialWorldSelectStageLayer::onBackBtnClicked() { onBack(nullptr); }

// Searches by the tag makeButton gave, so index counts from 0. Null means there is no menu or no
// button for that index.
MenuItemSprite* SpecialWorldSelectStageLayer::stageButton(int index) const {
    if (!mStageMenu) return nullptr;
    for (Node* child : mStageMenu->getChildren()) {
        auto* button = dynamic_cast<MenuItemSprite*>(child);
        if (button && button->getTag() == index) return button;
    }
    return nullptr;
}

// Only the layout's own button is resolved by name; the stage buttons get onStageClick directly
// when they are made.
SelMenuHandler SpecialWorldSelectStageLayer::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    LAYOUT_MENU_SELECTOR(this, "onBack", SpecialWorldSelectStageLayer::onBack);
    return nullptr;
}

SelControlHandler SpecialWorldSelectStageLayer::onResolveControlSelector(Object*, const std::string&) {
    return nullptr;
}

bool SpecialWorldSelectStageLayer::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mBgImage", Sprite, mBgImage);
    LAYOUT_MEMBER(this, "mBtnBoard", MenuItemImage, mBtnBoard);
    LAYOUT_MEMBER(this, "mClearCountNode", Node, mClearCountNode);
    LAYOUT_MEMBER(this, "mCrownLabel", LabelTTF, mCrownLabel);
    LAYOUT_MEMBER(this, "mCrownBg", Sprite, mCrownBg);
    return false;
}
