/*
 * Hands tests direct access to the fields of a GameLayer, so a situation can be set up without
 * playing up to it and its outcome read back. The struct keeps no state; each function reaches
 * into the layer it is given, which must be alive and must outlive any reference returned. A write
 * lands straight in the field, so nothing else in the layer runs because of it.
 */
#pragma once

#include <vector>

#include "GameLayer.h"
#include "PauseMenu.h"
#include "TextBox.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/MenuItem.h"

// The play screen's own state, for tests that set a situation up or read
// back what the screen did with it.
struct GameLayerTestAccess {
    // A reference to the pointer, so a test can swap the ball as well as read it.
    static Ball*& ball(GameLayer* l) { return l->mBall; }
    // Assigning here sets the field alone; it is no substitute for the layer's own calls that
    // change state.
    static GameState& gameState(GameLayer* l) { return l->mGameState; }
    static int& goalsLeft(GameLayer* l) { return l->mGoalsLeft; }
    static int& scutepiLeft(GameLayer* l) { return l->mScutepiLeft; }
    // In seconds: 12.5 reads as "00:12:50" in the result dialog.
    static float& playTime(GameLayer* l) { return l->mPlayTime; }
    static int& deathCause(GameLayer* l) { return l->mDeathCause; }
    static int& deathCount(GameLayer* l) { return l->mDeathCount; }
    static int& resetCount(GameLayer* l) { return l->mResetCount; }
    static int& tutorialPhase(GameLayer* l) { return l->mTutorialPhase; }
    static int& itemState(GameLayer* l) { return l->mItemState; }
    static bool& gameOverPending(GameLayer* l) { return l->mGameOverPending; }
    static bool& cleared(GameLayer* l) { return l->mCleared; }
    static bool& skipStage(GameLayer* l) { return l->mSkipStage; }
    // Tests use the Ref as a condition to see whether an overlay is up.
    static engine::Ref<engine::Node>& loadingNode(GameLayer* l) { return l->mLoadingNode; }
    static bool& adTimeoutEnabled(GameLayer* l) { return l->mAdTimeoutEnabled; }
    static engine::Ref<TextBox>& textBox(GameLayer* l) { return l->mTextBox; }
    static engine::Ref<engine::Node>& warningNode(GameLayer* l) { return l->mWarningNode; }
    static float& warningTimeLeft(GameLayer* l) { return l->mWarningTimeLeft; }
    static std::vector<StageDialogLine>& textBoxLines(GameLayer* l) { return l->mTextBoxLines; }
    static int& textBoxIndex(GameLayer* l) { return l->mTextBoxIndex; }
    static bool& stageChangePending(GameLayer* l) { return l->mStageChangePending; }
    static engine::Ref<PauseMenu>& pauseMenu(GameLayer* l) { return l->mPauseMenu; }
    static std::vector<engine::Ref<MapData>>& mapData(GameLayer* l) { return l->mMapData; }
    static TouchSteering& steering(GameLayer* l) { return l->mTouchSteering; }
    static CollisionWorld& world(GameLayer* l) { return l->mCollisionWorld; }
    // The layout's members.
    static engine::Sprite* bgImage(GameLayer* l) { return l->mBgImage; }
    // The layout's members come back as pointers by value: a test can use the node but not rebind
    // the field.
    static engine::LabelTTF* timeLabel(GameLayer* l) { return l->mTimeLabel; }
    static engine::LabelTTF* bestRecordLabel(GameLayer* l) { return l->mBestRecordLabel; }
    static engine::LabelTTF* myRecordLabel(GameLayer* l) { return l->mMyRecordLabel; }
    static engine::ControlButton* editBtn(GameLayer* l) { return l->mEditBtn; }
    static engine::MenuItemImage* pauseBtn(GameLayer* l) { return l->mPauseBtn; }
};
