/*
 * Checks off-screen drawing into a RenderTexture: its pixel buffer, saving to PNG, the renderer
 * state around begin() and end(), and the release of its texture. Most checks go from clearing or
 * writing pixels, through a save into a temporary directory, to loading the file again and
 * comparing single pixels. The buffer starts with the bottom row while an image file starts with
 * the top one, which matters wherever a row is named.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture.h"
#include "support/FrameDriver.h"
#include "support/TempDir.h"

using namespace engine;
using testsupport::FrameDriver;

namespace {
// Reads one pixel as four channel values, with rows packed one after another at 4 bytes a pixel.
// In a 6 wide image, (5, 3) starts at byte (3 * 6 + 5) * 4 = 92. The coordinates are not checked.
std::vector<int> pixel(const Image& image, int x, int y) {
    const std::uint8_t* p = &image.getData()[(static_cast<std::size_t>(y) * image.getWidth() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}
}  // namespace

class RenderTextureTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        // FileUtils is shared between tests, so a path into this test's temporary directory must
        // not carry over to the next one.
        FileUtils::getInstance()->setWritablePath("");
        EngineTest::TearDown();
    }
    ReleasePool pool;
    TempDir dir;
};

TEST_F(RenderTextureTest, KeepsAPixelBufferThatClearsAndSaves) {
    RenderTexture* rt = RenderTexture::create(6, 4, PixelFormat::RGBA8888, DepthStencilFormat::Depth24Stencil8);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->getPixelsWide(), 6);
    EXPECT_EQ(rt->getPixelsHigh(), 4);
    EXPECT_TRUE(rt->getSprite()->isFlipY()) << "framebuffer rows run from the bottom";
    EXPECT_EQ(rt->getSprite()->getTexture(), rt->getTexture());
    EXPECT_EQ(rt->getDepthStencilFormat(), DepthStencilFormat::Depth24Stencil8);
    // A size of zero gives null instead of an empty texture.
    EXPECT_EQ(RenderTexture::create(0, 4), nullptr);

    rt->beginWithClear(1.f, 0.f, 0.f, 0.5f);
    rt->end();
    Image image;
    ASSERT_TRUE(rt->getImage(image));
    // The last pixel of the 6 x 4 image, so the clear covered the whole buffer. Alpha 0.5 * 255 =
    // 127.5 is stored as 128.
    EXPECT_EQ(pixel(image, 5, 3), (std::vector<int>{255, 0, 0, 128}));

    // Absolute, with alpha; then relative to the writable directory,
    // without alpha, twice under one name.
    const std::string absolute = dir.file("shot.png");
    ASSERT_TRUE(rt->saveToFile(absolute, true));
    Image back;
    ASSERT_TRUE(back.initWithFile(absolute));
    EXPECT_TRUE(back.hasAlpha());
    EXPECT_EQ(back.getWidth(), 6);
    EXPECT_EQ(back.getHeight(), 4);

    FileUtils::getInstance()->setWritablePath(dir.mkdir("writable"));
    ASSERT_TRUE(rt->saveToFile("photo.png", false));
    // A different colour between the two saves shows which of them the file holds.
    rt->clear(0.f, 0.f, 1.f, 1.f);
    ASSERT_TRUE(rt->saveToFile("photo.png", false));
    ASSERT_TRUE(back.initWithFile(dir.file("writable/photo.png")));
    EXPECT_FALSE(back.hasAlpha());
    EXPECT_EQ(pixel(back, 0, 0), (std::vector<int>{0, 0, 255, 255})) << "the second save replaced the first";
    // Missing folders are not created; the save reports failure.
    EXPECT_FALSE(rt->saveToFile(dir.file("no/such/folder/x.png")));
}

TEST_F(RenderTextureTest, SavedFilesAreUpright) {
    RenderTexture* rt = RenderTexture::create(2, 2);
    rt->clear(0, 0, 0, 1);
    // Bottom row (first in the buffer) red.
    std::vector<std::uint8_t>& px = rt->getTexture()->pixels();
    // Sets just the red byte of the first two pixels; the clear above already left them black with
    // full alpha.
    for (int i = 0; i < 2; ++i) px[i * 4] = 255;
    ASSERT_TRUE(rt->saveToFile(dir.file("up.png")));
    Image back;
    ASSERT_TRUE(back.initWithFile(dir.file("up.png")));
    // In the loaded image y counts from the top, so the red row must be at y 1.
    EXPECT_EQ(pixel(back, 0, 1), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(back, 0, 0), (std::vector<int>{0, 0, 0, 255}));
}

TEST_F(RenderTextureTest, DrawingInsideBeginAndEndLeavesTheRendererAsItWas) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    RenderTexture* rt = RenderTexture::create(32, 32);
    Sprite* s = Sprite::createWithTexture(Texture::createEmpty(8, 8));
    s->setPosition(Point(16, 16));
    renderer->pushMatrix();
    // A shift that begin() has to put aside and end() has to bring back; it would otherwise move
    // the sprite out of the 32 x 32 texture.
    renderer->multMatrix(AffineTransform::identity().translate(100, 100));
    // Taken after the push, so the comparison below shows that begin() and end() leave the matrix
    // stack balanced.
    const std::size_t depth = renderer->matrixDepth();
    const unsigned long drawn = renderer->nodesDrawn();
    rt->begin();
    EXPECT_TRUE(rt->isRendering());
    EXPECT_EQ(renderer->renderTargetDepth(), 1u);
    EXPECT_EQ(renderer->currentMatrix(), AffineTransform::identity()) << "nodes land from the texture's origin";
    s->visit();
    rt->end();
    EXPECT_EQ(renderer->nodesDrawn(), drawn + 1);
    EXPECT_EQ(renderer->matrixDepth(), depth);
    EXPECT_EQ(renderer->renderTargetDepth(), 0u);
    EXPECT_EQ(renderer->currentMatrix().tx, 100.f);
    int busy = 0;
    rt->setUserData(&busy);
    EXPECT_EQ(rt->getUserData(), &busy);
}

// A masked sprite makes one every frame while it animates.
TEST_F(RenderTextureTest, OneNewTexturePerFrameIsReleasedWithItsFrame) {
    for (int i = 0; i < 120; ++i) {
        RenderTexture* rt = RenderTexture::create(64, 64);
        rt->beginWithClear(0, 0, 0, 0);
        rt->end();
        Texture* texture = rt->getTexture();
        // This extra reference lets the count be read after the render texture is gone.
        texture->retain();
        // Lets go of the autoreleased render texture. If it or its sprite lived on, the count
        // below would be above 1.
        pool.drain();
        FrameDriver::frame();
        EXPECT_EQ(texture->referenceCount(), 1u) << "the render texture and its sprite are gone";
        texture->release();
    }
}
