// Render textures on the GL renderer: drawn into off screen, read back,
// saved, shown, and used to capture part of the running scene.
#include <gtest/gtest.h>

#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/Scene.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture.h"
#include "support/GLTest.h"
#include "support/ResourceScope.h"
#include "support/TempDir.h"

using namespace engine;
using testsupport::colourNear;
using testsupport::FrameDriver;
using testsupport::makeTexture;

namespace {
Color4B at(const Image& image, int x, int y) {
    const std::uint8_t* p = &image.getData()[(static_cast<std::size_t>(y) * image.getWidth() + x) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

// Premultiplied colours of a picture with every alpha from 0 to 255.
Texture* rampTexture() {
    return makeTexture(32, 8, [](int x, int y) {
        return Color4B(static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(255 - y * 30), 90,
                       static_cast<std::uint8_t>(std::min(255, (x * 8 + y * 40) % 256 + 15)));
    });
}
}  // namespace

class RenderTargetTest : public testsupport::GLTest {
protected:
    TempDir dir;
};

TEST_F(RenderTargetTest, ADrawnRenderTextureSavesPNGsThatDecodeToItsPixels) {
    RenderTexture* rt = RenderTexture::create(40, 16);
    ASSERT_NE(rt, nullptr);
    Sprite* ramp = Sprite::createWithTexture(rampTexture());
    ramp->setAnchorPoint(Point());
    ramp->setPosition(4, 6);
    LayerColor* band = LayerColor::create(Color4B(0, 0, 255, 255), 40, 3);
    rt->beginWithClear(0, 0, 0, 0);
    band->visit();
    ramp->visit();
    rt->end();

    Image drawn;
    ASSERT_TRUE(rt->getImage(drawn));
    ASSERT_EQ(drawn.getWidth(), 40);
    ASSERT_EQ(drawn.getHeight(), 16);
    EXPECT_TRUE(drawn.isPremultiplied());
    // Upright: the ramp's texel (x, y) is at (4 + x, 16 − 6 − 8 + y); the
    // band fills the bottom three rows, the rest is clear.
    Image rampPicture;
    {
        Texture* t = ramp->getTexture();
        rampPicture.initWithRGBA(32, 8, t->getPixels(), true, true);
    }
    EXPECT_TRUE(colourNear(at(drawn, 4 + 20, 2 + 5), at(rampPicture, 20, 5), 0));
    EXPECT_TRUE(colourNear(at(drawn, 4 + 31, 2 + 0), at(rampPicture, 31, 0), 0));
    EXPECT_TRUE(colourNear(at(drawn, 1, 14), Color4B(0, 0, 255, 255), 0)) << "the band";
    EXPECT_TRUE(colourNear(at(drawn, 38, 0), Color4B(0, 0, 0, 0), 0));

    // With alpha: written straight, read back premultiplied again; the
    // division costs at most a step at low alpha.
    ASSERT_TRUE(rt->saveToFile(dir.file("alpha.png"), true));
    Image withAlpha;
    ASSERT_TRUE(withAlpha.initWithFile(dir.file("alpha.png")));
    ASSERT_TRUE(withAlpha.hasAlpha());
    ASSERT_EQ(withAlpha.getData().size(), drawn.getData().size());
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_TRUE(colourNear(at(withAlpha, x, y), at(drawn, x, y), 1)) << x << "," << y;

    // Without alpha: the colours as drawn, opaque.
    ASSERT_TRUE(rt->saveToFile(dir.file("opaque.png"), false));
    Image opaque;
    ASSERT_TRUE(opaque.initWithFile(dir.file("opaque.png")));
    EXPECT_FALSE(opaque.hasAlpha());
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 40; ++x) {
            Color4B want = at(drawn, x, y);
            want.a = 255;
            ASSERT_TRUE(colourNear(at(opaque, x, y), want, 0)) << x << "," << y;
        }
}

// The screen's (100, 50, 200, 120) is what a 200 × 120 render texture gets
// when the running scene is visited moved by (−100, −50).
TEST_F(RenderTargetTest, VisitingTheSceneMovedByARectanglesOriginCapturesThatPart) {
    ResourceScope resources(TUMBLEROO_FIXTURES_DIR);
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(30, 60, 90, 255)));
    Sprite* picture = Sprite::create("images/picture.png");
    picture->setPosition(150, 90);
    picture->setScale(3.f);
    picture->setRotation(20.f);
    scene->addChild(picture);
    LayerColor* corner = LayerColor::create(Color4B(250, 200, 0, 255), 40, 40);
    corner->setPosition(270, 140);
    scene->addChild(corner);
    Director::getInstance()->runWithScene(scene);
    FrameDriver::frame();
    const std::vector<std::uint8_t> screen = gl()->readPixels(100, 50, 200, 120);

    RenderTexture* rt = RenderTexture::create(200, 120);
    rt->beginWithClear(0, 0, 0, 1);
    scene->setPosition(-100, -50);
    scene->visit();
    scene->setPosition(0, 0);
    rt->end();
    Image captured;
    ASSERT_TRUE(rt->getImage(captured));
    ASSERT_EQ(captured.getData().size(), screen.size());
    // The screen's rows run from the bottom, the picture's from the top.
    int differing = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x) {
            const std::uint8_t* s = &screen[(static_cast<std::size_t>(y) * 200 + x) * 4];
            if (!colourNear(at(captured, x, 119 - y), Color4B(s[0], s[1], s[2], s[3]), 1)) ++differing;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(colourNear(at(captured, 199, 0), Color4B(250, 200, 0, 255), 0))
        << "the corner square reaches the capture's top-right";
}

