#pragma once

#include <string>
#include <vector>

#include "AdmobDelegate.h"
#include "BaseLayer.h"
#include "ChatDialogDelegate.h"
#include "CollisionWorld.h"
#include "DialogDelegate.h"
#include "DialogNickNameDelegate.h"
#include "FBDelegate.h"
#include "GameResultDialogDelegate.h"
#include "ItemRewardDialogDelegate.h"
#include "MapData.h"
#include "PauseMenuDelegate.h"
#include "QVGameMsgBox.h"
#include "StageBuilder.h"
#include "StageDialogLine.h"
#include "TextBoxDelegate.h"
#include "TouchSteering.h"
#include "TutorialDelegate.h"
#include "engine/layout/LayoutReader.h"

namespace engine {
class ControlButton;
class LabelTTF;
class MenuItemImage;
class Sprite;
}  // namespace engine

class Ball;
class GameObject;
class PauseMenu;
class TextBox;

// What the play screen is doing; only STATE_PLAYING lets touches steer.
enum GameState {
    STATE_PLAYING = 0,
    STATE_PAUSED = 1,
    STATE_DIALOG = 2,
    STATE_TUTORIAL = 3,
    STATE_BACKGROUND = 4,
    STATE_TEXTBOX = 5,
    STATE_APPLYING_ITEMS = 6,
    STATE_WAITING_AD = 7,
};

// The stage items bought or granted for a stage, as bits of mItemState.
enum ItemFlag {
    ITEM_SKIP_STAGE = 0x01,
    ITEM_INFINITE_DOUBLE_JUMP = 0x02,
    ITEM_REMOVE_ENEMY = 0x04,
    ITEM_REMOVE_OBSTACLE = 0x08,
    ITEM_RAINBOW = 0x10,
};

// Node tags on the play layer.
enum GameLayerTag {
    TAG_OVERLAY_PLAY_BUTTON = 1000,
    TAG_OVERLAY_STAGE_BUTTON = 1001,
    TAG_OVERLAY_PLAY_LABEL = 1002,
    TAG_WORLD_EFFECT = 2001,
    TAG_RAIL_END = 2002,
    TAG_FREE_ITEM_ICON = 2003,
    TAG_RESUME_OVERLAY = 2004,
    TAG_RESULT_BLOCKER = 2006,
    TAG_RESULT_DIALOG = 2007,
    TAG_RECORD_PANEL = 2008,
    TAG_CREATOR_PANEL = 2009,
    TAG_CREATOR_LABEL = 2010,
    TAG_ITEM_REWARD_DIALOG = 2011,
    TAG_START_TUTORIAL = 2222,
    TAG_TUTORIAL_HAND_RIGHT = 3000,
    TAG_TUTORIAL_HAND_LEFT = 3001,
    TAG_TUTORIAL_HINT = 3002,
    TAG_TUTORIAL_LEFT_EDGE = 3003,
    TAG_TUTORIAL_RIGHT_EDGE = 3004,
    TAG_TUTORIAL_TEXT_1 = 3005,
    TAG_TUTORIAL_TEXT_2 = 3006,
    TAG_TUTORIAL_TEXT_3 = 3007,
    TAG_GAME_HUD_1 = 4000,
    TAG_GAME_HUD_2 = 4001,
    TAG_GAME_HUD_3 = 4002,
    TAG_CLEAR_COUNT_LABEL = 90002,
};

// The longest sub-step of the frame loop, in seconds.
constexpr double SUB_STEP = 0.015;

