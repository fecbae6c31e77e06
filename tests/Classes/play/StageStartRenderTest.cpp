#include <gtest/gtest.h>

#include <map>
#include <string>

#include "GameLayerTestAccess.h"
#include "PlayRenderFixture.h"
#include "TextBox.h"
#include "Tutorial.h"

using namespace engine;
using LayerAccess = GameLayerTestAccess;

namespace {

using StageStartRenderTest = PlayRenderTest;

// What a player sees before the ball moves, drawn on the content pack's
// catalogue: the scutepi warning, a story line half typed, a stage tutorial.
TEST_F(StageStartRenderTest, TheWarningTheStoryAndTheTutorialAreDrawn) {
    // The warning's band, over a stage with one scutepi.
    std::map<int, std::string> cells;
    for (int column = 0; column < 20; ++column) cells[cellIndex(0, column)] = R"({"type":2})";
    cells[cellIndex(1, 2)] = R"({"type":0})";
    cells[cellIndex(1, 10)] = R"({"type":1})";
    cells[cellIndex(1, 16)] = R"({"type":20})";
    writeStageFile("stage.w1.s2", mapText(cells));
    selectStage(0, 1);
    GameLayer* game = open();
    frames(30);
    ASSERT_NE(LayerAccess::warningNode(game), nullptr);
    const Point band(60, 420);  // in the band, clear of the warning's picture and text
    const Color4B during = pixelOnField(band);
    std::string shot = ::testing::TempDir() + "tumbleroo_scutepi_warning.png";
    ASSERT_TRUE(saveScreenshot(shot));
    RecordProperty("screenshot_warning", shot);
    frames(150);
    ASSERT_EQ(LayerAccess::warningNode(game), nullptr);
    EXPECT_GT(during.r, pixelOnField(band).r + 20) << "the band is drawn in red over the stage";

    // The first stage's first line, half typed.
    selectStage(0, 0);
    game = open();
    TextBox* box = LayerAccess::textBox(game);
    ASSERT_NE(box, nullptr);
    frames(3 * 6);
    EXPECT_EQ(box->mTextLabel->getString(), "Let's ");
    const Color4B panel = framePixel("ccbResources/ui002.png", "textbox_bg.png", 430, -80);
    ASSERT_EQ(panel.a, 255);
    EXPECT_TRUE(testsupport::colourNear(pixelOnField(Point(480 + 430, 320 - 210 - 80)),
                                        Color4B(panel.r, panel.g, panel.b, 255)));
    shot = ::testing::TempDir() + "tumbleroo_text_box.png";
    ASSERT_TRUE(saveScreenshot(shot));
    RecordProperty("screenshot_text_box", shot);

    // A stage tutorial once its done button has come.
    selectStage(0, 3);
    game = open();
    frames(130);
    Tutorial* tutorial = nullptr;
    for (Node* child : game->getChildren())
        if (auto* t = dynamic_cast<Tutorial*>(child)) tutorial = t;
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(tutorial->mBtnDone->isVisible());
    const Color4B done = framePixel("ccbResources/ui002.png", "btn_tutorial_done.png", 0, 20);
    EXPECT_TRUE(testsupport::colourNear(pixelOnField(Point(480, 120 + 20)), Color4B(done.r, done.g, done.b, 255)));
    shot = ::testing::TempDir() + "tumbleroo_stage_tutorial.png";
    ASSERT_TRUE(saveScreenshot(shot));
    RecordProperty("screenshot_tutorial", shot);
}

}  // namespace
