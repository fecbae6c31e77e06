// What the clip and mask nodes put on screen, on the GL renderer (headless).
// Every test saves its frame under screenshots/ beside the test program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "NoloClipLayer.h"
#include "NoloClipNode.h"
#include "NoloMaskSprite.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/textures/Image.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture.h"
#include "support/GLTest.h"
#include "support/LogCapture.h"
#include "support/ResourceScope.h"

using namespace engine;
using testsupport::colourNear;
using testsupport::FrameDriver;
using testsupport::makeTexture;

namespace {

const Color4B kBlack(0, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kCyan(0, 255, 255, 255);
const Color4B kMagenta(255, 0, 255, 255);
const Color4B kYellow(255, 255, 0, 255);
const Color4B kWhite(255, 255, 255, 255);

void addFrame(const std::string& name, Texture* texture) {
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::create(texture, Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                                          static_cast<float>(texture->getPixelsHigh()))),
        name);
}

// A picture of alpha a at x: the pictures are red, so a mask that showed
// itself would be seen.
Texture* maskPicture(int width, int height, const std::function<std::uint8_t(int x)>& alpha) {
    return makeTexture(width, height, [&](int x, int) { return Color4B(255, 0, 0, alpha(x)); });
}

}  // namespace

class NoloClipPixelTest : public testsupport::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        addFrame("solid.png", makeTexture(4, 4, [](int, int) { return kWhite; }));
        addFrame("clip_square.png", makeTexture(30, 30, [](int, int) { return kWhite; }));
        // Opaque on the left half, a quarter on the right.
        addFrame("mask_half.png", maskPicture(240, 100, [](int x) { return x < 120 ? 255 : 64; }));
        // Opaque, a quarter, transparent: a third each.
        addFrame("mask_thirds.png", maskPicture(300, 100, [](int x) { return x < 100 ? 255 : x < 200 ? 64 : 0; }));
        addFrame("mask_opaque.png", maskPicture(200, 100, [](int) { return 255; }));
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }

    Node* load(const std::string& file) {
        Node* root = LayoutReader::create()->read(file);
        EXPECT_NE(root, nullptr) << log.dump();
        if (root) scene->addChild(root);
        return root;
    }

    // The screen as a PNG named after the test (and a suffix), so the
    // drawing can be looked at.
    void saveFrame(const std::string& suffix = "") {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots";
        std::filesystem::create_directories(dir);
        const std::string path =
            (dir / (std::string(info->test_suite_name()) + "." + info->name() + suffix + ".png")).string();
        const Size& win = Director::getInstance()->getWinSize();
        const int w = static_cast<int>(win.width);
        const int h = static_cast<int>(win.height);
        std::vector<std::uint8_t> bottomUp = gl()->readPixels(0, 0, w, h);
        ASSERT_EQ(bottomUp.size(), static_cast<std::size_t>(w) * h * 4);
        std::vector<std::uint8_t> rows(bottomUp.size());
        const std::size_t row = static_cast<std::size_t>(w) * 4;
        for (int y = 0; y < h; ++y)
            std::copy(bottomUp.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * row),
                      bottomUp.begin() + static_cast<std::ptrdiff_t>((h - y) * row),
                      rows.begin() + static_cast<std::ptrdiff_t>(y * row));
        Image image;
        ASSERT_TRUE(image.initWithRGBA(w, h, std::move(rows), true, true));
        EXPECT_TRUE(image.saveToPNG(path, false)) << path;
    }

    void expectColours(const std::vector<std::pair<Point, Color4B>>& checks, int tolerance = 3) {
        for (const auto& c : checks)
            EXPECT_TRUE(colourNear(pixelAt(c.first), c.second, tolerance)) << "at " << c.first.x << ", " << c.first.y;
    }

    engine::Array* pool() const {
        return dynamic_cast<engine::Array*>(
            Director::getInstance()->getSharedObjects()->objectForKey(NoloMaskSprite::kSharedRenderTextureArrayKey));
    }

    ResourceScope resources{TUMBLEROO_FIXTURES_DIR};
    LogCapture log;
    Scene* scene = nullptr;
};

