/*
 * Checks that two touch-swallowing layers keep taps from a menu that was put on the stage before
 * them, and that the menu gets its taps back once the layer leaves. The touch tests count the
 * menu's taps in a CountingTarget, add the layer after the menu and send touches through the
 * fixture's gl object. Colours are checked through the LayerColor children that the layers hold.
 */
#include <gtest/gtest.h>

#include "BlockLayer.h"
#include "PopupFixture.h"
#include "TouchConsumeLayer.h"
#include "engine/nodes/LayerColor.h"

using namespace engine;

namespace {
std::vector<LayerColor*> colourChildren(Node* node) {
    std::vector<LayerColor*> out;
    for (Node* child : node->getChildren())
        if (auto* layer = dynamic_cast<LayerColor*>(child)) out.push_back(layer);
    return out;
}
}  // namespace

class TouchBlockersTest : public PopupTest {};

TEST_F(TouchBlockersTest, BlockLayerSwallowsEveryTouchWhileOnStage) {
    CountingTarget screen;
    scene->addChild(screenMenu(&screen));
    BlockLayer* block = BlockLayer::create();
    // The extra reference keeps the layer alive after removeFromParent, so registered(block) can
    // still ask about it.
    Ref<BlockLayer> keep(block);
    scene->addChild(block);
    EXPECT_EQ(priorityOf(block), BlockLayer::kTouchPriority);
    gl.tap(Point(10, 10));
    gl.tap(Point(1100, 600));
    EXPECT_EQ(screen.taps, 0);

    std::vector<LayerColor*> dim = colourChildren(block);
    ASSERT_EQ(dim.size(), 1u);
    EXPECT_EQ(dim[0]->getColor(), Color3B(0, 0, 0));
    EXPECT_EQ(dim[0]->getOpacity(), 125);
    // With a second colour child present, setDimColor must reach both. The fourth value of
    // Color4B, here 40, ends up as the opacity.
    block->addChild(LayerColor::create());
    block->setDimColor(Color4B(10, 20, 30, 40));
    for (LayerColor* layer : colourChildren(block)) {
        EXPECT_EQ(layer->getColor(), Color3B(10, 20, 30));
        EXPECT_EQ(layer->getOpacity(), 40);
    }

    block->removeFromParent();
    EXPECT_FALSE(registered(block));
    gl.tap(Point(10, 10));
    EXPECT_EQ(screen.taps, 1);
}

TEST_F(TouchBlockersTest, TouchConsumeLayerAddedAfterTheMenusSwallowsTheirTaps) {
    CountingTarget screen;
    scene->addChild(screenMenu(&screen));
    TouchConsumeLayer* consumer = TouchConsumeLayer::create();
    Ref<TouchConsumeLayer> keep(consumer);
    scene->addChild(consumer);
    // With equal numbers the order of adding decides, so the layer must join the scene after the
    // menu to win the tap.
    EXPECT_EQ(priorityOf(consumer), Menu::kDefaultPriority) << "the menus' own number";
    gl.tap(Point(300, 300));
    EXPECT_EQ(screen.taps, 0);

    // A drag that it claimed ends quietly.
    gl.drag(Point(300, 300), Point(400, 300));
    EXPECT_EQ(screen.taps, 0);

    // The touch switch registers nothing of its own.
    consumer->setTouchEnabled(true);
    EXPECT_FALSE(touches()->isRegistered(static_cast<TouchesDelegate*>(consumer)));
    EXPECT_EQ(priorityOf(consumer), TouchConsumeLayer::kTouchPriority);
    consumer->removeFromParent();
    EXPECT_FALSE(registered(consumer));
    gl.tap(Point(300, 300));
    EXPECT_EQ(screen.taps, 1);
}

TEST_F(TouchBlockersTest, TouchConsumeLayerColourLeavesExactlyOneColourChild) {
    TouchConsumeLayer* consumer = TouchConsumeLayer::create();
    consumer->addChild(Node::create());
    consumer->setColor(Color4B(255, 0, 0, 100));
    consumer->setColor(Color4B(0, 0, 255, 60));
    // Only one child may remain of the plain node, the red layer and the blue one. A colour change
    // therefore also drops children that others added.
    ASSERT_EQ(consumer->getChildrenCount(), 1u);
    std::vector<LayerColor*> layers = colourChildren(consumer);
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0]->getColor(), Color3B(0, 0, 255));
    EXPECT_EQ(layers[0]->getOpacity(), 60);
    EXPECT_EQ(layers[0]->getContentSize(), Director::getInstance()->getWinSize());
}
