/*
 * Keeps the transform and projection stacks, the stack of render targets and the stencil, depth
 * and scissor values that drawing depends on. Changing a projection or one of those values follows
 * a fixed order: flush(), store, apply, so work already queued is drawn with the old value.
 * Setting an equal value returns early and so costs no flush. Both stacks start with one entry and
 * keep at least one, which lets the code read back() without a check.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderTexture.h"
#include "engine/scene/Director.h"
#include "engine/textures/Texture.h"

namespace engine {

Renderer::Renderer() {
    stack_.push_back(AffineTransform::identity());
    projection_.push_back(Mat4::identity());
}

Renderer::~Renderer() = default;

void Renderer::beginFrame() {
    ++frames_;
    // Targets are cleared before defaultProjection() is called below, since that takes its size
    // from the current target if there is one. Anything left on the stacks by an unbalanced push
    // in the last frame is dropped too.
    targets_.clear();
    stack_.assign(1, AffineTransform::identity());
    projection_.assign(1, defaultProjection());
    applyProjection();
}

void Renderer::endFrame() {}

// ---- model-view ----

void Renderer::pushMatrix() { stack_.push_back(stack_.back()); }

void Renderer::popMatrix() {
    // The bottom entry stays, so an extra pop is harmless to later back() calls.
    if (stack_.size() > 1) stack_.pop_back();
}

void Renderer::multMatrix(const AffineTransform& t) { stack_.back() = t.concat(stack_.back()); }

void Renderer::loadIdentity() { stack_.back() = AffineTransform::identity(); }

// ---- projection ----

void Renderer::pushProjection() { projection_.push_back(projection_.back()); }

void Renderer::popProjection() {
    if (projection_.size() <= 1) return;
    flush();
    projection_.pop_back();
    applyProjection();
}

void Renderer::loadProjectionIdentity() { setProjection(Mat4::identity()); }

// The new matrix goes on the right, so it acts on a point before the projection already in place.
void Renderer::multProjection(const Mat4& m) { setProjection(projection_.back() * m); }

void Renderer::setProjection(const Mat4& m) {
    if (projection_.back() == m) return;
    flush();
    projection_.back() = m;
    applyProjection();
}

Mat4 Renderer::defaultProjection() const {
    // Inside a render texture one unit is one pixel of the texture; otherwise the units are those
    // of the design size.
    if (RenderTexture* rt = currentRenderTexture())
        return Mat4::ortho(0, static_cast<float>(rt->getPixelsWide()), 0, static_cast<float>(rt->getPixelsHigh()),
                           -1024, 1024);
    const Size& win = Director::getInstance()->getWinSize();
    return Mat4::ortho(0, win.width, 0, win.height, -1024, 1024);
}

// ---- nodes and render textures ----

void Renderer::drawNode(Node*) { ++drawn_; }

void Renderer::beginRenderTexture(RenderTexture* target) {
    // Flushing before the push sends queued work to the old target. The target must be pushed
    // before defaultProjection() runs, or the projection would be sized for the previous one.
    flush();
    targets_.push_back(target);
    pushMatrix();
    loadIdentity();
    projection_.push_back(defaultProjection());
    applyProjection();
}

void Renderer::endRenderTexture(RenderTexture* target) {
    // Only the innermost target can be ended. A call for another target, or with none active,
    // changes nothing, which keeps the three stacks in step.
    if (targets_.empty() || targets_.back() != target) return;
    // Flushed while the target is still current, so its last queued drawing lands in it.
    flush();
    targets_.pop_back();
    popMatrix();
    if (projection_.size() > 1) projection_.pop_back();
    applyProjection();
}

void Renderer::clearRenderTexture(RenderTexture* target, const Color4F& color) {
    Texture* texture = target ? target->getTexture() : nullptr;
    if (!texture) return;
    // Clamps, scales and rounds: 0.5 becomes 127.5 and then 128, while 1.7 becomes 255.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    const std::uint8_t px[4] = {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
    std::vector<std::uint8_t>& pixels = texture->pixels();
    // Writes whole four-byte pixels. Comparing i + 3 rather than i avoids running past the end of
    // a short buffer, and an empty one is skipped.
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) std::copy(px, px + 4, pixels.begin() + i);
    texture->markChanged();
}

// ---- stencil and depth ----

void Renderer::setStencilTestEnabled(bool on) {
    StencilState s = stencil_;
    s.enabled = on;
    setStencilState(s);
}

void Renderer::setStencilWriteMask(unsigned mask) {
    StencilState s = stencil_;
    s.writeMask = mask;
    setStencilState(s);
}

void Renderer::setStencilFunc(unsigned func, int ref, unsigned valueMask) {
    StencilState s = stencil_;
    s.func = func;
    s.ref = ref;
    s.valueMask = valueMask;
    setStencilState(s);
}

void Renderer::setStencilOp(unsigned fail, unsigned depthFail, unsigned depthPass) {
    StencilState s = stencil_;
    s.fail = fail;
    s.depthFail = depthFail;
    s.depthPass = depthPass;
    setStencilState(s);
}

// The stencil setters each change a copy and come through here, so the comparison sees the whole
// state and several fields changed together cost one flush.
void Renderer::setStencilState(const StencilState& state) {
    if (state == stencil_) return;
    flush();
    stencil_ = state;
    applyStencil();
}

void Renderer::setDepthWriteMask(bool on) {
    if (on == depthWrite_) return;
    flush();
    depthWrite_ = on;
    applyDepthWriteMask();
}

// ---- scissor ----

void Renderer::setScissorEnabled(bool on) {
    if (on == scissorEnabled_) return;
    flush();
    scissorEnabled_ = on;
    applyScissor();
}

void Renderer::setScissorInPoints(float x, float y, float width, float height) {
    Rect r(x, y, width, height);
    if (r == scissor_) return;
    flush();
    scissor_ = r;
    applyScissor();
}

// ---- primitives ----

void Renderer::drawSolidRect(const Point&, const Point&, const Color4F&) { ++primitives_; }

void Renderer::drawLine(const Point&, const Point&) { ++primitives_; }

// Sets the remembered values back to defaults without flushing or applying anything. It is meant
// for when the device state itself has been lost; used at other times, the early returns in the
// setters would compare against values the device does not have.
void Renderer::invalidateState() {
    stencil_ = StencilState();
    depthWrite_ = true;
    scissorEnabled_ = false;
    scissor_ = Rect();
    lineWidth_ = 1.f;
}

}  // namespace engine
