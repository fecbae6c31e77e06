/*
 * Runs the play screen: onEnter loads the stage's cells, builds the world and leaves it paused
 * until the scene transition ends. The start then passes through warning, text boxes and tutorial
 * to gameRealStart, after which update drives the collision world in sub-steps. A death rebuilds
 * the stage in place through restartStage. A clear goes through saveStageClearInfo and the dialogs
 * to goToNextStage, which loads the next cells and schedules a new start, or leaves for a menu.
 * mGameState decides which buttons and touches are answered, and mItemState carries the bought
 * items into every rebuild of the same stage.
 */
#include "GameLayer.h"

#include <cmath>
#include <locale>
#include <sstream>

#include "AdmobManager.h"
#include "AppDelegate.h"
#include "CostumeSetInfo.h"
#include "GameBuildSettings.h"
#include "MainMenuScene.h"
#include "QVGameBoard.h"
#include "QVGameWebLog.h"
#include "SpecialWorldMenuScene.h"
#include "Ball.h"
#include "CreateMapScene.h"
#include "DataManager.h"
#include "Effect.h"
#include "FBManager.h"
#include "GameObject.h"
#include "GameResultDialog.h"
#include "ItemRewardDialog.h"
#include "NoloUtil.h"
#include "PauseMenu.h"
#include "PlayerAPIManager.h"
#include "QVChatManager.h"
#include "SelectStageScene.h"
#include "SoundManager.h"
#include "SpecialWorldInfo.h"
#include "SpecialWorldSelectStageScene.h"
#include "TextBox.h"
#include "TouchConsumeLayer.h"
#include "Tutorial.h"
#include "Utils.h"
#include "strutil.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"
#include "engine/text/LabelTTF.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/Menu.h"

using namespace engine;

namespace {

const char* kTag = "GameLayer";

const char* const kPlaySheets[] = {
    "ccbResources/ui002.plist", "ccbResources/ui005.plist", "ccbResources/ui007.plist", "ccbResources/ui008.plist",
    "ccbResources/ui009.plist", "ccbResources/ui010.plist", "ccbResources/ui011.plist", "ccbResources/uiChat.plist",
};

// The play field's centre, where popups and effects are read.
const Point kFieldCentre(480, 320);

// The scutepi warning and how long it stays before the start goes on.
const char* const kWarningFile = "effect/effect_warning_scutepi.ccbi";
constexpr float kWarningTime = 2.5f;

// The stage files' cells come with a reference each, which the layer takes
// over.
std::vector<Ref<MapData>> adoptCells(const std::vector<MapData*>& cells) {
    // The held list takes its references before the loop gives up the ones that came with the
    // cells, so no count reaches zero in between. A null cell stays in the list, which keeps every
    // index on its place in the grid.
    std::vector<Ref<MapData>> held(cells.begin(), cells.end());
    for (MapData* cell : cells)
        if (cell) cell->release();
    return held;
}

using strutil::contains;

// The stage items: their bits, uids and the names their purchase is logged
// under, in bit order.
struct ItemBit {
    int flag;
    const char* uid;
    const char* name;
};
const ItemBit kItemBits[] = {
    {ITEM_SKIP_STAGE, "item1", "ITEM_SKIP_STAGE"},
    {ITEM_INFINITE_DOUBLE_JUMP, "item2", "ITEM_INFINITE_DOUBLE_JUMP"},
    {ITEM_REMOVE_ENEMY, "item4", "ITEM_REMOVE_ENEMY"},
    {ITEM_REMOVE_OBSTACLE, "item5", "ITEM_REMOVE_OBSTACLE"},
    {ITEM_RAINBOW, "item3", "ITEM_RAINBOW"},
};

// An unknown uid gives 0, which matches no bit, so callers test for 0 before they use it as a
// flag.
int itemFlagOf(const std::string& uid) {
    for (const ItemBit& bit : kItemBits)
        if (uid == bit.uid) return bit.flag;
    return 0;
}

}  // namespace

GameLayer* GameLayer::create() {
    return createAutoreleased<GameLayer>();
}

GameLayer::GameLayer() = default;

bool GameLayer::init() {
    if (!BaseLayer::init()) return false;
    // The layout's root is placed by its centre.
    ignoreAnchorPointForPosition(false);
    return true;
}

GameLayer::~GameLayer() {
    log(LogLevel::Debug, kTag, "~GameLayer()");
}

// ---- layout binding ----

bool GameLayer::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mEditBtn", ControlButton, mEditBtn);
    LAYOUT_MEMBER(this, "mBgImage", Sprite, mBgImage);
    LAYOUT_MEMBER(this, "mTimeLabel", LabelTTF, mTimeLabel);
    LAYOUT_MEMBER(this, "mBestRecordLabel", LabelTTF, mBestRecordLabel);
    LAYOUT_MEMBER(this, "mMyRecordLabel", LabelTTF, mMyRecordLabel);
    LAYOUT_MEMBER(this, "mPauseBtn", MenuItemImage, mPauseBtn);
    return false;
}

SelMenuHandler GameLayer::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    LAYOUT_MENU_SELECTOR(this, "onPause", GameLayer::onPause);
    LAYOUT_MENU_SELECTOR(this, "onRestart", GameLayer::onRestart);
    LAYOUT_MENU_SELECTOR(this, "onBtnChat", GameLayer::onBtnChat);
    return nullptr;
}

SelControlHandler GameLayer::onResolveControlSelector(Object* target, const std::string& selectorName) {
    LAYOUT_CONTROL_SELECTOR(this, "onEdit", GameLayer::onEdit);
    return nullptr;
}

// ---- helpers ----

std::vector<GameObject*> GameLayer::gameObjects() const {
    // The list is returned by value, so restartStage can remove objects from the layer while it
    // walks its own copy.
    return mCollisionWorld.objects();
}

std::vector<MapData*> GameLayer::cellList() const {
    // The pointers are borrowed: mMapData holds the references, so the list is good only until
    // mMapData is cleared or filled anew.
    return std::vector<MapData*>(mMapData.begin(), mMapData.end());
}

// Pausing the layer stops the layer's own timers and actions, not those of the objects. Code that
// freezes the whole world therefore calls this together with pauseSchedulerAndActions.
void GameLayer::pauseGameObjects() {
    for (GameObject* object : gameObjects())
        object->pause();
}

void GameLayer::resumeGameObjects() {
    for (GameObject* object : gameObjects())
        object->resume();
}

// Without a ball no update is scheduled, so a stage whose data lacks one stays on the screen
// without moving.
void GameLayer::scheduleFrameStep() {
    mFrameStepStopped = false;
    if (mBall) scheduleUpdate();
}

// Unscheduling alone does not leave the sub-step loop when the stop comes from inside it. The flag
// does: update tests it before each further sub-step.
void GameLayer::stopFrameStep() {
    mFrameStepStopped = true;
    unscheduleUpdate();
}

// Reads the normal worlds' selection only. Where a special world may be selected, currentStageUid
// is the one to call.
std::string GameLayer::selectedStageUid() const {
    DataManager* dm = DataManager::sharedManager();
    return dm->getUidForStage(dm->getSelectedWorldIndex(), dm->getSelectedStageIndex());
}

// Special worlds share the theme "darkworld", and a world with "hell" in its id borrows the blocks
// of world04. Other worlds use their own id as the theme.
std::string GameLayer::stageTheme() const {
    DataManager* dm = DataManager::sharedManager();
    if (dm->getIsSpecialWorldSelected()) return "darkworld";
    std::string world = dm->getWorldID(dm->getSelectedWorldIndex());
    return contains(world, "hell") ? "world04" : world;
}

// How many points of the 1136 wide layout fall outside a narrower screen when its 640 points of
// height fill the frame. A frame of 960 by 640 has the ratio 1.5 and gives 1136 - 960 = 176, half
// of it at either side. From 1.775, which is 1136 / 640, nothing is hidden; a frame height of zero
// also gives 0 and avoids the division.
float GameLayer::hiddenWidth() {
    const Size& frame = Director::getInstance()->getFrameSize();
    if (frame.height <= 0 || frame.width / frame.height >= 1.775f) return 0;
    return 1136.f - frame.width * 640.f / frame.height;
}

// ---- entering and leaving ----

