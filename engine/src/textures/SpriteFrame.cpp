/*
 * Builds and copies sprite frames, each a rectangle of a texture with rotation, offset and
 * original size. The texture is held by reference through setTexture and let go in the destructor.
 */
#include "engine/textures/SpriteFrame.h"

#include "engine/textures/Texture.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
    // Without trim data the frame counts as unrotated, and its original size is that of the
    // rectangle.
    return create(texture, rect, false, Point(), rect.size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, const Point& offset,
                                 const Size& originalSize) {
    auto* f = new SpriteFrame();
    f->setTexture(texture);
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    f->originalSize_ = originalSize;
    f->autorelease();
    return f;
}

SpriteFrame::~SpriteFrame() { safeRelease(texture_); }

void SpriteFrame::setTexture(Texture* texture) { assignRetained(texture_, texture); }

Object* SpriteFrame::copy(CopyZone* zone) const {
    SpriteFrame* into = zone && zone->target ? dynamic_cast<SpriteFrame*>(zone->target) : nullptr;
    if (!into) into = new SpriteFrame();
    // Copying onto itself is skipped, and a zone target of another type gets a new frame instead.
    if (into != this) {
        into->setTexture(texture_);
        into->rect_ = rect_;
        into->rotated_ = rotated_;
        into->offset_ = offset_;
        into->originalSize_ = originalSize_;
    }
    return into;
}

}  // namespace engine
