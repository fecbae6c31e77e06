#include <gtest/gtest.h>

#include <memory>

#include "CashItemCell.h"
#include "ListPanelRenderFixture.h"

using namespace engine;
using testsupport::colourNear;
using testsupport::launcherFrames;

namespace {

const Color4B kGreen(0, 200, 0, 255);
const Color4B kRed(255, 0, 0, 255);
constexpr const char* kPanelFrame = "bg_buy.png";
constexpr const char* kIconFrame = "diamond_5.png";

// The open diamond shop, its panel picture solid green and the free-diamond
// icon solid red.
class DiamondShopRenderTest : public testsupport::ListPanelRenderTest {
protected:
    std::vector<SolidFrame> solidFrames() const override {
        return {{kPanelFrame, kGreen, 480, 260}, {kIconFrame, kRed, 96, 96}};
    }
    std::vector<const char*> sheets() const override { return {"ccbResources/ui001.plist", "ccbResources/ui007.plist"}; }
};

}  // namespace

TEST_F(DiamondShopRenderTest, TheOpenShopDimsTheMenuAndDrawsItsPanelAndRows) {
    testsupport::PanelMenu* layer = openPanelMenu();
    ASSERT_NE(layer, nullptr);
    launcherFrames(2);
    const Color4B corner = gl()->readPixel(4, 636);

    layer->onBuy(nullptr);
    launcherFrames(2);

    // Over the corner, far from the panel: the menu seen through the dim
    // colour at 204 / 255 (the colour channels; the target's alpha is not
    // the point).
    const Color4B dimmed = gl()->readPixel(4, 636);
    auto blend = [](int dim, int under) { return static_cast<std::uint8_t>((dim * 204 + under * 51) / 255); };
    EXPECT_TRUE(colourNear(dimmed, Color4B(blend(208, corner.r), blend(233, corner.g), blend(244, corner.b), dimmed.a), 8))
        << int(dimmed.r) << "," << int(dimmed.g) << "," << int(dimmed.b);

    // The panel picture, twice its size around (568, 320), beside the table.
    EXPECT_TRUE(colourNear(gl()->readPixel(100, 320), kGreen, 8));
    EXPECT_TRUE(colourNear(gl()->readPixel(1036, 80), kGreen, 8));
    EXPECT_FALSE(colourNear(gl()->readPixel(60, 320), kGreen, 40)) << "past its left edge";

    // The free-diamond row's icon where the cell stands.
    CashItemCell* free = nullptr;
    if (TableCell* row = layer->mListTable->cellAtIndex(0))
        free = dynamic_cast<CashItemCell*>(row->getChildByTag(MAINMENU_CELL_TAG_CASH));
    ASSERT_NE(free, nullptr);
    const Point icon = free->getIconImage()->convertToWorldSpace(Point(48, 30));
    EXPECT_TRUE(colourNear(gl()->readPixel(static_cast<int>(icon.x), static_cast<int>(icon.y)), kRed, 8));

    // Closed, the corner is as it was.
    layer->onCloseTableView(nullptr);
    launcherFrames(2);
    EXPECT_TRUE(colourNear(gl()->readPixel(4, 636), corner, 4));
}
