/*
 * Shows part of a sprite according to a percentage. The timer holds a reference to the sprite,
 * takes over its content size and passes colour and opacity on to it. visibleBarRect() works out
 * the part of a bar to show from the percentage, the midpoint and the change rate, whose setters
 * clamp them to their ranges.
 */
#include "engine/nodes/ProgressTimer.h"

#include <algorithm>

#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/Director.h"

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (!sprite) return nullptr;
    auto* p = new ProgressTimer();
    if (!p->initWithSprite(sprite)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

ProgressTimer::~ProgressTimer() { safeRelease(sprite_); }

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    setAnchorPoint(Point(0.5f, 0.5f));
    setShaderProgram(ShaderCache::getInstance()->programForKey(ShaderCache::kPositionTextureColor));
    setSprite(sprite);
    return sprite != nullptr;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    assignRetained(sprite_, sprite);
    // The size is copied now; a later change of the sprite's size is not followed until it is set
    // again.
    setContentSize(sprite_ ? sprite_->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) { percentage_ = std::clamp(percentage, 0.f, 100.f); }

void ProgressTimer::setMidpoint(const Point& midpoint) {
    midpoint_ = Point(std::clamp(midpoint.x, 0.f, 1.f), std::clamp(midpoint.y, 0.f, 1.f));
}

void ProgressTimer::setBarChangeRate(const Point& rate) {
    barChangeRate_ = Point(std::clamp(rate.x, 0.f, 1.f), std::clamp(rate.y, 0.f, 1.f));
}

void ProgressTimer::setColor(const Color3B& color) {
    ColoredNode::setColor(color);
    if (sprite_) sprite_->setColor(color);
}

void ProgressTimer::setOpacity(std::uint8_t opacity) {
    ColoredNode::setOpacity(opacity);
    if (sprite_) sprite_->setOpacity(opacity);
}

Rect ProgressTimer::visibleBarRect() const {
    const Size& size = contentSize_;
    const float alpha = percentage_ / 100.f;
    // An axis that does not change shows whole.
    float w = size.width * (barChangeRate_.x * alpha + (1.f - barChangeRate_.x));
    float h = size.height * (barChangeRate_.y * alpha + (1.f - barChangeRate_.y));
    // The midpoint decides where the hidden part goes. For a 200 by 20 bar at 25 percent with rate
    // (1, 0), w is 50 and h stays 20; midpoint x 0 puts the bar at x 0, and midpoint x 1 at 150.
    float x = (size.width - w) * midpoint_.x;
    float y = (size.height - h) * midpoint_.y;
    return Rect(x, y, w, h);
}

void ProgressTimer::draw() {
    if (sprite_) Director::getInstance()->getRenderer()->drawNode(this);
}

}  // namespace engine
