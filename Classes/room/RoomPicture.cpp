/*
 * Swaps a sprite's picture by frame name and scales a node down into a box; a caller doing both
 * swaps first, because the fit measures the node's content size when called.
 */
#include "RoomPicture.h"

#include <algorithm>

#include "engine/nodes/Sprite.h"
#include "engine/textures/SpriteFrameCache.h"

using namespace engine;

bool RoomPicture::setFrame(Node* node, const std::string& frameName) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(frameName);
    if (!sprite || !frame) return false;
    sprite->setDisplayFrame(frame);
    return true;
}

void RoomPicture::shrinkToFit(Node* node, float width, float height) {
    if (!node) return;
    const Size size = node->getContentSize();
    float factor = 1.f;
    // A side of zero is skipped, which avoids a division by zero.
    if (size.width > 0) factor = std::min(factor, width / size.width);
    if (size.height > 0) factor = std::min(factor, height / size.height);
    if (factor < 1.f) node->setScale(factor);
}