// A 300 x 200 layer at (200, 150); a 400 x 300 sprite from (250, 200) reaches
// past its right and top edges.
TEST_F(NoloClipPixelTest, AClipLayerCutsALargerSpriteAndFillsItsColourBeneathWhenAsked) {
    NoloClipLayer* layer = NoloClipLayer::create();
    layer->setContentSize(Size(300, 200));
    layer->setPosition(200, 150);
    layer->setColor(Color3B(0, 0, 255));
    layer->setOpacity(255);
    Sprite* sprite = Sprite::createWithSpriteFrameName("solid.png");
    sprite->setAnchorPoint(Point());
    sprite->setScaleX(100);
    sprite->setScaleY(75);
    sprite->setPosition(50, 50);
    sprite->setColor(Color3B(0, 255, 0));
    layer->addChild(sprite);
    scene->addChild(layer);

    FrameDriver::frame();
    saveFrame(".plain");
    expectColours({{Point(300, 300), kGreen},
                   {Point(495, 345), kGreen},
                   {Point(505, 300), kBlack},
                   {Point(300, 355), kBlack},
                   {Point(600, 400), kBlack},
                   {Point(220, 170), kBlack}});

    layer->setUseBackgroundColor(true);
    FrameDriver::frame();
    saveFrame(".background");
    expectColours({{Point(300, 300), kGreen},
                   {Point(220, 170), kBlue},
                   {Point(495, 160), kBlue},
                   {Point(505, 300), kBlack},
                   {Point(195, 170), kBlack},
                   {Point(600, 400), kBlack}});
}

// Layer k's origin is at 100 + 20 (k - 1) on both axes; its square shows from
// there over 20 x 20, the 10 points it reaches below and left of the layer
// cut away.
TEST_F(NoloClipPixelTest, NineNestedClipLayersShowEightSquaresAndNothingOfTheNinth) {
    Node* root = load("layouts/toolkit/clip_nested.ccbi");
    ASSERT_NE(root, nullptr);
    FrameDriver::frame();
    saveFrame();
    Node* layer = root;
    for (int k = 1; k <= 9; ++k) {
        layer = layer->getChildByTag(k);
        ASSERT_NE(layer, nullptr);
        const auto* square = dynamic_cast<Sprite*>(layer->getChildByTag(10 + k));
        ASSERT_NE(square, nullptr);
        const Color3B c = square->getColor();
        const float origin = 100.f + 20.f * static_cast<float>(k - 1);
        SCOPED_TRACE(k);
        EXPECT_TRUE(
            colourNear(pixelAt(Point(origin + 10, origin + 10)), k <= 8 ? Color4B(c.r, c.g, c.b, 255) : kBlack, 0));
        EXPECT_TRUE(colourNear(pixelAt(Point(origin - 5, origin + 5)), kBlack, 0)) << "left of the layer";
        EXPECT_TRUE(colourNear(pixelAt(Point(origin + 5, origin - 5)), kBlack, 0)) << "below the layer";
    }
    EXPECT_TRUE(log.lines().empty()) << log.dump();
}