// Shown through its sprite (flipped, since framebuffer rows run from the
// bottom), a render texture is upright on screen.
TEST_F(RenderTargetTest, ARenderTexturesSpriteShowsItUpright) {
    RenderTexture* rt = RenderTexture::create(20, 20);
    LayerColor* bottom = LayerColor::create(Color4B(255, 0, 0, 255), 20, 10);
    LayerColor* top = LayerColor::create(Color4B(0, 255, 0, 255), 20, 10);
    top->setPosition(0, 10);
    rt->beginWithClear(0, 0, 0, 1);
    bottom->visit();
    top->visit();
    rt->end();
    rt->setPosition(300, 300);
    Scene* scene = Scene::create();
    scene->addChild(rt);
    Director::getInstance()->runWithScene(scene);
    FrameDriver::frame();
    EXPECT_TRUE(colourNear(pixel(300, 295), Color4B(255, 0, 0, 255), 0));
    EXPECT_TRUE(colourNear(pixel(300, 305), Color4B(0, 255, 0, 255), 0));
}

// A render texture with depth and stencil clips inside itself as the
// screen does.
TEST_F(RenderTargetTest, ARenderTextureWithStencilClipsInsideIt) {
    RenderTexture* rt = RenderTexture::create(30, 30, PixelFormat::RGBA8888, DepthStencilFormat::Depth24Stencil8);
    Renderer* r = Director::getInstance()->getRenderer();
    rt->beginWithClear(0, 0, 0, 1, 1.f, 0);
    r->setStencilTestEnabled(true);
    r->setStencilWriteMask(1);
    r->setStencilFunc(stencil::kNever, 1, 1);
    r->setStencilOp(stencil::kReplace, stencil::kKeep, stencil::kKeep);
    r->drawSolidRect(Point(10, 10), Point(20, 20), Color4F(1, 1, 1, 1));
    r->setStencilFunc(stencil::kEqual, 1, 1);
    r->setStencilOp(stencil::kKeep, stencil::kKeep, stencil::kKeep);
    r->drawSolidRect(Point(0, 0), Point(30, 30), Color4F(0, 0, 1, 1));
    r->setStencilState(StencilState());
    rt->end();
    Image out;
    ASSERT_TRUE(rt->getImage(out));
    EXPECT_TRUE(colourNear(at(out, 15, 15), Color4B(0, 0, 255, 255), 0));
    EXPECT_TRUE(colourNear(at(out, 5, 15), Color4B(0, 0, 0, 255), 0));
    EXPECT_TRUE(colourNear(at(out, 25, 25), Color4B(0, 0, 0, 255), 0));
}
