/*
 * Drives buttons, nine-slice sprites, progress timers and colour layers through their public calls
 * and checks the geometry and events that result. The fixture supplies what they draw on: fixed
 * text metrics, a fake sprite sheet and a running scene, all in place before a test body starts.
 * Touches go in through the injector, reach a button by way of the director's touch dispatcher and
 * come out as events recorded by a handler. Time passes when a test advances the frame driver, so
 * the action test controls exactly how far its action has run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/LabelTTF.h"
#include "engine/text/TextMetrics.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/Scale9Sprite.h"
#include "support/FrameDriver.h"
#include "support/TouchInjector.h"

using namespace engine;
using testsupport::FrameDriver;
using testsupport::TouchInjector;

namespace {

// Keeps each event with its sender in order of arrival, so a test can compare the whole sequence
// and notice an extra or missing event, not just the last one.
class Handler : public Object {
public:
    void onControl(Object* sender, ControlEvent e) { events.push_back({sender, e}); }
    std::vector<std::pair<Object*, ControlEvent>> events;
    std::vector<ControlEvent> kinds() const {
        std::vector<ControlEvent> out;
        for (const auto& e : events) out.push_back(e.second);
        return out;
    }
};

}  // namespace

class UiNodesTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The metrics must be in place before a label is measured. With an advance of 0.5 and a
        // height of 1.0 per unit of font size, a two-character title at size 35 measures 2 * 0.5 *
        // 35 = 35 wide and 35 high.
        TextMetrics::set(std::make_unique<FixedAdvanceMetrics>(0.5f, 1.0f));
        // The sheet has to be registered before the cache is asked to load that same name below.
        // Its frame sizes, 30x30 and 60x24, are the base of the slice and bar arithmetic in the
        // tests.
        SpriteFrameCache::getInstance()->addFakeSheet(
            "ccbResources/uiChat.plist", {{"chatting_input.png", {30, 30}}, {"bar.png", {60, 24}}});
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ccbResources/uiChat.plist");
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // One frame runs after the scene is handed over, so the test bodies do not start in the
        // middle of the scene change.
        FrameDriver::frame();
    }
    // Members are destroyed in reverse order, so the pool outlives the touch injector declared
    // after it.
    ReleasePool pool;
    Scene* scene = nullptr;
    // GL coordinates have their origin at the bottom left, so a touch at (200, 100) can be
    // compared directly with a node position.
    TouchInjector touch{TouchInjector::Coords::GL};
};

TEST_F(UiNodesTest, TextButtonFiresOnTouchUpInside) {
    Handler handler;
    ControlButton* button = ControlButton::create("닫기", "Helvetica", 35);
    ASSERT_NE(button->getTitleLabel(), nullptr);
    EXPECT_EQ(button->getTitleLabel()->getString(), "닫기");
    EXPECT_EQ(button->getTitleLabel()->getFontName(), "Helvetica");
    EXPECT_EQ(button->getContentSize(), Size(35, 35));
    // Subscribing to all events makes the exact comparisons below strict: an event the button
    // should not send would show up in the list.
    button->addTargetWithActionForControlEvents(&handler, selControl(&Handler::onControl), control::kAllEvents);
    button->setPosition(Point(200, 100));  // covers (182.5, 82.5) to (217.5, 117.5)
    scene->addChild(button);
    // The cast selects the TouchDelegate base, whose address can differ from the button's own
    // under multiple inheritance.
    EXPECT_EQ(Director::getInstance()->getTouchDispatcher()->getPriority(static_cast<TouchDelegate*>(button)),
              ControlButton::kDefaultPriority);

    touch.began(0, {200, 100});
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_FLOAT_EQ(button->getScale(), ControlButton::kZoomFactor);
    // The release point differs from the press point but still lies inside the 217.5 and 117.5
    // edges, so it counts as inside.
    touch.ended(0, {205, 105});
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_FLOAT_EQ(button->getScale(), 1.f);
    EXPECT_EQ(handler.kinds(), (std::vector<ControlEvent>{control::kTouchDown, control::kTouchUpInside}));
    EXPECT_EQ(handler.events[1].first, button);

    handler.events.clear();
    touch.began(0, {200, 100});
    // x = 300 lies beyond the right edge at 217.5. Each of the three moves crosses that edge,
    // giving exit, enter, exit, and the release then reports outside because the finger ends
    // there.
    touch.moved(0, {300, 100});
    EXPECT_FALSE(button->isHighlighted());
    touch.moved(0, {200, 100});
    touch.moved(0, {300, 100});
    touch.ended(0, {300, 100});
    EXPECT_EQ(handler.kinds(), (std::vector<ControlEvent>{control::kTouchDown, control::kTouchDragExit,
                                                          control::kTouchDragEnter, control::kTouchDragExit,
                                                          control::kTouchUpOutside}));

    // Lifted while dispatch was off: the next touch still works.
    handler.events.clear();
    // The button sees this press but not its release, so it contributes a lone touch-down. The tap
    // that follows uses touch id 1, which shows that the unfinished touch 0 does not block a new
    // one; together they give three events.
    touch.began(0, {200, 100});
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(false);
    touch.ended(0, {200, 100});
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(true);
    touch.tap({200, 100}, 1);
    EXPECT_EQ(handler.kinds(), (std::vector<ControlEvent>{control::kTouchDown, control::kTouchDown,
                                                          control::kTouchUpInside}));

    // Hidden or disabled: the touch is not claimed.
    for (int i = 0; i < 2; ++i) {
        // The first pass hides the button and the second disables it. Both flags are restored at
        // the end of each pass, so each condition is tested alone.
        handler.events.clear();
        if (i == 0) button->setVisible(false);
        if (i == 1) button->setEnabled(false);
        touch.tap({200, 100});
        EXPECT_TRUE(handler.events.empty());
        button->setVisible(true);
        button->setEnabled(true);
    }
}

TEST_F(UiNodesTest, ButtonBackgroundsByStateAndPreferredSize) {
    Scale9Sprite* normal = Scale9Sprite::createWithSpriteFrameName("chatting_input.png");
    Scale9Sprite* pressed = Scale9Sprite::createWithSpriteFrameName("bar.png");
    ControlButton* button = ControlButton::create(normal);
    button->setBackgroundSpriteForState(pressed, ControlState::Highlighted);
    // The preferred size wins over the frame's own 30x30 and is passed on to the background in
    // use.
    button->setPreferredSize(Size(200, 60));
    EXPECT_EQ(button->getContentSize(), Size(200, 60));
    EXPECT_EQ(button->getBackgroundSprite(), normal);
    EXPECT_EQ(normal->getContentSize(), Size(200, 60));
    button->setHighlighted(true);
    // Just the background of the current state is a child of the button. The replaced one is
    // detached, yet stays available and comes back when the highlight ends.
    EXPECT_EQ(button->getBackgroundSprite(), pressed);
    EXPECT_EQ(pressed->getParent(), button);
    EXPECT_EQ(normal->getParent(), nullptr);
    button->setHighlighted(false);
    EXPECT_EQ(button->getBackgroundSprite(), normal);

    button->setTitleForState("OK", ControlState::Normal);
    button->setTitleColorForState(Color3B::RED, ControlState::Highlighted);
    EXPECT_EQ(button->getTitleForState(ControlState::Highlighted), "OK") << "falls back to the normal title";
    // Title and colour are looked up separately: the text comes from the normal state while the
    // colour comes from the highlighted one.
    button->setHighlighted(true);
    EXPECT_EQ(button->getTitleLabel()->getColor(), Color3B::RED);
}

TEST_F(UiNodesTest, NineSliceDefaultsToTheMiddleThird) {
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("no_such.png"), nullptr);
    // An empty rectangle asks for the default insets, a third of the frame on each side: 30 / 3 =
    // 10.
    Scale9Sprite* s = Scale9Sprite::createWithSpriteFrameName("chatting_input.png", Rect());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(30, 30));
    EXPECT_EQ(s->getEffectiveCapInsets(), Rect(10, 10, 10, 10));
    s->setPreferredSize(Size(693, 604));
    EXPECT_EQ(s->getContentSize(), Size(693, 604));
    // Corners keep their source size and the centre takes up the rest: 693 - 10 - 10 = 673 by 604
    // - 10 - 10 = 584. The top right corner therefore starts at (683, 594).
    EXPECT_EQ(s->partSource(Scale9Sprite::Centre), Rect(10, 10, 10, 10));
    EXPECT_EQ(s->partDestination(Scale9Sprite::BottomLeft), Rect(0, 0, 10, 10));
    EXPECT_EQ(s->partDestination(Scale9Sprite::Centre), Rect(10, 10, 673, 584));
    EXPECT_EQ(s->partDestination(Scale9Sprite::TopRight), Rect(683, 594, 10, 10));

    // The rectangle describes the centre piece in frame coordinates, so the right inset is 30 - 4
    // - 20 = 6 and the top one 30 - 6 - 10 = 14. The top strip then starts at y = 604 - 14 = 590
    // and is 693 - 4 - 6 = 683 wide.
    s->setCapInsets(Rect(4, 6, 20, 10));
    EXPECT_FLOAT_EQ(s->getInsetRight(), 6);
    EXPECT_FLOAT_EQ(s->getInsetTop(), 14);
    EXPECT_EQ(s->partDestination(Scale9Sprite::Top), Rect(4, 590, 683, 14));
}

TEST_F(UiNodesTest, ProgressTimerBarAndPercentage) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("bar.png");
    ProgressTimer* bar = ProgressTimer::create(sprite);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
    EXPECT_EQ(bar->getContentSize(), Size(60, 24));
    bar->setType(ProgressTimer::Type::Bar);
    // A midpoint at x = 0 pins the bar to its left edge, and the change rate (1, 0) lets the width
    // alone vary: 25% of 60 is 15, with the full height of 24. That is why an empty bar below
    // still has its height.
    bar->setMidpoint(Point(0, 0.5f));
    bar->setBarChangeRate(Point(1, 0));
    bar->setPercentage(25);
    EXPECT_EQ(bar->visibleBarRect(), Rect(0, 0, 15, 24));
    // Out-of-range percentages are clamped to 0 and 100 when set, so they cannot give a negative
    // or oversized rectangle.
    bar->setPercentage(140);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
    bar->setPercentage(-3);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0);
    EXPECT_EQ(bar->visibleBarRect(), Rect(0, 0, 0, 24));
}

TEST_F(UiNodesTest, ProgressFromToDrivesTheTimer) {
    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithSpriteFrameName("bar.png"));
    timer->setType(ProgressTimer::Type::Radial);
    scene->addChild(timer);
    timer->runAction(ProgressFromTo::create(1.f, 0.f, 100.f));
    FrameDriver::advance(0.5f);
    EXPECT_NEAR(timer->getPercentage(), 50.f, 0.5f);
    // The total of 1.1 seconds runs past the one-second action, which must end on exactly 100 and
    // not overshoot. The halfway check allows a small tolerance instead.
    FrameDriver::advance(0.6f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100.f);
}

TEST_F(UiNodesTest, ColourLayers) {
    LayerColor* dim = LayerColor::create();
    EXPECT_EQ(dim->getContentSize(), Director::getInstance()->getWinSize());
    EXPECT_EQ(dim->getColor(), Color3B(0, 0, 0));
    EXPECT_EQ(dim->getOpacity(), 0);
    // The fourth colour component becomes the layer's opacity, apart from its RGB colour.
    LayerColor* panel = LayerColor::create(Color4B(208, 233, 244, 204), 1136, 1136);
    EXPECT_EQ(panel->getContentSize(), Size(1136, 1136));
    EXPECT_EQ(panel->getOpacity(), 204);
    panel->changeWidthAndHeight(10, 20);
    EXPECT_EQ(panel->getContentSize(), Size(10, 20));
    // Going through Node first makes this a run-time cross-cast, as needed by code that holds a
    // plain Node pointer and looks for colour support.
    EXPECT_NE(dynamic_cast<RGBAProtocol*>(static_cast<Node*>(panel)), nullptr);
}