// The clip node at (100, 100): a blue 400 x 200 back at z -1, the mask
// (240 x 100, opaque on its left half, alpha 64 on its right) and a green
// 400 x 200 front. The second node at (600, 100) has only the mask.
TEST_F(NoloClipPixelTest, AClipNodeShowsItsBackWholeAndTheRestOverTheMasksMarks) {
    Node* root = load("layouts/toolkit/clip_node.ccbi");
    ASSERT_NE(root, nullptr);
    auto* clip = dynamic_cast<NoloClipNode*>(root->getChildByTag(1));
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(dynamic_cast<NoloClipNode*>(root->getChildByTag(10)), nullptr);
    EXPECT_EQ(clip->getAlphaThreshold(), 0.f);
    clip->setAlphaThreshold(0.5f);
    Node* mask = clip->getChildByTag(3);
    Object* maskProgram = mask->getShaderProgram();

    FrameDriver::frame();
    saveFrame(".threshold_half");
    expectColours({{Point(150, 150), kGreen},
                   {Point(215, 195), kGreen},
                   {Point(230, 150), kBlue},
                   {Point(330, 150), kBlue},
                   {Point(450, 150), kBlue},
                   {Point(150, 250), kBlue},
                   {Point(150, 310), kBlack},
                   {Point(700, 150), kBlack},
                   {Point(800, 190), kBlack}},
                  0);
    EXPECT_EQ(mask->getShaderProgram(), maskProgram) << "the mask's program is given back";

    // Alpha 64 is above a threshold of 0: the whole picture marks.
    clip->setAlphaThreshold(0.f);
    FrameDriver::frame();
    saveFrame(".threshold_zero");
    expectColours({{Point(150, 150), kGreen}, {Point(330, 150), kGreen}, {Point(350, 150), kBlue}}, 0);
}

// The mask sprite at (100, 100), 300 x 100: opaque, alpha 64, transparent by
// thirds. Green covers x 100 to 260, yellow 260 to 440 (past the picture).
TEST_F(NoloClipPixelTest, AStencilMaskSpriteIsInvisibleAndShowsItsChildrenOnItsMarkedPixels) {
    Node* root = load("layouts/toolkit/mask_sprite.ccbi");
    ASSERT_NE(root, nullptr);
    auto* mask = dynamic_cast<NoloMaskSprite*>(root->getChildByTag(1));
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(mask->isUseMask());
    EXPECT_TRUE(mask->isUseStencilMask()) << "the default";

    FrameDriver::frame();
    saveFrame();
    expectColours({{Point(150, 150), kGreen},
                   {Point(230, 150), kGreen},
                   {Point(280, 150), kYellow},
                   {Point(350, 150), kBlack},
                   {Point(420, 150), kBlack},
                   {Point(150, 210), kBlack}},
                  0);
    EXPECT_EQ(pool(), nullptr) << "no render texture in stencil mode";
}

TEST_F(NoloClipPixelTest, InRenderTextureModeTheChildrenAreMultipliedByTheMasksAlpha) {
    Node* root = load("layouts/toolkit/mask_sprite.ccbi");
    ASSERT_NE(root, nullptr);
    auto* mask = dynamic_cast<NoloMaskSprite*>(root->getChildByTag(1));
    ASSERT_NE(mask, nullptr);
    mask->setUseStencilMask(false);

    FrameDriver::frames(2);
    saveFrame();
    expectColours({{Point(150, 150), kGreen},
                   {Point(230, 150), Color4B(0, 64, 0, 255)},
                   {Point(280, 150), Color4B(64, 64, 0, 255)},
                   {Point(350, 150), kBlack},
                   {Point(420, 150), kBlack},
                   {Point(150, 210), kBlack}});
    ASSERT_NE(pool(), nullptr);
    ASSERT_EQ(pool()->count(), 1u);
    EXPECT_EQ(mask->getMaskTexture(), pool()->objectAtIndex(0));
    EXPECT_EQ(mask->getMaskTexture()->getContentSize(), Size(300, 100));
}

TEST_F(NoloClipPixelTest, ASingleSpriteToShapeGoesThroughTheStencilEvenInRenderTextureMode) {
    Node* root = load("layouts/toolkit/mask_sprite.ccbi");
    ASSERT_NE(root, nullptr);
    auto* mask = dynamic_cast<NoloMaskSprite*>(root->getChildByTag(1));
    ASSERT_NE(mask, nullptr);
    mask->setUseStencilMask(false);
    mask->removeChildByTag(3);

    FrameDriver::frame();
    saveFrame();
    expectColours({{Point(150, 150), kGreen}, {Point(230, 150), kGreen}, {Point(280, 150), kBlack}}, 0);
    EXPECT_EQ(pool(), nullptr);
}

