/*
 * Builds and runs the stage list of the selected world. onEnter() takes the world from
 * DataManager, creates the stage buttons with their stars and crowns, and leaves them waiting
 * until onEnterTransitionDidFinish() drops them in and schedules the friends' pictures. A button's
 * tag is its stage index, which ties creation, lookup and taps together. Counters and photos can
 * also arrive later through counterCallback() and fbFetchedNewPhoto(), which find their target by
 * key or id. The layout's members may be null, so they are tested before use.
 */
#include "SelectStageLayer.h"

#include "AdmobManager.h"
#include "DataManager.h"
#include "FBFriendPhoto.h"
#include "FBManager.h"
#include "GameScene.h"
#include "MainMenuScene.h"
#include "NoloUtil.h"
#include "PlayerAPIManager.h"
#include "QVGameBoard.h"
#include "SoundManager.h"
#include "StageGrid.h"
#include "Utils.h"
#include "engine/base/Log.h"
#include "engine/scene/Transition.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"

using namespace engine;

namespace {
constexpr const char* kTag = "SelectStageLayer";
constexpr const char* kClearCountLayout = "ui/ui_clear_count.ccbi";
constexpr const char* kCounterPrefix = "tumbleroo_counter_";
constexpr float kFade = 0.5f;
// The friends' pictures walk every place of a normal world.
constexpr int kPhotoPlaces = 28;

// Dots in the stage uid become underscores: "a.b" gives "tumbleroo_counter_a_b". Requests and
// counterCallback() compare whole keys, so they must be built here.
std::string counterKey(const std::string& uid) { return kCounterPrefix + Utils::ReplaceString(uid, ".", "_"); }
}  // namespace

// An order index of 1 opens the first stage of a kind even when nothing has been cleared yet.
bool SelectStageLayer::isPlayable(bool cleared, bool skipped, bool isStageToChallenge, int orderIndexOfKind) {
    return cleared || skipped || isStageToChallenge || orderIndexOfKind == 1;
}

std::string SelectStageLayer::boardKey(const std::string& worldId, const std::string& languageCode) {
    return languageCode == "ko" ? worldId : worldId + ".en";
}

Color3B SelectStageLayer::titleColor(const std::string& worldId) {
    if (worldId == "world07" || worldId == "world09" || worldId == "world11" || worldId == "world13")
        return Color3B(220, 220, 220);
    return Color3B(0, 0, 0);
}

std::vector<std::vector<std::string>> SelectStageLayer::friendPhotoGroups(int world,
                                                                          const std::vector<std::string>& friends,
                                                                          const FriendLookup& lookup) {
    std::vector<std::vector<std::string>> groups(kPhotoPlaces);
    for (int i = 0; i < kPhotoPlaces; ++i) {
        for (const std::string& id : friends) {
            // The score is looked up for each friend at each of the 28 places, so the lookup
            // should stay cheap. A friend whose best is stage 5 of another world lands in no
            // group.
            const WorldStageIndex reached = lookup.score(id);
            if (reached.world == world && reached.stage == i) groups[i].push_back(id);
        }
        if (lookup.uidAt(i) == lookup.challenge) groups[i].push_back(lookup.ownId);
    }
    return groups;
}

SelectStageLayer* SelectStageLayer::create() { return createAutoreleased<SelectStageLayer>(); }

SelectStageLayer::~SelectStageLayer() { log(LogLevel::Debug, kTag, "~SelectStageLayer()"); }

