/*
 * Builds the reward board in code on top of a small layout and plays its opening. onEnter sets up
 * touch handling, loads the sprite sheet and then lays out the boxes, which need the sheet's
 * frames. When the scene transition is over the whole board bounces in from scale 0, and the end
 * of that bounce starts today's mark and glow, found again by their tags. The board only displays
 * the day count and amounts kept by DataManager; it grants nothing itself. Closing is left to the
 * delegate.
 */
#include "DailyRewardDialog.h"

#include "BlockLayer.h"
#include "DataManager.h"
#include "DialogBase.h"
#include "DialogDimmedLayer.h"
#include "DialogTouchPriority.h"
#include "NoloUtil.h"
#include "SoundManager.h"
#include "Utils.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/text/LabelTTF.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Menu.h"

using namespace engine;

namespace {

constexpr const char* kTag = "DailyRewardDialog";
// boxCentre places five boxes to a row, so ten days fill two rows; another count needs a new look
// at its spacing.
constexpr int kDays = 10;
constexpr int kTodayZOrder = 100;
constexpr float kTodayStartScale = 5.f;
constexpr float kGlowTurn = 360.f;

Sprite* boardSprite(const std::string& frame) {
    if (Sprite* sprite = Sprite::createWithSpriteFrameName(frame)) return sprite;
    log(LogLevel::Warn, kTag, "no frame %s", frame.c_str());
    // An empty sprite stands in for a missing frame, so layOutBoard can place the result without a
    // null test.
    return Sprite::create();
}

}  // namespace

Point DailyRewardDialog::boxCentre(int i) {
    // Box 0 lies at (-350, 100). Box 7 is in column 2 of the second row: 2 * 175 - 350 = 0 and 100
    // - 240 = -140, so (0, -140).
    return Point(static_cast<float>((i % 5) * 175 - 350), static_cast<float>(100 - (i / 5) * 240));
}

std::string DailyRewardDialog::diamondFrameFor(int amount) {
    if (amount < 1) return "";
    // Each limit is the last amount of its picture: 3 still gives the first one, 4 the second, and
    // 16 or more the sixth.
    if (amount <= 3) return "daily_diamond01.png";
    if (amount <= 5) return "daily_diamond02.png";
    if (amount <= 7) return "daily_diamond03.png";
    if (amount <= 10) return "daily_diamond04.png";
    if (amount <= 15) return "daily_diamond05.png";
    return "daily_diamond06.png";
}

void DailyRewardDialog::updateMenuTouchPriority(Node* node, int priority) {
    if (!node) return;
    for (Node* child : node->getChildren()) {
        if (auto* menu = dynamic_cast<Menu*>(child)) {
            menu->setTouchPriority(priority);
            menu->setTouchMode(TouchMode::OneByOne);
        } else {
            // The search goes down only through nodes that are not menus.
            updateMenuTouchPriority(child, priority);
        }
    }
}

DailyRewardDialog* DailyRewardDialog::create() {
    return createAutoreleased<DailyRewardDialog>();
}

DailyRewardDialog::~DailyRewardDialog() {
    log(LogLevel::Debug, kTag, "~DailyRewardDialog()");
}

SelMenuHandler DailyRewardDialog::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    LAYOUT_MENU_SELECTOR(this, "onClose", DailyRewardDialog::onClose);
    return nullptr;
}

bool DailyRewardDialog::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mBlockLayer", LayerColor, mBlockLayer);
    LAYOUT_MEMBER(this, "mTitleImage", Sprite, mTitleImage);
    return false;
}

void DailyRewardDialog::onEnter() {
    ColoredNode::onEnter();
    if (mBlockLayer) mBlockLayer->addChild(BlockLayer::create());
    const char* font = Utils::getFontName();
    // Runs before the board is laid out, so it reaches the layout's own labels; the board's labels
    // get the font when they are made.
    for (Node* child : getChildren())
        if (auto* label = dynamic_cast<LabelTTF*>(child)) label->setFontName(font);
    const int priority = DialogTouchPriority::of<DailyRewardDialog>().lower();
    updateMenuTouchPriority(this, priority);
    if (Node* area = getChildByTag(TAG_DIALOG_DIM_AREA)) DialogDimmedLayer::addTo(area, priority + 1);
    if (NoloUtil::getCurrentLanguageCode() == "ko" && mTitleImage) {
        if (SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName("title_reward_ko.png"))
            mTitleImage->setDisplayFrame(frame);
    }
    // Must come before layOutBoard, which creates its sprites by frame name.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(DailyRewardDialog::kSheet);
    layOutBoard();
}

