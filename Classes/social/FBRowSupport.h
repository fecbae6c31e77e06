#pragma once

#include <string>

#include "RZImageSprite.h"
#include "Utils.h"
#include "engine/actions/IntervalActions.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/textures/SpriteFrameCache.h"

// What the friend rows share: the font on entering, the friend's picture in
// the picture member, the clean-up on leaving and the highlight's scaling.
namespace fbrow {

inline constexpr float kHighlightScale = 1.05f;
inline constexpr float kHighlightTime = 0.1f;

// Every direct label child of the row takes the language's font.
inline void takeFont(engine::Node* row) {
    const char* font = Utils::getFontName();
    for (engine::Node* child : row->getChildren())
        if (auto* label = dynamic_cast<engine::LabelTTF*>(child)) label->setFontName(font);
}

// The holder shows only the friend's picture (an empty id asks for nothing).
inline void showFriendPicture(engine::Node* holder, const std::string& fbId) {
    if (!holder) return;
    holder->removeAllChildren();
    RZImageSprite::createWithRZInfo(holder, RZImageSprite::photoUrl(fbId));
}

inline void leave(engine::Node* row) {
    row->unscheduleAllSelectors();
    row->stopAllActions();
    row->setUserObject(nullptr);
}

inline void scaleTo(engine::Node* node, float scale) {
    if (node) node->runAction(engine::ScaleTo::create(kHighlightTime, scale));
}

// A frame missing from the cache leaves the sprite as it is.
inline void showFrame(engine::Sprite* sprite, const std::string& frameName) {
    if (!sprite) return;
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->spriteFrameByName(frameName))
        sprite->setDisplayFrame(frame);
}

inline void setText(engine::LabelTTF* label, const std::string& text) {
    if (label) label->setString(text);
}

// A sprite of the frame in place of the old picture member, added to the row.
template <typename Ref>
inline void replaceWithDefaultPhoto(engine::Node* row, Ref& member) {
    if (!member) return;
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("user.png");
    if (!sprite) return;
    sprite->setPosition(member->getPosition());
    member->removeFromParent();
    row->addChild(sprite);
    member = sprite;
}

}  // namespace fbrow
