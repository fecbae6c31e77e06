/*
 * Draws one row of the costume shop from an offer and remembers what the row then allows.
 * setShopItem fills in the texts, badges and ball, gathers the facts about ownership, time and the
 * partner app, and puts the shared parts back to their defaults. decideStatus turns those facts
 * into one status without touching a node, and applyStatus paints it and stores it in mStatus,
 * which decides whether the row can be highlighted and whether its ball bounces. The multipliers
 * are laid out last, because their layout reads badge visibility that the status may have changed.
 */
#include "ShopCostumeCell.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "DataManager.h"
#include "NoloUtil.h"
#include "QVGameAppLaunch.h"
#include "QVGameUtils.h"
#include "Utils.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/textures/SpriteFrameCache.h"

using namespace engine;

namespace {

constexpr const char* kTag = "ShopCostumeCell";
constexpr float kHighlightScale = 1.1f;
constexpr float kHighlightTime = 0.1f;
constexpr float kShiftedPriceX = 20.f;
// Height of one multiplier line; drawWeights moves things down by this much for each line that is
// absent.
constexpr float kWeightStep = 45.f;
// Place of the bonus diamonds while both multipliers and the discount badge show; drawWeights
// works out the other places from it.
const Point kBonusAt(-48, -33);
const Color3B kWhite(255, 255, 255);
const Color3B kBlack(0, 0, 0);
const Color3B kRed(255, 0, 0);

std::string localized(const char* key) {
    return DataManager::sharedManager()->getLocalizedString(key);
}

void show(Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// A name the cache does not know leaves the sprite with its former picture, which on a recycled
// row is the previous offer's.
void showFrame(Sprite* sprite, const std::string& name) {
    if (!sprite) return;
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(name)) sprite->setDisplayFrame(frame);
}

void setText(LabelTTF* label, const std::string& text) {
    if (label) label->setString(text);
}

// The times are compared as text, which gives time order only while open and close have the same
// fixed-width digit form as now. Both ends belong to the window. An empty close puts every
// non-empty time outside it, while an empty open sets no lower bound.
bool outsideWindow(const ShopItem& item, const std::string& now) {
    return now < item.open || now > item.close;
}

}  // namespace

// The first matching question wins, so their order is the rule. The empty costume goes first, or
// it would match an empty wornUid and count as worn. Ownership is asked before the sale window, so
// a bought costume can still be worn after its sale has closed.
CostumeCellStatus ShopCostumeCell::decideStatus(const ShopItem& item, const Context& context) {
    if (item.costume.empty()) return COSTUME_CELL_NONE;
    if (item.costume == context.wornUid) return COSTUME_CELL_WORN;
    if (item.price_type == SHOP_PRICE_REWARD) {
        // The app decides, not ownership nor the sale window.
        if (!item.status_open) return COSTUME_CELL_SOLD_OUT;
        return context.partnerInstalled ? COSTUME_CELL_WEAR : COSTUME_CELL_INSTALL;
    }
    // SHOP_PRICE_OTHER needs no purchase: such a costume can be worn at once, whatever its window
    // or status_open says.
    if (context.owned.count(item.costume) > 0 || item.price_type == SHOP_PRICE_OTHER) return COSTUME_CELL_WEAR;
    if (outsideWindow(item, context.now) || !item.status_open) return COSTUME_CELL_SOLD_OUT;
    if (item.price_type == SHOP_PRICE_DIAMOND) return COSTUME_CELL_DIAMOND;
    return COSTUME_CELL_NONE;
}

// Text after the digits is ignored, so "30%" gives 30 and "abc" gives 0. errno is cleared first
// because strtol sets it on overflow but does not reset it on success. The int limits matter where
// long is wider than int.
int ShopCostumeCell::discountValue(const std::string& discount) {
    const char* text = discount.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE || value < INT_MIN || value > INT_MAX) return 0;
    return static_cast<int>(value);
}

ShopCostumeCell* ShopCostumeCell::create() {
    return createAutoreleased<ShopCostumeCell>();
}

ShopCostumeCell::~ShopCostumeCell() {
    log(LogLevel::Debug, kTag, "~ShopCostumeCell");
}

