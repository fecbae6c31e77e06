// Pixels of the GL renderer: sprites from a sheet, tinted and blended
// sprites, the blend functions the game uses, nine-slice sprites, progress
// timers, particles and primitives. Read back with glReadPixels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/nodes/LayerColor.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/textures/Image.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureCache.h"
#include "engine/ui/Scale9Sprite.h"
#include "support/GLTest.h"
#include "support/ResourceScope.h"

using namespace engine;
using testsupport::colourNear;
using testsupport::FrameDriver;
using testsupport::makeTexture;

namespace {

// Draws small scenes, or primitives and render textures directly, and compares chosen pixels with
// values worked out from texels, blend equations or geometry. One point is one pixel here, and
// screen y counts from the bottom while image rows count from the top, so texel lookups turn y
// round. The helper makes an empty scene the running one and returns it, so nodes are added to a
// scene that already runs. The progress timer and particle tests reset the director for each case
// and must install a new renderer before they build nodes.
Scene* runScene() {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    return scene;
}

// Expects four bytes a texel in rows without padding, and does not check the range, so x and y
// must lie inside the image. In an image 4 wide, texel (1, 1) starts at byte (1 × 4 + 1) × 4 = 20.
// The cast widens the row product before it is multiplied.
Color4B texelOf(const Image& image, int x, int y) {
    const std::uint8_t* p = &image.getData()[(static_cast<std::size_t>(y) * image.getWidth() + x) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

}  // namespace

class DrawingTest : public testsupport::GLTest {};

// The trimmed frame "ball_normal.png" ({{2,2},{30,28}} of a 32 × 32 picture,
// offset (1, -2)) at (200, 150), centred, twice its size: its picture fills
// x 172..232, y 118..174, upright, each texel 2 × 2 pixels.
TEST_F(DrawingTest, ASpriteFromASheetLandsAtItsPositionWithItsAnchorAndScale) {
    ResourceScope resources(TUMBLEROO_FIXTURES_DIR);
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheets/ui_test.plist");
    Sprite* ball = Sprite::createWithSpriteFrameName("ball_normal.png");
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(ball->getTexture(), nullptr);
    // With nearest filtering each enlarged pixel shows exactly one texel; linear filtering would
    // mix neighbours and miss the tolerance of 1.
    ball->getTexture()->setAliasTexParameters();
    // The untrimmed 32 × 32 picture at scale 2 spans x 168..232 and y 118..182. The offset (1, -2)
    // moves the 30 × 28 part's centre to (17, 14) in it, so that part starts at (2, 0), which is
    // (172, 118) on the screen.
    ball->setPosition(200, 150);
    ball->setScale(2.f);
    runScene()->addChild(ball);
    FrameDriver::frame();

    Image sheet;
    ASSERT_TRUE(sheet.initWithFile("sheets/ui_test.png"));
    // Screen pixel (x, y) shows texel (2 + (x - 172) / 2, 2 + (173 - y) / 2).
    for (int y : {118, 130, 151, 173})
        for (int x : {172, 181, 200, 231}) {
            // Integer division gives both pixels of a pair the same texel: x 200 gives 2 + 28 / 2
            // = 16, and y 151 gives 2 + 22 / 2 = 13.
            const int tx = 2 + (x - 172) / 2;
            const int ty = 2 + (173 - y) / 2;
            EXPECT_TRUE(colourNear(pixel(x, y), texelOf(sheet, tx, ty), 1)) << "pixel " << x << "," << y;
        }
    // The trimmed margins and everything around stay clear.
    for (auto p : {std::pair<int, int>{171, 150}, {233, 150}, {200, 117}, {200, 174}, {168, 180}})
        EXPECT_TRUE(colourNear(pixel(p.first, p.second), Color4B(0, 0, 0, 255), 0)) << p.first << "," << p.second;
}

// A frame stored rotated in its sheet shows upright.
TEST_F(DrawingTest, ARotatedFrameShowsUpright) {
    ResourceScope resources(TUMBLEROO_FIXTURES_DIR);
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheets/ui_test.plist");
    Sprite* button = Sprite::createWithSpriteFrameName("btn_close.png");
    ASSERT_NE(button, nullptr);
    button->getTexture()->setAliasTexParameters();
    button->setAnchorPoint(Point());
    button->setPosition(100, 100);
    runScene()->addChild(button);
    FrameDriver::frame();

    // 40 × 20, stored turned by a quarter at (34, 2): its bottom-left corner
    // is texel (34, 2), its bottom-right (34, 41), its top-left (53, 2).
    // Premultiplied over opaque black the colour stays and alpha is full.
    Image sheet;
    ASSERT_TRUE(sheet.initWithFile("sheets/ui_test.png"));
    // Blending adds the uncovered share of the opaque background to alpha: a texel of alpha 64
    // ends at 64 + 191 = 255. Black adds nothing to the colour.
    auto overBlack = [&](int x, int y) {
        Color4B c = texelOf(sheet, x, y);
        c.a = 255;
        return c;
    };
    // Going right on the screen goes down the sheet, and going up goes right in it. Checking all
    // four corners tells the proper quarter turn from a turn the other way or a mirrored picture.
    EXPECT_TRUE(colourNear(pixel(100, 100), overBlack(34, 2), 1));
    EXPECT_TRUE(colourNear(pixel(139, 100), overBlack(34, 41), 1));
    EXPECT_TRUE(colourNear(pixel(100, 119), overBlack(53, 2), 1));
    EXPECT_TRUE(colourNear(pixel(139, 119), overBlack(53, 41), 1));
}

// Premultiplied picture, tint (255, 128, 0) at opacity 128 over grey 200:
// out = colour × texel + grey × (1 − alpha).
TEST_F(DrawingTest, ATintedHalfTransparentSpriteBlendsPremultiplied) {
    ResourceScope resources(TUMBLEROO_FIXTURES_DIR);
    Scene* scene = runScene();
    scene->addChild(LayerColor::create(Color4B(200, 200, 200, 255)));
    Sprite* sprite = Sprite::create("images/picture.png");
    ASSERT_NE(sprite, nullptr);
    ASSERT_TRUE(sprite->getTexture()->hasPremultipliedAlpha());
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::premultiplied());
    sprite->getTexture()->setAliasTexParameters();
    sprite->setAnchorPoint(Point());
    sprite->setPosition(300, 200);
    sprite->setColor(Color3B(255, 128, 0));
    sprite->setOpacity(128);
    scene->addChild(sprite);
    FrameDriver::frame();

    Image picture;
    ASSERT_TRUE(picture.initWithFile("images/picture.png"));
    // Opacity scales the colour as well as alpha: red is 255 × 128 / 255 = 128, and green is 128 ×
    // 128 / 255, about 64.
    const float tint[4] = {128.f / 255, 64.f / 255, 0.f, 128.f / 255};  // premultiplied vertex colour
    for (auto t : {std::pair<int, int>{10, 10}, {30, 10}, {2, 17}, {45, 3}}) {
        const Color4B texel = texelOf(picture, t.first, t.second);
        // The share of grey that is hidden. An opaque texel gives 128 / 255, about 0.50, leaving
        // about 100 of the grey 200; a texel of alpha 64 gives about 0.13, leaving about 175.
        const float a = texel.a * tint[3] / 255.f;
        // The texel value counts as already premultiplied, so it is multiplied by the tint alone
        // and not by its own alpha again.
        auto channel = [&](std::uint8_t v, int i) {
            return static_cast<std::uint8_t>(std::lround(v * tint[i] + 200.f * (1.f - a)));
        };
        const Color4B want(channel(texel.r, 0), channel(texel.g, 1), channel(texel.b, 2), 255);
        // Picture row 0 is at the top of its 20 rows, so texel row 10 is read at screen y 200 + 19
        // - 10 = 209.
        EXPECT_TRUE(colourNear(pixel(300 + t.first, 200 + 19 - t.second), want, 3))
            << "texel " << t.first << "," << t.second;
    }
}

// Destination (0, 100, 0) at alpha 128 in a transparent render texture;
// source (200, 0, 50) at alpha 128, both premultiplied.
TEST_F(DrawingTest, TheBlendFunctionsGiveTheirKnownResults) {
    struct Case {
        const char* name;
        BlendFunc blend;
        Color4B want;
    };
    // Each result is source × first factor + destination × second factor, alpha included. With
    // destination alpha and zero, red is 100 × 128 / 255 = 50 and alpha 128 × 128 / 255 = 64. With
    // one and one, alpha reaches 256 and is clamped to 255.
    const Case cases[] = {
        {"dst alpha, zero", {blend::kDstAlpha, blend::kZero}, {50, 0, 13, 64}},
        {"zero, src alpha", {blend::kZero, blend::kSrcAlpha}, {0, 50, 0, 64}},
        {"one, one", {blend::kOne, blend::kOne}, {100, 100, 25, 255}},
        {"src alpha, one minus src alpha", BlendFunc::straight(), {50, 50, 13, 128}},
        {"premultiplied default", BlendFunc::premultiplied(), {100, 50, 25, 192}},
    };
    // These colours are given straight, while the expected results start from their premultiplied
    // forms: (0, 100, 0, 128) here and (100, 0, 25, 128) for the source.
    Texture* dst = makeTexture(4, 4, [](int, int) { return Color4B(0, 200, 0, 128); });
    Texture* src = makeTexture(4, 4, [](int, int) { return Color4B(200, 0, 50, 128); });
    for (const Case& c : cases) {
        RenderTexture* rt = RenderTexture::create(4, 4);
        ASSERT_NE(rt, nullptr);
        Sprite* under = Sprite::createWithTexture(dst);
        Sprite* over = Sprite::createWithTexture(src);
        for (Sprite* s : {under, over})
            s->setAnchorPoint(Point());
        // Only the upper sprite takes the case's function. The lower one keeps its default, which
        // over the transparent clear leaves its own colour and alpha unchanged as the destination.
        over->setBlendFunc(c.blend);
        rt->beginWithClear(0, 0, 0, 0);
        under->visit();
        over->visit();
        rt->end();
        Image out;
        ASSERT_TRUE(rt->getImage(out));
        // Both textures are one flat colour and fill the target, so this texel stands for all of
        // them and row order does not matter.
        EXPECT_TRUE(colourNear(texelOf(out, 1, 1), c.want, 2)) << c.name;
    }
}

// Nine cells of 2 × 2 texels, each its own colour; stretched to 60 × 30
// the corners keep 2 × 2, the edges stretch along one axis.
TEST_F(DrawingTest, ANineSliceSpriteKeepsItsCornersAndStretchesTheRest) {
    // Red tells the column and green the row, as 40, 120 or 200, so a cell drawn in the wrong
    // place shows up as a wrong colour.
    auto cellColour = [](int col, int rowFromBottom) {
        return Color4B(static_cast<std::uint8_t>(40 + 80 * col), static_cast<std::uint8_t>(40 + 80 * rowFromBottom), 90,
                       255);
    };
    // Texture rows count from the top and cells from the bottom: y 0 gives row (5 - 0) / 2 = 2,
    // and y 5 gives row 0.
    Texture* t = makeTexture(6, 6, [&](int x, int y) { return cellColour(x / 2, (5 - y) / 2); });
    Scale9Sprite* nine =
        Scale9Sprite::createWithSpriteFrame(SpriteFrame::create(t, Rect(0, 0, 6, 6)), Rect(2, 2, 2, 2));
    ASSERT_NE(nine, nullptr);
    nine->setAnchorPoint(Point());
    nine->setPosition(100, 100);
    // Less the 2-pixel corners, the middle is 56 × 26: the right column starts at x 158 and the
    // top row at y 128.
    nine->setPreferredSize(Size(60, 30));
    runScene()->addChild(nine);
    FrameDriver::frame();

    EXPECT_TRUE(colourNear(pixel(100, 100), cellColour(0, 0), 1));
    EXPECT_TRUE(colourNear(pixel(101, 101), cellColour(0, 0), 1));
    EXPECT_TRUE(colourNear(pixel(103, 100), cellColour(1, 0), 1)) << "the bottom edge starts after 2 pixels";
    EXPECT_TRUE(colourNear(pixel(130, 100), cellColour(1, 0), 1));
    EXPECT_TRUE(colourNear(pixel(158, 100), cellColour(2, 0), 1));
    EXPECT_TRUE(colourNear(pixel(100, 115), cellColour(0, 1), 1));
    EXPECT_TRUE(colourNear(pixel(130, 115), cellColour(1, 1), 1));
    EXPECT_TRUE(colourNear(pixel(159, 129), cellColour(2, 2), 1));
    EXPECT_TRUE(colourNear(pixel(160, 115), Color4B(0, 0, 0, 255), 0)) << "60 wide, no more";
}

TEST_F(DrawingTest, AProgressTimerShowsItsShareRadiallyOrAsABar) {
    // The radial sweep runs clockwise from the top. At 62.5 percent it has turned 225 degrees, to
    // the bottom-left diagonal, so (25, 10) is lit and (10, 25), just past it, is dark. Reversed,
    // a quarter fills the top left instead. A bar at 20 percent from the top covers y 80 to 100,
    // which puts 85 inside and 75 outside.
    struct Case {
        const char* name;
        ProgressTimer::Type type;
        float percentage;
        bool reverse;
        // A fraction of the picture's size: the centre of a radial sweep, or the side a bar grows
        // from, so y 1 fixes the bar to the top.
        Point midpoint;
        // The axes along which a bar changes: (1, 0) changes its width and leaves its full height.
        Point rate;
        std::vector<Point> lit;
        std::vector<Point> dark;
    };
    // Points of the 100 × 100 timer, from its bottom-left.
    const Case cases[] = {
        {"radial quarter",
         ProgressTimer::Type::Radial,
         25,
         false,
         {0.5f, 0.5f},
         {1, 1},
         {{75, 75}, {55, 95}},
         {{25, 75}, {75, 25}, {25, 25}}},
        {"radial five eighths: to the bottom-left diagonal",
         ProgressTimer::Type::Radial,
         62.5f,
         false,
         {0.5f, 0.5f},
         {1, 1},
         {{75, 75}, {75, 25}, {25, 10}},
         {{10, 25}, {25, 75}}},
        {"radial quarter, reversed",
         ProgressTimer::Type::Radial,
         25,
         true,
         {0.5f, 0.5f},
         {1, 1},
         {{25, 75}},
         {{75, 75}, {25, 25}}},
        {"bar from the left, half",
         ProgressTimer::Type::Bar,
         50,
         false,
         {0, 0},
         {1, 0},
         {{5, 50}, {45, 95}},
         {{55, 50}, {95, 5}}},
        {"bar from the top, a fifth",
         ProgressTimer::Type::Bar,
         20,
         false,
         {0, 1},
         {0, 1},
         {{50, 85}},
         {{50, 75}, {50, 5}}},
    };
    Texture* t = makeTexture(100, 100, [](int, int) { return Color4B(255, 255, 255, 255); });
    // All cases draw this one texture, so this reference must outlive the loop, whose resets
    // discard the sprites that use it.
    Ref keepTexture(t);  // each case starts with a fresh director
    for (const Case& c : cases) {
        Director::getInstance()->reset();
        Director::getInstance()->setRenderer(std::make_unique<GLRenderer>());
        ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(t));
        ASSERT_NE(timer, nullptr);
        timer->setType(c.type);
        timer->setReverseDirection(c.reverse);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setPercentage(c.percentage);
        timer->setAnchorPoint(Point());
        timer->setPosition(200, 200);
        runScene()->addChild(timer);
        FrameDriver::frame();
        // The sample points lie at least 5 pixels from the edge of the lit area, so the exact
        // rasterisation of that edge does not decide the result. Red alone is enough to tell white
        // from black.
        for (const Point& p : c.lit)
            EXPECT_GT(pixel(200 + int(p.x), 200 + int(p.y)).r, 250) << c.name << ": " << p.x << "," << p.y;
        for (const Point& p : c.dark)
            EXPECT_LT(pixel(200 + int(p.x), 200 + int(p.y)).r, 5) << c.name << ": " << p.x << "," << p.y;
    }
}

