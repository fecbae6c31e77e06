/*
 * Opens a stage, runs it for a fixed number of frames and compares single pixels of the drawn
 * field with pixels read from the sprite sheets, so a node that exists but is not drawn fails. One
 * test looks at a bullet in flight, the other at two popups over the stage. A sheet pixel must be
 * opaque before it is used, because a translucent one would blend with what lies behind it. Each
 * picture is also saved as a screenshot, its path recorded as a test property.
 */
#include <gtest/gtest.h>

#include <string>

#include "Bullet.h"
#include "DataManager.h"
#include "PlayRenderFixture.h"

using namespace engine;

namespace {

using TileStageRenderTest = PlayRenderTest;

TEST_F(TileStageRenderTest, ABulletInFlightIsDrawn) {
    selectStage(0, 7);
    ASSERT_EQ(dm->getUidForStage(0, 7), "stage.w1.s8");
    GameLayer* game = open();
    ASSERT_NE(game, nullptr);
    frames(180);

    // The one furthest out of the cannon.
    Bullet* flying = nullptr;
    // The null check lets the first bullet in; after that a larger x replaces it.
    for (GameObject* o : objects())
        if (auto* b = dynamic_cast<Bullet*>(o))
            if (!flying || b->getPositionX() > flying->getPositionX()) flying = b;
    ASSERT_NE(flying, nullptr) << "the cannon has fired";
    ASSERT_GT(flying->getPositionX(), 200);
    const Color4B colour = framePixel("ccbResources/ui001.png", "bullet.png");
    ASSERT_EQ(colour.a, 255);
    EXPECT_TRUE(testsupport::colourNear(pixelOnField(flying->getPosition()), Color4B(colour.r, colour.g, colour.b, 255)));
    // 48 points higher the colour must be gone, otherwise a field filled with it would pass the
    // check above.
    EXPECT_FALSE(testsupport::colourNear(pixelOnField(flying->getPosition() + Point(0, 48)),
                                         Color4B(colour.r, colour.g, colour.b, 255)))
        << "only where the bullet is";

    const std::string shot = ::testing::TempDir() + "tumbleroo_tile_stage.png";
    ASSERT_TRUE(saveScreenshot(shot));
    RecordProperty("screenshot", shot);
    Image saved;
    ASSERT_TRUE(saved.initWithFile(shot));
    EXPECT_EQ(saved.getWidth(), 1136);
    EXPECT_EQ(saved.getHeight(), 640);
}

// The stage's popups drawn over it: their panel where no text or button is.
TEST_F(TileStageRenderTest, TheResultAndRewardDialogsAreDrawnOverTheStage) {
    selectStage(0, 7);
    GameLayer* game = open();
    ASSERT_NE(game, nullptr);
    frames(60);
    struct Popup {
        const char* what;
        const char* frame;
        Point offset;  // from the popup's centre, clear of its texts and buttons
        const char* shot;
    };
    const Popup popups[] = {
        {"result", "result_dialog_bg.png", Point(-290, -160), "tumbleroo_result_dialog.png"},
        {"reward", "reward_dialog_bg.png", Point(200, 100), "tumbleroo_reward_dialog.png"},
    };
    for (const Popup& p : popups) {
        SCOPED_TRACE(p.what);
        if (std::string(p.what) == "result")
            game->showGameResultDialog(true);
        else
            game->showRoomItemRewardDialog("trophy1");
        // Past the opening bounce.
        frames(100);
        // The same offset picks the pixel in the frame and the point on the field: for the result
        // popup (480, 320) + (-290, -160) gives (190, 160).
        const Color4B panel = framePixel("ccbResources/ui002.png", p.frame, static_cast<int>(p.offset.x),
                                         static_cast<int>(p.offset.y));
        ASSERT_EQ(panel.a, 255);
        EXPECT_TRUE(testsupport::colourNear(pixelOnField(Point(480, 320) + p.offset),
                                            Color4B(panel.r, panel.g, panel.b, 255)));
        const std::string shot = ::testing::TempDir() + p.shot;
        ASSERT_TRUE(saveScreenshot(shot));
        RecordProperty(std::string("screenshot_") + p.what, shot);
        // The blocker goes too, so the next popup is drawn over the bare stage.
        for (int tag : {TAG_RESULT_DIALOG, TAG_RESULT_BLOCKER, TAG_ITEM_REWARD_DIALOG})
            game->removeChildByTag(tag, true);
    }
}

}  // namespace
