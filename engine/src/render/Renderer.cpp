#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderTexture.h"
#include "engine/textures/Texture.h"

namespace engine {

Renderer::Renderer() { stack_.push_back(AffineTransform::identity()); }
Renderer::~Renderer() = default;

void Renderer::beginFrame() {
    ++frames_;
    targets_.clear();
    stack_.assign(1, AffineTransform::identity());
}

void Renderer::endFrame() {}

void Renderer::pushMatrix() { stack_.push_back(stack_.back()); }

void Renderer::popMatrix() {
    if (stack_.size() > 1) stack_.pop_back();
}

void Renderer::multMatrix(const AffineTransform& t) { stack_.back() = t.concat(stack_.back()); }

void Renderer::loadIdentity() { stack_.back() = AffineTransform::identity(); }

void Renderer::drawNode(Node*) { ++drawn_; }

void Renderer::beginRenderTexture(RenderTexture* target) {
    targets_.push_back(target);
    pushMatrix();
    loadIdentity();
}

void Renderer::endRenderTexture(RenderTexture* target) {
    if (targets_.empty() || targets_.back() != target) return;
    targets_.pop_back();
    popMatrix();
}

void Renderer::clearRenderTexture(RenderTexture* target, const Color4F& color) {
    Texture* texture = target ? target->getTexture() : nullptr;
    if (!texture) return;
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    const std::uint8_t px[4] = {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
    std::vector<std::uint8_t>& pixels = texture->pixels();
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) std::copy(px, px + 4, pixels.begin() + i);
    texture->markChanged();
}

}  // namespace engine
