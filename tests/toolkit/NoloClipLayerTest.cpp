// Clip layers on the default renderer: the stencil levels they take and give
// back, the loader, and hit tests cut to their rectangle.
#include <gtest/gtest.h>

#include <vector>

#include "NoloClipLayer.h"
#include "NoloScrollView.h"
#include "NoloStencil.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture.h"
#include "engine/ui/Menu.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"
#include "support/ResourceScope.h"
#include "support/TouchInjector.h"

using namespace engine;
using testsupport::FrameDriver;

namespace {

Renderer* renderer() {
    return Director::getInstance()->getRenderer();
}

// Notes, when drawn, the level in use and the stencil state it draws under.
class LevelProbe : public Node {
public:
    static LevelProbe* create() { return createAutoreleased<LevelProbe>(); }
    void draw() override {
        ++draws;
        level = NoloStencil::g_currentLayer;
        state = renderer()->getStencilState();
        depthWrite = renderer()->getDepthWriteMask();
    }
    int draws = 0;
    // Neither -1, which stands for no level in use, nor a real level from 0 up, so a probe that
    // was not drawn cannot pass for one that was.
    int level = -2;
    StencilState state;
    bool depthWrite = false;
};

class Clicks : public Object {
public:
    void onItem(Object*) { ++count; }
    int count = 0;
};

}  // namespace

class NoloClipLayerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Registered before a test reads a layout, so a sprite that names clip_square.png gets a
        // 30 x 30 frame without an image file.
        SpriteFrameCache::getInstance()->addSpriteFrame(
            SpriteFrame::create(Texture::createEmpty(30, 30), Rect(0, 0, 30, 30)), "clip_square.png");
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }

    // The nine nested layers of the fixture, outermost first.
    std::vector<NoloClipLayer*> nestedLayers(Node* root) {
        // The result has nine entries whatever the layout holds. A missing tag makes that entry
        // and the ones after it null, and a node of another class gives null for its own entry
        // only, so callers check before use.
        std::vector<NoloClipLayer*> layers;
        Node* at = root;
        for (int k = 1; k <= 9; ++k) {
            at = at ? at->getChildByTag(k) : nullptr;
            layers.push_back(dynamic_cast<NoloClipLayer*>(at));
        }
        return layers;
    }

    // Constructed before SetUp runs and, being declared first, destroyed after the members below
    // it, so objects a test holds only by plain pointer last through its body.
    ReleasePool pool;
    ResourceScope resources{TUMBLEROO_FIXTURES_DIR};
    LogCapture log;
    Scene* scene = nullptr;
};

TEST_F(NoloClipLayerTest, EightNestedLayersTakeLevelsInTurnAndANinthDrawsNothing) {
    Node* root = LayoutReader::create()->read("layouts/toolkit/clip_nested.ccbi");
    ASSERT_NE(root, nullptr) << log.dump();
    std::vector<NoloClipLayer*> layers = nestedLayers(root);
    std::vector<LevelProbe*> probes;
    for (NoloClipLayer* layer : layers) {
        ASSERT_NE(layer, nullptr);
        probes.push_back(LevelProbe::create());
        layer->addChild(probes.back());
    }
    scene->addChild(root);

    const StencilState before = renderer()->getStencilState();
    // The renderer's counters run on from frame to frame, so the checks compare differences and
    // not totals.
    const unsigned long drawnBefore = renderer()->nodesDrawn();
    const unsigned long primitivesBefore = renderer()->primitivesDrawn();
    FrameDriver::frame();

    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        const LevelProbe* p = probes[static_cast<std::size_t>(k)];
        EXPECT_EQ(p->draws, 1);
        EXPECT_EQ(p->level, k);
        EXPECT_TRUE(p->state.enabled);
        // Level k owns bit k of the stencil. For k = 2 the write mask is 4, while ref and value
        // mask are both 7 (bits 0 to 2), so a child shows only where this level and the two around
        // it have marked the pixel. At k = 7 the write mask is 128 and the compare value 255,
        // which uses up eight bits and leaves none for a ninth level.
        EXPECT_EQ(p->state.writeMask, 1u << k);
        EXPECT_EQ(p->state.func, stencil::kEqual);
        EXPECT_EQ(p->state.ref, static_cast<int>((2u << k) - 1));
        EXPECT_EQ(p->state.valueMask, (2u << k) - 1);
        // Keep means that drawing the children leaves the marks unchanged for the siblings and
        // inner layers still to come.
        EXPECT_EQ(p->state.depthPass, stencil::kKeep);
        EXPECT_TRUE(p->depthWrite) << "depth writing is back for the children";
    }
    EXPECT_EQ(probes[8]->draws, 0) << "the ninth level does not exist";
    // Eight sprites (the ninth layer's is not drawn); each level draws a
    // clearing quad and its rectangle.
    EXPECT_EQ(renderer()->nodesDrawn() - drawnBefore, 8u);
    EXPECT_EQ(renderer()->primitivesDrawn() - primitivesBefore, 16u);

    // Each level taken must be given back. If one leaked, the next frame would start a level
    // higher and fewer nested layers would fit.
    EXPECT_EQ(NoloStencil::g_currentLayer, -1);
    EXPECT_EQ(renderer()->getStencilState(), before);
    EXPECT_TRUE(renderer()->getDepthWriteMask());
    // Running out of levels is silent: the ninth layer is skipped without a log line.
    EXPECT_TRUE(log.lines().empty()) << log.dump();
}

