/*
 * Shows one item cell: the layout binds its nodes through onAssignMember, onEnter sets the fonts,
 * and the setters then change icon, name and price. The price label carries state as well as text:
 * toggleButtonImage reads it back to tell whether the item is free, so setItemCost has to come
 * first. A node the layout did not bind is passed over.
 */
#include "GameItemCell.h"

#include "DataManager.h"
#include "Utils.h"
#include "engine/actions/Actions.h"
#include "engine/textures/SpriteFrameCache.h"

using namespace engine;

namespace {

constexpr float kHighlightScale = 1.2f;
constexpr float kHighlightTime = 0.1f;
constexpr float kBlinkTime = 0.3f;

std::string freeText() {
    return DataManager::sharedManager()->getLocalizedString("free");
}

// A missing sprite or an unknown frame name leaves the picture as it was.
void showFrame(Sprite* sprite, const std::string& frameName) {
    if (!sprite) return;
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(frameName))
        sprite->setDisplayFrame(frame);
}

}  // namespace

bool GameItemCell::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mIconImage", Sprite, mIconImage);
    LAYOUT_MEMBER(this, "mItemNameLabel", LabelTTF, mItemNameLabel);
    LAYOUT_MEMBER(this, "mItemCostLabel", LabelTTF, mItemCostLabel);
    LAYOUT_MEMBER(this, "mDiamondImage", Sprite, mDiamondImage);
    LAYOUT_MEMBER(this, "mCheckImage", Sprite, mCheckImage);
    LAYOUT_MEMBER(this, "mBtnImage", Sprite, mBtnImage);
    return false;
}

void GameItemCell::onEnter() {
    ColoredNode::onEnter();
    const std::string font = Utils::getFontName();
    for (Node* child : getChildren())
        if (auto* label = dynamic_cast<LabelTTF*>(child)) label->setFontName(font);
    // Only the NanumPen font gets its own sizes; with other fonts the labels keep those of the
    // layout.
    if (font.find("NanumPen") == std::string::npos) return;
    if (mItemCostLabel) mItemCostLabel->setFontSize(45);
    if (mItemNameLabel) mItemNameLabel->setFontSize(35);
}

void GameItemCell::onExit() {
    unscheduleAllSelectors();
    stopAllActions();
    if (mItemCostLabel) mItemCostLabel->stopAllActions();
    if (mIconImage) mIconImage->stopAllActions();
    ColoredNode::onExit();
}

void GameItemCell::setIconImage(const std::string& frameName) {
    showFrame(mIconImage, frameName);
}

void GameItemCell::setItemName(const std::string& text) {
    if (mItemNameLabel) mItemNameLabel->setString(Utils::ReplaceString(text, "|", "\n"));
}

void GameItemCell::setItemCost(int cost) {
    if (!mItemCostLabel) return;
    // A cell that changes from free to priced may be stopped in the middle of a fade, so the blink
    // ends first and the opacity goes back to full.
    mItemCostLabel->stopAllActions();
    mItemCostLabel->setOpacity(255);
    if (cost > 0) {
        mItemCostLabel->setString(std::to_string(cost));
        if (mDiamondImage) mDiamondImage->setVisible(true);
        showFrame(mBtnImage, "btn_diamond.png");
        return;
    }
    mItemCostLabel->setString(freeText());
    mItemCostLabel->runAction(RepeatForever::create(
        Sequence::create(FadeOut::create(kBlinkTime), FadeIn::create(kBlinkTime))));
    if (mDiamondImage) mDiamondImage->setVisible(false);
    showFrame(mBtnImage, "btn_free.png");
}

void GameItemCell::toggleButtonImage(bool selected) {
    if (mCheckImage) mCheckImage->setVisible(selected);
    if (mItemCostLabel) mItemCostLabel->setVisible(!selected);
    if (!mDiamondImage) return;
    // A free item shows no diamond even when it is deselected. For a priced one the diamond
    // follows the label's visibility, which was set just above.
    const bool free = mItemCostLabel && mItemCostLabel->getString() == freeText();
    mDiamondImage->setVisible(!free && (!mItemCostLabel || mItemCostLabel->isVisible()));
}

void GameItemCell::onHighlight() {
    if (!mIconImage) return;
    // The running scale ends first, so that two of them do not pull at the icon.
    mIconImage->stopAllActions();
    mIconImage->runAction(ScaleTo::create(kHighlightTime, kHighlightScale));
}

void GameItemCell::onUnHighlight() {
    if (!mIconImage) return;
    mIconImage->stopAllActions();
    mIconImage->runAction(ScaleTo::create(kHighlightTime, 1.f));
}
