#include <gtest/gtest.h>

#include <cmath>

#include "EditorFixture.h"
#include "PlayRenderFixture.h"

using namespace engine;

namespace {

class EditorRenderTest : public EditorTestBase<PlayRenderTest> {
protected:
    // The pixel under a point of the editor layer, as drawn last.
    Color4B pixelOnEditor(const Point& point) const {
        const Point design = editor->convertToWorldSpace(point);
        return gl()->readPixel(static_cast<int>(std::floor(design.x)), static_cast<int>(std::floor(design.y)));
    }
    Color4B pixelOnCell(int row, int column) const {
        return pixelOnEditor(Utils::getOriginForGrid(row, column, true));
    }
    // The colour as the screenshot shows it (no alpha).
    static ::testing::AssertionResult rgbNear(const Color4B& got, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return testsupport::colourNear(got, Color4B(r, g, b, got.a), 4);
    }
};

TEST_F(EditorRenderTest, APaletteARouteAWarpTargetAndASpikeBaseAreDrawn) {
    giveMap(map({{0, "{\"type\":0}"},
                 {1, "{\"type\":1}"},
                 {3 * 20 + 2, "{\"type\":12,\"start_point_row\":3,\"start_point_col\":2,\"end_point_row\":3,"
                              "\"end_point_col\":6}"},
                 {6 * 20 + 2, "{\"type\":21,\"start_point_row\":6,\"start_point_col\":2,\"end_point_row\":6,"
                              "\"end_point_col\":9}"},
                 {8 * 20 + 4, "{\"type\":25,\"delay\":1}"}}));
    openEditor();
    frame();

    // Over the cleared screen: a red route square, the blue warp target.
    EXPECT_TRUE(rgbNear(pixelOnCell(3, 4), 80, 0, 0)) << "route";
    EXPECT_TRUE(rgbNear(pixelOnCell(6, 9), 0, 0, 80)) << "warp target";
    EXPECT_TRUE(rgbNear(pixelOnCell(5, 9), 0, 0, 0)) << "nothing beside it";
    // The mover's picture covers its green start square; the spike covers its base.
    for (const GridPoint& drawn : {GridPoint(3, 2), GridPoint(8, 4), GridPoint(0, 0)}) {
        const Color4B p = pixelOnCell(drawn.first, drawn.second);
        EXPECT_GT(p.r + p.g + p.b, 60) << drawn.first << "," << drawn.second;
        EXPECT_FALSE(rgbNear(p, 0, 80, 0));
    }
    // A palette item below the grid.
    const Color4B item = pixelOnEditor(Point(89, 30));
    EXPECT_GT(item.r + item.g + item.b, 60);

    const std::string shot = ::testing::TempDir() + "tumbleroo_editor.png";
    ASSERT_TRUE(saveScreenshot(shot));
    RecordProperty("screenshot", shot);
}

TEST_F(EditorRenderTest, TheScreenDrawsItsGridLinesOverTheBackground) {
    giveMap(map({{0 * 20 + 2, "{\"type\":0}"},
                 {0 * 20 + 17, "{\"type\":1}"},
                 {2 * 20 + 3, "{\"type\":15,\"interval\":2,\"fire_direction\":1}"},
                 {4 * 20 + 6, "{\"type\":5}"},
                 {7 * 20 + 2, "{\"type\":13,\"start_point_row\":7,\"start_point_col\":2,\"end_point_row\":7,"
                              "\"end_point_col\":6}"}}));
    ASSERT_NE(openScreen(), nullptr);
    frames(30);

    // Row 9 is empty: its first line against the middle of its first cell.
    const float y = Utils::getOriginForGrid(9, 0, true).y;
    const Color4B line = pixelOnEditor(Point(96, y));
    const Color4B cell = pixelOnEditor(Point(115.2f, y));
    EXPECT_GT(line.r + line.g + line.b, cell.r + cell.g + cell.b + 60) << "the line is lighter";
    const Color4B across = pixelOnEditor(Point(300, 64 + 38.4f * 6));
    const Color4B beside = pixelOnEditor(Point(300, 64 + 38.4f * 6 + 10));
    EXPECT_GT(across.r + across.g + across.b, beside.r + beside.g + beside.b + 60) << "a row line too";

    const std::string shot = ::testing::TempDir() + "tumbleroo_editor_screen.png";
    ASSERT_TRUE(saveScreenshot(shot));
    RecordProperty("screenshot", shot);
}

}  // namespace
