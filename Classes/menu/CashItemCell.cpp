/*
 * Fills and animates one offer row whose parts come from a layout file. The layout reader hands
 * the named nodes to onAssignMember, onEnter gives the labels the game's font, and setCashItem
 * passes a shop record through the setters. A part may be missing from the layout, so the code
 * tests a node before using it and skips what is absent. Rows are reused for other records, so a
 * setter must also undo what an earlier record left behind, not just show the new value.
 */
#include "CashItemCell.h"

#include "DataManager.h"
#include "Utils.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/textures/SpriteFrameCache.h"

using namespace engine;

namespace {

constexpr const char* kTag = "CashItemCell";
constexpr float kHighlightScale = 1.2f;
constexpr float kHighlightTime = 0.1f;
constexpr float kGetFreeSize = 35.f;
const Point kGetFreeAt(0, -74);
constexpr int kGetFreeZOrder = 100;
constexpr float kSocialPriceX = 20.f;

std::string localized(const char* key) {
    return DataManager::sharedManager()->getLocalizedString(key);
}

void showFrame(Sprite* sprite, const std::string& frameName) {
    if (!sprite) return;
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(frameName))
        sprite->setDisplayFrame(frame);
}

void show(Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

CashItemCell* CashItemCell::create() {
    return createAutoreleased<CashItemCell>();
}

CashItemCell::~CashItemCell() {
    log(LogLevel::Debug, kTag, "~CashItemCell");
}

TableCell* CashItemCell::createTableCell(int childTag) {
    TableCell* row = TableCell::create();
    // When the layout cannot be read the row is still returned, only empty, so the table gets a
    // valid cell either way.
    if (Node* cell = Utils::readNodeFromLayoutFile(kLayoutFile, kRowX, kRowY)) {
        cell->setTag(childTag);
        row->addChild(cell);
    }
    return row;
}

bool CashItemCell::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    // The strings are the names used in the layout file. If one is changed on one side only, its
    // field stays null and the setters silently skip that part.
    LAYOUT_MEMBER(this, "mIconImage", Sprite, mIconImage);
    LAYOUT_MEMBER(this, "mBuyBtnImage", Sprite, mBuyBtnImage);
    LAYOUT_MEMBER(this, "mRibbonImage", Sprite, mRibbonImage);
    LAYOUT_MEMBER(this, "mMoreImage", Sprite, mMoreImage);
    LAYOUT_MEMBER(this, "mDiscountLabel", LabelTTF, mDiscountLabel);
    LAYOUT_MEMBER(this, "mItemQuantityLabel", LabelTTF, mItemQuantityLabel);
    LAYOUT_MEMBER(this, "mItemPriceLabel", LabelTTF, mItemPriceLabel);
    LAYOUT_MEMBER(this, "mAdLabel", LabelTTF, mAdLabel);
    LAYOUT_MEMBER(this, "mDiaImage", Sprite, mDiaImage);
    return false;
}

void CashItemCell::onEnter() {
    ColoredNode::onEnter();
    const std::string font = Utils::getFontName();
    // Only direct children are visited; a label nested deeper keeps the font of its layout.
    for (Node* child : getChildren())
        if (auto* label = dynamic_cast<LabelTTF*>(child)) label->setFontName(font);
    // The larger or smaller sizes below belong to this one font; with any other the sizes of the
    // layout stand.
    if (font.find("NanumPen") == std::string::npos) return;
    if (mItemQuantityLabel) mItemQuantityLabel->setFontSize(40);
    if (mItemPriceLabel) mItemPriceLabel->setFontSize(50);
    if (mDiscountLabel) mDiscountLabel->setFontSize(30);
    if (mAdLabel) mAdLabel->setFontSize(30);
}

void CashItemCell::onExit() {
    unscheduleAllSelectors();
    stopAllActions();
    setUserObject(nullptr);
    ColoredNode::onExit();
}

