#include "engine/render/Renderer.h"

namespace engine {

Renderer::Renderer() { stack_.push_back(AffineTransform::identity()); }
Renderer::~Renderer() = default;

void Renderer::beginFrame() {
    ++frames_;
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

}  // namespace engine
