#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "StageGrid.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/textures/Image.h"
#include "support/GLTest.h"
#include "StageListFixture.h"

using namespace engine;
using testsupport::launcherAdvance;

namespace {

// The stage lists drawn with the GL renderer on the shared headless context,
// 1136 x 640 pixels, one a design point.
class StageListRenderTest : public testsupport::StageListTest {
protected:
    void SetUp() override {
        StageListTest::SetUp();
        ASSERT_NE(testsupport::sharedGLContext(), nullptr) << "no headless GL context";
        ASSERT_TRUE(testsupport::sharedGLContext()->resize(1136, 640));
        Director::getInstance()->setRenderer(std::make_unique<GLRenderer>());
    }
    GLRenderer* gl() const { return static_cast<GLRenderer*>(Director::getInstance()->getRenderer()); }
    Color4B pixel(const Point& at) const { return gl()->readPixel(static_cast<int>(at.x), static_cast<int>(at.y)); }
    void screenshot(const std::string& name) {
        ASSERT_TRUE(testsupport::saveScreenshot(name));
        Image saved;
        ASSERT_TRUE(saved.initWithFile(::testing::TempDir() + name));
        EXPECT_EQ(saved.getWidth(), 1136);
        EXPECT_EQ(saved.getHeight(), 640);
    }
    // The colour of the stage frame's picture at an offset from its middle.
    static Color4B framePixel(int dx, int dy) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName("stage_frame.png");
        Image sheet;
        if (!frame || !sheet.initWithFile("ccbResources/ui001.png")) return Color4B(0, 0, 0, 0);
        const Rect& r = frame->getRectInPixels();
        const int x = static_cast<int>(r.getMidX()) + dx, y = static_cast<int>(r.getMidY()) - dy;
        const std::uint8_t* p = &sheet.getData()[(static_cast<std::size_t>(y) * sheet.getWidth() + x) * 4];
        return Color4B(p[0], p[1], p[2], 255);
    }
    static int distance(const Color4B& a, const Color4B& b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
};

}  // namespace

TEST_F(StageListRenderTest, ADimmedStageIsDrawnFainterThanAPlayableOne) {
    loadSave(progressSave(world01Stages(3), {}));
    SelectStageLayer* layer = openWorld("world01", 0.5f);
    ASSERT_NE(layer, nullptr);
    launcherAdvance(2.0f);
    // The frame's left band, clear of the star, the number and the frame's
    // own lettering.
    const Point corner(-44, -20);
    const Color4B want = framePixel(-44, -20);
    const Color4B cleared = pixel(StageGrid::restPosition(0) + corner);
    const Color4B challenge = pixel(StageGrid::restPosition(3) + corner);
    const Color4B dimmed = pixel(StageGrid::restPosition(4) + corner);
    EXPECT_TRUE(testsupport::colourNear(cleared, want, 6));
    EXPECT_TRUE(testsupport::colourNear(challenge, want, 6));
    EXPECT_GT(distance(dimmed, want), 40) << "half of it is the background";
    screenshot("tumbleroo_stage_list.png");
}

TEST_F(StageListRenderTest, TheSpecialListIsDrawnWithItsGridMovedRight) {
    loadSave(progressSave({"sixer_1"}, {}));
    SpecialWorldSelectStageLayer* layer = openSpecial(kSixer, 0.5f);
    ASSERT_NE(layer, nullptr);
    launcherAdvance(1.5f);
    // Stage 1 (cleared) and 5 (disabled) pay nothing for sharing, so no
    // badge is drawn round them.
    const Point corner(-44, -20);
    const Point shift(88, 0);
    const Color4B want = framePixel(-44, -20);
    EXPECT_TRUE(testsupport::colourNear(pixel(StageGrid::restPosition(0) + shift + corner), want, 6));
    EXPECT_GT(distance(pixel(StageGrid::restPosition(4) + shift + corner), want), 40);
    // Nothing where a world's first button would stand.
    EXPECT_GT(distance(pixel(StageGrid::restPosition(0) + Point(-40, 0)), want), 40);
    screenshot("tumbleroo_special_stage_list.png");
}
