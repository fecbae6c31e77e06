/*
 * Checks what reaches the screen rather than what the nodes report: the menu, the mine entry
 * dialog and a mine step are drawn with the GL renderer and single pixels are read back. A test
 * fills the catalogue first, then opens the menu and advances the launcher, because the pixels
 * belong to the last frame drawn. Colours are compared with a tolerance or with a neighbouring
 * point, never with a stored picture. The PNG files saved on the way are for a person to look at.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EnterMineDialog.h"
#include "MineLayer.h"
#include "SpecialWorldMenuFixture.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/textures/Image.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture.h"
#include "support/GLTest.h"

using namespace engine;
using testsupport::colourNear;
using testsupport::launcherAdvance;

namespace {

const Color4B kGreen(0, 200, 0, 255);
constexpr const char* kButtonFrame = "btn_eventworld.png";
constexpr const char* kButtonSheet = "ccbResources/ui004.plist";

// The special-world menu drawn with the GL renderer on the shared headless
// context, 1136 x 640 pixels, with the stage worlds' button a solid green.
class SpecialWorldMenuRenderTest : public testsupport::SpecialWorldMenuTest {
protected:
    // The context has to exist and have its size before the renderer is made on it. The green
    // frame goes in last, after the base class has loaded the menus' sheets, since it takes the
    // name of a frame the buttons look up.
    void SetUp() override {
        SpecialWorldMenuTest::SetUp();
        ASSERT_NE(testsupport::sharedGLContext(), nullptr) << "no headless GL context";
        ASSERT_TRUE(testsupport::sharedGLContext()->resize(1136, 640));
        Director::getInstance()->setRenderer(std::make_unique<GLRenderer>());
        Texture* green = testsupport::makeTexture(300, 400, [](int, int) { return kGreen; });
        SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(green, Rect(0, 0, 300, 400)), kButtonFrame);
    }
    // The frame cache is a singleton and outlives the test. Dropping both the green frame and the
    // sheet keeps the painted button out of later tests.
    void TearDown() override {
        SpecialWorldMenuTest::TearDown();
        SpriteFrameCache::getInstance()->removeSpriteFrameByName(kButtonFrame);
        SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kButtonSheet);
    }
    GLRenderer* gl() const { return static_cast<GLRenderer*>(Director::getInstance()->getRenderer()); }
};

}  // namespace

TEST_F(SpecialWorldMenuRenderTest, AnOpenWorldIsDrawnWholeAndAClosedOneDimmed) {
    World weekends = stageWorld("W");
    // Days 0 and 6 are Sunday and Saturday, and the fixture's clock stands on a Friday, so this
    // world is listed but closed.
    weekends.days = {0, 6};
    useWorlds({stageWorld("A"), weekends});
    ASSERT_NE(openSpecialMenu(), nullptr);
    launcherAdvance(0.1f);
    // The buttons stand at x 400 and 800, 300 x 400 points round y 320;
    // these points are clear of their labels and boxes.
    for (int y : {160, 480}) {
        EXPECT_TRUE(colourNear(gl()->readPixel(300, y), kGreen, 8)) << y;
        const Color4B background = gl()->readPixel(1000, y);
        // The second button spans x 650 to 950, so 700 lies on it and 1000 beside it, on bare
        // background.
        const Color4B dimmed = gl()->readPixel(700, y);
        EXPECT_FALSE(colourNear(dimmed, kGreen, 40)) << y;
        // A closed button has opacity 127 of 255, about one half. Over a background green of 100
        // the expected green is (200 + 100) / 2 = 150.
        const Color4B half((kGreen.r + background.r) / 2, (kGreen.g + background.g) / 2,
                           (kGreen.b + background.b) / 2, 255);
        EXPECT_TRUE(colourNear(dimmed, half, 25)) << y << ": half of the button over the background";
    }
    const std::string shot = ::testing::TempDir() + "tumbleroo_special_world_menu.png";
    Image image;
    ASSERT_TRUE(GLContext::current() && GLContext::current()->readPixels(image) && image.saveToPNG(shot, false));
    RecordProperty("screenshot", shot);
}

TEST_F(SpecialWorldMenuRenderTest, TheMineEntryDialogAndAStepOfTheMineAreDrawn) {
    World m = mine("M");
    m.cost = 0;
    useWorlds({m});
    SpecialWorldMenuLayer* layer = openSpecialMenu();
    ASSERT_NE(layer, nullptr);
    layer->onWorldClick(worldButton("M"));
    launcherAdvance(0.6f);
    ASSERT_NE(layer->enterMineDialog(), nullptr);
    // The panel's picture spans 640 points round the middle.
    const Color4B panel = gl()->readPixel(568 - 300, 320 - 150);
    // The panel's left edge is at 568 - 320 = 248, so x 268 is 20 points inside it and x 228 is 20
    // points outside.
    EXPECT_FALSE(colourNear(panel, gl()->readPixel(568 - 340, 320 - 150), 10)) << "the panel's edge";
    Image image;
    ASSERT_TRUE(GLContext::current() && GLContext::current()->readPixels(image) &&
                image.saveToPNG(::testing::TempDir() + "tumbleroo_enter_mine_dialog.png", false));

    layer->enterMineDialog()->onEnterMineDialogClicked(nullptr);
    launcherAdvance(0.6f);
    auto* mine = dynamic_cast<BaseScene*>(Director::getInstance()->getRunningScene());
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(dynamic_cast<MineLayer*>(mine->getBaseNode()), nullptr);
    launcherAdvance(1.f);
    const Color4B wall = gl()->readPixel(100, 320);
    const Color4B rock = gl()->readPixel(568, 300);
    EXPECT_FALSE(colourNear(wall, rock, 10)) << "the rock stands on the wall";
    ASSERT_TRUE(GLContext::current()->readPixels(image) &&
                image.saveToPNG(::testing::TempDir() + "tumbleroo_mine_step.png", false));
}