void SelectStageLayer::onEnter() {
    BaseLayer::onEnter();
    setRunningLayer(this);
    setTouchEnabled(true);
    AdmobManager::sharedManager()->hideAll();
    FBManager* fb = FBManager::sharedManager();
    fb->setDelegate(this);
    fb->setParentNode(this);
    PlayerAPIManager* server = PlayerAPIManager::sharedManager();
    server->setDelegate(this);
    SoundManager::sharedManager()->playBG(BG_LOBBY, true);

    // The scale must be set before setBackground(), which divides by it.
    setScale(Utils::getDialogScale());
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);

    DataManager* dm = DataManager::sharedManager();
    const int world = dm->getSelectedWorldIndex();
    const std::string worldId = dm->getWorldID(world);
    setBackground(worldId);

    // The id alone decides the kind of world; the stage count, the board button, the counters and
    // the stage to challenge follow from it.
    mIsHell = worldId.find("hell") != std::string::npos;
    const int stages = mIsHell ? kHellStages : kNormalStages;
    if (mBtnBoard) mBtnBoard->setVisible(mIsHell && worldId != "hell01");
    mStageToChallenge = dm->getStageToChallange(mIsHell);
    if (mIsHell) {
        // The last stage's counter, index 20, stands for the whole hell world. The panel does not
        // exist yet, so the result is ignored here and asked for again once the panel is built.
        mClearCountKey = counterKey(dm->getUidForStage(world, stages - 1));
        server->getCounter(mClearCountKey);
    }

    const bool session = fb->isSessionActive();
    int gold = 0;
    for (int i = 0; i < stages; ++i) {
        MenuItemSprite* button = StageGrid::makeButton(i, this, selMenu(&SelectStageLayer::onStageClick));
        if (!button) continue;
        if (mMenu) mMenu->addChild(button);
        const std::string uid = dm->getUidForStage(world, i);
        // The play screen's clear-count panel reads these counters.
        if (mIsHell) server->getCounter(counterKey(uid));
        const bool cleared = dm->isClearedStageUid(uid);
        const bool skipped = dm->isSkippedStageUid(uid);
        // The number on the button is the stage's place among its kind, not its index i in this
        // world; isPlayable() needs the same number.
        const int order = dm->getStageOrderIndexDivisionHell(uid);
        LabelTTF* number = StageGrid::makeNumberLabel(button, Utils::to_string(order), Size(100, 0));
        if (cleared) StageGrid::addStar(button);
        // The label is made before this and attached after it, because dimming takes both the
        // button and its number.
        if (!isPlayable(cleared, skipped, uid == mStageToChallenge, order)) StageGrid::dim(button, number);
        if (number) button->addChild(number, 0);
        // Crowns compare the player's record with the friends' best, so they need an active
        // session and a record of a cleared stage.
        if (session && cleared) {
            const float own = dm->getClearRecord(uid);
            const float best = server->getFriendIDAndBestScoreForStage(uid).second;
            if (StageGrid::addCrown(button, own, best) == StageGrid::Crown::Gold) ++gold;
        }
        if (mCrownLabel) mCrownLabel->setString(StageGrid::crownCountText(gold, stages));
        // The buttons wait at this height until dropIn() moves them after the scene transition.
        button->setPositionY(StageGrid::kWaitingY);
    }
    // Without a session no crown was awarded, so the count would read as zero gold; the label and
    // its background are hidden instead.
    if (!session) {
        if (mCrownLabel) mCrownLabel->setVisible(false);
        if (mCrownBg) mCrownBg->setVisible(false);
    }

    if (mIsHell) {
        mClearCountPanel = Utils::readNodeFromLayoutFile(kClearCountLayout, 968, 150);
        // Shows the count available now; counterCallback() replaces it when a value arrives under
        // the same key.
        showClearCount(server->getCounter(mClearCountKey));
        if (mClearCountPanel && mClearCountNode) mClearCountNode->addChild(mClearCountPanel);
    }

    mTitleLabel = StageGrid::makeTitle(dm->getLocalizedString(worldId), titleColor(worldId));
    if (mTitleLabel) addChild(mTitleLabel);
}

void SelectStageLayer::setBackground(const std::string& worldId) {
    if (!mBgImage) return;
    const std::string path = "ccbResources/bg_" + worldId + ".png";
    if (Texture* picture = TextureCache::getInstance()->addImage(path)) {
        mBgImage->setTexture(picture);
        // The sprite keeps the rectangle of its old texture, so it is set to the new picture's
        // full size.
        mBgImage->setTextureRect(Rect(Point(0, 0), picture->getContentSize()));
    } else {
        log(LogLevel::Info, kTag, "no background %s; the layout's stays", path.c_str());
    }
    // Cancels the layer's own scale: at a layer scale of 0.8 the picture gets 1.25, and 0.8 * 1.25
    // is 1.
    mBgImage->setScale(1.f / getScale());
}

