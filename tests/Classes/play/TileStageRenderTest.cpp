#include <gtest/gtest.h>

#include <string>

#include "Bullet.h"
#include "DataManager.h"
#include "PlayRenderFixture.h"
#include "engine/textures/SpriteFrameCache.h"

using namespace engine;

namespace {

using TileStageRenderTest = PlayRenderTest;

// The colour in the middle of a frame of a sheet.
Color4B frameCentre(const std::string& sheet, const std::string& frame) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->spriteFrameByName(frame);
    Image image;
    if (!f || !image.initWithFile(sheet)) return Color4B(0, 0, 0, 0);
    const Rect& r = f->getRectInPixels();
    const int x = static_cast<int>(r.getMidX());
    const int y = static_cast<int>(r.getMidY());
    const std::uint8_t* p = &image.getData()[(static_cast<std::size_t>(y) * image.getWidth() + x) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

TEST_F(TileStageRenderTest, ABulletInFlightIsDrawn) {
    selectStage(0, 7);
    ASSERT_EQ(dm->getUidForStage(0, 7), "stage.w1.s8");
    GameLayer* game = open();
    ASSERT_NE(game, nullptr);
    frames(180);

    // The one furthest out of the cannon.
    Bullet* flying = nullptr;
    for (GameObject* o : objects())
        if (auto* b = dynamic_cast<Bullet*>(o))
            if (!flying || b->getPositionX() > flying->getPositionX()) flying = b;
    ASSERT_NE(flying, nullptr) << "the cannon has fired";
    ASSERT_GT(flying->getPositionX(), 200);
    const Color4B colour = frameCentre("ccbResources/ui001.png", "bullet.png");
    ASSERT_EQ(colour.a, 255);
    EXPECT_TRUE(testsupport::colourNear(pixelOnField(flying->getPosition()), Color4B(colour.r, colour.g, colour.b, 255)));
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

}  // namespace