// Members the layout does not name stay null, which is why the drawing code tests each node before
// using it.
bool ShopCostumeCell::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mNameLabel", LabelTTF, mNameLabel);
    LAYOUT_MEMBER(this, "mNoAdImage", Sprite, mNoAdImage);
    LAYOUT_MEMBER(this, "mBuyBtnImage", Sprite, mBuyBtnImage);
    LAYOUT_MEMBER(this, "mItemPriceLabel", LabelTTF, mItemPriceLabel);
    LAYOUT_MEMBER(this, "mDiscountImage", Sprite, mDiscountImage);
    LAYOUT_MEMBER(this, "mDiscountLabel", LabelTTF, mDiscountLabel);
    LAYOUT_MEMBER(this, "mAdditionalDiamondRoot", Node, mAdditionalDiamondRoot);
    LAYOUT_MEMBER(this, "mAdditionalDiamondLabel", LabelTTF, mAdditionalDiamondLabel);
    LAYOUT_MEMBER(this, "mInstallLabel", LabelTTF, mInstallLabel);
    LAYOUT_MEMBER(this, "mAdditionalDiamondImage", Sprite, mAdditionalDiamondImage);
    LAYOUT_MEMBER(this, "mBgImage", Node, mBgImage);
    LAYOUT_MEMBER(this, "mPlayerRoot", Node, mPlayerRoot);
    LAYOUT_MEMBER(this, "mDiamondIcon", Sprite, mDiamondIcon);
    LAYOUT_MEMBER(this, "mCheckIcon", Sprite, mCheckIcon);
    LAYOUT_MEMBER(this, "mDimmedImage", Sprite, mDimmedImage);
    LAYOUT_MEMBER(this, "mDiaWeightNode", Node, mDiaWeightNode);
    LAYOUT_MEMBER(this, "mHitWeightNode", Node, mHitWeightNode);
    LAYOUT_MEMBER(this, "mDiaWeightLabel", LabelTTF, mDiaWeightLabel);
    LAYOUT_MEMBER(this, "mHitWeightLabel", LabelTTF, mHitWeightLabel);
    return false;
}

// Only direct children get the font, so the bonus root needs a pass of its own for the labels
// inside it.
void ShopCostumeCell::onEnter() {
    ColoredNode::onEnter();
    if (!mAnimationManager) mAnimationManager = AnimationManager::fromNode(this);
    const std::string font = Utils::getFontName();
    auto setFonts = [&font](Node* parent) {
        if (!parent) return;
        for (Node* child : parent->getChildren())
            if (auto* label = dynamic_cast<LabelTTF*>(child)) label->setFontName(font);
    };
    setFonts(this);
    setFonts(mAdditionalDiamondRoot);
    if (mNameLabel) mNameLabel->setFontSize(font.find("NanumPen") != std::string::npos ? 35.f : 30.f);
}

// Clearing the user object does not lose the row's animation manager, as mAnimationManager holds
// its own reference for the next onEnter.
void ShopCostumeCell::onExit() {
    unscheduleAllSelectors();
    stopAllActions();
    setUserObject(nullptr);
    ColoredNode::onExit();
}

bool ShopCostumeCell::isSelectable() const {
    return mStatus == COSTUME_CELL_DIAMOND || mStatus == COSTUME_CELL_WEAR || mStatus == COSTUME_CELL_INSTALL;
}

// Rows that cannot be touched keep their button still. The scale is a target and not a factor, so
// highlighting twice still ends at 1.1, and onUnHighlight returns it to 1.
void ShopCostumeCell::onHighlight() {
    if (isSelectable() && mBuyBtnImage) mBuyBtnImage->runAction(ScaleTo::create(kHighlightTime, kHighlightScale));
}

void ShopCostumeCell::onUnHighlight() {
    if (isSelectable() && mBuyBtnImage) mBuyBtnImage->runAction(ScaleTo::create(kHighlightTime, 1.f));
}