void SelectStageLayer::showClearCount(int count) {
    if (!mClearCountPanel) return;
    // The label is found by tag because the panel comes from its own layout file and is not bound
    // through onAssignMember().
    auto* label = dynamic_cast<LabelTTF*>(mClearCountPanel->getChildByTag(TAG_ALL_CLEAR_LABEL));
    if (!label) return;
    label->setFontName(Utils::getFontName());
    label->setString(
        Utils::formatLocalized(DataManager::sharedManager()->getLocalizedString("hell_mode_all_clear"), count));
}

void SelectStageLayer::onEnterTransitionDidFinish() {
    BaseLayer::onEnterTransitionDidFinish();
    std::vector<MenuItem*> items;
    if (mMenu) {
        for (Node* child : mMenu->getChildren()) {
            auto* item = dynamic_cast<MenuItem*>(child);
            // The board and back items share the menu with the stage buttons but stay where the
            // layout put them.
            if (item && item != mBtnBoard.get() && item->getTag() != kBackItemTag) items.push_back(item);
        }
    }
    // dropIn() returns the delay after which the pictures may appear, so they do not show up over
    // places whose buttons are still falling.
    const float delay = StageGrid::dropIn(items);
    if (FBManager::sharedManager()->isSessionActive())
        scheduleOnce(selSchedule(&SelectStageLayer::showFriendPhotoAfterDrop), delay);
}

void SelectStageLayer::onExit() {
    // Lets go of the background and the menu before the base class leaves; from here on
    // stageButton() returns null.
    mBgImage = nullptr;
    mMenu = nullptr;
    BaseLayer::onExit();
}

void SelectStageLayer::showFriendPhotoAfterDrop(float) { showFriendPhoto(); }

void SelectStageLayer::showFriendPhoto() {
    DataManager* dm = DataManager::sharedManager();
    PlayerAPIManager* server = PlayerAPIManager::sharedManager();
    const int world = dm->getSelectedWorldIndex();
    FriendLookup lookup;
    // The data sources are wrapped as functions so that friendPhotoGroups() works without the
    // managers. The captured pointers are used only during the call below.
    lookup.score = [server](const std::string& id) { return server->getScore(id.c_str()); };
    lookup.uidAt = [dm, world](int stage) { return dm->getUidForStage(world, stage); };
    lookup.challenge = dm->getStageToChallange(mIsHell);
    lookup.ownId = FBManager::sharedManager()->getCurrUserID();
    placeFriendPhotos(friendPhotoGroups(world, server->getFriendsAtWorld(world), lookup));
}

void SelectStageLayer::placeFriendPhotos(const std::vector<std::vector<std::string>>& groups) {
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const std::vector<std::string>& ids = groups[i];
        if (ids.empty()) continue;
        FBFriendPhoto* photo = FBFriendPhoto::create();
        if (!photo) continue;
        const int column = static_cast<int>(i) % StageGrid::kColumns, row = static_cast<int>(i) / StageGrid::kColumns;
        // Place 0 is at (125, 420). Column 2 of row 1 is at 125 + 2 * 127 = 379 and 420 - 125 =
        // 295.
        photo->setPosition(Point(125.f + 127.f * column, 420.f - 125.f * row));
        // On the stage first: the photo has its holder only from then on.
        addChild(photo);
        if (ids.size() == 1) {
            photo->setFBID(ids.front());
            photo->setPhotoPath(ids.front().c_str());
        } else {
            photo->setMultiPhoto(ids);
        }
    }
}

