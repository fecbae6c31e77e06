/*
 * Clips drawing to a mask through the stencil buffer, giving each nesting level one bit of its
 * own. The calls must run in order: begin_before_draw_mask, draw the mask,
 * process_before_draw_child, draw the children, end. Nested clips go between the outer one's
 * second and last step. The static level counter is shared by all instances, while the saved
 * renderer state belongs to each.
 */
#include "NoloStencil.h"

#include "engine/render/Renderer.h"
#include "engine/render/StencilState.h"
#include "engine/scene/Director.h"

using engine::Point;
namespace stencil = engine::stencil;

std::int32_t NoloStencil::g_currentLayer = -1;

namespace {
engine::Renderer* renderer() {
    return engine::Director::getInstance()->getRenderer();
}
}  // namespace

bool NoloStencil::begin_before_draw_mask() {
    began = false;
    // The counter is -1 outside any clip, so the first level is 0. On refusal nothing has been
    // changed and began stays false, which turns the two later steps into no-ops.
    if (g_currentLayer + 1 >= kMaxLayers) return false;
    const std::int32_t level = g_currentLayer + 1;
    // At level 2 the masks are 4 for this level, 3 for the levels below and 7 for both.
    maskLayer = 1u << level;
    maskLayerBelow = maskLayer - 1;
    maskLayerAndBelow = maskLayer | maskLayerBelow;

    engine::Renderer* r = renderer();
    savedStencilWriteMask = r->getStencilWriteMask();
    savedStencilTestEnabled = r->isStencilTestEnabled();
    savedStencilFunc = r->getStencilFunc();
    savedStencilRef = r->getStencilRef();
    savedStencilValueMask = r->getStencilValueMask();
    savedStencilFail = r->getStencilFail();
    savedStencilPassDepthFail = r->getStencilPassDepthFail();
    savedStencilPassDepthPass = r->getStencilPassDepthPass();

    if (!savedStencilTestEnabled) r->setStencilTestEnabled(true);
    // Limits writes to this level's bit, so clearing and drawing this mask leave the outer masks
    // intact.
    r->setStencilWriteMask(maskLayer);
    savedDepthWriteMask = r->getDepthWriteMask();
    if (savedDepthWriteMask) r->setDepthWriteMask(false);

    // Every fragment fails the test, so the quad only zeroes this level's bit.
    r->setStencilFunc(stencil::kNever, static_cast<int>(maskLayer), maskLayer);
    r->setStencilOp(stencil::kZero, stencil::kKeep, stencil::kKeep);
    drawFullScreenQuadClearStencil();
    // The mask drawn next fails the same way and sets the bit instead.
    r->setStencilOp(stencil::kReplace, stencil::kKeep, stencil::kKeep);

    g_currentLayer = level;
    began = true;
    return true;
}

void NoloStencil::process_before_draw_child() {
    if (!began) return;
    engine::Renderer* r = renderer();
    r->setDepthWriteMask(savedDepthWriteMask);
    // A pixel passes only if it lies inside this mask and every outer one: at level 1, both bits
    // of 3 must be set.
    r->setStencilFunc(stencil::kEqual, static_cast<int>(maskLayerAndBelow), maskLayerAndBelow);
    r->setStencilOp(stencil::kKeep, stencil::kKeep, stencil::kKeep);
}

void NoloStencil::end() {
    if (!began) return;
    engine::Renderer* r = renderer();
    // Brings back the enclosing clip's test, so its remaining children are still clipped by it.
    r->setStencilFunc(savedStencilFunc, savedStencilRef, savedStencilValueMask);
    r->setStencilOp(savedStencilFail, savedStencilPassDepthFail, savedStencilPassDepthPass);
    r->setStencilWriteMask(savedStencilWriteMask);
    if (!savedStencilTestEnabled) r->setStencilTestEnabled(false);
    --g_currentLayer;
    began = false;
}

void NoloStencil::drawFullScreenQuadClearStencil() {
    engine::Renderer* r = renderer();
    r->pushMatrix();
    r->loadIdentity();
    r->pushProjection();
    r->loadProjectionIdentity();
    // With both matrices at identity, corners -1 and 1 span the whole viewport wherever the node
    // stands.
    r->drawSolidRect(Point(-1, -1), Point(1, 1), engine::Color4F(1, 1, 1, 1));
    r->popProjection();
    r->popMatrix();
}