void GameLayer::onEnter() {
    BaseLayer::onEnter();
    setRunningLayer(this);
    setTouchMode(TouchMode::AllAtOnce);
    setTouchEnabled(true);
    AdmobManager::sharedManager()->setDelegate(this);

    for (const char* sheet : kPlaySheets)
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);

    Point position(568, 320);
    auto* app = dynamic_cast<AppDelegate*>(Application::getInstance());
    if (app && app->isWideView()) {
        const Size& win = Director::getInstance()->getWinSize();
        if (win.width > 1136) position.x = win.width / 2;
        if (win.height > 640) position.y = win.height / 2;
    }
    setPosition(position);
    setScale(Utils::getDialogScale());

    SoundManager::sharedManager()->stopBG();

    DataManager* dm = DataManager::sharedManager();
    // The cells under edit are not handed over: the layer adds its own references and releases
    // none, unlike the stage file cells in the other branch.
    if (dm->isEditorTestPlay) {
        const std::vector<MapData*> cells = dm->getEditingMapData();
        mMapData.assign(cells.begin(), cells.end());
        if (mEditBtn) {
            mEditBtn->setVisible(true);
            mEditBtn->setZOrder(9999);
        }
    } else {
        mMapData = adoptCells(dm->getMapdataForCurrentStage());
        mTextBoxLines = dm->getDialogTextForCurrentStage();
        mTextBoxIndex = 0;
        if (mEditBtn) mEditBtn->setVisible(false);
    }

    // Pause, restart, edit and chat answer only in the playing state, so this keeps them quiet
    // until the start sequence is through.
    mGameState = STATE_PAUSED;
    changeBgImage();
    checkMapCreator();
    initMap(cellList());

    // The children are copied because reorderChild may rearrange the layer's own list during the
    // walk. At 50 the menus lie above the burst effects at 10 and below the creator panel at 80
    // and the pause menu at 99.
    std::vector<Node*> children = getChildren();
    for (Node* child : children)
        if (dynamic_cast<Menu*>(child)) reorderChild(child, 50);

    mItemState = 0;
    // This has to follow initMap, as the objects do not exist before it. startTestPlay or
    // gameRealStart resumes them.
    pauseGameObjects();
    mDeathCount = 0;
    mPlayTime = 0;
    mTouchSteering.resetTimer();

    // The record panel is shown only with a Facebook session; restartStage applies the same rule
    // after each rebuild.
    if (FBManager::sharedManager()->isSessionActive()) {
        updateClearRecord();
    } else if (Node* panel = Utils::getChildByTagRecursive(this, TAG_RECORD_PANEL)) {
        panel->setVisible(false);
    }

    // In a test play a stale selection must not hide pause and restart.
    if (!dm->isEditorTestPlay && !dm->getIsSpecialWorldSelected() && selectedStageUid() == "stage.w1.s1") {
        // The first stage opens with the start tutorial. handleGameClear takes the tutorial away
        // and shows these two groups again.
        if (Node* hud = Utils::getChildByTagRecursive(this, TAG_GAME_HUD_1)) hud->setVisible(false);
        if (Node* hud = Utils::getChildByTagRecursive(this, TAG_GAME_HUD_2)) hud->setVisible(false);
    }

    QVChatManager::AddChatBar(this, -25, 640, 85, 1);

    // Half of the hidden width is lost at each side, so groups 1 and 2 move left and group 3 moves
    // right to stay in view. With 176 hidden points each moves by 88.
    if (float hidden = hiddenWidth()) {
        if (Node* hud = Utils::getChildByTagRecursive(this, TAG_GAME_HUD_1))
            hud->setPositionX(hud->getPositionX() - hidden / 2);
        if (Node* hud = Utils::getChildByTagRecursive(this, TAG_GAME_HUD_2))
            hud->setPositionX(hud->getPositionX() - hidden / 2);
        if (Node* hud = Utils::getChildByTagRecursive(this, TAG_GAME_HUD_3))
            hud->setPositionX(hud->getPositionX() + hidden / 2);
    }
}

void GameLayer::onEnterTransitionDidFinish() {
    BaseLayer::onEnterTransitionDidFinish();
    // Sent to the background during the fade-in: start once the player is
    // back.
    if (mGameState == STATE_BACKGROUND) {
        // didEnterForground finds this flag and runs the start sequence then.
        mStartPending = true;
        return;
    }
    startSequence();
}

void GameLayer::startSequence() {
    if (DataManager::sharedManager()->isEditorTestPlay)
        startTestPlay();
    else
        showAndRemoveWarning();
}

// The part of gameRealStart that a test play needs. No ad is cached and no counter is read, and
// the play time is still the 0 that onEnter set.
void GameLayer::startTestPlay() {
    mSkipNextFrame = true;
    mGameOverPending = false;
    scheduleFrameStep();
    if (mBall) resumeGameObjects();
    mGameState = STATE_PLAYING;
}

void GameLayer::onExitTransitionDidStart() {
    BaseLayer::onExitTransitionDidStart();
    QVChatManager::RemoveChatBar();
    QVChatManager::HideChatDialog();
}

void GameLayer::onExit() {
    AdmobManager* ads = AdmobManager::sharedManager();
    ads->hideAd("banner");
    ads->hideAd("rewarded");
    ads->hideAd("interstitial");
    mBgImage = nullptr;
    mEditBtn = nullptr;
    mMapData.clear();
    // A play screen coming in may already listen.
    if (ads->getDelegate() == this) ads->setDelegate(nullptr);
    BaseLayer::onExit();
}

// ---- start ----

void GameLayer::showAndRemoveWarning() {
    // With scutepi on the stage this runs twice. The first call shows the warning and returns; the
    // second, from checkWarningCount, finds mWarningNode set, removes it and goes on. Clearing
    // mStageChangePending lifts the block that goToNextStage put on the buttons; while the warning
    // is up, mWarningNode takes over that task for pause, restart and chat.
    mStageChangePending = false;
    pauseGameObjects();
    if (mScutepiLeft > 0) {
        if (!mWarningNode) {
            SoundManager::sharedManager()->playFX(FX_SCUTEPI_WARNING);
            Node* warning = Utils::readNodeFromLayoutFile(kWarningFile, kFieldCentre.x, kFieldCentre.y);
            if (warning) {
                mWarningNode = warning;
                addChild(warning, 500);
                mWarningTimeLeft = kWarningTime;
                schedule(selSchedule(&GameLayer::checkWarningCount));
                return;
            }
            // The start must not wait for a warning that cannot be shown.
            log(LogLevel::Warn, kTag, "no warning in %s", kWarningFile);
        } else {
            mWarningNode->removeFromParentAndCleanup(true);
            mWarningNode = nullptr;
        }
    }
    DataManager* dm = DataManager::sharedManager();
    // Hell worlds show no text boxes and go straight to the tutorial check.
    if (!dm->getIsSpecialWorldSelected() && contains(dm->getWorldID(dm->getSelectedWorldIndex()), "hell"))
        gameStartOrTutorialStart();
    else
        showTextDialog();
}

// Counts down on the layer's own scheduler, so a layer paused for the background holds the
// remaining time as well. It ends by calling showAndRemoveWarning a second time, which removes the
// warning and continues the start.
void GameLayer::checkWarningCount(float dt) {
    if (!mWarningNode) {
        // If the warning is already gone, only the timer ends here; the start is not run from this
        // path.
        unschedule(selSchedule(&GameLayer::checkWarningCount));
        return;
    }
    mWarningTimeLeft -= dt;
    if (mWarningTimeLeft >= 0) return;
    unschedule(selSchedule(&GameLayer::checkWarningCount));
    showAndRemoveWarning();
}

void GameLayer::showTextDialog() {
    // A line whose box cannot be shown is passed over, so the start goes on.
    while (mTextBoxIndex >= 0 && mTextBoxIndex < static_cast<int>(mTextBoxLines.size())) {
        const StageDialogLine& line = mTextBoxLines[static_cast<std::size_t>(mTextBoxIndex)];
        TextBox* box = nullptr;
        // The speaker comes with the downloaded catalogue and names a file.
        if (!Utils::isSafeNamePart(line.speaker)) {
            log(LogLevel::Warn, kTag, "refused text box speaker \"%s\"", line.speaker.c_str());
        } else {
            const std::string file = "ui/ui_textbox_" + line.speaker + ".ccbi";
            box = dynamic_cast<TextBox*>(Utils::readNodeFromLayoutFile(file, kFieldCentre.x, kFieldCentre.y));
            if (!box) log(LogLevel::Warn, kTag, "no text box in %s", file.c_str());
        }
        if (!box) {
            ++mTextBoxIndex;
            continue;
        }
        box->setImagePath(line.image);
        box->setText(line.text);
        box->setDelegate(this);
        mTextBox = box;
        // One box is shown at a time. The loop ends here, and removeTextBox counts the index up
        // and comes back for the next line. With two lines the index goes 0, 1, 2, and at 2 the
        // start goes on.
        mGameState = STATE_TEXTBOX;
        addChild(box, 1000);
        return;
    }
    gameStartOrTutorialStart();
}

void GameLayer::removeTextBox(Node*) {
    // The box is taken down before the next one is built, because showTextDialog puts the new box
    // into the same member.
    if (mTextBox) {
        mTextBox->removeFromParentAndCleanup(true);
        mTextBox = nullptr;
    }
    ++mTextBoxIndex;
    if (mTextBoxIndex < static_cast<int>(mTextBoxLines.size()))
        showTextDialog();
    else
        gameStartOrTutorialStart();
}

