/*
 * Lets a scene be drawn into a texture, which a vertically flipped sprite then shows like any
 * other node. begin() makes this object the renderer's current target and end() gives the previous
 * one back, with rendering_ guarding against unpaired calls. The sprite owns the way to the
 * texture, so size, pixels and saving all go through getTexture(). The sprite is held beside the
 * child list, so lifecycle calls and drawing are passed on to it by hand.
 */
#include "engine/render/RenderTexture.h"

#include "engine/nodes/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture.h"

namespace engine {

namespace {
// Looked up on each call rather than stored, because the Director can swap its renderer while
// render textures are alive.
Renderer* renderer() { return Director::getInstance()->getRenderer(); }
}  // namespace

RenderTexture* RenderTexture::create(int width, int height, PixelFormat format, DepthStencilFormat depthStencil) {
    auto* rt = new RenderTexture();
    if (!rt->initWithSize(width, height, format, depthStencil)) {
        delete rt;
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

RenderTexture::~RenderTexture() {
    // The renderer keeps a plain pointer to its current target, so a target destroyed between
    // begin() and end() has to be taken off first.
    if (rendering_) renderer()->endRenderTexture(this);
    safeRelease(sprite_);
}

// The texture is created from the size alone. The format is just recorded, and clear() later uses
// it to decide whether alpha counts.
bool RenderTexture::initWithSize(int width, int height, PixelFormat format, DepthStencilFormat depthStencil) {
    Texture* texture = Texture::createEmpty(width, height);
    if (!texture) return false;
    format_ = format;
    depthStencil_ = depthStencil;
    assignRetained(sprite_, Sprite::createWithTexture(texture));
    // Framebuffer rows run from the bottom.
    sprite_->setFlipY(true);
    setContentSize(texture->getContentSize());
    return true;
}

// Null until initWithSize() has succeeded, in which case both pixel sizes read as 0.
Texture* RenderTexture::getTexture() const { return sprite_ ? sprite_->getTexture() : nullptr; }
int RenderTexture::getPixelsWide() const { return getTexture() ? getTexture()->getPixelsWide() : 0; }
int RenderTexture::getPixelsHigh() const { return getTexture() ? getTexture()->getPixelsHigh() : 0; }

void RenderTexture::begin() {
    // A second begin() before end() does nothing, so the renderer gets one push for one later pop.
    if (rendering_) return;
    rendering_ = true;
    renderer()->beginRenderTexture(this);
}

// If drawing has already begun, begin() returns at once but the clear still happens.
void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depth) {
    // Stored before the clear is issued, and kept for later clears until another overload sets it.
    clearDepth_ = depth;
    beginWithClear(r, g, b, a);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depth, int stencil) {
    clearDepth_ = depth;
    clearStencil_ = stencil;
    beginWithClear(r, g, b, a);
}

void RenderTexture::end() {
    if (!rendering_) return;
    rendering_ = false;
    renderer()->endRenderTexture(this);
}

void RenderTexture::clear(float r, float g, float b, float a) {
    // Without an alpha channel the picture is opaque.
    if (format_ == PixelFormat::RGB888 || format_ == PixelFormat::RGB565) a = 1.f;
    renderer()->clearRenderTexture(this, Color4F(r, g, b, a));
}

bool RenderTexture::getImage(Image& out) const {
    Texture* texture = getTexture();
    if (!texture) return false;
    // Brings the texture's pixels up to date with what was drawn before they are read below.
    renderer()->syncRenderTexture(const_cast<RenderTexture*>(this));
    const int w = texture->getPixelsWide();
    const int h = texture->getPixelsHigh();
    const std::vector<std::uint8_t>& src = texture->getPixels();
    std::vector<std::uint8_t> upright(src.size());
    // Four bytes per pixel, widened before multiplying so that the row offsets are computed in
    // size_t rather than int.
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    // Reverses the row order. With h = 3, y = 0 copies source row 2, y = 1 copies row 1 and y = 2
    // copies row 0. The source must hold w * h * 4 bytes.
    for (int y = 0; y < h; ++y)
        std::copy(src.begin() + static_cast<std::size_t>(h - 1 - y) * row,
                  src.begin() + static_cast<std::size_t>(h - y) * row, upright.begin() + y * row);
    // Drawing blends premultiplied, so the picture is; PNGs are written
    // straight.
    return out.initWithRGBA(w, h, std::move(upright), true, texture->hasPremultipliedAlpha());
}

bool RenderTexture::saveToFile(const std::string& path, bool withAlpha) const {
    if (path.empty()) return false;
    Image image;
    if (!getImage(image)) return false;
    // A path starting with a slash is used as it is. Anything else, such as shot.png, is appended
    // to the writable directory.
    const std::string full = path[0] == '/' ? path : FileUtils::getInstance()->getWritablePath() + path;
    return image.saveToPNG(full, withAlpha);
}

void RenderTexture::onEnter() {
    Node::onEnter();
    // The running check keeps the sprite from being entered twice.
    if (sprite_ && !sprite_->isRunning()) sprite_->onEnter();
}

// Mirrors onEnter(): the sprite leaves before the node itself does.
void RenderTexture::onExit() {
    if (sprite_ && sprite_->isRunning()) sprite_->onExit();
    Node::onExit();
}

void RenderTexture::cleanup() {
    if (sprite_) sprite_->cleanup();
    Node::cleanup();
}

// The sprite comes first, so children appear on top of the picture. They are drawn to whatever
// target is current, not into this texture.
void RenderTexture::visit() {
    if (!visible_) return;
    Renderer* r = renderer();
    r->pushMatrix();
    r->multMatrix(nodeToParentTransform());
    if (sprite_) sprite_->visit();
    for (Node* child : children_) child->visit();
    r->popMatrix();
}

}  // namespace engine
