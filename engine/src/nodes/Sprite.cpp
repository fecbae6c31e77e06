/*
 * Draws a rectangle of a texture, either given directly or taken from a sprite frame. The creators
 * pass through the three-argument initWithTexture(), which sets the shader, the texture and the
 * rectangle; a frame then adds its trimming data through setDisplayFrame(). The content size is
 * the untrimmed size, and offsetPosition_ places the trimmed rectangle inside it. The sprite holds
 * a reference to its texture, and the blend function is chosen again whenever a texture is set.
 */
#include "engine/nodes/Sprite.h"

#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/Director.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureCache.h"

namespace engine {

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    Texture* t = TextureCache::getInstance()->addImage(file);
    return t ? createWithTexture(t) : nullptr;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Texture* t = TextureCache::getInstance()->addImage(file);
    return t ? createWithTexture(t, rect) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    if (!texture) return nullptr;
    auto* s = new Sprite();
    if (!s->initWithTexture(texture)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    if (!texture) return nullptr;
    auto* s = new Sprite();
    if (!s->initWithTexture(texture, rect)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    auto* s = new Sprite();
    if (!s->initWithSpriteFrame(frame)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    // An unknown name that yields a null frame gives a null sprite, through the check in
    // createWithSpriteFrame().
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->spriteFrameByName(name));
}

Sprite::~Sprite() { safeRelease(texture_); }

// Goes straight to the longer overload, because the one that takes only a texture refuses null.
// The result is a valid sprite without a texture and with zero size.
bool Sprite::init() { return initWithTexture(nullptr, Rect()); }

bool Sprite::initWithTexture(Texture* texture) {
    if (!texture) return false;
    return initWithTexture(texture, Rect(Point(), texture->getContentSize()));
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    anchorPoint_ = Point(0.5f, 0.5f);
    setShaderProgram(ShaderCache::getInstance()->programForKey(ShaderCache::kPositionTextureColor));
    flipX_ = flipY_ = false;
    setTexture(texture);
    // Passing the rectangle's own size as the untrimmed size means that nothing counts as trimmed.
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    bool ok = initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated());
    // The call above treats the rectangle as the whole image; this one puts in the frame's offset
    // and original size.
    setDisplayFrame(frame);
    return ok;
}

void Sprite::setTexture(Texture* texture) {
    assignRetained(texture_, texture);
    updateBlendFunc();
}

void Sprite::updateBlendFunc() {
    blendFunc_ = (!texture_ || texture_->hasPremultipliedAlpha()) ? BlendFunc::premultiplied() : BlendFunc::straight();
}

bool Sprite::isOpacityModifyRGB() const { return !texture_ || texture_->hasPremultipliedAlpha(); }

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    setContentSize(untrimmedSize);
    // The trimmed rectangle is centred on the untrimmed one, moved by the
    // frame's offset.
    Point relative = unflippedOffset_;
    if (flipX_) relative.x = -relative.x;
    if (flipY_) relative.y = -relative.y;
    // An untrimmed width of 100, a trimmed width of 60 and an offset of 5 give 5 + 20 = 25.
    // Flipped in x, the offset becomes -5 and the result 15.
    offsetPosition_.x = relative.x + (untrimmedSize.width - rect.size.width) / 2.f;
    offsetPosition_.y = relative.y + (untrimmedSize.height - rect.size.height) / 2.f;
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    Ref keep(frame);
    // Must come before setTextureRect(), which reads this offset to place the rectangle.
    unflippedOffset_ = frame->getOffset();
    // Setting a texture also resets the blend function, so frames that share the current texture
    // leave the blend as it is.
    if (frame->getTexture() != texture_) setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

SpriteFrame* Sprite::displayFrame() const {
    // Each call builds a frame from the current state, with the content size as the original size.
    return SpriteFrame::create(texture_, rect_, rectRotated_, unflippedOffset_, contentSize_);
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    // Only the texture and the rectangle are compared; frames that differ just in offset, rotation
    // or original size count as the same.
    return frame && frame->getTexture() == texture_ && frame->getRect() == rect_;
}

void Sprite::draw() { Director::getInstance()->getRenderer()->drawNode(this); }

}  // namespace engine