// Special worlds start at once. A normal stage shows its tutorial only while it is neither cleared
// nor skipped, and play then begins from onTutorialClose. The first stage puts up its own overlay
// and leaves the start to touchesBegan.
void GameLayer::gameStartOrTutorialStart() {
    DataManager* dm = DataManager::sharedManager();
    if (dm->getIsSpecialWorldSelected()) {
        gameRealStart();
        return;
    }
    const std::string uid = selectedStageUid();
    if (uid != "stage.w1.s1") {
        const std::string name = dm->getTutorialForStage(uid);
        if (name.empty() || dm->isClearedStageUid(uid) || dm->isSkippedStageUid(uid)) {
            gameRealStart();
            return;
        }
        // The name comes with the downloaded catalogue and names a file.
        if (!Utils::isSafeNamePart(name)) {
            log(LogLevel::Warn, kTag, "refused tutorial name \"%s\"", name.c_str());
            gameRealStart();
            return;
        }
        const std::string file = "tutorial/" + name + ".ccbi";
        auto* tutorial = dynamic_cast<Tutorial*>(Utils::readNodeFromLayoutFile(file, kFieldCentre.x, kFieldCentre.y));
        if (!tutorial) {
            // A stage must not wait for a tutorial that cannot be shown.
            log(LogLevel::Warn, kTag, "no tutorial in %s", file.c_str());
            gameRealStart();
            return;
        }
        tutorial->mDelegate = this;
        mGameState = STATE_TUTORIAL;
        addChild(tutorial, 100);
        tutorial->updateBackgroundScale();
        return;
    }

    // The first stage teaches the controls on every visit; its first touch
    // starts play.
    Node* overlay = Utils::readNodeFromLayoutFile("tutorial/tutorial_start.ccbi", kFieldCentre.x, kFieldCentre.y);
    // An empty node stands in for a missing layout. touchesBegan finds the start tutorial by its
    // tag, and without a node carrying that tag the paused stage would never be started by a
    // touch.
    if (!overlay) {
        log(LogLevel::Warn, kTag, "no start tutorial");
        overlay = Node::create();
        overlay->setPosition(kFieldCentre);
    }
    overlay->setTag(TAG_START_TUTORIAL);
    addChild(overlay, 99);
    if (NoloUtil::getCurrentLanguageCode() == "ko") {
        const char* frames[] = {"tutorial_text01_ko.png", "tutorial_text02_ko.png", "tutorial_text03_ko.png"};
        for (int i = 0; i < 3; ++i) {
            // The tags of the three texts have to be consecutive, as they are counted up from the
            // first one.
            auto* text = dynamic_cast<Sprite*>(Utils::getChildByTagRecursive(overlay, TAG_TUTORIAL_TEXT_1 + i));
            SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(frames[i]);
            if (text && frame) text->setDisplayFrame(frame);
        }
    }
    // The edges move inward by half of the hidden width, the left one to the right and the right
    // one to the left, so both stay on a narrow screen.
    if (float hidden = hiddenWidth()) {
        if (Node* edge = Utils::getChildByTagRecursive(overlay, TAG_TUTORIAL_LEFT_EDGE))
            edge->setPositionX(edge->getPositionX() + hidden / 2);
        if (Node* edge = Utils::getChildByTagRecursive(overlay, TAG_TUTORIAL_RIGHT_EDGE))
            edge->setPositionX(edge->getPositionX() - hidden / 2);
    }
    // Phase 0 accepts a touch on either side and starts play, phase 1 accepts only the right side
    // and phase 2 only the left. touchesBegan makes the step to 1, collideWithGoal the step to 2.
    mTutorialPhase = 0;
}

// The common end of every start except a test play. It resumes the objects that were built and
// then paused, arms the frame step and only then sees to ads and the clear counter. The state must
// be playing at the end, or pause, restart and steering would be refused.
void GameLayer::gameRealStart() {
    mGameOverPending = false;
    mSkipNextFrame = true;
    mPlayTime = 0;
    scheduleFrameStep();
    if (mBall) resumeGameObjects();
    mGameState = STATE_PLAYING;

    DataManager* dm = DataManager::sharedManager();
    AdmobManager* ads = AdmobManager::sharedManager();
    if (dm->getIsSpecialWorldSelected()) {
        mAdTimeoutEnabled = true;
        ads->cacheAd("interstitial");
        return;
    }
    const std::string uid = selectedStageUid();
    if (contains(dm->getWorldID(dm->getSelectedWorldIndex()), "hell")) {
        // The key must have the same form as the one saveStageClearInfo counts up: the prefix,
        // then the uid with its dots as underscores. A uid "a.b.c" gives
        // "tumbleroo_counter_a_b_c".
        const std::string key = "tumbleroo_counter_" + Utils::ReplaceString(uid, ".", "_");
        const int count = PlayerAPIManager::sharedManager()->getCounter(key);
        // Downloaded text: formatted only when it holds one integer conversion.
        const std::string text = Utils::formatLocalized(dm->getLocalizedString("clear_players"), count);
        if (Node* panel =
                Utils::readNodeFromLayoutFile("ui/ui_stage_clear_count.ccbi", kFieldCentre.x, kFieldCentre.y)) {
            if (auto* label = dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(panel, TAG_CLEAR_COUNT_LABEL))) {
                label->setFontName(Utils::getFontName());
                label->setString(text);
            }
            addChild(panel, 900);
        }
    }
    const int order = dm->getStageOrderIndex(uid);
    mAdTimeoutEnabled = true;
    // goToNextStage asks for an interstitial where the order divides by 3, so the first such stage
    // from this bound on is order 12. The special worlds above cache one on every start.
    if (order >= 10) ads->cacheAd("interstitial");
}

// ---- frames ----

int GameLayer::subStepCount(float dt) {
    // The whole sub-steps that fit into a frame, at least one. A frame of 3.7 sub-steps gives 3,
    // each a little longer than SUB_STEP, and one of 1.9 gives a single step of 1.9. A frame
    // shorter than one sub-step, or of no length, gives 1, so update never divides by zero.
    const double q = static_cast<double>(dt) / SUB_STEP;
    return q > 1 ? static_cast<int>(std::trunc(q)) : 1;
}

void GameLayer::update(float dt) {
    // A death is carried out here, at the start of a frame. The rebuild removes every object,
    // which must not happen while a step may still be using them.
    if (mGameOverPending) {
        gameOverProcess();
        return;
    }
    // The time spent building the stage is not played.
    if (mSkipNextFrame) {
        mSkipNextFrame = false;
        return;
    }
    const int n = subStepCount(dt);
    const float each = dt / static_cast<float>(n);
    // Cleared at the start, so that only a stop made during this frame's own sub-steps ends the
    // loop.
    mFrameStepStopped = false;
    // A clear stops the step: the world must not move on behind it.
    for (int i = 0; i < n && !mFrameStepStopped; ++i)
        updateGameObjects(each);
}

// Minutes, seconds and hundredths, each cut off and not rounded. For 75.25 seconds the minutes are
// 1, the seconds 75 - 60 = 15 and the rest 0.25 * 100 = 25, which gives "01:15:25". From 100
// minutes on the first field grows to three digits.
std::string GameLayer::formatPlayTime(float seconds) {
    const int minutes = static_cast<int>(seconds / 60);
    const int whole = static_cast<int>(seconds) - 60 * minutes;
    const int hundredths = static_cast<int>((seconds - 60.f * minutes - whole) * 100);
    return Utils::stringFormat("%02d:%02d:%02d", minutes, whole, hundredths);
}

// ---- background and foreground ----

void GameLayer::didEnterBackground() {
    log(LogLevel::Debug, kTag, "didEnterBackground");
    // A pause menu, dialog, tutorial or awaited ad already holds the screen, so these cases keep
    // their state and get no overlay. The back button also uses this method as its way to pause.
    if (mPauseMenu || mGameState == STATE_DIALOG || mGameState == STATE_TUTORIAL || mGameState == STATE_WAITING_AD ||
        Utils::getChildByTagRecursive(this, TAG_START_TUTORIAL))
        return;
    pauseSchedulerAndActions();
    pauseGameObjects();
    if (!Utils::getChildByTagRecursive(this, TAG_RESUME_OVERLAY)) {
        buildResumeOverlay();
        if (mPauseBtn) mPauseBtn->setVisible(false);
        mAdTimeoutEnabled = false;
        AdmobManager::sharedManager()->hideAll();
    }
    // A second call while already in the background must keep the first state; otherwise the
    // screen would return to the background state itself.
    if (mGameState != STATE_BACKGROUND) mStateBeforeBackground = mGameState;
    mGameState = STATE_BACKGROUND;
}

// The two buttons are plain sprites without handlers. touchesBegan looks for the overlay by its
// tag and tests the stage button's box; a touch anywhere else resumes play. At 2000 the overlay
// covers the text box, which lies at 1000.
void GameLayer::buildResumeOverlay() {
    LayerColor* overlay = LayerColor::create(Color4B(0, 0, 0, 120), 1136, 800);
    overlay->ignoreAnchorPointForPosition(false);
    overlay->setAnchorPoint(Point(0.5f, 0.5f));
    overlay->setPosition(kFieldCentre);
    addChild(overlay, 2000, TAG_RESUME_OVERLAY);

    Sprite* play = StageBuilder::frameSprite("btn_intro_play_short.png");
    play->setPosition(Point(568, 400));
    play->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 1.05f), ScaleTo::create(0.5f, 1.f))));
    overlay->addChild(play, 0, TAG_OVERLAY_PLAY_BUTTON);
    LabelTTF* label =
        LabelTTF::create(DataManager::sharedManager()->getLocalizedString("title_play"), Utils::getFontName(), 40);
    label->setColor(Color3B(255, 255, 255));
    label->setPosition(Point(play->getContentSize().width / 2, play->getContentSize().height / 2));
    play->addChild(label, 2, TAG_OVERLAY_PLAY_LABEL);

    Sprite* stage = StageBuilder::frameSprite("btn_stage.png");
    stage->setAnchorPoint(Point(0.5f, 0.5f));
    stage->setPosition(Point(138, 670));
    overlay->addChild(stage, 0, TAG_OVERLAY_STAGE_BUTTON);
}