// Both 200 x 100 and opaque: A at (100, 100) draws its left half (green
// below, cyan above), B at (100, 300) its right half (blue, magenta). They
// share one texture; neither shows what the other left in it.
TEST_F(NoloClipPixelTest, TwoSameSizedMaskSpritesShareOneTextureAndShowOnlyTheirOwnChildren) {
    Node* root = load("layouts/toolkit/two_masks.ccbi");
    ASSERT_NE(root, nullptr);
    auto* a = dynamic_cast<NoloMaskSprite*>(root->getChildByTag(1));
    auto* b = dynamic_cast<NoloMaskSprite*>(root->getChildByTag(2));
    ASSERT_TRUE(a && b);
    a->setUseStencilMask(false);
    b->setUseStencilMask(false);

    FrameDriver::frames(2);
    saveFrame();
    ASSERT_NE(pool(), nullptr);
    EXPECT_EQ(pool()->count(), 1u);
    EXPECT_EQ(a->getMaskTexture(), b->getMaskTexture());
    expectColours({{Point(150, 125), kGreen},
                   {Point(150, 175), kCyan},
                   {Point(250, 150), kBlack},
                   {Point(150, 325), kBlack},
                   {Point(150, 375), kBlack},
                   {Point(250, 325), kBlue},
                   {Point(250, 375), kMagenta}},
                  0);
}

// Alone on its texture a sprite draws over what it drew before, unless it
// clears at the start of each pass.
TEST_F(NoloClipPixelTest, AloneOnItsTextureASpriteKeepsItsEarlierPassesUnlessClearStart) {
    Node* root = load("layouts/toolkit/two_masks.ccbi");
    ASSERT_NE(root, nullptr);
    auto* a = dynamic_cast<NoloMaskSprite*>(root->getChildByTag(1));
    ASSERT_NE(a, nullptr);
    root->removeChildByTag(2);
    a->setUseStencilMask(false);
    FrameDriver::frame();
    // Green moves to the right half.
    a->getChildByTag(11)->setPositionX(100);
    FrameDriver::frame();
    saveFrame(".kept");
    expectColours({{Point(150, 125), kGreen}, {Point(250, 125), kGreen}}, 0);

    a->setClearStart(true);
    FrameDriver::frame();
    saveFrame(".cleared");
    expectColours({{Point(150, 125), kBlack}, {Point(250, 125), kGreen}, {Point(150, 175), kCyan}}, 0);
}

// The screen's scissor rectangle (a scroll view's) is in screen points; it
// must not cut the children's pass inside the texture, whose pixels start at
// its own origin.
TEST_F(NoloClipPixelTest, AScissorOnScreenDoesNotCutTheRenderTexturePass) {
    Node* root = load("layouts/toolkit/two_masks.ccbi");
    ASSERT_NE(root, nullptr);
    auto* a = dynamic_cast<NoloMaskSprite*>(root->getChildByTag(1));
    ASSERT_NE(a, nullptr);
    root->removeChildByTag(2);
    a->setUseStencilMask(false);
    a->setPosition(400, 300);
    Renderer* renderer = Director::getInstance()->getRenderer();
    renderer->enableScissor();
    renderer->setScissorInPoints(350, 250, 400, 200);

    FrameDriver::frame();
    saveFrame();
    expectColours({{Point(450, 325), kGreen}, {Point(450, 375), kCyan}, {Point(550, 350), kBlack}}, 0);
    EXPECT_TRUE(renderer->isScissorEnabled()) << "given back";
    EXPECT_EQ(renderer->getScissorRect(), Rect(350, 250, 400, 200));
}