void SelectStageLayer::fbFetchedNewPhoto(const char* fbId) {
    const std::string id = fbId ? fbId : "";
    log(LogLevel::Debug, kTag, "count : %d", static_cast<int>(getChildrenCount()));
    for (Node* child : getChildren()) {
        auto* photo = dynamic_cast<FBFriendPhoto*>(child);
        if (!photo) continue;
        // A picture shared by several people takes the photo only while it is showing that id.
        // Otherwise the photo is not applied to it here.
        const bool shows = photo->isMultiPhoto() ? photo->containsFBID(id.c_str()) && photo->getCurrentPhotoID() == id
                                                 : photo->getFBID() == id;
        if (shows) {
            photo->setPhotoPath(id.c_str());
            // Only the first matching picture is updated per call.
            return;
        }
    }
}

void SelectStageLayer::counterCallback(int value, std::string key) {
    // onEnter() also asks for a counter per stage; those answers come here too and must not
    // overwrite the world's count.
    if (mClearCountKey.empty() || mClearCountKey != key || !mClearCountPanel) return;
    showClearCount(value);
}

void SelectStageLayer::onStageClick(Object* item) {
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    auto* button = dynamic_cast<Node*>(item);
    if (!button) return;
    DataManager* dm = DataManager::sharedManager();
    const int index = button->getTag();
    const std::string uid = dm->getUidForStage(dm->getSelectedWorldIndex(), index);
    // The rule is tested again at the tap with the current records, so a dimmed button leads
    // nowhere even if it receives the tap.
    if (!isPlayable(dm->isClearedStageUid(uid), dm->isSkippedStageUid(uid), uid == mStageToChallenge,
                    dm->getStageOrderIndexDivisionHell(uid)))
        return;
    // The selection and both flags are set before GameScene is created, so the new scene finds
    // them in place.
    dm->setSelectedStageIndex(index);
    dm->isEditorTestPlay = false;
    dm->setIsSpecialWorldSelected(false);
    if (GameScene* play = GameScene::create()) Utils::replaceScene(TransitionCrossFade::create(kFade, play));
}

void SelectStageLayer::onBack(Object*) {
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    if (MainMenuScene* menu = MainMenuScene::create()) Utils::replaceScene(TransitionCrossFade::create(kFade, menu));
}

void SelectStageLayer::onBackBtnClicked() { onBack(nullptr); }

void SelectStageLayer::onBtnBoard(Object*) {
    DataManager* dm = DataManager::sharedManager();
    const std::string worldId = dm->getWorldID(dm->getSelectedWorldIndex());
    const std::string key = boardKey(worldId, NoloUtil::getCurrentLanguageCode());
    const std::string title = dm->getLocalizedString(worldId);
    QVGameBoard::sharedInstance()->showBoardPage("tumbleroo_hell", key.c_str(), title.c_str(), "", false, "", "", "");
}

MenuItemSprite* SelectStageLayer::stageButton(int index) const {
    if (!mMenu) return nullptr;
    for (Node* child : mMenu->getChildren()) {
        auto* button = dynamic_cast<MenuItemSprite*>(child);
        // The board item is left out because its tag could equal a stage index.
        if (button && button != mBtnBoard.get() && button->getTag() == index) return button;
    }
    return nullptr;
}

SelMenuHandler SelectStageLayer::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    // These strings must match the selector names in the layout file; an unmatched name ends in
    // null.
    LAYOUT_MENU_SELECTOR(this, "onBack", SelectStageLayer::onBack);
    LAYOUT_MENU_SELECTOR(this, "onBtnBoard", SelectStageLayer::onBtnBoard);
    return nullptr;
}

SelControlHandler SelectStageLayer::onResolveControlSelector(Object*, const std::string&) { return nullptr; }

bool SelectStageLayer::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mBgImage", Sprite, mBgImage);
    LAYOUT_MEMBER(this, "mMenu", Menu, mMenu);
    LAYOUT_MEMBER(this, "mBtnBoard", MenuItemImage, mBtnBoard);
    LAYOUT_MEMBER(this, "mClearCountNode", Node, mClearCountNode);
    LAYOUT_MEMBER(this, "mCrownLabel", LabelTTF, mCrownLabel);
    LAYOUT_MEMBER(this, "mCrownBg", Sprite, mCrownBg);
    return false;
}