// A null offer is stored, but the row keeps its old picture and status. The offer is kept as a
// bare pointer, so it must outlive its use through getShopItem.
void ShopCostumeCell::setShopItem(const ShopItem* item) {
    mShopItem = item;
    if (!item) return;
    DataManager* dm = DataManager::sharedManager();

    const bool bonus = item->addtional_diamond >= 1;
    show(mAdditionalDiamondRoot, bonus);
    if (bonus) {
        setText(mAdditionalDiamondLabel, std::to_string(item->addtional_diamond));
        showFrame(mAdditionalDiamondImage, item->diamond_image);
    }

    // The badges are shown from the offer alone here; applyStatus may hide them again, so this has
    // to come before it.
    const bool discount = !item->discount.empty();
    show(mDiscountImage, discount);
    show(mDiscountLabel, discount);
    if (discount)
        setText(mDiscountLabel, Utils::formatLocalized(localized("format_discount"), discountValue(item->discount)));

    setText(mNameLabel, item->name);
    if (mItemPriceLabel) mItemPriceLabel->setColor(kWhite);
    show(mNoAdImage, item->noad);
    if (NoloUtil::getCurrentLanguageCode() == "ko") showFrame(mNoAdImage, "tag_adfree.png");

    // The ball must be in place before the status is known, because the bounce further down is
    // started or stopped on the new mBallNode.
    drawBall(*item);

    Context context;
    context.wornUid = dm->getSelectedCostumeUid();
    // The set holds at most this one costume, which is all decideStatus looks up.
    if (dm->alreadyBoughtCostume(item->costume)) context.owned.insert(item->costume);
    context.now = QVGameUtils::sharedInstance()->getLocalTimeWithDelta(0);
    // The installed check is made for reward offers only. Elsewhere partnerInstalled stays false,
    // and decideStatus does not read it for them.
    if (item->price_type == SHOP_PRICE_REWARD && !item->costume.empty()) {
        QVGameAppLaunch::AppLaunchInfo app;
        app.market = "googlemarket";
        app.pkgName = item->pkg_name;
        app.urlScheme = item->url_scheme;
        app.appId = item->pkg_name;
        context.partnerInstalled = QVGameAppLaunch::sharedInstance()->isInstalled(app);
    }

    // The defaults every status starts from.
    if (mItemPriceLabel) {
        // A recycled row may still have its text shifted by 20 from a worn or diamond offer, and
        // red from a sold-out one.
        mItemPriceLabel->setPositionX(0);
        mItemPriceLabel->setColor(kWhite);
        // The status below writes the text; none leaves it empty.
        mItemPriceLabel->setString("");
    }
    show(mCheckIcon, false);
    show(mDiamondIcon, false);
    show(mDimmedImage, false);
    show(mInstallLabel, false);
    // A sold-out offer hides the button and a worn one hides the background, so both are shown
    // again for the next offer.
    show(mBuyBtnImage, true);
    show(mDiaWeightNode, true);
    show(mHitWeightNode, true);
    show(mBgImage, true);
    mStatus = COSTUME_CELL_NONE;

    applyStatus(*item, decideStatus(*item, context));

    if (mBallNode) {
        auto* manager = dynamic_cast<AnimationManager*>(mBallNode->getUserObject());
        // The second argument runs from 0 up to 1.99 in hundredths, so a remainder of 137 gives
        // 1.37 and neighbouring balls seldom get the same value.
        if (isSelectable()) {
            if (manager) manager->runSequence("bounce", static_cast<float>(Random::next32() % 200) / 100.f);
        } else {
            // The timeline runs on the ball's sprite: stopping it stills the ball.
            mBallNode->stopAllActions();
            if (manager) manager->stop();
        }
    }

    // This has to follow applyStatus: it reads whether the discount badge is still visible to
    // place the bonus diamonds.
    drawWeights(*item);
}

// An empty costume, an unknown one, a missing frame and a layout that fails to load all end the
// same way: the root is hidden and the old ball removed, so a recycled row cannot show the
// previous costume.
void ShopCostumeCell::drawBall(const ShopItem& item) {
    DataManager* dm = DataManager::sharedManager();
    CostumeSetInfo* costume = item.costume.empty() ? nullptr : dm->getCostumeSetInfo(item.costume);
    SpriteFrame* frame =
        costume ? SpriteFrameCache::getInstance()->spriteFrameByName(costume->dialog_prefix + "01.png") : nullptr;
    Node* ball = frame ? Utils::readNodeFromLayoutFile(kBallLayoutFile, 0, 0) : nullptr;
    if (!ball) {
        show(mPlayerRoot, false);
        removeBall();
        return;
    }
    // The old ball goes before the members are set, since removeBall clears both of them.
    removeBall();
    mBallNode = ball;
    mBallSprite = dynamic_cast<Sprite*>(Utils::getChildByTagRecursive(ball, SHOP_BALL_TAG_SPRITE));
    if (mBallSprite) {
        mBallSprite->setDisplayFrame(frame);
        // A frame 97 high puts the sprite at -25 and one 77 high at -35. With a centred anchor and
        // no scaling the lower edge thus stays at -73.5 for every height.
        mBallSprite->setPositionY(ballY(frame->getOriginalSizeInPixels().height));
    }
    if (mPlayerRoot) {
        mPlayerRoot->addChild(ball);
        mPlayerRoot->setVisible(true);
    }
}

