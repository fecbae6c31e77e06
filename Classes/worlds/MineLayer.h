#pragma once

#include <memory>
#include <string>

#include "AdmobDelegate.h"
#include "BaseLayer.h"
#include "ChatDialogDelegate.h"
#include "DialogNickNameDelegate.h"
#include "MineVisit.h"
#include "QVGameMsgBox.h"
#include "SpecialWorldInfo.h"
#include "engine/base/Ref.h"
#include "engine/layout/AnimationManager.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"

// The diamond mine ("ui/ui_special_world_mine.ccbi"): a tapping game over the
// mine's steps. Each rock broken within its time pays a weighted random
// reward times the worn costume's factor, then the next rock falls in; a
// time-out ends the visit. The player can pause, quit through a question or
// chat, and leaves to the menu the mine was entered from. The rules of a
// visit are MineVisit's; this layer shows them and feeds it frames, touches
// and random numbers.
class MineLayer : public BaseLayer,
                  public engine::SelectorResolver,
                  public engine::MemberAssigner,
                  public QVGameMsgBoxHandler,
                  public engine::AnimationDelegate,
                  public ChatDialogDelegate,
                  public AdmobDelegate,
                  public DialogNickNameDelegate {
public:
    static constexpr int kRockShakeTag = 1000;
    static constexpr int kTimeBlinkTag = 1002;
    static constexpr int kDigitJumpTag = 1003;
    static constexpr int kContinueLabelTag = 3000;
    static constexpr float kRewardDelay = 1.0f;
    static constexpr float kHintInterval = 5.0f;
    static constexpr float kFade = 0.5f;

    // The mine's sheets; sheets loaded stay.
    static void loadSheets();

    static MineLayer* create();
    ~MineLayer() override;

    void onEnter() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    engine::SelControlHandler onResolveControlSelector(engine::Object* target,
                                                       const std::string& selectorName) override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;
    void animationCompleted(const std::string& name) override;

    void touchesBegan(engine::Set* touches) override;
    void touchesEnded(engine::Set* touches) override;
    void touchesCancelled(engine::Set* touches) override;

    void changeStep();
    void updateRemainingCount();
    void gainReward();
    void timeEnded();
    void showProgressAnimation();
    void progressEnded(engine::Node* sprite);
    void changeMentionLabel();

    void onPause(engine::Object* sender);
    void onResume(engine::Object* sender);
    void onQuit(engine::Object* sender);
    void onContinue(engine::Object* sender);
    void onQuitTimeUp(engine::Object* sender);
    void onBtnChat(engine::Object* sender);
    // The application went to the background while the mine was shown.
    virtual void pause();
    void onBackBtnClicked() override;
    void onQVGameMsgBoxResult(int tag, int button) override;
    void goOut();
    void startAdmob();

    void onDialogClicked(engine::Node* dialog, int button) override;
    void onDialogClose(engine::Node* dialog) override;
    void UpdateNickName(const std::string&) override {}

    // The visit's rules and state; null until the layer has entered with a
    // playable mine.
    const MineVisit* getVisit() const { return mVisit.get(); }
    bool isRunning() const { return mVisit && mVisit->running(); }
    bool isPaused() const { return mPaused; }
    engine::Sprite* getBgImage() const { return mBgImage; }
    engine::Sprite* getRockImage() const { return mRockImage; }
    engine::Sprite* getDigit(int i) const { return i == 0 ? mDigit1 : i == 1 ? mDigit2 : mDigit3; }
    engine::Node* getLeftNode() const { return mLeftNode; }
    engine::Node* getRightNode() const { return mRightNode; }
    engine::Node* getPauseNode() const { return mPauseNode; }
    engine::Node* getRewardNode() const { return mRewardNode; }
    engine::Node* getTimeUpNode() const { return mTimeUpNode; }
    engine::LabelTTF* getTimeLabel() const { return mTimeLabel; }
    engine::LabelTTF* getMentionLabel() const { return mMentionLabel; }
    engine::Node* getDiaEffectNode() const { return mDiaEffectNode; }
    engine::Node* getTouchEffectNode() const { return mTouchEffectNode; }
    engine::LabelTTF* getDiaEffectLabel() const { return mDiaEffectLabel; }
    engine::LabelTTF* getTouchEffectLabel() const { return mTouchEffectLabel; }
    engine::ProgressTimer* getTimerGauge() const { return mTimerGauge; }

private:
    void step(float dt);
    void changeMentionLabelEvery(float dt);
    void gainRewardLater(float dt);
    void startAdmobLater(float dt);
    void leaveAtOnce(float dt);
    void addButtonLabel(int tag, const char* key);
    void forgetListeners();
    engine::AnimationManager* timeline() const;

    engine::Ref<engine::Sprite> mBgImage;
    engine::Ref<engine::Sprite> mRockImage;
    engine::Ref<engine::Sprite> mDigit1;
    engine::Ref<engine::Sprite> mDigit2;
    engine::Ref<engine::Sprite> mDigit3;
    engine::Ref<engine::Node> mLeftNode;
    engine::Ref<engine::Node> mRightNode;
    engine::Ref<engine::Node> mPauseNode;
    engine::Ref<engine::Node> mRewardNode;
    engine::Ref<engine::Node> mTimeUpNode;
    engine::Ref<engine::LabelTTF> mTimeLabel;
    engine::Ref<engine::LabelTTF> mMentionLabel;
    engine::Ref<engine::Node> mDiaEffectNode;
    engine::Ref<engine::Node> mTouchEffectNode;
    engine::Ref<engine::LabelTTF> mDiaEffectLabel;
    engine::Ref<engine::LabelTTF> mTouchEffectLabel;
    const SpecialWorldInfo* mWorld = nullptr;
    std::unique_ptr<MineVisit> mVisit;
    engine::Ref<engine::ProgressTimer> mTimerGauge;
    bool mPaused = false;
    bool mAnimating = false;
    bool mLeft = false;
};