TEST_F(NoloClipLayerTest, LevelsAndStateComeBackUnderAnEnclosingStencil) {
    // State a caller had set: the layer puts exactly this back.
    StencilState outer;
    outer.enabled = true;
    outer.writeMask = 0x80;
    outer.func = stencil::kLequal;
    outer.ref = 3;
    outer.valueMask = 0x0F;
    // Three different operations, so a restore that swapped or dropped one of them would fail the
    // comparison below.
    outer.fail = stencil::kIncr;
    outer.depthFail = stencil::kDecr;
    outer.depthPass = stencil::kInvert;
    renderer()->setStencilState(outer);
    renderer()->setDepthWriteMask(false);

    NoloClipLayer* layer = NoloClipLayer::create();
    LevelProbe* probe = LevelProbe::create();
    layer->addChild(probe);
    // Visited directly and not through a frame, so that only the layer and its probe act between
    // setting the state and checking it.
    layer->visit();

    // Levels are counted by g_currentLayer, not read from the renderer, so the caller's enabled
    // stencil does not use one up.
    EXPECT_EQ(probe->level, 0);
    EXPECT_FALSE(probe->depthWrite) << "depth writing stays as it was";
    EXPECT_EQ(renderer()->getStencilState(), outer);
    EXPECT_FALSE(renderer()->getDepthWriteMask());
    EXPECT_EQ(NoloStencil::g_currentLayer, -1);
}

TEST_F(NoloClipLayerTest, TheBackgroundColourIsDrawnOnlyWhenAskedAndAHiddenLayerTakesNoLevel) {
    NoloClipLayer* layer = NoloClipLayer::create();
    scene->addChild(layer);
    // One frame runs before the counters are read, so the baseline is taken with the layer already
    // on screen.
    FrameDriver::frame();
    const unsigned long drawn = renderer()->nodesDrawn();
    const unsigned long primitives = renderer()->primitivesDrawn();
    FrameDriver::frame();
    EXPECT_EQ(renderer()->nodesDrawn() - drawn, 0u);
    EXPECT_EQ(renderer()->primitivesDrawn() - primitives, 2u);

    layer->setUseBackgroundColor(true);
    EXPECT_TRUE(layer->getUseBackgroundColor());
    FrameDriver::frame();
    EXPECT_EQ(renderer()->nodesDrawn() - drawn, 1u) << "the colour rectangle";

    layer->setVisible(false);
    FrameDriver::frame();
    EXPECT_EQ(renderer()->nodesDrawn() - drawn, 1u);
    // Since the baseline: 2 primitives in the plain frame, 2 with the background colour, 0 while
    // hidden, which makes 4. The colour rectangle raises the node count instead, and a hidden
    // layer adds to neither.
    EXPECT_EQ(renderer()->primitivesDrawn() - primitives, 4u);
}

