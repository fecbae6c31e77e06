#include <gtest/gtest.h>

#include <map>
#include <string>

#include "GameLayerTestAccess.h"
#include "PauseMenu.h"
#include "PlayRenderFixture.h"
#include "engine/platform/UserDefault.h"

using namespace engine;
using LayerAccess = GameLayerTestAccess;

namespace {

using PauseMenuRenderTest = PlayRenderTest;

// The pause menu over a stage of the content pack's catalogue, in its items
// view and in its diamond-shop view.
TEST_F(PauseMenuRenderTest, BothViewsAreDrawn) {
    std::map<int, std::string> cells;
    for (int column = 0; column < 20; ++column) cells[cellIndex(0, column)] = R"({"type":2})";
    cells[cellIndex(1, 2)] = R"({"type":0})";
    cells[cellIndex(1, 16)] = R"({"type":1})";
    writeStageFile("stage.w1.s2", mapText(cells));
    selectStage(0, 1);
    GameLayer* game = open();
    for (int i = 0; i < 300 && LayerAccess::gameState(game) != STATE_PLAYING; ++i) frame();
    game->onPause(nullptr);
    PauseMenu* menu = LayerAccess::pauseMenu(game);
    ASSERT_NE(menu, nullptr);
    frame();

    // A corner of the first row's panel (the row's origin is at (92, 205)
    // of its 192 x 205 slot, the list's lower left corner at (40, 45) of the
    // field, the panel's middle 102 below the row's origin).
    const Point rowPanel(40 + 92, 45 + 205 - 102);
    const Point probe(rowPanel.x + 75, rowPanel.y + 85);
    const Color4B panel = framePixel("ccbResources/ui001.png", "gameitem_bg.png", 75, 85);
    ASSERT_EQ(panel.a, 255);
    EXPECT_TRUE(testsupport::colourNear(pixelOnField(probe), Color4B(panel.r, panel.g, panel.b, 255)));
    std::string shot = ::testing::TempDir() + "tumbleroo_pause_items.png";
    ASSERT_TRUE(saveScreenshot(shot));
    RecordProperty("screenshot_items", shot);

    // The shop's rows have no panel: the menu's own shows there.
    menu->onBuyCloseBtn(nullptr);
    frame();
    const Color4B back = framePixel("ccbResources/ui001.png", "pause_bg.png", static_cast<int>(probe.x - 480),
                                    static_cast<int>(probe.y - 320));
    EXPECT_TRUE(testsupport::colourNear(pixelOnField(probe), Color4B(back.r, back.g, back.b, 255)));
    shot = ::testing::TempDir() + "tumbleroo_pause_shop.png";
    ASSERT_TRUE(saveScreenshot(shot));
    RecordProperty("screenshot_shop", shot);
}

}  // namespace
