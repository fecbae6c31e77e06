/*
 * Builds, decorates and animates the buttons of the stage lists. The functions keep no state
 * between calls: a button's tag holds its stage index, and dropIn turns that tag back into a grid
 * place, so the tag must not be changed in between. The star and the crown are attached to the
 * button here, while the button, number and title are handed back for the caller to add, or null
 * if they could not be made.
 */
#include "StageGrid.h"

#include "Utils.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/MenuItem.h"

using namespace engine;

namespace {
constexpr const char* kFrame = "stage_frame.png";
constexpr const char* kStar = "star.png";
constexpr const char* kCrownGold = "crown_gold.png";
constexpr const char* kCrownGray = "crown_gray.png";
constexpr float kNumberSize = 40.f;
constexpr float kCrownRise = 45.f;
constexpr float kTimeRise = 39.f;
constexpr float kTimeSize = 13.f;
constexpr float kTitleSize = 70.f;

Point centreOf(Node* node) {
    const Size& size = node->getContentSize();
    return Point(size.width / 2, size.height / 2);
}
}  // namespace

// Index 9 is column 2 of row 1, which gives (349, 290).
Point StageGrid::buildPosition(int index) {
    const int column = index % kColumns, row = index / kColumns;
    return Point(95.f + 127.f * column, 420.f - 130.f * row);
}

// Shares the columns of buildPosition, but its rows start at 450 and lie 125 apart: index 9 rests
// at (349, 325).
Point StageGrid::restPosition(int index) {
    const int column = index % kColumns, row = index / kColumns;
    return Point(95.f + 127.f * column, 450.f - 125.f * row);
}

MenuItemSprite* StageGrid::makeButton(int index, Object* target, SelMenuHandler handler) {
    Sprite* frame = Sprite::createWithSpriteFrameName(kFrame);
    MenuItemSprite* button = MenuItemSprite::create(frame, nullptr, target, handler);
    if (!button) return nullptr;
    button->setTag(index);
    button->setPosition(buildPosition(index));
    return button;
}

void StageGrid::addStar(MenuItemSprite* button) {
    if (Sprite* star = Sprite::createWithSpriteFrameName(kStar)) {
        star->setPosition(centreOf(button));
        button->addChild(star, 0);
    }
}

LabelTTF* StageGrid::makeNumberLabel(MenuItemSprite* button, const std::string& text, const Size& dimensions) {
    LabelTTF* label = LabelTTF::create(text, Utils::getFontName(), kNumberSize, dimensions, TextAlignment::Center,
                                       VerticalTextAlignment::Center);
    if (!label) return nullptr;
    label->setColor(Color3B(0, 0, 0));
    label->setPosition(centreOf(button));
    return label;
}

void StageGrid::dim(MenuItemSprite* button, LabelTTF* number) {
    // Opacity is set through RGBAProtocol, so an image without it is left as it is.
    if (auto* frame = dynamic_cast<RGBAProtocol*>(button->getNormalImage())) frame->setOpacity(kDimmedOpacity);
    if (number) number->setOpacity(kDimmedOpacity);
}

StageGrid::Crown StageGrid::crownFor(bool sessionActive, bool cleared, float own, float best) {
    if (!sessionActive || !cleared || own <= 0) return Crown::None;
    return (own < best || best < 0) ? Crown::Gold : Crown::Gray;
}

StageGrid::Crown StageGrid::addCrown(MenuItemSprite* button, float own, float best) {
    const Crown crown = crownFor(true, true, own, best);
    if (crown == Crown::None) return crown;
    const Point centre = centreOf(button);
    if (Sprite* sprite = Sprite::createWithSpriteFrameName(crown == Crown::Gold ? kCrownGold : kCrownGray)) {
        sprite->setPosition(Point(centre.x, centre.y + kCrownRise));
        button->addChild(sprite, 0);
    }
    // Centred 6 points below the crown's centre and added after it, so the time draws over the
    // crown where they overlap.
    if (LabelTTF* time = LabelTTF::create(Utils::stringFormat("%.1f", own), "Helvetica", kTimeSize)) {
        time->setColor(Color3B(0, 0, 0));
        time->setPosition(Point(centre.x, centre.y + kTimeRise));
        button->addChild(time, 0);
    }
    return crown;
}

std::string StageGrid::crownCountText(int gold, int stages) { return Utils::stringFormat("%d / %d", gold, stages); }

// The third item waits 0.09 s, lands at 0.29 s and is still at 0.39 s. The two bounce moves cancel
// out, leaving it exactly at restPosition. The answer leaves out the 0.3 s of movement after the
// last wait, and is 0 for an empty list.
float StageGrid::dropIn(const std::vector<MenuItem*>& items) {
    float delay = 0;
    for (MenuItem* item : items) {
        delay += kDropStep;
        item->runAction(Sequence::create(DelayTime::create(delay), MoveTo::create(kDropTime, restPosition(item->getTag())),
                                         MoveBy::create(kBounceTime, Point(0, kBounceHeight)),
                                         MoveBy::create(kBounceTime, Point(0, -kBounceHeight))));
    }
    return delay;
}

// Working by bytes cannot split a UTF-8 character, as all bytes of a multi-byte sequence lie
// outside the ASCII range.
std::string StageGrid::upperAscii(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

LabelTTF* StageGrid::makeTitle(const std::string& text, const Color3B& color) {
    LabelTTF* title = LabelTTF::create(upperAscii(text), Utils::getFontName(), kTitleSize, Size(960, 100),
                                       TextAlignment::Center, VerticalTextAlignment::Center);
    if (!title) return nullptr;
    title->setColor(color);
    title->setPosition(Point(568, 580));
    return title;
}
