#pragma once

#include <string>

#include "BuilderLoader.h"
#include "DialogDimmedLayer.h"
#include "EnterMineDialogDelegate.h"
#include "SpecialWorldInfo.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Node.h"
#include "engine/text/LabelTTF.h"

// The layer on the dialog's panel that swallows every touch reaching it.
using EnterMineDialogDimmedLayer = DialogDimmedLayer;

// The mine entry dialog ("ui/ui_dialog_entermine.ccbi"): the fee, the range
// of diamonds the mine can pay over all its steps and the worn costume's
// bonuses. Its menus take the mine dialogs' own touch priority
// (DialogTouchPriority::of<EnterMineDialog>(), lowered by 10 per dialog).
// The enter button only tells the listener, which removes the dialog; the
// close button tells it and removes the dialog.
class EnterMineDialog : public engine::ColoredNode, public engine::SelectorResolver, public engine::MemberAssigner {
public:
    static constexpr const char* kLayoutFile = "ui/ui_dialog_entermine.ccbi";
    static constexpr float kBounceDuration = 0.5f;
    static constexpr float kTabletScale = 0.7f;

    // Labels of the layout file, by tag.
    enum Tag {
        TAG_TITLE = 666,
        TAG_MESSAGE = 1000,
        TAG_PRICE_TITLE = 1001,
        TAG_PRICE = 1002,
        TAG_REWARD_TITLE = 1003,
        TAG_REWARD_RANGE = 1004,
        TAG_ENTER = 1005,
        TAG_PANEL = 787,
    };

    // The sums of the steps' bounds, each times ceil(weightDia) when the
    // weight is not 1 (computed in double, clamped to the int range).
    struct RewardRange {
        int low = 0;
        int high = 0;
    };
    static RewardRange rewardRange(const SpecialWorldInfo& info, float weightDia);
    // The worn costume's weights; 1.0 each without a record.
    static void costumeWeights(float& weightDia, float& weightHit);
    // n times ceil(weight), computed in double and clamped to the int range.
    static int timesCeil(long long n, float weight);

    // What entering a mine came to.
    enum class Entry { kEntered, kTooFewDiamonds, kNoRecord, kUnplayable };
    // Enters the mine of that uid: pays its fee, logs the entry with the
    // balance before paying, records the menu of origin and cross-fades to
    // the mine. Nothing happens for a mine that has gone from the catalogue
    // or cannot be played, or for a balance below the fee.
    static Entry enter(const std::string& uid, bool fromMainMenu);

    static EnterMineDialog* create();
    ~EnterMineDialog() override;
    bool init() override { return engine::ColoredNode::init(); }

    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    engine::SelControlHandler onResolveControlSelector(engine::Object* target,
                                                       const std::string& selectorName) override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Not owned; set before the dialog enters the stage.
    void setInfo(const SpecialWorldInfo* info) { mInfo = info; }
    const SpecialWorldInfo* getInfo() const { return mInfo; }
    // The same as the close button.
    void close();
    // Every menu anywhere below the node takes the priority, one touch at a
    // time.
    static void updateMenuTouchPriority(engine::Node* node, int priority);

    void onEnterMineDialogClicked(engine::Object* sender);
    void onEnterMineDialogClose(engine::Object* sender);

    engine::LabelTTF* getDiaEffectLabel() const { return mDiaEffectLabel; }
    engine::LabelTTF* getTouchEffectLabel() const { return mTouchEffectLabel; }
    engine::LayerColor* getBlockLayer() const { return mBlockLayer; }
    // The touch priority its menus took when it entered.
    int getTouchPriority() const { return mPriority; }

    // Not owned; written by the creator.
    EnterMineDialogDelegate* mDelegate = nullptr;

private:
    engine::LabelTTF* labelTagged(int tag);
    void setText(int tag, const std::string& text);

    engine::Ref<engine::LabelTTF> mDiaEffectLabel;
    engine::Ref<engine::LabelTTF> mTouchEffectLabel;
    const SpecialWorldInfo* mInfo = nullptr;
    engine::Ref<engine::LayerColor> mBlockLayer;
    int mPriority = 0;
};

using EnterMineDialogBuilderLoader = BuilderLoader<EnterMineDialog, engine::NodeLoader>;