void GameLayer::didEnterForground() {
    // With the start tutorial up, didEnterBackground stopped nothing, so there is nothing to
    // resume. A world frozen by the tutorial stays frozen.
    if (Utils::getChildByTagRecursive(this, TAG_START_TUTORIAL)) return;
    Node* overlay = Utils::getChildByTagRecursive(this, TAG_RESUME_OVERLAY);
    if (overlay && mGameState == STATE_BACKGROUND) {
        overlay->removeFromParentAndCleanup(true);
        resumeSchedulerAndActions();
        // Only a world that was running runs again; during the warning of a
        // stage loaded in place it still waits for its start.
        if ((mStateBeforeBackground == STATE_PLAYING || mStateBeforeBackground == STATE_APPLYING_ITEMS) &&
            !mWarningNode)
            resumeGameObjects();
        AdmobManager::sharedManager()->hideAll();
        mGameState = mTextBox ? STATE_TEXTBOX : mStateBeforeBackground;
        if (mPauseBtn) mPauseBtn->setVisible(true);
        // In this case the earlier state was the paused one from onEnter, so the objects were not
        // resumed above. startSequence sets its own state and therefore comes after the old one is
        // restored.
        if (mStartPending) {
            mStartPending = false;
            startSequence();
        }
        return;
    }
    if (mPauseBtn) mPauseBtn->setVisible(true);
}

// Closes what is open, one thing for each press, in the order of the tests: pause menu, reward,
// result, chat. With nothing open it switches between the resume overlay and play.
void GameLayer::onBackBtnClicked() {
    if (mPauseMenu) {
        // Handing back the flags already held means that no item counts as newly bought.
        onResume(mItemState);
        return;
    }
    if (Node* dialog = Utils::getChildByTagRecursive(this, TAG_ITEM_REWARD_DIALOG)) {
        onItemRewardDialogClose(dialog);
        return;
    }
    if (Node* dialog = Utils::getChildByTagRecursive(this, TAG_RESULT_DIALOG)) {
        onGameResultRetry(dialog);
        return;
    }
    if (QVChatManager::OnBackBtn()) return;
    if (Utils::getChildByTagRecursive(this, TAG_RESUME_OVERLAY) && mGameState == STATE_BACKGROUND)
        didEnterForground();
    else
        didEnterBackground();
}

// ---- the stage ----

GameObject* GameLayer::buildCell(int index, MapData* cell, const std::string& theme) {
    // The ball is remembered as soon as its cell is built, and later calls pass it on to the
    // builder. The cast rests on the builder making a Ball for an OBJ_BALL cell.
    GameObject* object = mStageBuilder.buildCell(index, cell, theme, mBall);
    if (object && cell->getType() == OBJ_BALL) mBall = static_cast<Ball*>(object);
    return object;
}

void GameLayer::initMap(std::vector<MapData*> cells) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ccbResources/ui001.plist");

    DataManager* dm = DataManager::sharedManager();
    if (!dm->isEditorTestPlay) {
        // The icon is found by its tag, so a rebuild neither adds a second one nor leaves one
        // behind on a stage without free items.
        if (dm->getFreeItemsForCurrentStage().empty()) {
            if (Node* icon = getChildByTag(TAG_FREE_ITEM_ICON)) icon->removeFromParentAndCleanup(true);
        } else if (!getChildByTag(TAG_FREE_ITEM_ICON)) {
            Sprite* icon = StageBuilder::frameSprite("freeitem.png");
            icon->setPosition(Point(888, 545));
            addChild(icon, 98, TAG_FREE_ITEM_ICON);
            icon->runAction(RepeatForever::create(Sequence::create(FadeOut::create(0.2f), FadeIn::create(0.2f))));
        }
    }

    mCleared = false;
    // A wrong number of cells is only logged; the build still runs with what is there.
    if (cells.size() != static_cast<std::size_t>(GRID_CELL_COUNT)) log(LogLevel::Warn, kTag, "wrong data!");

    const StageBuilder::Stage built = mStageBuilder.build(cells, stageTheme(), mBall);
    mBall = built.ball;
    mGoalsLeft = built.goals;
    mScutepiLeft = built.scutepi;
    // Such a stage is shown but never played.
    if (!mBall) log(LogLevel::Warn, kTag, "wrong data!");

    // Bought items last until the stage changes, so every rebuild after a death or restart applies
    // them again. The state is set here and not by the timer, so pause and steering are refused
    // from this moment on.
    if (mItemState != 0) {
        mGameState = STATE_APPLYING_ITEMS;
        scheduleOnce(selSchedule(&GameLayer::onApplyBoughtItems), 0.1f);
    }
    AdmobManager::sharedManager()->hideAll();
}

void GameLayer::onApplyBoughtItems(float) {
    applyBoughtItems();
}

void GameLayer::applyBoughtItems() {
    // The state has to be playing before the skip below, because onEdit refuses every other one.
    mGameState = STATE_PLAYING;
    DataManager* dm = DataManager::sharedManager();
    // A skip ends the stage anyway: its free icon is not looked at.
    for (const std::string& uid : dm->getFreeItemsForCurrentStage()) {
        const int flag = itemFlagOf(uid);
        if (flag != 0 && flag != ITEM_SKIP_STAGE && (mItemState & flag)) removeChildByTag(TAG_FREE_ITEM_ICON, true);
    }

    if (mItemState & ITEM_SKIP_STAGE) {
        if (dm->isEditorTestPlay) {
            onEdit(nullptr, control::kTouchUpInside);
            return;
        }
        // Leaving the playing state keeps the buttons and steering out while the skip is saved.
        // mSkipStage then sends saveStageClearInfo straight to the next stage, without a dialog.
        mGameState = STATE_APPLYING_ITEMS;
        mSkipStage = true;
        saveStageClearInfo(false);
        return;
    }

    // The objects are collected first and removed at the end, so one burst sound serves them all
    // and nothing is played when there is nothing to remove.
    std::vector<GameObject*> removals;
    for (GameObject* object : gameObjects()) {
        const int type = object->getType();
        if ((mItemState & ITEM_REMOVE_ENEMY) && (type == OBJ_ENEMY || type == OBJ_ENEMY_FALL || type == OBJ_CANNON))
            removals.push_back(object);
        else if ((mItemState & ITEM_REMOVE_OBSTACLE) &&
                 (type == OBJ_SPIKE || type == OBJ_ELECTRIC || type == OBJ_SPIKE_MOVE))
            removals.push_back(object);
    }

    if (mBall) {
        auto modeEffect = [this] {
            if (Node* effect = Utils::readNodeFromLayoutFile("effect/effect_item.ccbi", mBall->getPositionX(),
                                                             mBall->getPositionY()))
                addChild(effect, 10);
        };
        // Leaving reverse controls turns the held input round (Ball::setMode).
        if ((mItemState & ITEM_INFINITE_DOUBLE_JUMP) && !mBall->hasInfiniteDoubleJump()) {
            modeEffect();
            mBall->runAnimation("infinite_doublejump");
            mBall->setMode(true, true, false, false, false);
        }
        // With both items bought both blocks can run, and this one has the last word on the mode.
        // The speeds go to zero so that the ball does not drift on from its last jump.
        if ((mItemState & ITEM_RAINBOW) && !mBall->isFloating()) {
            modeEffect();
            mBall->runAnimation("float");
            mBall->setMode(false, false, true, false, false);
            mBall->setVx(0);
            mBall->setVy(0);
        }
    }

    if (removals.empty()) return;
    SoundManager::sharedManager()->playFX(FX_BURST);
    const bool special = dm->getIsSpecialWorldSelected();
    const std::string theme = stageTheme();
    for (GameObject* object : removals) {
        const Ref<GameObject> keep(object);
        const int type = object->getType();
        // Type and position are read before the removal, since the burst and the plain block go to
        // the place the object leaves.
        const Point at = object->getPosition();
        std::string effect;
        switch (type) {
            case OBJ_SPIKE:
            case OBJ_SPIKE_MOVE:
                effect = "effect/effect_burst_spike.ccbi";
                break;
            case OBJ_ELECTRIC:
                effect = "effect/effect_burst_electric.ccbi";
                break;
            case OBJ_ENEMY_FALL:
                effect = "effect/effect_burst_enemy_fall.ccbi";
                break;
            case OBJ_CANNON:
                effect = "effect/effect_burst_cannon.ccbi";
                break;
            default:
                // Of the collected types only OBJ_ENEMY comes here. Its burst follows the world:
                // index 0 gives "effect/effect_burst_enemy01.ccbi".
                effect = special ? "effect/effect_burst_darkworld.ccbi"
                                 : Utils::stringFormat("effect/effect_burst_enemy%02d.ccbi",
                                                       dm->getSelectedWorldIndex() + 1);
                break;
        }
        if (Node* burst = Utils::readNodeFromLayoutFile(effect, at.x, at.y)) addChild(burst, 10);
        removeChild(object, true);
        // A moving spike stands on a plain block of the stage build already.
        if (type == OBJ_SPIKE || type == OBJ_ELECTRIC) {
            // A fixed spike or electric tile filled its cell, so a plain block of the theme takes
            // the place. Its file is picked by the cell's row and column.
            const std::pair<int, int> cell = Utils::getRowColumForPoint(at, false);
            const std::string file = StageBuilder::plainBlockFile(cell.first, cell.second, theme);
            if (Node* block = Utils::readNodeFromLayoutFile(file, at.x, at.y))
                addChild(block, 1);
            else
                log(LogLevel::Warn, kTag, "nothing built from \"%s\"", file.c_str());
        }
    }
}