// The play screen: the root of "ui/ui_game_new.ccbi" (960 x 640, anchored at
// its centre). It builds the stage's objects from its 260 cells (through its
// stage builder), runs the start sequence, steps the world in sub-steps every
// frame (through its collision world), steers the ball by touch (through its
// touch steering), pauses behind a resume overlay on the back key or in the
// background, and rebuilds the stage on every restart.
class GameLayer : public BaseLayer,
                  public engine::SelectorResolver,
                  public engine::MemberAssigner,
                  public QVGameMsgBoxHandler,
                  public PauseMenuDelegate,
                  public DialogDelegate,
                  public TextBoxDelegate,
                  public TutorialDelegate,
                  public FBDelegate,
                  public AdmobDelegate,
                  public GameResultDialogDelegate,
                  public ItemRewardDialogDelegate,
                  public ChatDialogDelegate,
                  public DialogNickNameDelegate {
public:
    static GameLayer* create();
    // Out of line, where the retained members' types are complete.
    GameLayer();
    ~GameLayer() override;
    bool init() override;

    void onBackBtnClicked() override;
    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    engine::SelControlHandler onResolveControlSelector(engine::Object* target,
                                                       const std::string& selectorName) override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;
    void removeTextBox(engine::Node* box) override;
    void onQVGameMsgBoxResult(int tag, int button) override;
    void onTutorialClose() override;
    void fbPostWallCompleted(bool ok) override;
    void fbPostPhotoComplted(bool ok) override;
    void UpdateNickName(const std::string& name) override;
    void onDialogClicked(engine::Node* dialog, int button) override;
    void onDialogClose(engine::Node* dialog) override;
    void onItemRewardDialogClose(engine::Node* dialog) override;
    void onGameResultRetry(engine::Node* dialog) override;
    void onGameResultNext(engine::Node* dialog) override;
    void onExitToStage() override;
    void admobStartLoadingAd() override;
    void admobCompleteLoadedAd() override;
    void admobCloseAd() override;
    void onResume(int itemFlags) override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

    // ---- start ----
    void gameStartOrTutorialStart();
    void gameRealStart();
    // The scutepi warning, once it has been shown the story, then the
    // tutorial step.
    void showAndRemoveWarning();
    // Counts the warning down, every frame while it is up.
    void checkWarningCount(float dt);
    // The current story line in its box, or the tutorial step.
    void showTextDialog();

    // ---- frames ----
    // The frame step: a pending game over, else a skipped frame, else the
    // sub-steps.
    void update(float dt) override;
    // How many sub-steps a frame of dt seconds takes; each lasts dt / n.
    static int subStepCount(float dt);
    void updateGameObjects(float dt);

    // ---- background and foreground ----
    virtual void didEnterBackground();
    void didEnterForground();

    // ---- the stage ----
    void initMap(std::vector<MapData*> cells);
    void restartStage();
    void onRestart(engine::Object* sender);
    void changeBgImage();
    void handleGameover();
    // What killed the ball, as the ball reports it before its game over.
    void setDeathCause(int cause) { mDeathCause = cause; }
    void gameOverProcess();
    void applyBoughtItems();

    // ---- collision world ----
    void insertGameObjectIntoMap(GameObject* object);
    // Goals, pick-ups and enemies inside a falling block are inert.
    void disableItemsInsideBlock();
    // A solid object stands exactly at the point.
    bool existCollidingBlockAtPoint(const engine::Point& point);
    // "%02d:%02d:%02d" of minutes, seconds and hundredths.
    static std::string formatPlayTime(float seconds);

    // ---- goals and clearing ----
    void collideWithGoal(GameObject* goal);
    void kill_a_Scutepi(GameObject* scutepi);
    void handleGameClear(GameObject* object);
    // Records a clear (or, with false, a skip) and picks the popup after it.
    void saveStageClearInfo(bool cleared);
    void goToNextStage(bool cleared, bool noAd);
    void NoticeClearedWorld(const std::string& stageUid);
    void goToMainMenu();
    // The result step: with a Facebook session the comparison dialog, else
    // straight on; the time is stored either way.
    void showGameResultDialog();
    // The result step for a session state read once by the caller.
    void showGameResultDialog(bool session);
    // Hands the room object over in its popup; the result step follows when
    // it closes.
    void showRoomItemRewardDialog(const std::string& itemId);
    // The "stage_clear" value of a play time: default stream notation.
    static std::string formatClearTime(float seconds);

    // ---- ads ----
    void showLoading();
    void hideLoading();
    void cancelAdmob(float dt);
    // Interim: sets the phase and plays the start tutorial's sequence.
    void startTutorialPhaseRight();
    void startTutorialPhaseLeft();

    // ---- touches ----
    void touchesBegan(engine::Set* touches) override;
    void touchesEnded(engine::Set* touches) override;
    void touchesCancelled(engine::Set* touches) override;

    // ---- buttons ----
    void onPause(engine::Object* sender);
    void onBtnChat(engine::Object* sender);
    void onEdit(engine::Object* sender, engine::ControlEvent event);
    void checkMapCreator();
    void updateClearRecord();

    // The uid of the stage being played, special or not.
    static std::string currentStageUid();

    // (column, row) keys of the spatial hash.
    using CellKey = CollisionWorld::CellKey;

private:
    friend struct GameLayerTestAccess;

    std::vector<GameObject*> gameObjects() const;
    void pauseGameObjects();
    void resumeGameObjects();
    // The frame step runs only with a ball.
    void scheduleFrameStep();
    void stopFrameStep();
    void endTouch();
    // The start tutorial's hand and hint after a lifted finger or a goal.
    void freezeForTutorial(int handTag);
    void startSequence();
    void startTestPlay();
    void buildResumeOverlay();
    void onApplyBoughtItems(float dt);
    // The uid of the selected normal or hell stage.
    std::string selectedStageUid() const;
    // "darkworld", "world04" for hell worlds, else the world id.
    std::string stageTheme() const;
    GameObject* buildCell(int index, MapData* cell, const std::string& theme);
    // The narrow-screen margin: what a 1136-wide layout loses on each side.
    static float hiddenWidth();
    // The cells as the stage builder and the editor take them.
    std::vector<MapData*> cellList() const;

    // The result dialog and its blocker go, with a resume overlay over them.
    void removeResultDialog(engine::Node* dialog);
    void onNextStageRebuild(float dt);
    void onNextStageWarning(float dt);

    CollisionWorld mCollisionWorld{this};
    StageBuilder mStageBuilder{this};
    TouchSteering mTouchSteering;
    bool mAdTimeoutEnabled = false;
    Ball* mBall = nullptr;  // a child; not retained
    int mDeathCount = 0;
    int mResetCount = 0;
    float mPlayTime = 0;
    engine::Ref<PauseMenu> mPauseMenu;
    engine::Ref<engine::Sprite> mBgImage;
    engine::Ref<TextBox> mTextBox;
    engine::Ref<engine::LabelTTF> mTimeLabel;
    engine::Ref<engine::LabelTTF> mBestRecordLabel;
    engine::Ref<engine::LabelTTF> mMyRecordLabel;
    int mGoalsLeft = 0;
    int mScutepiLeft = 0;
    int mTutorialPhase = 0;
    GameState mGameState = STATE_PLAYING;
    int mItemState = 0;
    int mTextBoxIndex = 0;
    bool mSkipStage = false;
    // Never changed by building.
    std::vector<engine::Ref<MapData>> mMapData;
    std::vector<StageDialogLine> mTextBoxLines;
    engine::Ref<engine::ControlButton> mEditBtn;
    engine::Ref<engine::MenuItemImage> mPauseBtn;
    engine::Ref<engine::Node> mLoadingNode;
    int mDeathCause = 0;
    bool mSkipNextFrame = false;
    bool mGameOverPending = false;
    engine::Ref<engine::Node> mWarningNode;
    float mWarningTimeLeft = 0;
    // What the background interrupted, put back in the foreground.
    GameState mStateBeforeBackground = STATE_PLAYING;
    // The entering transition ended behind the resume overlay; the start
    // sequence waits for the overlay to go.
    bool mStartPending = false;
    // The stage was cleared since it was last built: no second clear.
    bool mCleared = false;
    // The frame step was stopped during this frame: no further sub-steps.
    bool mFrameStepStopped = false;
    // Only the interstitial asked for between stages is waited for; other
    // ads' callbacks leave the screen alone.
    bool mWaitingInterstitial = false;
    // From the stage change until the next warning step: no restart.
    bool mStageChangePending = false;
};
