#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AnimatingButton.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture.h"
#include "support/GLTest.h"
#include "support/jvm/MenuDriver.h"

using namespace engine;
using testsupport::colourNear;
using testsupport::launcherFrames;

namespace {

const Color4B kRed(255, 0, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
constexpr const char* kPictureFrame = "select_world01.png";
constexpr const char* kPictureSheet = "ccbResources/selectworld.plist";

// The main menu drawn with the GL renderer on the shared headless context,
// 1136 x 640 pixels, with world01's picture made of 20-pixel stripes so that
// its sway shows.
class MainMenuRenderTest : public testsupport::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        ASSERT_NE(testsupport::sharedGLContext(), nullptr) << "no headless GL context";
        ASSERT_TRUE(testsupport::sharedGLContext()->resize(1136, 640));
        Director::getInstance()->setRenderer(std::make_unique<GLRenderer>());
        Texture* stripes = testsupport::makeTexture(360, 280, [](int x, int) { return (x / 20) % 2 ? kBlue : kRed; });
        SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(stripes, Rect(0, 0, 360, 280)),
                                                        kPictureFrame);
    }
    void TearDown() override {
        MenuTest::TearDown();
        // The next menu reads the sheet's own picture again.
        SpriteFrameCache::getInstance()->removeSpriteFrameByName(kPictureFrame);
        SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kPictureSheet);
    }
    GLRenderer* gl() const { return static_cast<GLRenderer*>(Director::getInstance()->getRenderer()); }
    // One row of pixels across the button, above its name.
    std::vector<Color4B> row(int y, int from, int to) const {
        std::vector<Color4B> out;
        for (int x = from; x < to; x += 2) out.push_back(gl()->readPixel(x, y));
        return out;
    }
};

}  // namespace

TEST_F(MainMenuRenderTest, TheSelectedWorldSwaysInsideItsMaskUnderTheBorder) {
    MainMenuLayer* layer = openMenu();
    ASSERT_NE(layer, nullptr);
    AnimatingButton* world01 = button("world01");
    ASSERT_NE(world01, nullptr);
    ASSERT_TRUE(world01->isAnimating());

    // Inside the mask: the stripes; outside it (past the border): no stripe.
    const Color4B inside = gl()->readPixel(568, 430);
    EXPECT_TRUE(colourNear(inside, kRed, 40) || colourNear(inside, kBlue, 40));
    for (int x : {568 - 200, 568 + 200}) {
        const Color4B outside = gl()->readPixel(x, 430);
        EXPECT_FALSE(colourNear(outside, kRed, 60) || colourNear(outside, kBlue, 60)) << x;
    }
    // The border ring is drawn over the picture's edge.
    const Color4B ring = gl()->readPixel(568 + 169, 320);
    EXPECT_FALSE(colourNear(ring, kRed, 60) || colourNear(ring, kBlue, 60));

    const std::vector<Color4B> before = row(430, 420, 716);
    launcherFrames(30);
    const std::vector<Color4B> after = row(430, 420, 716);
    EXPECT_NE(before, after) << "the stripes have moved";

    // Stopped, the picture stays where it is.
    world01->stopAnimate();
    launcherFrames(2);
    const std::vector<Color4B> still = row(430, 420, 716);
    launcherFrames(20);
    EXPECT_EQ(row(430, 420, 716), still);
}