void GameLayer::restartStage() {
    // Builds the same cells again in place. The frame step is neither stopped nor started here:
    // callers stop it first and schedule it again when play is to go on.
    mGameOverPending = false;
    mGameState = STATE_PLAYING;
    // The ball goes with the other objects.
    mBall = nullptr;
    for (GameObject* object : gameObjects())
        removeChild(object, true);
    // The rail ends are not among the game objects, so the loop above misses them; left alone they
    // would pile up with each rebuild.
    Utils::removeAllChildWithTag(TAG_RAIL_END, this);
    initMap(cellList());
    mTouchSteering.reset();
    mPlayTime = 0;
    if (mTimeLabel) mTimeLabel->setString("00:00:00");
    Node* panel = Utils::getChildByTagRecursive(this, TAG_RECORD_PANEL);
    if (FBManager::sharedManager()->isSessionActive()) {
        updateClearRecord();
        if (panel) panel->setVisible(true);
    } else if (panel) {
        panel->setVisible(false);
    }
    checkMapCreator();
}

void GameLayer::onRestart(Object*) {
    // During a warning or a stage change the state can already be playing although the stage has
    // not started. A restart would then set the world running ahead of its start.
    if (mGameState != STATE_PLAYING || mWarningNode || mStageChangePending) return;
    ++mResetCount;
    if (mPauseMenu) {
        mPauseMenu->removeFromParentAndCleanup(true);
        mPauseMenu = nullptr;
    }
    // The step is stopped for the rebuild and scheduled again afterwards, with the first frame
    // skipped because it contains the time spent building.
    stopFrameStep();
    restartStage();
    mSkipNextFrame = true;
    scheduleFrameStep();
    mGameState = STATE_PLAYING;
}

void GameLayer::changeBgImage() {
    DataManager* dm = DataManager::sharedManager();
    auto show = [this](const std::string& file) {
        if (!mBgImage) return;
        Texture* texture = TextureCache::getInstance()->addImage(file);
        if (!texture) {
            log(LogLevel::Warn, kTag, "no background %s", file.c_str());
            return;
        }
        // The rect has to follow the texture, or the sprite would keep showing the cut-out that
        // fitted the old picture.
        mBgImage->setTexture(texture);
        mBgImage->setTextureRect(Rect(Point(0, 0), texture->getContentSize()));
    };
    if (dm->getIsSpecialWorldSelected()) {
        show("ccbResources/bg_darkworld.png");
        return;
    }
    const std::string world = dm->getWorldID(dm->getSelectedWorldIndex());
    show("ccbResources/bg_" + world + ".png");
    // The old effect goes before a new one is added, so a change of world does not stack them.
    // Hell worlds get none.
    removeChildByTag(TAG_WORLD_EFFECT, true);
    if (!contains(world, "hell")) {
        const std::string file = "effect/effect_" + world + ".ccbi";
        if (Node* effect = Utils::readNodeFromLayoutFile(file, kFieldCentre.x, kFieldCentre.y)) {
            if (auto* looping = dynamic_cast<Effect*>(effect)) looping->mLoop = true;
            addChild(effect, 0, TAG_WORLD_EFFECT);
        }
    }
    // The background undoes the layer's own scale: at 0.8 it gets 1.25, and the product is 1. For
    // this onEnter sets the layer's scale before it calls this method.
    if (mBgImage && getScale() != 0) mBgImage->setScale(1.f / getScale());
}

void GameLayer::handleGameover() {
    // Only a flag is set, so several hits within one frame still count as one death.
    // gameOverProcess does the work in the next update, and restartStage clears the flag.
    mGameOverPending = true;
}

void GameLayer::gameOverProcess() {
    // Counted for the log entry that goToNextStage writes. The items stay, and restartStage has
    // initMap apply them again.
    ++mDeathCount;
    stopFrameStep();
    restartStage();
    mSkipNextFrame = true;
    scheduleFrameStep();
}

// ---- buttons ----

void GameLayer::onEdit(Object*, ControlEvent) {
    if (mGameState != STATE_PLAYING || mStageChangePending) return;
    // The cells are passed on before the scene changes, because onExit clears mMapData. Besides
    // the button, a clear and a skip in a test play also end here.
    DataManager::sharedManager()->setEditingMapData(cellList());
    Utils::replaceScene(TransitionCrossFade::create(0.25f, CreateMapScene::create()));
}

void GameLayer::onBtnChat(Object*) {
    // An open chat window is tested as well, so a second press does not open another one. Nothing
    // here pauses the world behind the window.
    if (mGameState != STATE_PLAYING || mWarningNode || QVChatManager::GetChatDialog() || mStageChangePending) return;
    DataManager* dm = DataManager::sharedManager();
    if (!QVChatManager::IsChatOn()) {
        QVGameMsgBox::sharedInstance()->show(nullptr, 0, dm->getLocalizedString("notice").c_str(),
                                             dm->getLocalizedString("str.chat.not.availalbe.message").c_str(),
                                             dm->getLocalizedString("ok").c_str(), nullptr);
        return;
    }
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ccbResources/uiChat.plist");
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    const std::string domain = NoloUtil::getCurrentLanguageCode() == "ko" ? "korea" : "others";
    QVChatManager::SetProperties(dm->getMaxChannel(), dm->getMaxUser(), "tumbleroo", domain, dm->messageFadeTime());
    QVChatManager::SetUserGrade(dm->getUserGrade(), dm->getUserSelectedCostume());
    // Only a window or dialog that came up takes the touches; otherwise the
    // screen would stay frozen with nothing to close.
    if (QVChatManager::ShowChatDialog(this, this, getContentSize(), 20, 110, 2)) {
        setTouchEnabled(false);
        mGameState = STATE_DIALOG;
    }
}

void GameLayer::onDialogClose(Node* dialog) {
    if (!dialog) return;
    // The tag tells which dialog is closing. Chat window and name dialog had switched the layer's
    // touches off, so both branches switch them on again.
    const int tag = dialog->getTag();
    if (tag == QVChatManager::GetChatDialogTag()) {
        // The chat removes its own window.
        QVChatManager::HideChatDialog();
        setTouchEnabled(true);
    } else if (tag == QVChatManager::GetNickNameDialogTag()) {
        setTouchEnabled(true);
        QVChatManager::ResetNickDialog();
        dialog->removeFromParentAndCleanup(true);
    } else {
        dialog->removeFromParentAndCleanup(true);
    }
    mGameState = STATE_PLAYING;
}

void GameLayer::onDialogClicked(Node* dialog, int) {
    if (!dialog) return;
    // Held because the calls below may drop other references before the dialog is used for the
    // last time.
    Ref<Node> keep(dialog);
    if (dialog->getTag() == QVChatManager::GetNickNameDialogTag()) {
        // onBtnChat refuses to open outside the playing state, so the state has to be set before
        // it is called. If the window comes up, onBtnChat leaves the dialog state behind.
        mGameState = STATE_PLAYING;
        setTouchEnabled(true);
        QVChatManager::ResetNickDialog();
        DataManager::sharedManager()->saveUserData(true);
        // The name exists now: the chat window opens.
        onBtnChat(nullptr);
    }
    dialog->removeFromParentAndCleanup(true);
}

// The chat subsystem renames the player itself.
void GameLayer::UpdateNickName(const std::string&) {}

void GameLayer::checkMapCreator() {
    DataManager* dm = DataManager::sharedManager();
    if (dm->isEditorTestPlay) return;
    std::string creator;
    if (dm->getIsSpecialWorldSelected()) {
        // A world without a record, or a stage past its list, has no creator.
        const SpecialWorldInfo* world = dm->getSpecialWorldInfoByUid(dm->getSelectedSpecialWorldId());
        const int stage = dm->getSelectedSpecialWorldStage();
        if (world && stage >= 0 && static_cast<std::size_t>(stage) < world->creator.size())
            creator = world->creator[static_cast<std::size_t>(stage)];
    } else {
        creator = dm->getMapCreator(currentStageUid());
    }
    Node* panel = getChildByTag(TAG_CREATOR_PANEL);
    if (creator.empty()) {
        if (panel) panel->setVisible(false);
        return;
    }
    // Label and panel are looked up by tag and used again, so a rebuild or a new stage changes the
    // text without adding nodes.
    auto* label = dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(this, TAG_CREATOR_LABEL));
    if (!label) {
        label = LabelTTF::create("", Utils::getFontName(), 30);
        label->setHorizontalAlignment(TextAlignment::Center);
        label->setVerticalAlignment(VerticalTextAlignment::Center);
        label->setColor(Color3B(255, 255, 255));
        label->setTag(TAG_CREATOR_LABEL);
    }
    // Downloaded text: formatted only when it holds one %s.
    label->setString(Utils::formatLocalized(dm->getLocalizedString("format_map_creator"), creator));
    if (!panel) {
        // Measured after the text is set. A label 200 wide gives a panel 220 wide, and as the
        // label is centred in it, 10 points stay free at either side.
        const Size size = label->getContentSize();
        panel = LayerColor::create(Color4B(0, 0, 0, 127), size.width + 20, size.height + 20);
        panel->setAnchorPoint(Point(0, 0));
        panel->setTag(TAG_CREATOR_PANEL);
        addChild(panel, 80);
        panel->addChild(label);
    }
    panel->setPosition(Point(0, 0));
    label->setPosition(Point(panel->getContentSize().width / 2, panel->getContentSize().height / 2));
    panel->setVisible(true);
}