void ShopCostumeCell::removeBall() {
    if (!mBallNode) return;
    mBallNode->stopAllActions();
    mBallNode->setUserObject(nullptr);
    mBallNode->removeFromParentAndCleanup(true);
    mBallNode = nullptr;
    mBallSprite = nullptr;
}

// Paints only what differs from the defaults set by setShopItem, so it relies on them having just
// been restored. NONE leaves the button visible with no text.
void ShopCostumeCell::applyStatus(const ShopItem& item, CostumeCellStatus status) {
    auto hideBadges = [this] {
        show(mDiscountImage, false);
        show(mDiscountLabel, false);
        show(mNoAdImage, false);
    };
    switch (status) {
        case COSTUME_CELL_WORN:
            showFrame(mBuyBtnImage, "btn_selected2.png");
            show(mAdditionalDiamondRoot, false);
            setText(mItemPriceLabel, localized("selected"));
            if (mItemPriceLabel) {
                mItemPriceLabel->setColor(kBlack);
                mItemPriceLabel->setPositionX(kShiftedPriceX);
            }
            show(mCheckIcon, true);
            hideBadges();
            show(mBgImage, false);
            break;
        case COSTUME_CELL_WEAR:
            showFrame(mBuyBtnImage, "btn_wear2.png");
            setText(mItemPriceLabel, localized("wear"));
            // A partner app's offer keeps its bonus and badges.
            if (item.price_type != SHOP_PRICE_REWARD) {
                show(mAdditionalDiamondRoot, false);
                hideBadges();
            }
            break;
        // The bonus and badges are left as the offer set them, and the extra label names the app
        // to install.
        case COSTUME_CELL_INSTALL:
            showFrame(mBuyBtnImage, "btn_cash2.png");
            setText(mItemPriceLabel, localized("download"));
            show(mInstallLabel, true);
            setText(mInstallLabel, Utils::formatLocalized(localized("format_msg_reward_costume"), item.app_name));
            break;
        case COSTUME_CELL_SOLD_OUT:
            show(mBuyBtnImage, false);
            setText(mItemPriceLabel, localized("sold_out"));
            if (mItemPriceLabel) mItemPriceLabel->setColor(kRed);
            show(mDimmedImage, true);
            hideBadges();
            break;
        case COSTUME_CELL_DIAMOND:
            showFrame(mBuyBtnImage, "btn_diamond2.png");
            show(mDiamondIcon, true);
            setText(mItemPriceLabel, std::to_string(item.diamond_price));
            if (mItemPriceLabel) mItemPriceLabel->setPositionX(kShiftedPriceX);
            break;
        case COSTUME_CELL_NONE:
            break;
    }
    mStatus = status;
}

// A multiplier of exactly 1 changes nothing, so its line is hidden and the rest closes up. With
// both shown the bonus sits at y -33, with one at -78 and with none at -123. The diamond
// multiplier moves to -45 when the hit multiplier is absent.
void ShopCostumeCell::drawWeights(const ShopItem& item) {
    const bool hit = item.weight_hit != 1.0f;
    const bool dia = item.weight_dia != 1.0f;
    show(mHitWeightNode, hit);
    if (hit) setText(mHitWeightLabel, Utils::formatLocalized(localized("format_hit_weight"), double(item.weight_hit)));
    show(mDiaWeightNode, dia);
    if (dia) setText(mDiaWeightLabel, Utils::formatLocalized(localized("format_dia_weight"), double(item.weight_dia)));

    Point bonus = kBonusAt;
    if (mDiaWeightNode) mDiaWeightNode->setPositionY(0);
    if (mHitWeightNode) mHitWeightNode->setPositionY(0);
    if (!hit) {
        bonus.y -= kWeightStep;
        if (mDiaWeightNode) mDiaWeightNode->setPositionY(-kWeightStep);
    }
    if (!dia) bonus.y -= kWeightStep;
    // Without the discount badge beside it the bonus is centred at x 0 instead of -48.
    if (mDiscountImage && !mDiscountImage->isVisible()) bonus.x = 0;
    if (mAdditionalDiamondRoot) mAdditionalDiamondRoot->setPosition(bonus);
}
