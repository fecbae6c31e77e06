// Scissor in design points, stencil levels and the alpha-test program on
// the GL renderer, driven through the renderer's state as clipping nodes
// drive it.
#include <gtest/gtest.h>

#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/Scene.h"
#include "engine/textures/Texture.h"
#include "support/GLTest.h"
#include "support/ResourceScope.h"

using namespace engine;
using testsupport::colourNear;
using testsupport::FrameDriver;
using testsupport::makeTexture;

namespace {

const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlack(0, 0, 0, 255);

Renderer* renderer() {
    return Director::getInstance()->getRenderer();
}

// Draws its children with the scissor set to a rectangle in points.
class ScissorNode : public Node {
public:
    static ScissorNode* create(const Rect& r) {
        auto* n = createAutoreleased<ScissorNode>();
        n->rect_ = r;
        return n;
    }
    void visit() override {
        renderer()->enableScissor();
        renderer()->setScissorInPoints(rect_.origin.x, rect_.origin.y, rect_.size.width, rect_.size.height);
        Node::visit();
        renderer()->disableScissor();
    }

private:
    Rect rect_;
};

// One stencil level, as the toolkit's clipping nodes take one: clear this
// level's bit, mark it with the mask, then draw the content where this bit
// and every enclosing one is set.
class StencilLevel {
public:
    explicit StencilLevel(int level) : bit_(1u << level), below_(bit_ - 1) {}

    void beginMask() {
        Renderer* r = renderer();
        saved_ = r->getStencilState();
        savedDepth_ = r->getDepthWriteMask();
        r->setStencilTestEnabled(true);
        r->setStencilWriteMask(bit_);
        r->setDepthWriteMask(false);
        r->setStencilFunc(stencil::kNever, static_cast<int>(bit_), bit_);
        r->setStencilOp(stencil::kZero, stencil::kKeep, stencil::kKeep);
        r->pushProjection();
        r->loadProjectionIdentity();
        r->pushMatrix();
        r->loadIdentity();
        r->drawSolidRect(Point(-1, -1), Point(1, 1), Color4F(1, 1, 1, 1));
        r->popMatrix();
        r->popProjection();
        r->setStencilOp(stencil::kReplace, stencil::kKeep, stencil::kKeep);
    }
    void beginContent() {
        Renderer* r = renderer();
        r->setDepthWriteMask(savedDepth_);
        r->setStencilFunc(stencil::kEqual, static_cast<int>(bit_ | below_), bit_ | below_);
        r->setStencilOp(stencil::kKeep, stencil::kKeep, stencil::kKeep);
    }
    void end() { renderer()->setStencilState(saved_); }

private:
    unsigned bit_;
    unsigned below_;
    StencilState saved_;
    bool savedDepth_ = true;
};

// Two nested levels: the content shows where both masks are.
class NestedMasks : public Node {
public:
    static NestedMasks* create(const Rect& a, const Rect& b, Node* content) {
        auto* n = createAutoreleased<NestedMasks>();
        n->a_ = a;
        n->b_ = b;
        n->content_ = content;
        n->addChild(content);
        return n;
    }
    void visit() override {
        StencilLevel outer(0), inner(1);
        outer.beginMask();
        renderer()->drawSolidRect(a_.origin, Point(a_.getMaxX(), a_.getMaxY()), Color4F(1, 1, 1, 1));
        outer.beginContent();
        inner.beginMask();
        renderer()->drawSolidRect(b_.origin, Point(b_.getMaxX(), b_.getMaxY()), Color4F(1, 1, 1, 1));
        inner.beginContent();
        content_->visit();
        inner.end();
        outer.end();
    }

private:
    Rect a_, b_;
    Node* content_ = nullptr;
};

}  // namespace

class ClippingTest : public testsupport::GLTest {};

// 2400 × 1080 pixels showing 1136 × 640 points by the cover policy: 2.1127
// pixels a point, the design area 1352 pixels high, 136 of them cut at the
// top and at the bottom.
TEST_F(ClippingTest, AScissorInDesignPointsClipsOnAWideSurface) {
    useSurface(2400, 1080, 1136, 640);
    Director::getInstance()->setRenderer(std::make_unique<GLRenderer>());
    ASSERT_NEAR(Director::getInstance()->getViewOffset().y, -136.06f, 0.01f);
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(kRed));
    ScissorNode* clip = ScissorNode::create(Rect(100, 100, 200, 120));
    clip->addChild(LayerColor::create(kGreen));
    scene->addChild(clip);
    Director::getInstance()->runWithScene(scene);
    FrameDriver::frame();

    EXPECT_TRUE(colourNear(pixelAt(Point(101, 101)), kGreen, 0));
    EXPECT_TRUE(colourNear(pixelAt(Point(200, 160)), kGreen, 0));
    EXPECT_TRUE(colourNear(pixelAt(Point(299, 219)), kGreen, 0));
    for (Point outside : {Point(99, 160), Point(301, 160), Point(200, 99), Point(200, 221), Point(600, 400)})
        EXPECT_TRUE(colourNear(pixelAt(outside), kRed, 0)) << outside.x << "," << outside.y;
    // In pixels: x from 100 × 2.1127 = 211.3, y from 100 × 2.1127 − 136.1 = 75.2.
    EXPECT_TRUE(colourNear(pixel(210, 150), kRed, 0));
    EXPECT_TRUE(colourNear(pixel(212, 150), kGreen, 0));
    EXPECT_TRUE(colourNear(pixel(300, 74), kRed, 0));
    EXPECT_TRUE(colourNear(pixel(300, 76), kGreen, 0));
    EXPECT_FALSE(renderer()->isScissorEnabled());
    EXPECT_EQ(renderer()->getScissorRect(), Rect(100, 100, 200, 120));
}