void GameLayer::onPause(Object*) {
    if (mGameState != STATE_PLAYING || mWarningNode || mStageChangePending) return;
    auto* menu = dynamic_cast<PauseMenu*>(
        Utils::readNodeFromLayoutFile("ui/ui_pause_menu.ccbi", kFieldCentre.x, kFieldCentre.y));
    // Without its menu the world is not stopped.
    if (!menu) {
        log(LogLevel::Warn, kTag, "no pause menu");
        return;
    }
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    pauseSchedulerAndActions();
    pauseGameObjects();
    mPauseMenu = menu;
    menu->mDelegate = this;
    // The menu starts from the items already held and returns the whole set through onResume, not
    // just the new ones.
    menu->mBoughtFlags = mItemState;
    if (auto* label = dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(menu, TAG_PAUSE_DIAMOND_LABEL)))
        label->setString(std::to_string(DataManager::sharedManager()->getUserDiamond()));
    addChild(menu, 99);
    mGameState = STATE_PAUSED;
}
// The screen shows its boxes without an answer to wait for.
void GameLayer::onQVGameMsgBoxResult(int, int) {}
void GameLayer::onTutorialClose() {
    gameRealStart();
}
// Never registered with the Facebook manager: never called.
void GameLayer::fbPostWallCompleted(bool) {}
void GameLayer::fbPostPhotoComplted(bool) {}
void GameLayer::onResume(int itemFlags) {
    std::vector<const char*> bought;
    // New is what the menu returns and mItemState does not hold yet. If one item was held and two
    // come back, only the second is logged. The comparison must come before mItemState is
    // overwritten below.
    for (const ItemBit& bit : kItemBits)
        if ((itemFlags & bit.flag) && !(mItemState & bit.flag)) bought.push_back(bit.name);
    if (!bought.empty()) {
        const std::string uid = currentStageUid();
        // Read after the menu charged for the items.
        const std::string diamonds = std::to_string(DataManager::sharedManager()->getUserDiamond());
        for (const char* name : bought)
            QVGameWebLog::sharedInstance()->log((std::string("BUY_") + name).c_str(), "stage", uid.c_str(),
                                                "user_diamond", diamonds.c_str(), nullptr);
    }
    mItemState = itemFlags;
    if (mPauseMenu) {
        mPauseMenu->removeFromParentAndCleanup(true);
        mPauseMenu = nullptr;
    }
    resumeSchedulerAndActions();
    resumeGameObjects();
    mGameState = STATE_APPLYING_ITEMS;
    // Scheduled even when nothing was bought, because applyBoughtItems is what puts the state back
    // to playing. The layer has to be resumed before, or its timer would not run.
    scheduleOnce(selSchedule(&GameLayer::onApplyBoughtItems), 0.1f);
}

// ---- collision world ----

void GameLayer::updateGameObjects(float dt) {
    // The time is added before the step, so a clear found during the step already counts this
    // sub-step in the time it records.
    mPlayTime += dt;
    if (mTimeLabel) mTimeLabel->setString(formatPlayTime(mPlayTime));
    // The double-tap window counts game time only.
    mTouchSteering.advance(dt);
    mCollisionWorld.step(mBall, dt);
}

void GameLayer::insertGameObjectIntoMap(GameObject* object) {
    // The layer keeps no list of its own. gameObjects reads this world's, so only what is in it
    // gets paused, resumed and removed at a restart.
    mCollisionWorld.insertGameObjectIntoMap(object);
}

void GameLayer::disableItemsInsideBlock() {
    mCollisionWorld.disableItemsInsideBlock();
}

bool GameLayer::existCollidingBlockAtPoint(const Point& point) {
    return mCollisionWorld.existCollidingBlockAtPoint(point);
}

// ---- goals and clearing ----

void GameLayer::collideWithGoal(GameObject* goal) {
    if (!mBall || !goal) return;
    if (Node* star = Utils::readNodeFromLayoutFile("effect/effect_star.ccbi", goal->getPositionX(),
                                                   goal->getPositionY()))
        addChild(star, mBall->getZOrder() - 1);
    // The stage is clear only when goals and scutepi are both at 0. A last goal taken with two
    // scutepi left clears nothing; kill_a_Scutepi makes the same test after each of them.
    --mGoalsLeft;
    if (mGoalsLeft == 0 && mScutepiLeft == 0) handleGameClear(goal);
    // On the first stage the goal that leaves just one more ends the right-hand lesson. The world
    // freezes until the player touches the left side.
    if (Utils::getChildByTagRecursive(this, TAG_START_TUTORIAL) && mGoalsLeft == 1) {
        freezeForTutorial(TAG_TUTORIAL_HAND_RIGHT);
        startTutorialPhaseLeft();
    }
}

void GameLayer::kill_a_Scutepi(GameObject* scutepi) {
    if (!mBall) return;
    // The count stops at 0, since a negative one would never again satisfy the test for a clear.
    if (mScutepiLeft > 0) --mScutepiLeft;
    if (mGoalsLeft == 0 && mScutepiLeft == 0) handleGameClear(scutepi);
}

void GameLayer::handleGameClear(GameObject* object) {
    // Once per build: a later stomp finds both counts at 0 again.
    if (!mBall || mCleared) return;
    mCleared = true;

    // The tutorial goes, and the two groups that onEnter hid return, so the next stage loaded in
    // place has its buttons.
    if (Node* tutorial = Utils::getChildByTagRecursive(this, TAG_START_TUTORIAL)) {
        tutorial->removeFromParentAndCleanup(true);
        if (Node* hud = Utils::getChildByTagRecursive(this, TAG_GAME_HUD_1)) hud->setVisible(true);
        if (Node* hud = Utils::getChildByTagRecursive(this, TAG_GAME_HUD_2)) hud->setVisible(true);
    }

    DataManager* dm = DataManager::sharedManager();
    if (dm->isEditorTestPlay) {
        onEdit(nullptr, control::kTouchUpInside);
        return;
    }

    const std::string uid = currentStageUid();
    // The reward is paid for the first clear only. The test has to come before saveStageClearInfo,
    // which marks the stage as cleared.
    if (!dm->isClearedStageUid(uid)) {
        const int reward = dm->getStageClearReward(uid);
        dm->gainDiamond(reward, false);
        // The flying diamonds, one for each diamond of the reward, appear only while the total
        // including the reward is below the limit. The reward itself is paid either way.
        if (dm->getUserDiamond() < FREE_DIAMOND_LIMIT && object) {
            for (int i = 0; i < reward; ++i)
                if (Node* diamond = Utils::readNodeFromLayoutFile("effect/effect_diamond.ccbi", object->getPositionX(),
                                                                  object->getPositionY()))
                    addChild(diamond, 10);
        }
    }
    // saveStageClearInfo and the ad's end read this flag to tell a clear from a skip, so it is set
    // before the call.
    mSkipStage = false;
    saveStageClearInfo(true);
}

std::string GameLayer::currentStageUid() {
    // The name under which records, counters and clears are kept. In a special world it is the
    // world's id and the stage counted from 1, so id "abc" with stage index 0 gives "abc_1".
    DataManager* dm = DataManager::sharedManager();
    return dm->getIsSpecialWorldSelected()
               ? Utils::stringFormat("%s_%d", dm->getSelectedSpecialWorldId().c_str(),
                                     dm->getSelectedSpecialWorldStage() + 1)
               : dm->getUidForStage(dm->getSelectedWorldIndex(), dm->getSelectedStageIndex());
}

void GameLayer::saveStageClearInfo(bool cleared) {
    DataManager* dm = DataManager::sharedManager();
    const std::string uid = currentStageUid();
    // The counter, the board page and the chat notice are for the first time a stage is cleared or
    // skipped. They come before the stage is marked below, as this test would fail afterwards.
    if (!dm->isClearedStageUid(uid) && !dm->isSkippedStageUid(uid)) {
        PlayerAPIManager::sharedManager()->increaseCounter(
            Utils::ReplaceString("tumbleroo_counter_" + uid, ".", "_"));
        if (contains(uid, "h") && !contains(uid, "h1") && contains(uid, "21") && !dm->getIsSpecialWorldSelected()) {
            const std::string world = dm->getWorldID(dm->getSelectedWorldIndex());
            // The board is kept by language: Korean uses the world's id as it is, other languages
            // the id with ".en" added.
            const std::string key = NoloUtil::getCurrentLanguageCode() == "ko" ? world : world + ".en";
            const std::string title = dm->getLocalizedString(world);
            const std::string userTitle = dm->getLocalizedString("user_title_hellmaster");
            CostumeSetInfo* costume = dm->getCostumeSetInfo(dm->getSelectedCostumeUid());
            if (!costume) costume = dm->getCostumeSetInfo("costume.none");
            const std::string picture = std::string(GameBuildSettings::kShareContentHost) +
                                        "/appdata/tumbleroo/resources/costume/" +
                                        Utils::percentEncoded(costume ? costume->icon : "");
            QVGameBoard::sharedInstance()->showBoardPage("tumbleroo_hell", key.c_str(), title.c_str(), "", true, "",
                                                          userTitle.c_str(), picture.c_str());
        }
        NoticeClearedWorld(uid);
    }
    if (cleared)
        dm->addClearedStage(uid);
    else
        dm->addSkippedStage(uid);
    // When the clear comes from inside a sub-step, this also ends the loop in update.
    stopFrameStep();
    // Cannons and movers stop with the loop, so nothing piles up under a popup.
    pauseGameObjects();

    // A skip goes on at once. A clear with a room item the player does not own shows that dialog
    // first, and closing it leads to the result; other clears show the result directly.
    const std::string reward = dm->getRewardItemIdForStage(uid);
    if (mSkipStage)
        goToNextStage(false, false);
    else if (!reward.empty() && !dm->didBuyRoomItem(reward))
        showRoomItemRewardDialog(reward);
    else
        showGameResultDialog();
}