TEST_F(NoloClipLayerTest, TheDefaultRegistrationBuildsTheRealLayer) {
    // Both the shared library and a newly built default one must know the class.
    for (NodeLoaderLibrary* library : {NodeLoaderLibrary::getInstance(), NodeLoaderLibrary::createDefault()})
        EXPECT_TRUE(library->hasNodeLoader("NoloClipLayer"));
    Node* root = LayoutReader::create()->read("layouts/toolkit_classes.ccbi");
    auto* layer = dynamic_cast<NoloClipLayer*>(root);
    ASSERT_NE(layer, nullptr) << log.dump();
    EXPECT_TRUE(layer->getUseBackgroundColor());
    EXPECT_TRUE(layer->hasClippingArea());
    EXPECT_EQ(layer->getContentSize(), Size(300, 200));
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<NoloScrollView*>(layer->getChildren().front()), nullptr);
    EXPECT_TRUE(log.lines().empty()) << log.dump();
}

// The view rectangle is the scroll view's computation over the content size.
TEST_F(NoloClipLayerTest, TheViewRectFollowsPositionAndEveryScaleAsTheScrollViewsDoes) {
    Node* parent = Node::create();
    parent->setPosition(50, 40);
    // The negative scale makes the layer reach left from x = 30: 100 x -2 ends at -170. The
    // rectangle keeps a positive width of 200 and takes that left end as its origin; the height is
    // 60 x 2 = 120.
    parent->setScaleX(-2.f);
    parent->setScaleY(2.f);
    NoloClipLayer* layer = NoloClipLayer::create();
    layer->setContentSize(Size(100, 60));
    layer->setPosition(10, 20);
    parent->addChild(layer);
    // The origin at (50 - 20, 40 + 40); mirrored on x, 200 points wide.
    EXPECT_EQ(layer->getViewRect(), Rect(30 - 200, 80, 200, 120));
    EXPECT_EQ(layer->getViewRect(), NoloScrollView::viewRectOf(layer, Size(100, 60)));
}

TEST_F(NoloClipLayerTest, APointOutsideTheLayerIsCutForAChildReachingPastIt) {
    Node* root = LayoutReader::create()->read("layouts/toolkit/clip_nested.ccbi");
    ASSERT_NE(root, nullptr) << log.dump();
    NoloClipLayer* outer = nestedLayers(root)[0];
    ASSERT_NE(outer, nullptr);
    Node* sprite = outer->getChildByTag(11);  // 30 x 30 from (-10, -10) of the layer
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->checkClipped(Point(15, 15))) << "(5, 5) of the layer";
    EXPECT_TRUE(sprite->checkClipped(Point(5, 5))) << "left of and below the layer";
    // This is (-5, 10) of the layer: being outside on one axis is enough to be cut.
    EXPECT_TRUE(sprite->checkClipped(Point(5, 20)));
    // Inside the outer layer but outside the second one: the second cuts it.
    Node* inner = nestedLayers(root)[1]->getChildByTag(12);
    EXPECT_TRUE(inner->checkClipped(Point(5, 15)));
    EXPECT_FALSE(inner->checkClipped(Point(12, 12)));
}

TEST_F(NoloClipLayerTest, AMenuItemInALayerIsNotHitOutsideIt) {
    // `new` starts with one reference, which autorelease passes to the fixture's pool; the test
    // can then read the count without releasing anything.
    auto* clicks = new Clicks();
    clicks->autorelease();
    NoloClipLayer* layer = NoloClipLayer::create();
    layer->setContentSize(Size(200, 100));
    layer->setPosition(100, 100);
    // 150 x 60 from (120, 130) on screen: its right part lies past the layer.
    MenuItem* item = MenuItem::create(clicks, selMenu(&Clicks::onItem));
    item->setContentSize(Size(150, 60));
    // With the anchor at the corner and the menu at the layer's origin, the item's position is its
    // lower left corner in layer coordinates. On screen it spans x 220 to 370 and y 130 to 190,
    // while the layer ends at x = 300.
    item->setAnchorPoint(Point());
    item->setPosition(120, 30);
    Menu* menu = Menu::create(item, nullptr);
    menu->setPosition(Point());
    layer->addChild(menu);
    scene->addChild(layer);
    FrameDriver::frame();

    testsupport::TouchInjector touch{testsupport::TouchInjector::Coords::GL};
    touch.tap(Point(350, 160));
    EXPECT_EQ(clicks->count, 0) << "on the item, outside the layer";
    // x = 280 lies within both the item and the layer. This tap shows that the menu does respond,
    // so the zero before it came from the clipping.
    touch.tap(Point(280, 160));
    EXPECT_EQ(clicks->count, 1);
}
