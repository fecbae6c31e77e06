#pragma once

#include <set>
#include <string>

#include "BuilderLoader.h"
#include "ShopItem.h"
#include "engine/base/Ref.h"
#include "engine/layout/AnimationManager.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"

// The sprite of the row's ball, inside "ui/ui_shop_costume_set_ball.ccbi".
constexpr int SHOP_BALL_TAG_SPRITE = 801;

// What a costume-shop row offers; only DIAMOND, WEAR and INSTALL can be
// touched.
enum CostumeCellStatus {
    COSTUME_CELL_WORN = 0,
    COSTUME_CELL_DIAMOND = 2,
    COSTUME_CELL_WEAR = 3,
    COSTUME_CELL_SOLD_OUT = 4,
    COSTUME_CELL_NONE = 5,
    COSTUME_CELL_INSTALL = 6,
};

// One costume offer of the main menu's costume shop
// ("ui/ui_shop_costume_set_cell_new.ccbi"): the name, the bonus diamonds,
// the discount and no-ads badges, the costume's multipliers, the ball in
// that costume and a button whose picture and text follow the row's status.
// Every setShopItem redraws the whole row, as the table recycles rows.
class ShopCostumeCell : public engine::ColoredNode, public engine::MemberAssigner {
public:
    static constexpr const char* kLayoutFile = "ui/ui_shop_costume_set_cell_new.ccbi";
    static constexpr const char* kBallLayoutFile = "ui/ui_shop_costume_set_ball.ccbi";

    // What the status depends on besides the offer.
    struct Context {
        std::string wornUid;
        std::set<std::string> owned;
        // 14-digit local time.
        std::string now;
        bool partnerInstalled = false;
    };
    // The row's status for an offer, in the shop's order of questions.
    static CostumeCellStatus decideStatus(const ShopItem& item, const Context& context);
    // The discount's leading decimal integer; 0 without digits or beyond int.
    static int discountValue(const std::string& discount);
    // The ball sprite's y for a frame of this untrimmed height in pixels.
    static float ballY(float untrimmedHeight) { return -25.f - (97.f - untrimmedHeight) / 2.f; }

    static ShopCostumeCell* create();
    ~ShopCostumeCell() override;

    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;
    void onEnter() override;
    void onExit() override;

    // Draws the row for the offer (stored, not owned); null draws nothing.
    void setShopItem(const ShopItem* item);
    CostumeCellStatus getStatus() const { return mStatus; }
    const ShopItem* getShopItem() const { return mShopItem; }
    bool isSelectable() const;
    void onHighlight();
    void onUnHighlight();

    engine::LabelTTF* getNameLabel() const { return mNameLabel; }
    engine::Sprite* getNoAdImage() const { return mNoAdImage; }
    engine::Sprite* getBuyBtnImage() const { return mBuyBtnImage; }
    engine::LabelTTF* getItemPriceLabel() const { return mItemPriceLabel; }
    engine::Sprite* getDiscountImage() const { return mDiscountImage; }
    engine::LabelTTF* getDiscountLabel() const { return mDiscountLabel; }
    engine::Node* getAdditionalDiamondRoot() const { return mAdditionalDiamondRoot; }
    engine::LabelTTF* getAdditionalDiamondLabel() const { return mAdditionalDiamondLabel; }
    engine::LabelTTF* getInstallLabel() const { return mInstallLabel; }
    engine::Sprite* getAdditionalDiamondImage() const { return mAdditionalDiamondImage; }
    engine::Node* getBgImage() const { return mBgImage; }
    engine::Node* getBallNode() const { return mBallNode; }
    engine::Node* getPlayerRoot() const { return mPlayerRoot; }
    engine::Sprite* getBallSprite() const { return mBallSprite; }
    engine::Sprite* getDiamondIcon() const { return mDiamondIcon; }
    engine::Sprite* getCheckIcon() const { return mCheckIcon; }
    engine::Sprite* getDimmedImage() const { return mDimmedImage; }
    engine::Node* getDiaWeightNode() const { return mDiaWeightNode; }
    engine::Node* getHitWeightNode() const { return mHitWeightNode; }
    engine::LabelTTF* getDiaWeightLabel() const { return mDiaWeightLabel; }
    engine::LabelTTF* getHitWeightLabel() const { return mHitWeightLabel; }

private:
    void drawBall(const ShopItem& item);
    void removeBall();
    void applyStatus(const ShopItem& item, CostumeCellStatus status);
    void drawWeights(const ShopItem& item);

    engine::Ref<engine::LabelTTF> mNameLabel;
    engine::Ref<engine::Sprite> mNoAdImage;
    engine::Ref<engine::Sprite> mBuyBtnImage;
    engine::Ref<engine::LabelTTF> mItemPriceLabel;
    engine::Ref<engine::Sprite> mDiscountImage;
    engine::Ref<engine::LabelTTF> mDiscountLabel;
    engine::Ref<engine::Node> mAdditionalDiamondRoot;
    engine::Ref<engine::LabelTTF> mAdditionalDiamondLabel;
    engine::Ref<engine::LabelTTF> mInstallLabel;
    engine::Ref<engine::Sprite> mAdditionalDiamondImage;
    engine::Ref<engine::Node> mBgImage;
    engine::Ref<engine::Node> mBallNode;
    engine::Ref<engine::Node> mPlayerRoot;
    engine::Ref<engine::Sprite> mBallSprite;
    engine::Ref<engine::Sprite> mDiamondIcon;
    engine::Ref<engine::Sprite> mCheckIcon;
    engine::Ref<engine::Sprite> mDimmedImage;
    engine::Ref<engine::AnimationManager> mAnimationManager;
    const ShopItem* mShopItem = nullptr;
    CostumeCellStatus mStatus = COSTUME_CELL_NONE;
    engine::Ref<engine::Node> mDiaWeightNode;
    engine::Ref<engine::Node> mHitWeightNode;
    engine::Ref<engine::LabelTTF> mDiaWeightLabel;
    engine::Ref<engine::LabelTTF> mHitWeightLabel;
};

using ShopCostumeCellBuilderLoader = BuilderLoader<ShopCostumeCell, engine::NodeLoader>;
