// What the default renderer keeps without GL: the matrix stacks around
// render textures, the clipping state, and what a re-created context resets.
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/Director.h"
#include "engine/textures/Image.h"
#include "engine/textures/TextureCache.h"
#include "support/FrameDriver.h"
#include "support/TempDir.h"

using namespace engine;

class RendererStateTest : public testsupport::EngineTest {
protected:
    Renderer* r() const { return Director::getInstance()->getRenderer(); }
};

// Inside a render texture one point is one of its pixels from its origin;
// both stacks come back when it ends, nested or not.
TEST_F(RendererStateTest, RenderTexturesMapTheirOwnPixelsAndGiveTheStacksBack) {
    Director::getInstance()->setFrameSize(Size(2400, 1080));
    Director::getInstance()->setDesignResolutionSize(1136, 640, ResolutionPolicy::NoBorder);
    r()->beginFrame();
    const Mat4 screen = r()->currentProjection();
    EXPECT_TRUE(screen.apply(Point(1136, 640)).fuzzyEquals(Point(1, 1), 1e-5f)) << "the design area";
    r()->pushMatrix();
    r()->multMatrix(AffineTransform::make(1, 0, 0, 1, 50, 60));

    RenderTexture* outer = RenderTexture::create(200, 100);
    RenderTexture* inner = RenderTexture::create(10, 20);
    outer->begin();
    EXPECT_EQ(r()->currentMatrix(), AffineTransform::identity());
    EXPECT_TRUE(r()->currentProjection().apply(Point(200, 100)).fuzzyEquals(Point(1, 1), 1e-5f));
    EXPECT_TRUE(r()->currentProjection().apply(Point(0, 0)).fuzzyEquals(Point(-1, -1), 1e-5f));
    inner->begin();
    EXPECT_TRUE(r()->currentProjection().apply(Point(10, 20)).fuzzyEquals(Point(1, 1), 1e-5f));
    EXPECT_EQ(r()->currentRenderTexture(), inner);
    inner->end();
    EXPECT_TRUE(r()->currentProjection().apply(Point(200, 100)).fuzzyEquals(Point(1, 1), 1e-5f));
    outer->end();
    EXPECT_EQ(r()->currentProjection(), screen);
    EXPECT_EQ(r()->currentMatrix(), AffineTransform::make(1, 0, 0, 1, 50, 60));
    EXPECT_EQ(r()->renderTargetDepth(), 0u);
    r()->popMatrix();
    EXPECT_EQ(r()->matrixDepth(), 1u);
    EXPECT_EQ(r()->projectionDepth(), 1u);
}

// A new context has GL's defaults; file textures are read again (a picture
// changed on disk shows its new pixels); the programs stay the same objects.
TEST_F(RendererStateTest, ARecreatedContextResetsTheStateAndReloadsTextures) {
    TempDir dir;
    std::vector<std::uint8_t> red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    Image image;
    ASSERT_TRUE(image.initWithRGBA(1, 1, red) && image.saveToPNG(dir.file("p.png"), true));
    Texture* texture = TextureCache::getInstance()->addImage(dir.file("p.png"));
    ASSERT_NE(texture, nullptr);
    ShaderProgram* standard = ShaderCache::getInstance()->programForKey(ShaderCache::kPositionTextureColor);

    r()->setStencilTestEnabled(true);
    r()->setStencilFunc(stencil::kEqual, 3, 3);
    r()->setDepthWriteMask(false);
    r()->enableScissor();
    r()->setScissorInPoints(1, 2, 3, 4);
    ASSERT_TRUE(image.initWithRGBA(1, 1, blue) && image.saveToPNG(dir.file("p.png"), true));
    Director::getInstance()->onGLContextRecreated();

    EXPECT_EQ(r()->getStencilState(), StencilState());
    EXPECT_TRUE(r()->getDepthWriteMask());
    EXPECT_FALSE(r()->isScissorEnabled());
    EXPECT_EQ(texture->getPixels(), blue);
    EXPECT_EQ(ShaderCache::getInstance()->programForKey(ShaderCache::kPositionTextureColor), standard);
}

// A platform that reports no density gets the common one.
TEST_F(RendererStateTest, TheDeviceDensityFallsBackWhenThePlatformReportsNone) {
    Device::setDPI(0);
    EXPECT_EQ(Device::getDPI(), 160);
    Device::setDPI(320);
    EXPECT_EQ(Device::getDPI(), 320);
    Device::setDPI(160);
}