// A free particle stays where it was emitted when its emitter moves; a
// grouped one moves with it.
TEST_F(DrawingTest, ParticlesDrawAtTheirPlaceByPositionType) {
    for (auto type : {ParticleSystem::PositionType::Free, ParticleSystem::PositionType::Grouped}) {
        Director::getInstance()->reset();
        Director::getInstance()->setRenderer(std::make_unique<GLRenderer>());
        ParticleSystem* system = ParticleSystem::createWithTotalParticles(1);
        system->setPositionType(type);
        // The high rate fills the single slot at once, and the long life keeps that particle
        // through the later frames, so no second one is emitted at the new position.
        system->setEmissionRate(1000);
        system->setLife(100);
        system->setStartSize(20);
        system->setEndSize(ParticleSystem::kStartSizeEqualToEndSize);
        system->setStartColor(Color4F(1, 0, 0, 1));
        system->setEndColor(Color4F(1, 0, 0, 1));
        system->setPosition(300, 300);
        runScene()->addChild(system);
        FrameDriver::frames(2);  // on stage after the first, emitting in the second
        // The particle has to exist before the emitter moves; one emitted afterwards would start
        // at the new place for both types.
        ASSERT_EQ(system->getParticleCount(), 1u);
        system->setPosition(500, 300);
        FrameDriver::frame();
        const bool free = type == ParticleSystem::PositionType::Free;
        // The emitter ends at x 500 either way: a free particle is still expected at 300, a
        // grouped one at 500, and the other place must be empty.
        const Point here = free ? Point(300, 300) : Point(500, 300);
        const Point there = free ? Point(500, 300) : Point(300, 300);
        // The particle reaches 10 pixels from its centre, so an offset of 5 is inside it and the
        // offset of 12 below is just outside.
        EXPECT_TRUE(colourNear(pixel(int(here.x) + 5, int(here.y) - 5), Color4B(255, 0, 0, 255), 1));
        EXPECT_TRUE(colourNear(pixel(int(here.x) + 12, int(here.y)), Color4B(0, 0, 0, 255), 0)) << "20 wide";
        EXPECT_TRUE(colourNear(pixel(int(there.x), int(there.y)), Color4B(0, 0, 0, 255), 0));
    }
}

