/*
 * Marks the layer's rectangle in the stencil, draws the children against that mark, and tests
 * points against the same bounds.
 */
#include "NoloClipLayer.h"

#include "NoloScrollView.h"
#include "NoloStencil.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

using engine::Point;
using engine::Rect;

NoloClipLayer* NoloClipLayer::create() {
    return engine::createAutoreleased<NoloClipLayer>();
}

Rect NoloClipLayer::getViewRect() const {
    return NoloScrollView::viewRectOf(this, getContentSize());
}

bool NoloClipLayer::checkClipped(const Point& p) const {
    const engine::Size& size = getContentSize();
    if (hasClippingArea() && !Rect(0, 0, size.width, size.height).containsPoint(p)) return true;
    return Node::checkClipped(p);
}

void NoloClipLayer::visit() {
    if (!isVisible()) return;
    NoloStencil stencil;
    // Without a free level, nothing is drawn and end is not called.
    if (!stencil.begin_before_draw_mask()) return;

    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    renderer->pushMatrix();
    renderer->multMatrix(nodeToParentTransform());
    const engine::Size& size = getContentSize();
    renderer->drawSolidRect(Point(0, 0), Point(size.width, size.height), engine::Color4F(1, 1, 1, 1));
    stencil.process_before_draw_child();
    // Called by class name because this class's own draw is empty, which keeps the visit below
    // from painting the colour again.
    if (useBackgroundColor) LayerColor::draw();
    renderer->popMatrix();

    LayerColor::visit();
    stencil.end();
}
