#pragma once

#include <optional>
#include <string>

#include "BuilderLoader.h"
#include "GameResultDialogDelegate.h"
#include "engine/layout/AnimationManager.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Node.h"

namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine

// How a clear time compares with the player's own best and the friends'
// best: whose record is shown as the best, the two flags and the texts of the
// rows. A record is present when it is above 0.
struct GameResultComparison {
    // The Facebook id of whose best is shown; unset when neither has one.
    std::optional<std::string> holder;
    // The player beat the own best (also the first record of all).
    bool newOwnBest = false;
    // The player beat the friends' best.
    bool beaten = false;
    std::string clearTime;
    std::string myBest;
    std::string best;
    // The second row shows the player with this clear's time.
    bool showPlayerRow() const { return newOwnBest || beaten; }

    // t: this clear; ownBest and friendBest: -1 when missing; noRecord: the
    // text shown for a missing record.
    static GameResultComparison compare(float t, float ownBest, float friendBest, const std::string& friendId,
                                        const std::string& playerId, const std::string& noRecord);
};

// The clear-time comparison popup of the play screen ("GameResultDialog" in
// "ui/ui_dialog_game_result.ccbi"): this clear, the own best, the best among
// the player and the Facebook friends with the holder's name and picture,
// and the retry and next-stage buttons.
class GameResultDialog : public engine::ColoredNode,
                         public engine::SelectorResolver,
                         public engine::MemberAssigner,
                         public engine::AnimationDelegate {
public:
    // The record animation starts this long after it is scheduled.
    static constexpr float kRecordAnimationDelay = 2.5f;
    // The tag of the child whose labels take the game font too.
    static constexpr int kLabelGroupTag = 1000;

    static GameResultDialog* create() { return engine::createAutoreleased<GameResultDialog>(); }

    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;
    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    void animationCompleted(const std::string& sequenceName) override;

    void onEnter() override;
    void onExit() override;

    void setDelegate(GameResultDialogDelegate* delegate) { mDelegate = delegate; }
    // Fills the dialog for the current stage and this time.
    void setClearTime(float seconds);
    // "best" when the friends' best was beaten, else "new" for a new own
    // best, kRecordAnimationDelay later; nothing otherwise.
    void scheduleAnimation();

    bool isNewOwnBest() const { return mNewOwnBest; }
    bool isFriendsBestBeaten() const { return mBeaten; }

    void onRetry(engine::Object* sender);
    void onNextStage(engine::Object* sender);

private:
    friend struct GameResultDialogTestAccess;

    void runTimeline(const std::string& name);
    void onOpened();
    void onRecordAnimation(float dt);

    engine::Ref<engine::LabelTTF> mTitleLabel;
    engine::Ref<engine::LabelTTF> mClearRecordTitle;
    engine::Ref<engine::LabelTTF> mMyBestRecordTitle;
    engine::Ref<engine::LabelTTF> mClearTimeLabel;
    engine::Ref<engine::LabelTTF> mMyBestRecordLabel;
    engine::Ref<engine::LabelTTF> mBestRecordLabel;
    engine::Ref<engine::LabelTTF> mBestNameLabel;
    engine::Ref<engine::Sprite> mPhoto;
    engine::Ref<engine::Sprite> mNewImage;
    engine::Ref<engine::LabelTTF> mBestRecordLabel2;
    engine::Ref<engine::LabelTTF> mBestNameLabel2;
    engine::Ref<engine::Sprite> mPhoto2;
    engine::Ref<engine::LabelTTF> mPrevBestLabel;
    // Bound, never written.
    engine::Ref<engine::LabelTTF> mPrevBestNameLabel;
    engine::Ref<engine::LabelTTF> mRetryLabel;
    engine::Ref<engine::LabelTTF> mNextStageLabel;

    // Not owned.
    GameResultDialogDelegate* mDelegate = nullptr;
    bool mNewOwnBest = false;
    bool mBeaten = false;
};

using GameResultDialogBuilderLoader = BuilderLoader<GameResultDialog, engine::NodeLoader>;
