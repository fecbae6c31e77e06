#pragma once

#include <string>

#include "BuilderLoader.h"
#include "DailyRewardDialogDelegate.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"

// The ten-day board of the daily reward ("ui/ui_dialog_daily_reward.ccbi"):
// two rows of five boxes, those up to today active, today's marked, each
// with its day, diamond picture and amount. It lays itself out and opens
// with a bounce when it enters the screen.
class DailyRewardDialog : public engine::ColoredNode,
                          public engine::SelectorResolver,
                          public engine::MemberAssigner {
public:
    static constexpr const char* kLayoutFile = "ui/ui_dialog_daily_reward.ccbi";
    static constexpr const char* kSheet = "ccbResources/ui006.plist";
    static constexpr int kTodayTag = 1000;
    static constexpr int kGlowTag = 1001;
    static constexpr float kBounceDuration = 0.5f;
    static constexpr float kTabletScale = 0.7f;

    // The centre of box i (0 to 9) in the board's coordinates.
    static engine::Point boxCentre(int i);
    // The diamond picture of a day's amount; "" below 1.
    static std::string diamondFrameFor(int amount);
    // Every menu below the node, at any depth, takes the priority and
    // one-by-one touches.
    static void updateMenuTouchPriority(engine::Node* node, int priority);

    static DailyRewardDialog* create();
    ~DailyRewardDialog() override;

    void setDelegate(DailyRewardDialogDelegate* delegate) { mDelegate = delegate; }
    DailyRewardDialogDelegate* getDelegate() const { return mDelegate; }

    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void onClose(engine::Object* sender);
    // The end of the opening bounce.
    void bounceAnimationFinished();

    engine::LayerColor* getBlockLayer() const { return mBlockLayer; }
    engine::Sprite* getTitleImage() const { return mTitleImage; }

private:
    void layOutBoard();

    engine::Ref<engine::LayerColor> mBlockLayer;
    engine::Ref<engine::Sprite> mTitleImage;
    // Not owned.
    DailyRewardDialogDelegate* mDelegate = nullptr;
};

using DailyRewardDialogBuilderLoader = BuilderLoader<DailyRewardDialog, engine::NodeLoader>;
