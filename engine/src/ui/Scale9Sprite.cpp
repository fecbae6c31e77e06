/*
 * Divides a sprite frame into a grid of nine parts and works out where each part lies in the frame
 * and in the node, so that the corners keep their size while the node stretches. The cap insets
 * mark the middle part; columns() and rows() turn them into cut lines, which partSource and
 * partDestination share. Nothing is cached: the parts are computed from the current frame, insets
 * and content size on each call, so the setters have nothing to invalidate.
 */
#include "engine/ui/Scale9Sprite.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/Director.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureCache.h"

namespace engine {

Scale9Sprite* Scale9Sprite::create() { return createAutoreleased<Scale9Sprite>(); }

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return nullptr;
    auto* s = new Scale9Sprite();
    if (!s->initWithSpriteFrame(frame, capInsets)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    // A name that yields a null frame needs no check here, as createWithSpriteFrame returns null
    // for it.
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->spriteFrameByName(name), capInsets);
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    Texture* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return nullptr;
    // A rectangle without a positive width and height stands for the whole texture.
    Rect r = rect.size.width > 0 && rect.size.height > 0 ? rect : Rect(Point(), texture->getContentSize());
    return createWithSpriteFrame(SpriteFrame::create(texture, r), capInsets);
}

Scale9Sprite::~Scale9Sprite() { safeRelease(frame_); }

bool Scale9Sprite::init() {
    setAnchorPoint(Point(0.5f, 0.5f));
    setShaderProgram(ShaderCache::getInstance()->programForKey(ShaderCache::kPositionTextureColor));
    return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    init();
    capInsets_ = capInsets;
    setSpriteFrame(frame);
    // A null frame makes the initialisation fail, and the factory then deletes the sprite.
    return frame != nullptr;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    assignRetained(frame_, frame);
    // The node follows the frame's size until a preferred size with both sides positive is set.
    // The base method is called directly because this class's setContentSize would record the size
    // as preferred, and later frames would then no longer resize the node.
    if (preferredSize_.width <= 0 || preferredSize_.height <= 0) ColoredNode::setContentSize(getOriginalSize());
}

Texture* Scale9Sprite::getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }

Size Scale9Sprite::getOriginalSize() const { return frame_ ? frame_->getOriginalSize() : Size(); }

void Scale9Sprite::setPreferredSize(const Size& size) {
    preferredSize_ = size;
    ColoredNode::setContentSize(size);
}

void Scale9Sprite::setContentSize(const Size& size) {
    preferredSize_ = size;
    ColoredNode::setContentSize(size);
}

// Stored as given; columns() and rows() limit the values to the frame when they are used.
void Scale9Sprite::setCapInsets(const Rect& insets) { capInsets_ = insets; }

Rect Scale9Sprite::getEffectiveCapInsets() const {
    Size original = getOriginalSize();
    // An all-zero rectangle means no insets were chosen, and the middle third is used: a 30 by 60
    // frame gives (10, 20, 10, 20).
    if (capInsets_ == Rect()) return Rect(original.width / 3.f, original.height / 3.f, original.width / 3.f,
                                          original.height / 3.f);
    return capInsets_;
}

float Scale9Sprite::getInsetRight() const {
    return getOriginalSize().width - getEffectiveCapInsets().getMaxX();
}

float Scale9Sprite::getInsetTop() const { return getOriginalSize().height - getEffectiveCapInsets().getMaxY(); }

std::array<float, 4> Scale9Sprite::columns() const {
    Rect c = getEffectiveCapInsets();
    float w = getOriginalSize().width;
    // The four cuts bound three columns. Clamping keeps insets that reach past the frame from
    // addressing pixels outside it; the column concerned just becomes narrower or empty.
    return {0.f, std::clamp(c.getMinX(), 0.f, w), std::clamp(c.getMaxX(), 0.f, w), w};
}

std::array<float, 4> Scale9Sprite::rows() const {
    Rect c = getEffectiveCapInsets();
    float h = getOriginalSize().height;
    return {0.f, std::clamp(c.getMinY(), 0.f, h), std::clamp(c.getMaxY(), 0.f, h), h};
}

Rect Scale9Sprite::partSource(Part part) const {
    auto xs = columns();
    auto ys = rows();
    // Parts are numbered row by row, three to a row, so the order of the enum matters. Value 5
    // gives column 2 and row 1; with the 30 by 60 frame cut in thirds that is Rect(20, 20, 10,
    // 20).
    int col = static_cast<int>(part) % 3;
    int row = static_cast<int>(part) / 3;
    return Rect(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]);
}

Rect Scale9Sprite::partDestination(Part part) const {
    auto xs = columns();
    auto ys = rows();
    const Size& size = getContentSize();
    // The corners keep their size; when the node is smaller than both
    // corners together they shrink in proportion.
    auto edges = [](const std::array<float, 4>& src, float total) {
        float head = src[1], tail = src[3] - src[2];
        float fixed = head + tail;
        // With cuts 0, 10, 20, 30 and a total of 100 the result is 0, 10, 90, 100. With a total of
        // 10 the two ends of 10 shrink to 5 each and the middle is empty. The test for a positive
        // sum prevents a division by zero.
        if (fixed > total && fixed > 0) {
            head = head * total / fixed;
            tail = tail * total / fixed;
        }
        return std::array<float, 4>{0.f, head, total - tail, total};
    };
    auto dx = edges(xs, size.width);
    auto dy = edges(ys, size.height);
    int col = static_cast<int>(part) % 3;
    int row = static_cast<int>(part) / 3;
    return Rect(dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]);
}

void Scale9Sprite::draw() { Director::getInstance()->getRenderer()->drawNode(this); }

}  // namespace engine
