#pragma once

#include <string>
#include <vector>

#include "BaseLayer.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

// The stage list of a special world ("ui/ui_select_stage_special_world.ccbi"):
// the world's stages drop in as on a world's list, but those that may not be
// played yet are disabled, and a badge marks the stages whose sharing still
// pays. The way back leads to the special-world menu.
class SpecialWorldSelectStageLayer : public BaseLayer, public engine::SelectorResolver, public engine::MemberAssigner {
public:
    static constexpr const char* kSheet = "ccbResources/ui001.plist";
    // The stage menu the layer makes.
    static constexpr int kStageMenuTag = 1000;

    // Whether a stage may be tapped: cleared, skipped, the stage to challenge
    // or the first one.
    static bool isEnabled(bool cleared, bool skipped, bool isStageToChallenge, int index);
    // Whether stage index i still pays for sharing: its reward is above 0
    // (an index past the list pays nothing) and has not been received.
    static bool showsShareBadge(const std::vector<int>& rewardShare, int index, bool received);

    static SpecialWorldSelectStageLayer* create();
    ~SpecialWorldSelectStageLayer() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onBackBtnClicked() override;

    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    engine::SelControlHandler onResolveControlSelector(engine::Object* target,
                                                       const std::string& selectorName) override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    void onStageClick(engine::Object* item);
    void onBack(engine::Object* sender);

    engine::Menu* getStageMenu() const { return mStageMenu; }
    engine::MenuItemSprite* stageButton(int index) const;
    engine::LabelTTF* getCrownLabel() const { return mCrownLabel; }
    engine::Sprite* getCrownBg() const { return mCrownBg; }
    engine::Sprite* getBgImage() const { return mBgImage; }
    engine::MenuItemImage* getBoardButton() const { return mBtnBoard; }
    engine::Node* getClearCountNode() const { return mClearCountNode; }
    engine::LabelTTF* getTitleLabel() const { return mTitleLabel; }

private:
    engine::Ref<engine::Sprite> mBgImage;
    engine::Ref<engine::MenuItemImage> mBtnBoard;
    engine::Ref<engine::Node> mClearCountNode;
    engine::Ref<engine::LabelTTF> mCrownLabel;
    engine::Ref<engine::Sprite> mCrownBg;
    engine::Menu* mStageMenu = nullptr;
    engine::LabelTTF* mTitleLabel = nullptr;
};