void GameLayer::NoticeClearedWorld(const std::string& stageUid) {
    DataManager* dm = DataManager::sharedManager();
    const std::string text = dm->getLocalizedString("str.chat.anncounce.clear." + stageUid);
    // A text the tables lack comes back as its id.
    if (text.find(stageUid) != std::string::npos) return;
    // Without a chat name there is nobody to announce, so nothing is sent.
    const std::string name = QVChatManager::GetUserInfo().name;
    if (name.empty()) return;
    // Downloaded texts: formatted only when they hold one %s.
    QVChatManager::SendSystemMessage(Utils::formatLocalized(text, name));
}

std::string GameLayer::formatClearTime(float seconds) {
    std::ostringstream out;
    // The classic locale writes the decimal point as "." whatever the device's language. The
    // stream keeps six significant digits, so 12.5 gives "12.5" and 1234.5678 gives "1234.57".
    out.imbue(std::locale::classic());
    out << static_cast<double>(seconds);
    return out.str();
}

void GameLayer::goToNextStage(bool cleared, bool noAd) {
    DataManager* dm = DataManager::sharedManager();
    const bool special = dm->getIsSpecialWorldSelected();
    const std::string uid = currentStageUid();
    const std::string next = special ? dm->getNextStageUidForSpecialWorld()
                                     : dm->getNextStageUid(dm->getSelectedWorldIndex(), dm->getSelectedStageIndex());
    const int order = special ? dm->getSelectedSpecialWorldStage() + 1 : dm->getStageOrderIndex(uid);
    // Every third stage tries an ad, so order 6 does and 7 does not. When one is shown the method
    // returns with the stage unchanged, and cancelAdmob calls it again with noAd set; without that
    // argument the same order would ask for an ad again.
    if (order % 3 == 0 && !noAd) {
        mAdTimeoutEnabled = true;
        AdmobManager* ads = AdmobManager::sharedManager();
        if (ads->availableAd("interstitial")) {
            // Set before the ad is asked for, because the ad callbacks do nothing while it is
            // false.
            mWaitingInterstitial = true;
            ads->showAd("interstitial");
            return;
        }
    }

    if (mTextBox) {
        mTextBox->removeFromParentAndCleanup(true);
        mTextBox = nullptr;
    }
    QVChatManager::HideChatDialog();
    setTouchEnabled(true);
    mGameState = STATE_PLAYING;
    stopFrameStep();
    // The state is playing again, but the old stage stays in view until the rebuild. This flag
    // keeps pause, restart, edit and chat out until showAndRemoveWarning clears it.
    mStageChangePending = true;

    auto bit = [this](int flag) { return (mItemState & flag) ? "o" : "x"; };
    const std::string world =
        special ? dm->getSelectedSpecialWorldId() : std::to_string(dm->getSelectedWorldIndex() + 1);
    const std::string stage =
        std::to_string((special ? dm->getSelectedSpecialWorldStage() : dm->getSelectedStageIndex()) + 1);
    // The texts are taken now because times, counts and item flags are reset further down. A
    // skipped stage is logged under the same name and is told by "item_skip" being "o".
    const std::string time = formatClearTime(mPlayTime);
    const std::string deaths = std::to_string(mDeathCount);
    const std::string resets = std::to_string(mResetCount);
    const std::string diamonds = std::to_string(dm->getUserDiamond());
    QVGameWebLog::sharedInstance()->log("stage_clear", "world", world.c_str(), "stage", stage.c_str(), "clear_time",
                                        time.c_str(), "count_death", deaths.c_str(), "count_reset", resets.c_str(),
                                        "item_skip", bit(ITEM_SKIP_STAGE), "item_remove_enemy",
                                        bit(ITEM_REMOVE_ENEMY), "item_remove_obstacle", bit(ITEM_REMOVE_OBSTACLE),
                                        "item_inifinite_doublejump", bit(ITEM_INFINITE_DOUBLE_JUMP), "item_float",
                                        bit(ITEM_RAINBOW), "user_diamond", diamonds.c_str(), nullptr);
    if (cleared)
        dm->addClearedStage(uid);
    else
        dm->addSkippedStage(uid);

    // A next stage equal to the current one is taken to mean that the list has ended.
    if (next == uid) {
        goToMainMenu();
        return;
    }
    if (special) {
        dm->setSelectedSpecialWorldStage(dm->getSelectedSpecialWorldStage() + 1);
    } else {
        const WorldStageIndex index = dm->getWorldStageIdxFromUid(next);
        // A stage in another world is not loaded in place. The selection stays where it is, and
        // the flag tells whether the next world still has to be unlocked or can simply be changed
        // to. Hell worlds do not count as locked here.
        if (index.world != dm->getSelectedWorldIndex()) {
            const std::string id = dm->getWorldID(index.world);
            if (!contains(id, "hell") && !dm->didUnlockWorld(id))
                dm->mWorldUnlockPending = true;
            else
                dm->mWorldChangePending = true;
            goToMainMenu();
            return;
        }
        dm->setSelectedWorldIndex(index.world);
        dm->setSelectedStageIndex(index.stage);
    }

    mMapData.clear();
    for (MapData* cell : dm->getMapdataForStage(next))
        mMapData.emplace_back(cell);
    mTextBoxLines = dm->getDialogTextForStage(next);
    mTextBoxIndex = 0;
    mDeathCount = 0;
    mResetCount = 0;
    mSkipStage = false;
    // Bought items belong to the stage they were bought on. With the flags at 0 the rebuild below
    // schedules no items.
    mItemState = 0;
    const float delay = cleared ? 1.0f : 0.5f;
    // After a clear the rebuild comes at 1.0 second and the warning at 1.2, after a skip at 0.5
    // and 0.7. The order matters: showAndRemoveWarning decides by mScutepiLeft, which the rebuild
    // counts.
    scheduleOnce(selSchedule(&GameLayer::onNextStageRebuild), delay);
    scheduleOnce(selSchedule(&GameLayer::onNextStageWarning), delay + 0.2f);
    // The selection has moved on by now, so this already shows the next stage's records.
    updateClearRecord();
    dm->saveUserData(true);
}

void GameLayer::onNextStageRebuild(float) {
    // The frame step stays stopped here; it is scheduled again by gameRealStart once the warning
    // and the texts are through.
    restartStage();
}

void GameLayer::onNextStageWarning(float) {
    showAndRemoveWarning();
}

void GameLayer::goToMainMenu() {
    DataManager* dm = DataManager::sharedManager();
    dm->saveUserData(true);
    Scene* next = dm->getIsSpecialWorldSelected() ? static_cast<Scene*>(SpecialWorldMenuScene::create())
                                                  : static_cast<Scene*>(MainMenuScene::create());
    Utils::replaceScene(TransitionCrossFade::create(0.25f, next));
}

void GameLayer::showGameResultDialog() {
    showGameResultDialog(FBManager::sharedManager()->isSessionActive());
}

void GameLayer::showGameResultDialog(bool session) {
    DataManager* dm = DataManager::sharedManager();
    // The record goes under the stage just played, not the next one.
    const std::string uid = currentStageUid();
    GameResultDialog* dialog = nullptr;
    if (session) {
        dialog = dynamic_cast<GameResultDialog*>(
            Utils::readNodeFromLayoutFile("ui/ui_dialog_game_result.ccbi", kFieldCentre.x, kFieldCentre.y));
        // Without its file the clear goes on as without a session.
        if (!dialog) log(LogLevel::Warn, kTag, "no result dialog");
    }
    if (dialog) {
        TouchConsumeLayer* blocker = TouchConsumeLayer::create();
        blocker->setPosition(Point(0, 0));
        // The blocker lies right under the dialog at 1000, so touches beside the dialog do not
        // reach the stage.
        addChild(blocker, 999, TAG_RESULT_BLOCKER);
        dialog->setDelegate(this);
        dialog->setTag(TAG_RESULT_DIALOG);
        // Filled before the record is stored: it compares with the best before.
        dialog->setClearTime(mPlayTime);
        addChild(dialog, 1000);
        mGameState = STATE_DIALOG;
    }
    // Stage, world kind and time are noted now, because goToNextStage may move the selection on
    // before the record is stored at the end.
    const bool special = dm->getIsSpecialWorldSelected();
    const bool hell = !special && contains(dm->getWorldID(dm->getSelectedWorldIndex()), "hell");
    const float time = mPlayTime;
    if (dialog) {
        mAdTimeoutEnabled = true;
        dialog->scheduleAnimation();
        AdmobManager::sharedManager()->showBannerIfAvailable();
    } else {
        goToNextStage(!mSkipStage, false);
    }
    dm->setClearRecord(uid, hell, special, time);
}

void GameLayer::showRoomItemRewardDialog(const std::string& itemId) {
    auto* dialog = dynamic_cast<ItemRewardDialog*>(
        Utils::readNodeFromLayoutFile("ui/ui_dialog_item_reward.ccbi", kFieldCentre.x, kFieldCentre.y));
    if (!dialog) {
        // The clear must not stop here; the object is offered at the next clear.
        log(LogLevel::Warn, kTag, "no reward dialog");
        showGameResultDialog();
        return;
    }
    dialog->setTag(TAG_ITEM_REWARD_DIALOG);
    dialog->setDelegate(this);
    dialog->setItemId(itemId);
    addChild(dialog, 9999);
    // A dialog state, so the background does not pause the layer behind it:
    // the result step after it must find the layer running.
    mGameState = STATE_DIALOG;
    // The item is given when the dialog opens, so closing it only has to show the result.
    DataManager::sharedManager()->buyRoomItem(itemId, false);
}

