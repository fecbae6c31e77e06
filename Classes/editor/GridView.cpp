/*
 * Draws the editor's grid as straight lines computed from a fixed origin, cell size and cell
 * counts, then lets the base layer draw.
 */
#include "GridView.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace {

constexpr float kLeft = 96.f;
constexpr float kBottom = 64.f;
constexpr float kCell = 38.4f;
constexpr int kColumns = 20;
constexpr int kRows = 13;

}  // namespace

GridView* GridView::create() {
    return createAutoreleased<GridView>();
}

void GridView::draw() {
    if (Renderer* renderer = Director::getInstance()->getRenderer()) {
        renderer->setLineWidth(2.f);
        renderer->setDrawColor(Color4B(255, 255, 255, 100));
        // The far edges are 64 + 38.4 * 13 = 563.2 for the top and 96 + 38.4 * 20 = 864 for the
        // right.
        const float top = kBottom + kCell * static_cast<float>(kRows);
        const float right = kLeft + kCell * static_cast<float>(kColumns);
        // The bound is inclusive because 20 cells need 21 lines; the last one closes the right
        // edge.
        for (int i = 0; i <= kColumns; ++i) {
            const float x = kLeft + kCell * static_cast<float>(i);
            renderer->drawLine(Point(x, kBottom), Point(x, top));
        }
        for (int j = 0; j <= kRows; ++j) {
            const float y = kBottom + kCell * static_cast<float>(j);
            renderer->drawLine(Point(kLeft, y), Point(right, y));
        }
    }
    Layer::draw();
}