void CashItemCell::setCashItem(const CashItem& item) {
    setIconImage(item.icon_file);
    setBtnImage(item.btn_file);
    setItemPrice(item.appstore_price);
    setQuantity(item.quantity);
    setDiscountRate(item.discount_rate);
    // The order of the next two calls matters. For a social item setIsSocialItem moves the price
    // to x 20, and setSocialType then puts it back to 0 if the type takes the get-free label.
    // Swapped, such a row would end with its price at 20.
    setIsSocialItem(item.is_social_item);
    setSocialType(item.social_type);
    // Clears a ribbon left by the row's earlier use. A list that wants the ribbon must switch it
    // on after this call.
    setIsADFreeItem(false);
}

void CashItemCell::setIconImage(const std::string& frameName) {
    showFrame(mIconImage, frameName);
}

void CashItemCell::setBtnImage(const std::string& frameName) {
    showFrame(mBuyBtnImage, frameName);
}

void CashItemCell::setItemPrice(const std::string& text) {
    if (mItemPriceLabel) mItemPriceLabel->setString(text);
}

void CashItemCell::setQuantity(int quantity) {
    if (mItemQuantityLabel) mItemQuantityLabel->setString(std::to_string(quantity));
    show(mItemQuantityLabel, quantity >= 1);
    show(mDiaImage, quantity >= 1);
}

void CashItemCell::setDiscountRate(int rate) {
    // The format is downloaded text: only a lone integer conversion is
    // applied to it.
    if (rate > 0 && mDiscountLabel)
        mDiscountLabel->setString(Utils::formatLocalized(localized("format_discount_rate"), rate));
    // At rate 0 the old text stays in the label but is hidden, so a reused row shows no stale
    // discount.
    show(mMoreImage, rate > 0);
    show(mDiscountLabel, rate > 0);
}

void CashItemCell::setIsSocialItem(bool social) {
    if (mItemPriceLabel) mItemPriceLabel->setPositionX(social ? kSocialPriceX : 0.f);
    // A social item keeps its label here, because setSocialType decides whether it belongs.
    if (!social) removeGetFreeLabel();
}

void CashItemCell::setSocialType(int type) {
    if (type != SOCIAL_GET_FREE && type != SOCIAL_FREE_DIAMONDS) {
        removeGetFreeLabel();
        return;
    }
    // A recycled row already has its label.
    if (!Utils::getChildByTagRecursive(this, CASHCELL_TAG_GET_FREE)) {
        if (LabelTTF* label = LabelTTF::create(localized("get_free"), Utils::getFontName(), kGetFreeSize)) {
            label->setColor(Color3B(254, 121, 86));
            label->setPosition(kGetFreeAt);
            addChild(label, kGetFreeZOrder, CASHCELL_TAG_GET_FREE);
        }
    }
    if (mItemPriceLabel) mItemPriceLabel->setPositionX(0.f);
}

void CashItemCell::setIsADFreeItem(bool on) {
    if (on && mAdLabel) mAdLabel->setString(localized("ad_free"));
    show(mRibbonImage, on);
    show(mAdLabel, on);
}

void CashItemCell::setPriceLabelHidden(bool hidden) {
    show(mItemPriceLabel, !hidden);
}

void CashItemCell::onHighlight() {
    // The target is an absolute scale, so a second highlight stays at 1.2 and does not grow to
    // 1.44; onUnHighlight goes back to 1 in the same way.
    if (mIconImage) mIconImage->runAction(ScaleTo::create(kHighlightTime, kHighlightScale));
}

void CashItemCell::onUnHighlight() {
    if (mIconImage) mIconImage->runAction(ScaleTo::create(kHighlightTime, 1.f));
}

void CashItemCell::removeGetFreeLabel() {
    if (Node* label = Utils::getChildByTagRecursive(this, CASHCELL_TAG_GET_FREE))
        label->removeFromParentAndCleanup(true);
}
