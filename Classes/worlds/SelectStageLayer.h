#pragma once

#include <functional>
#include <string>
#include <vector>

#include "BaseLayer.h"
#include "FBDelegate.h"
#include "PlayerAPIDelegate.h"
#include "WorldStageIndex.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

// The stage list of a numbered or hell world ("ui/ui_select_stage.ccbi"):
// 28 stage buttons (21 in a hell world) that drop in from above, the playable
// ones leading to the play screen; a hell world adds its board and the count
// of players who cleared it. The world shown is the selected one; the list
// never changes the selection of the world.
class SelectStageLayer : public BaseLayer,
                         public engine::SelectorResolver,
                         public engine::MemberAssigner,
                         public FBDelegate,
                         public PlayerAPIDelegate {
public:
    static constexpr const char* kSheet = "ccbResources/ui001.plist";
    static constexpr int TAG_ALL_CLEAR_LABEL = 90001;
    // The layout's own item in "mMenu" that is no stage button.
    static constexpr int kBackItemTag = 999;
    static constexpr int kNormalStages = 28;
    static constexpr int kHellStages = 21;

    // Whether a stage of a world answers a tap: cleared, skipped, the stage
    // to challenge, or the first of its kind.
    static bool isPlayable(bool cleared, bool skipped, bool isStageToChallenge, int orderIndexOfKind);
    // The key of a hell world's board page: the world's id, with ".en" but
    // in Korean.
    static std::string boardKey(const std::string& worldId, const std::string& languageCode);
    // Light grey on the dark backgrounds of world07, 09, 11 and 13; else black.
    static engine::Color3B titleColor(const std::string& worldId);
    // The friends' pictures per stage position 0 to 27: the friends, in list
    // order, who reached (world, i), then the player's own id on the stage to
    // challenge.
    struct FriendLookup {
        std::function<WorldStageIndex(const std::string&)> score;
        std::function<std::string(int stage)> uidAt;
        std::string challenge;
        std::string ownId;
    };
    static std::vector<std::vector<std::string>> friendPhotoGroups(int world, const std::vector<std::string>& friends,
                                                                   const FriendLookup& lookup);

    static SelectStageLayer* create();
    ~SelectStageLayer() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onBackBtnClicked() override;

    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    engine::SelControlHandler onResolveControlSelector(engine::Object* target,
                                                       const std::string& selectorName) override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    void fbFetchedNewPhoto(const char* fbId) override;
    void counterCallback(int value, std::string key) override;

    void onStageClick(engine::Object* item);
    void onBack(engine::Object* sender);
    void onBtnBoard(engine::Object* sender);
    // Puts the friends' pictures on the grid.
    void showFriendPhoto();
    // One picture per non-empty group, at its stage's place on the layer.
    void placeFriendPhotos(const std::vector<std::vector<std::string>>& groups);

    bool isHell() const { return mIsHell; }
    const std::string& getStageToChallenge() const { return mStageToChallenge; }
    const std::string& getClearCountKey() const { return mClearCountKey; }
    engine::Node* getClearCountPanel() const { return mClearCountPanel; }
    engine::Menu* getMenu() const { return mMenu; }
    engine::MenuItemImage* getBoardButton() const { return mBtnBoard; }
    engine::LabelTTF* getCrownLabel() const { return mCrownLabel; }
    engine::Sprite* getCrownBg() const { return mCrownBg; }
    engine::Sprite* getBgImage() const { return mBgImage; }
    engine::Node* getClearCountNode() const { return mClearCountNode; }
    engine::LabelTTF* getTitleLabel() const { return mTitleLabel; }
    // The stage button of index i; null when there is none.
    engine::MenuItemSprite* stageButton(int index) const;

    // The drop-in's timer for showFriendPhoto.
    void showFriendPhotoAfterDrop(float);

private:
    void showClearCount(int count);
    void setBackground(const std::string& worldId);

    bool mIsHell = false;
    std::string mStageToChallenge;
    engine::Ref<engine::Sprite> mBgImage;
    engine::Ref<engine::Menu> mMenu;
    engine::Ref<engine::Node> mClearCountPanel;
    std::string mClearCountKey;
    engine::Ref<engine::MenuItemImage> mBtnBoard;
    engine::Ref<engine::Node> mClearCountNode;
    engine::Ref<engine::LabelTTF> mCrownLabel;
    engine::Ref<engine::Sprite> mCrownBg;
    engine::LabelTTF* mTitleLabel = nullptr;
};
