/*
 * Drives the play layer with injected touches and reads the inner state of the ball and the
 * steering to see what each touch did. In plain play a touch sets the direction by its side of x =
 * 568 and starts accelerating, a lift stops it, and a second quick touch on one side spends a held
 * double jump. The other tests put something in the way: a launcher, a paused state, a menu, the
 * resume overlay or the start tutorial. Ball and layer are shared by the passes of a loop, so
 * those tests put the state back between cases.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DataManager.h"
#include "PlayFieldFixture.h"
#include "SelectStageScene.h"
#include "Utils.h"
#include "support/TouchInjector.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

using namespace engine;
using testsupport::FrameDriver;
using testsupport::TouchInjector;

namespace {
// Well to either side of the middle line at 568, half the design width of 1136.
const Point kRight(900, 320);
const Point kLeft(200, 320);
}  // namespace

// Touches on a running play layer holding a ball built in the test. A
// special-world stage starts at once, with no tutorial.
class TouchSteeringTest : public PlayFieldTest {
protected:
    // The special-world flag has to be set before the layer is shown, as it lets the stage start
    // at once; the one frame then takes it to STATE_PLAYING. With gravity at 0, falling does not
    // mix with what the touches do.
    void SetUp() override {
        PlayFieldTest::SetUp();
        dm->setIsSpecialWorldSelected(true);
        ball = addBall(Point(480, 320));
        showLayer();
        FrameDriver::frame();
        ASSERT_EQ(LayerAccess::gameState(layer), STATE_PLAYING);
        BallAccess::gravity(ball) = 0;
    }
    void TearDown() override {
        dm->setIsSpecialWorldSelected(false);
        PlayFieldTest::TearDown();
    }
    void touchDown(const Point& p) const { touch.began(0, p); }
    void lift(const Point& p) const { touch.ended(0, p); }

    TouchInjector touch;
    Ball* ball = nullptr;
};

TEST_F(TouchSteeringTest, SecondQuickTouchOnTheSameSideDoubleJumps) {
    // Only the first case meets all three conditions: same side, short gap, double jump held. Each
    // of the others breaks one of them.
    const struct {
        Point second;
        float gap;
        bool held;
        bool jumps;
    } cases[] = {
        {kRight, 0.1f, true, true},
        {kLeft, 0.1f, true, false},
        {kRight, 0.3f, true, false},
        {kRight, 0.1f, false, false},
    };
    for (const auto& c : cases) {
        // Without the steering reset, the last tap of the case before could pair with the first
        // one here.
        BallAccess::doubleJump(ball) = c.held;
        ball->setVx(0);
        ball->setVy(0);
        LayerAccess::steering(layer).reset();
        touchDown(kRight);
        EXPECT_TRUE(BallAccess::accelerating(ball));
        EXPECT_EQ(BallAccess::direction(ball), 1);
        lift(kRight);
        EXPECT_FALSE(BallAccess::accelerating(ball));
        FrameDriver::advance(c.gap);
        touchDown(c.second);
        if (c.jumps) {
            EXPECT_FLOAT_EQ(ball->getVx(), 430) << c.gap;
            // The jump uses up both the held double jump and the pending tap.
            EXPECT_FALSE(BallAccess::doubleJump(ball));
            EXPECT_FALSE(LayerAccess::steering(layer).isTapPending());
        } else {
            EXPECT_NE(ball->getVx(), 430) << c.second.x << " after " << c.gap << (c.held ? "" : " none held");
            // A touch that did not jump counts as a new first tap, on its own side: kLeft (200)
            // leaves -1.
            EXPECT_TRUE(LayerAccess::steering(layer).isTapPending());
            EXPECT_EQ(LayerAccess::steering(layer).getTapDirection(), c.second.x > 568 ? 1 : -1);
        }
        lift(c.second);
        FrameDriver::advance(0.3f);
    }
}

TEST_F(TouchSteeringTest, TheMiddleLineBelongsToTheLeft) {
    touchDown(Point(568, 100));
    EXPECT_EQ(BallAccess::direction(ball), -1);
    lift(Point(568, 100));
    FrameDriver::advance(0.3f);
    // Half a point past the middle is already right, so the comparison is a strict x > 568.
    touchDown(Point(568.5f, 100));
    EXPECT_EQ(BallAccess::direction(ball), 1);
}

TEST_F(TouchSteeringTest, AnyTouchFiresFromALauncher) {
    for (const Point& p : {kLeft, kRight}) {
        MapTile* rocket = makeTile(OBJ_ROCKET, Point(480, 320));
        // The launch follows the rocket, not the touch: turned by 90 it sends the ball off at +500
        // for kLeft as well.
        rocket->setRotation(90);
        ball->setRocket(rocket);
        BallAccess::inRocket(ball) = true;
        LayerAccess::steering(layer).reset();
        touchDown(p);
        lift(p);
        EXPECT_FALSE(BallAccess::inRocket(ball));
        EXPECT_NEAR(ball->getVx(), 500, 1e-3);
        // The tap state stays.
        EXPECT_FALSE(LayerAccess::steering(layer).isTapPending());
    }
}

TEST_F(TouchSteeringTest, OnlyPlayingSteers) {
    LayerAccess::gameState(layer) = STATE_PAUSED;
    touchDown(kRight);
    EXPECT_FALSE(BallAccess::accelerating(ball));
    // Lifting stops acceleration in every state.
    LayerAccess::gameState(layer) = STATE_PLAYING;
    touchDown(kRight);
    // The state changes while the finger is down, so the lift arrives in a dialog and must still
    // end the acceleration.
    LayerAccess::gameState(layer) = STATE_DIALOG;
    lift(kRight);
    EXPECT_FALSE(BallAccess::accelerating(ball));
}

TEST_F(TouchSteeringTest, TouchesOnTheMenusNeverSteer) {
    MenuItem* item = MenuItem::create();
    item->setContentSize(Size(100, 100));
    Menu* menu = Menu::createWithItem(item);
    layer->addChild(menu, 50);
    // The item's centre, in view points.
    const Point view = Director::getInstance()->convertToUI(item->convertToWorldSpace(Point(50, 50)));
    touchDown(view);
    lift(view);
    EXPECT_FALSE(BallAccess::accelerating(ball));
    EXPECT_FALSE(LayerAccess::steering(layer).isTapPending());
    // Still 0, as a touch that steered would have left 1 or -1.
    EXPECT_EQ(BallAccess::direction(ball), 0);
}

TEST_F(TouchSteeringTest, TheResumeOverlayAtEveryScale) {
    const struct {
        float scale;
        float designWidth;
    } cases[] = {{1.f, 1136}, {0.889f, 1136}, {1.f, 1386}};
    // The layer is centred for each width, for example at x 693 for 1386, so the overlay's place
    // on screen changes with width and scale.
    for (const auto& c : cases) {
        Director::getInstance()->setDesignResolutionSize(c.designWidth, 640, ResolutionPolicy::NoBorder);
        layer->setScale(c.scale);
        layer->setPosition(Point(c.designWidth / 2, 320));
        for (bool onStageButton : {false, true}) {
            layer->didEnterBackground();
            ASSERT_EQ(LayerAccess::gameState(layer), STATE_BACKGROUND);
            Node* overlay = Utils::getChildByTagRecursive(layer, TAG_RESUME_OVERLAY);
            ASSERT_NE(overlay, nullptr);
            Node* stage = overlay->getChildByTag(TAG_OVERLAY_STAGE_BUTTON);
            ASSERT_NE(stage, nullptr);
            // The box is in the overlay's space, so its middle is converted through the overlay to
            // world points, then to view points.
            const Rect box = stage->boundingBox();
            const Point world = overlay->convertToWorldSpace(Point(box.getMidX(), box.getMidY()));
            const Point view = onStageButton ? Director::getInstance()->convertToUI(world) : Point(700, 400);
            // A world's stage: back to its list.
            dm->setIsSpecialWorldSelected(!onStageButton);
            touchDown(view);
            lift(view);
            if (onStageButton) {
                FrameDriver::frames(40);
                EXPECT_NE(dynamic_cast<SelectStageScene*>(Director::getInstance()->getRunningScene()), nullptr)
                    << c.scale << " " << c.designWidth;
                // Back on a fresh running scene for the next case.
                layer->removeFromParentAndCleanup(false);
                // The layer is taken out before the reset, without cleanup, so that it can be
                // shown again. The button pass is the second of each case, so the next case sets
                // the design size anew after the reset.
                Director::getInstance()->reset();
                dm->setIsSpecialWorldSelected(true);
                showLayer();
                FrameDriver::frame();
                continue;
            }
            // A touch beside the button just resumes: the overlay goes and play continues.
            EXPECT_EQ(LayerAccess::gameState(layer), STATE_PLAYING) << c.scale << " " << c.designWidth;
            EXPECT_EQ(Utils::getChildByTagRecursive(layer, TAG_RESUME_OVERLAY), nullptr);
        }
    }
}

TEST_F(TouchSteeringTest, TheStartTutorialFreezesAndLetsOnlyTheShownSideGoOn) {
    Node* tutorial = Node::create();
    for (int tag : {TAG_TUTORIAL_HAND_RIGHT, TAG_TUTORIAL_HAND_LEFT, TAG_TUTORIAL_HINT}) {
        Node* part = Node::create();
        part->setTag(tag);
        tutorial->addChild(part);
    }
    tutorial->setTag(TAG_START_TUTORIAL);
    layer->addChild(tutorial, 99);
    LayerAccess::tutorialPhase(layer) = 0;
    // A moving ball, so that standing still afterwards proves the freeze.
    ball->setVx(60);

    // The first touch starts the clock and freezes the world.
    touchDown(kLeft);
    lift(kLeft);
    EXPECT_EQ(LayerAccess::tutorialPhase(layer), 1);
    const Point at = ball->getPosition();
    FrameDriver::frames(5);
    EXPECT_EQ(ball->getPosition(), at);

    // Only the right half goes on.
    touchDown(kLeft);
    EXPECT_FALSE(BallAccess::accelerating(ball));
    touchDown(kRight);
    EXPECT_TRUE(BallAccess::accelerating(ball));
    EXPECT_FALSE(tutorial->getChildByTag(TAG_TUTORIAL_HINT)->isVisible());
    FrameDriver::frames(5);
    EXPECT_GT(ball->getPositionX(), at.x);

    // Lifting freezes it again with the hint shown; the input stays held.
    lift(kRight);
    // Unlike in plain play, the lift does not clear the acceleration here; what stops the ball is
    // the freeze.
    EXPECT_TRUE(BallAccess::accelerating(ball));
    EXPECT_TRUE(tutorial->getChildByTag(TAG_TUTORIAL_HINT)->isVisible());
    const Point frozen = ball->getPosition();
    FrameDriver::frames(5);
    EXPECT_EQ(ball->getPosition(), frozen);

    // One goal left: the left hand's turn.
    LayerAccess::goalsLeft(layer) = 2;
    // The first of the two goals leaves one, which turns phase 1 into phase 2.
    layer->collideWithGoal(makeTile(OBJ_GOAL, Point(100, 100)));
    EXPECT_EQ(LayerAccess::tutorialPhase(layer), 2);
    touchDown(kRight);
    EXPECT_EQ(BallAccess::direction(ball), 1);
    touchDown(kLeft);
    EXPECT_EQ(BallAccess::direction(ball), -1);

    // The last goal removes the tutorial and shows the HUD.
    layer->collideWithGoal(makeTile(OBJ_GOAL, Point(100, 100)));
    EXPECT_EQ(Utils::getChildByTagRecursive(layer, TAG_START_TUTORIAL), nullptr);
}