// Masks (0, 0, 600, 400) and (300, 200, 600, 400): a sprite over the whole
// screen shows only in (300, 200) to (600, 400).
TEST_F(ClippingTest, NestedStencilMasksClipASpriteToTheirIntersection) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(kRed));
    Sprite* content = Sprite::createWithTexture(makeTexture(4, 4, [](int, int) { return kGreen; }));
    content->setAnchorPoint(Point());
    content->setScaleX(1136 / 4.f);
    content->setScaleY(640 / 4.f);
    scene->addChild(NestedMasks::create(Rect(0, 0, 600, 400), Rect(300, 200, 600, 400), content));
    Director::getInstance()->runWithScene(scene);
    FrameDriver::frames(2);  // the stencil bits of one frame do not leak into the next

    for (Point in : {Point(301, 201), Point(450, 300), Point(598, 398)})
        EXPECT_TRUE(colourNear(pixelAt(in), kGreen, 0)) << in.x << "," << in.y;
    for (Point out :
         {Point(150, 100), Point(299, 300), Point(450, 199), Point(700, 500), Point(601, 300), Point(450, 401)})
        EXPECT_TRUE(colourNear(pixelAt(out), kRed, 0)) << out.x << "," << out.y;
    EXPECT_EQ(renderer()->getStencilState(), StencilState()) << "each level puts the state back";
    EXPECT_TRUE(renderer()->getDepthWriteMask());
}

// picture.png: its left half at alpha 255, its right half at alpha 64.
TEST_F(ClippingTest, TheAlphaTestProgramDiscardsPixelsNotAboveTheThreshold) {
    ResourceScope resources(TUMBLEROO_FIXTURES_DIR);
    ShaderProgram* alphaTest = ShaderCache::getInstance()->programForKey(ShaderCache::kPositionTextureColorAlphaTest);
    ASSERT_NE(alphaTest, nullptr);
    struct Case {
        float threshold;
        bool left, right;
    };
    for (Case c : {Case{0.f, true, true}, Case{0.2f, true, true}, Case{0.3f, true, false}, Case{0.99f, true, false},
                   Case{1.f, false, false}}) {
        Director::getInstance()->reset();
        Director::getInstance()->setRenderer(std::make_unique<GLRenderer>());
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(kRed));
        Sprite* sprite = Sprite::create("images/picture.png");
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getShaderProgram(),
                  ShaderCache::getInstance()->programForKey(ShaderCache::kPositionTextureColor));
        sprite->setShaderProgram(alphaTest);
        sprite->setAnchorPoint(Point());
        sprite->setPosition(100, 100);
        scene->addChild(sprite);
        alphaTest->setUniform(ShaderCache::kAlphaValueUniform, c.threshold);
        Director::getInstance()->runWithScene(scene);
        FrameDriver::frame();
        EXPECT_EQ(pixel(110, 110) != kRed, c.left) << "threshold " << c.threshold;
        EXPECT_EQ(pixel(135, 110) != kRed, c.right) << "threshold " << c.threshold;
    }
}

// The mask is a picture drawn with the alpha-test program: only its opaque
// half marks the stencil.
TEST_F(ClippingTest, AnAlphaTestedMaskMarksTheStencilOnlyWhereItIsOpaque) {
    ResourceScope resources(TUMBLEROO_FIXTURES_DIR);
    ShaderProgram* alphaTest = ShaderCache::getInstance()->programForKey(ShaderCache::kPositionTextureColorAlphaTest);
    alphaTest->setUniform(ShaderCache::kAlphaValueUniform, 0.5f);
    Sprite* mask = Sprite::create("images/picture.png");
    mask->setShaderProgram(alphaTest);
    mask->setAnchorPoint(Point());
    mask->setPosition(100, 100);
    Renderer* r = renderer();
    r->beginFrame();
    StencilLevel level(0);
    level.beginMask();
    mask->visit();
    level.beginContent();
    r->drawSolidRect(Point(0, 0), Point(1136, 640), Color4F(0, 1, 0, 1));
    level.end();
    r->endFrame();
    EXPECT_TRUE(colourNear(pixel(110, 110), kGreen, 0));
    EXPECT_TRUE(colourNear(pixel(135, 110), kBlack, 0));
    EXPECT_TRUE(colourNear(pixel(90, 110), kBlack, 0));
}