// The editor grid's line: width 2, white at alpha 100, straight alpha.
TEST_F(DrawingTest, LinesAndSolidRectanglesDrawInTheCurrentSpace) {
    Renderer* r = gl();
    r->beginFrame();
    r->setLineWidth(2);
    r->setDrawColor(Color4B(255, 255, 255, 100));
    r->drawLine(Point(100, 50.5f), Point(400, 50.5f));
    r->pushMatrix();
    // Doubles the size and moves the origin to (500, 500), so the 10 × 5 rectangle covers x
    // 500..520 and y 500..510. That puts (519, 509) inside and (521, 505) outside.
    r->multMatrix(AffineTransform::make(2, 0, 0, 2, 500, 500));
    r->drawSolidRect(Point(0, 0), Point(10, 5), Color4F(0, 0, 1, 1));
    r->popMatrix();
    // Submits whatever is still batched, so that the pixels can be read while the frame is open.
    r->flush();
    // Straight alpha blends the framebuffer's alpha too: 0.39² + (1 − 0.39).
    EXPECT_TRUE(colourNear(pixel(200, 50), Color4B(100, 100, 100, 194), 2));
    EXPECT_TRUE(colourNear(pixel(200, 49), Color4B(100, 100, 100, 194), 2));
    EXPECT_TRUE(colourNear(pixel(200, 52), Color4B(0, 0, 0, 255), 0)) << "two pixels wide";
    EXPECT_TRUE(colourNear(pixel(519, 509), Color4B(0, 0, 255, 255), 0));
    EXPECT_TRUE(colourNear(pixel(521, 505), Color4B(0, 0, 0, 255), 0));
    // One line and one rectangle; the matrix changes between them do not count.
    EXPECT_EQ(r->primitivesDrawn(), 2u);
    r->endFrame();
}