void DailyRewardDialog::layOutBoard() {
    DataManager* dm = DataManager::sharedManager();
    // The day count is compared with the zero-based box index. With a count of 3, boxes 0 to 3 are
    // active and box 3, showing "day04.png", is today's. From 10 up all boxes are active and none
    // is marked.
    const int today = dm->getDayCount();
    for (int i = 0; i < kDays; ++i) {
        const Point p = boxCentre(i);
        Sprite* box = boardSprite(i <= today ? "box_active.png" : "box_inactive.png");
        box->setPosition(p);
        addChild(box);
        Sprite* number = boardSprite(Utils::stringFormat("day%02d.png", i + 1));
        number->setPosition(p + Point(0, 73));
        addChild(number);
        if (i == today) {
            Sprite* mark = boardSprite("today.png");
            mark->setPosition(p + Point(0, -64));
            // Hidden until bounceAnimationFinished shows it, so the stamp does not appear during
            // the opening.
            mark->setVisible(false);
            addChild(mark, kTodayZOrder, kTodayTag);
            Sprite* glow = boardSprite("reward_effect.png");
            glow->setPosition(p + Point(0, -13));
            // Added before the diamond picture at the same spot, so the glow turns behind it.
            addChild(glow, 0, kGlowTag);
        }
        const int amount = dm->getDailyRewardAmount(i + 1);
        const std::string diamond = diamondFrameFor(amount);
        // An amount below 1 has no picture, but its label below is still made.
        if (!diamond.empty()) {
            Sprite* picture = boardSprite(diamond);
            picture->setPosition(p + Point(0, -13));
            addChild(picture);
        }
        if (LabelTTF* label = LabelTTF::create(
                Utils::formatLocalized(dm->getLocalizedString("format_unit_diamond"), amount), Utils::getFontName(), 22)) {
            label->setColor(Color3B(0, 0, 0));
            label->setPosition(p + Point(0, -118));
            addChild(label);
        }
    }
}

void DailyRewardDialog::onEnterTransitionDidFinish() {
    ColoredNode::onEnterTransitionDidFinish();
    float scale = 1.f;
    if (Utils::isTablet()) {
        // The board shrinks to 0.7 on tablets, and its children shrink with it. The two covering
        // parts are enlarged by 1 / 0.7, about 1.43, so that both factors cancel out to 1.
        scale = kTabletScale;
        // The blocker and the dimmed area still cover the screen.
        const float cover = 1.f / kTabletScale;
        if (mBlockLayer) mBlockLayer->setScale(cover);
        if (Node* area = getChildByTag(TAG_DIALOG_DIM_AREA)) area->setScale(cover);
    }
    // The bounce grows from nothing, so the scale must be 0 before the action starts.
    setScale(0.f);
    runAction(Sequence::create(EaseBounceOut::create(ScaleTo::create(kBounceDuration, scale)),
                               CallFunc::create(this, selCallFunc(&DailyRewardDialog::bounceAnimationFinished))));
}

void DailyRewardDialog::bounceAnimationFinished() {
    // Both nodes may be absent, since a day count outside the ten boxes marks none.
    if (Node* mark = Utils::getChildByTagRecursive(this, kTodayTag)) {
        mark->setVisible(true);
        mark->setScale(kTodayStartScale);
        mark->runAction(EaseBounceOut::create(ScaleTo::create(kBounceDuration, 1.f)));
    }
    // One full turn a second, repeated until onExit removes the children and their actions.
    if (Node* glow = Utils::getChildByTagRecursive(this, kGlowTag))
        glow->runAction(RepeatForever::create(RotateBy::create(1.f, kGlowTurn)));
}

void DailyRewardDialog::onExit() {
    log(LogLevel::Debug, kTag, "DailyRewardDialog onexit");
    removeAllChildrenWithCleanup(true);
    ColoredNode::onExit();
}

void DailyRewardDialog::onClose(Object*) {
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    // Called last, since the delegate may remove the board.
    if (mDelegate) mDelegate->onDailyRewardClose(this);
}
