/*
 * Draws the main menu with its cross-promotion row and then the partner app's popup over it, and
 * judges both by the colour of single pixels. SetUp installs the GL renderer and swaps two sprite
 * frames for solid colours, so that a pixel tells which picture covers it. The test samples points
 * just inside and just outside the edges, and TearDown takes the frames and sheets out of the
 * shared cache again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "GameBuildSettings.h"
#include "MainMenuLayer.h"
#include "PopupPippet.h"
#include "PromotionFixture.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/textures/Image.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture.h"
#include "support/GLTest.h"

using namespace engine;
using testsupport::colourNear;
using testsupport::JavaSide;
using testsupport::launcherAdvance;

namespace {

const Color4B kGreen(0, 200, 0, 255);
const Color4B kBlue(0, 0, 220, 255);
constexpr const char* kPopupFrame = "popup_pippet_en.png";

// The main menu's cross-promotion row and the partner app's popup drawn
// with the GL renderer on the shared headless context, 1136 x 640 pixels:
// the built-in entry's icon solid green, the popup's picture solid blue.
class PromotionRenderTest : public testsupport::PromotionTest {
protected:
    void SetUp() override {
        PromotionTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so the body can rely on the
        // context and the renderer.
        ASSERT_NE(testsupport::sharedGLContext(), nullptr) << "no headless GL context";
        ASSERT_TRUE(testsupport::sharedGLContext()->resize(1136, 640));
        Director::getInstance()->setRenderer(std::make_unique<GLRenderer>());
        // The sheets are loaded before the swap, so that the solid frames replace the sheets'
        // entries of the same names.
        MainMenuLayer::loadSheets();
        SpriteFrameCache* frames = SpriteFrameCache::getInstance();
        for (auto [name, colour, w, h] :
             {std::tuple{GameBuildSettings::kBuiltinCpcIcon, kGreen, 96, 96}, {kPopupFrame, kBlue, 640, 420}}) {
            // A plain copy, because a lambda cannot capture a structured binding before C++20.
            const Color4B solid = colour;
            frames->removeSpriteFrameByName(name);
            frames->addSpriteFrame(
                SpriteFrame::create(testsupport::makeTexture(w, h, [solid](int, int) { return solid; }),
                                    Rect(0, 0, static_cast<float>(w), static_cast<float>(h))),
                name);
        }
    }
    void TearDown() override {
        PromotionTest::TearDown();
        // The cache is a singleton that outlives the fixture, so solid frames left in it would
        // show up in later tests.
        SpriteFrameCache* frames = SpriteFrameCache::getInstance();
        for (const char* name : {GameBuildSettings::kBuiltinCpcIcon, kPopupFrame}) frames->removeSpriteFrameByName(name);
        for (const char* sheet : {"ccbResources/ui004.plist", "ccbResources/ui011.plist"})
            frames->removeSpriteFramesFromFile(sheet);
    }
    // The static cast holds because SetUp installed a GLRenderer.
    GLRenderer* gl() const { return static_cast<GLRenderer*>(Director::getInstance()->getRenderer()); }
    void screenshot(const std::string& name) {
        const std::string shot = ::testing::TempDir() + name;
        Image image;
        ASSERT_TRUE(GLContext::current() && GLContext::current()->readPixels(image) && image.saveToPNG(shot, false));
        RecordProperty("screenshot", shot);
    }
};

}  // namespace

TEST_F(PromotionRenderTest, TheRowShowsItsIconsAndThePopupLiesOverTheMenu) {
    // The clock is pinned before the catalogue loads, so the row does not depend on the day of the
    // run.
    loadAt("20260315120000", contentCatalogue());
    MainMenuLayer* layer = openMenu();
    ASSERT_NE(layer, nullptr);
    launcherAdvance(0.1f);
    // The bar stands at (360, 505): the built-in icon is the second, at
    // (220, 69) in it, 96 points wide.
    EXPECT_TRUE(colourNear(gl()->readPixel(580 - 40, 574), kGreen, 8));
    // The icon's middle is at 360 + 220 = 580 and 505 + 69 = 574. Half its width is 48, so an
    // offset of 40 is inside and 56 is 8 points past the edge.
    EXPECT_TRUE(colourNear(gl()->readPixel(580 + 40, 574 - 40), kGreen, 8));
    // The negative checks use the wide tolerance of 40, so a pixel has to differ clearly from the
    // colour to pass.
    EXPECT_FALSE(colourNear(gl()->readPixel(580 + 56, 574), kGreen, 40)) << "past its right edge";
    screenshot("tumbleroo_cpc_row.png");

    layer->onBtnPippet(nullptr);
    launcherAdvance(0.1f);
    // 640 x 420 around the middle.
    EXPECT_TRUE(colourNear(gl()->readPixel(568 + 300, 320 + 100), kBlue, 8));
    // The popup spans x 248 to 888 and y 110 to 530. This point, (268, 130), is 20 points inside
    // its lower left corner, and x 228 below is 20 points outside.
    EXPECT_TRUE(colourNear(gl()->readPixel(568 - 300, 320 - 190), kBlue, 8));
    EXPECT_FALSE(colourNear(gl()->readPixel(568 - 340, 320), kBlue, 40)) << "past its left edge";
    screenshot("tumbleroo_pippet_popup.png");
}