void GameLayer::onItemRewardDialogClose(Node* dialog) {
    if (dialog) dialog->removeFromParentAndCleanup(true);
    showGameResultDialog();
}

void GameLayer::removeResultDialog(Node* dialog) {
    // Blocker and resume overlay are children of the layer and would stay behind if only the
    // dialog were removed.
    removeChildByTag(TAG_RESULT_BLOCKER, true);
    removeChildByTag(TAG_RESUME_OVERLAY, true);
    if (dialog) dialog->removeFromParentAndCleanup(true);
}

void GameLayer::onGameResultNext(Node* dialog) {
    removeResultDialog(dialog);
    // The banner goes first: its hide would cancel the time-out of an
    // interstitial asked for below.
    AdmobManager::sharedManager()->hideAll();
    goToNextStage(true, false);
}

void GameLayer::onGameResultRetry(Node* dialog) {
    removeResultDialog(dialog);
    // The record of the clear just made is stored by now, so the panel shows it for the next try.
    updateClearRecord();
    // The dialog state has to end first, as onRestart answers only while playing.
    mGameState = STATE_PLAYING;
    onRestart(nullptr);
    AdmobManager::sharedManager()->hideAll();
}

void GameLayer::updateClearRecord() {
    DataManager* dm = DataManager::sharedManager();
    const std::string uid = currentStageUid();
    const float own = dm->getClearRecord(uid);
    const float friends = PlayerAPIManager::sharedManager()->getFriendIDAndBestScoreForStage(uid).second;
    const std::string none = dm->getLocalizedString("no_record");
    if (mMyRecordLabel) mMyRecordLabel->setString(own > 0 ? formatPlayTime(own) : none);
    // The smaller time wins, and 0 stands for no record. Own 40 and friends 35 give 35; own 40 and
    // friends 0 give 40; own 0 and friends 35 give 35. With both at 0 the text for no record is
    // shown.
    const float best = own > 0 && (friends <= 0 || own < friends) ? own : friends;
    if (mBestRecordLabel) mBestRecordLabel->setString(best > 0 ? formatPlayTime(best) : none);
}

// ---- ads ----

void GameLayer::showLoading() {
    // An earlier loading node goes first, so there is at most one to take down later.
    hideLoading();
    mLoadingNode = Utils::readNodeFromLayoutFile("ui/ui_loading.ccbi", 568, 320);
    if (!mLoadingNode) return;
    mLoadingNode->setAnchorPoint(Point(0, 0));
    addChild(mLoadingNode, 1);
}

void GameLayer::hideLoading() {
    if (!mLoadingNode) return;
    mLoadingNode->removeFromParentAndCleanup(true);
    mLoadingNode = nullptr;
}

void GameLayer::admobStartLoadingAd() {
    if (!mWaitingInterstitial) return;
    // didEnterBackground leaves this state alone, so the layer and the time-out on its scheduler
    // keep running while the ad is on its way.
    mGameState = STATE_WAITING_AD;
    showLoading();
    if (mAdTimeoutEnabled) scheduleOnce(selSchedule(&GameLayer::cancelAdmob), 5.0f);
}

void GameLayer::admobCompleteLoadedAd() {
    if (!mWaitingInterstitial) return;
    // The ad arrived in time. From here on the stage change waits for admobCloseAd.
    unschedule(selSchedule(&GameLayer::cancelAdmob));
}

void GameLayer::admobCloseAd() {
    cancelAdmob(0);
}

void GameLayer::cancelAdmob(float) {
    // A close after the time-out finds nothing to wait for.
    if (!mWaitingInterstitial) return;
    // Closing and time-out both end here. The flag falls before the stage changes, so whichever
    // comes second returns at the top and cannot skip a stage.
    mWaitingInterstitial = false;
    unschedule(selSchedule(&GameLayer::cancelAdmob));
    hideLoading();
    mGameState = STATE_PLAYING;
    goToNextStage(!mSkipStage, true);
}

void GameLayer::onExitToStage() {
    AdmobManager::sharedManager()->hideAll();
    if (mPauseMenu) {
        mPauseMenu->removeFromParentAndCleanup(true);
        mPauseMenu = nullptr;
    }
    Scene* next = DataManager::sharedManager()->getIsSpecialWorldSelected()
                      ? static_cast<Scene*>(SpecialWorldSelectStageScene::create())
                      : static_cast<Scene*>(SelectStageScene::create());
    Utils::replaceScene(TransitionCrossFade::create(0.5f, next));
}

void GameLayer::startTutorialPhaseRight() {
    mTutorialPhase = 1;
    // The phase is set even when the overlay has no animations, because the touches follow the
    // phase and not the picture.
    if (Node* tutorial = Utils::getChildByTagRecursive(this, TAG_START_TUTORIAL))
        if (AnimationManager* manager = AnimationManager::fromNode(tutorial)) manager->runSequence("right");
}

void GameLayer::startTutorialPhaseLeft() {
    mTutorialPhase = 2;
    if (Node* tutorial = Utils::getChildByTagRecursive(this, TAG_START_TUTORIAL))
        if (AnimationManager* manager = AnimationManager::fromNode(tutorial)) manager->runSequence("left");
}

// Stops layer and objects, brings the hands back to their normal size and shows the hint. The
// overlay is not paused, so its hands can still move. touchesBegan undoes all this at the next
// touch on the wanted side.
void GameLayer::freezeForTutorial(int handTag) {
    pauseSchedulerAndActions();
    pauseGameObjects();
    Node* tutorial = Utils::getChildByTagRecursive(this, TAG_START_TUTORIAL);
    if (!tutorial) return;
    for (int tag : {TAG_TUTORIAL_HAND_RIGHT, TAG_TUTORIAL_HAND_LEFT}) {
        // -1: both hands.
        if (handTag != -1 && tag != handTag) continue;
        if (Node* hand = Utils::getChildByTagRecursive(tutorial, tag)) {
            hand->stopAllActions();
            hand->runAction(ScaleTo::create(0.3f, 1.f));
        }
    }
    if (Node* hint = Utils::getChildByTagRecursive(tutorial, TAG_TUTORIAL_HINT)) hint->setVisible(true);
}

// ---- touches ----

void GameLayer::touchesBegan(Set* touches) {
    // One touch of the set is enough. It goes to the first taker in this order: the resume
    // overlay, the text box, the start tutorial and last the steering.
    auto* touch = touches ? dynamic_cast<Touch*>(touches->anyObject()) : nullptr;
    if (!touch) return;

    Node* overlay = Utils::getChildByTagRecursive(this, TAG_RESUME_OVERLAY);
    if (overlay && mGameState == STATE_BACKGROUND) {
        // The engine's conversion holds at every scale and in the wide view.
        Node* stage = overlay->getChildByTag(TAG_OVERLAY_STAGE_BUTTON);
        if (stage && stage->boundingBox().containsPoint(overlay->convertTouchToNodeSpace(touch)))
            onExitToStage();
        else
            didEnterForground();
        return;
    }

    DataManager* dm = DataManager::sharedManager();
    if (mTextBox && !dm->isEditorTestPlay) {
        mTextBox->onTouch();
        return;
    }
    // The warning of a stage loaded in place runs in the playing state.
    if (!mBall || mWarningNode) return;

    const int direction =
        TouchSteering::sideOf(touch->getLocationInView().x, Director::getInstance()->getWinSize().width);

    if (Node* tutorial = Utils::getChildByTagRecursive(this, TAG_START_TUTORIAL)) {
        if (mTutorialPhase == 0) {
            // gameRealStart sets the state and resumes everything, so the pauses must come after
            // it. The stage is then started but stands still until a touch on the right side.
            gameRealStart();
            pauseSchedulerAndActions();
            pauseGameObjects();
            startTutorialPhaseRight();
            return;
        }
        const int wanted = mTutorialPhase == 1 ? 1 : -1;
        // A touch on the wrong side is ignored and the world stays frozen.
        if ((mTutorialPhase != 1 && mTutorialPhase != 2) || direction != wanted) return;
        resumeSchedulerAndActions();
        resumeGameObjects();
        const int handTag = wanted > 0 ? TAG_TUTORIAL_HAND_RIGHT : TAG_TUTORIAL_HAND_LEFT;
        if (Node* hand = Utils::getChildByTagRecursive(tutorial, handTag)) {
            hand->stopAllActions();
            hand->runAction(ScaleTo::create(0.3f, 1.2f));
        }
        if (Node* hint = Utils::getChildByTagRecursive(tutorial, TAG_TUTORIAL_HINT)) hint->setVisible(false);
        // The ball is driven directly here, without the steering that normal touches go through.
        mBall->accelerateTo(wanted);
        return;
    }

    if (mGameState != STATE_PLAYING) return;
    mTouchSteering.touchDown(mBall, direction);
}

void GameLayer::touchesEnded(Set*) {
    endTouch();
}

void GameLayer::touchesCancelled(Set*) {
    endTouch();
}

void GameLayer::endTouch() {
    // The state is not tested, so a finger lifted during a pause or a dialog still reaches the
    // steering and is not left as held.
    if (!mBall) return;
    if (!Utils::getChildByTagRecursive(this, TAG_START_TUTORIAL) || mTutorialPhase == 0) {
        mTouchSteering.lift(mBall);
        return;
    }
    // The tutorial waits for the next accepted touch with the world frozen.
    freezeForTutorial(-1);
}
