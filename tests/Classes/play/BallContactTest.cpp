/*
 * Checks how a ball reacts to the objects it touches: where it is put, what speed it leaves with,
 * which modes switch, whether it dies and which sounds play. Each test puts tiles on the fixture's
 * layer, sets the ball so that it overlaps or touches them, and hands them as an ordered array to
 * handleCollisionWithArray. Position, speed, flags and the recorded sounds are then compared with
 * exact numbers. The order in the array matters, since a launcher or a warp ends the handling of
 * what follows. Sounds add up until clearPlayed, so tests empty the record before the contact
 * whose sounds they compare.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "PlayFieldFixture.h"
#include "Utils.h"
#include "engine/layout/AnimationManager.h"
#include "engine/base/Containers.h"

using namespace engine;

// The ball's contact resolution over objects placed by the test. Cells are
// 48 points; the ball's box is 40 x 40 around its position.
class BallContactTest : public PlayFieldTest {
protected:
    // The base SetUp runs first because addBall and clearPlayed work on what the base fixture
    // prepares. The record is emptied last, so that a test's first played() holds nothing from the
    // setup.
    void SetUp() override {
        PlayFieldTest::SetUp();
        ball = addBall(Point(300, 300));
        clearPlayed();
    }
    // The point is the tile's centre: a tile at (300, 24) spans 276 to 324 across and 0 to 48 up,
    // and the expected faces in the tests are worked out from that. The tile joins the layer but
    // meets the ball only if it is also passed to resolve, or if the ball's own code looks it up
    // on the layer.
    MapTile* tile(int type, const Point& at) {
        MapTile* t = makeTile(type, at);
        layer->addChild(t, 1);
        return t;
    }
    // Hands over just the listed objects, in the listed order. No overlap check is made here, so
    // the caller must place ball and tiles so that the contact makes sense.
    void resolve(std::initializer_list<GameObject*> objects) {
        Array* a = Array::create();
        for (GameObject* o : objects)
            a->addObject(o);
        ball->handleCollisionWithArray(a);
    }
    // Sets position and speed only. Modes, gravity, the warp flag and death stay as the previous
    // contact left them, so a test that reuses the ball has to reset those itself.
    void place(const Point& at, float vx, float vy) {
        ball->setPosition(at);
        ball->setVx(vx);
        ball->setVy(vy);
    }

    Ball* ball = nullptr;
};

// The block's top is at 48, so a landed ball rests at 48 + 20 + 1 = 69: half its box plus a
// one-point gap. The sideways speed is capped at 180 in both directions, while 50 passes
// unchanged. The jump block's 554.2562 is 320 times the square root of 3, which under equal
// gravity gives three times the height.
TEST_F(BallContactTest, LandingsBounce) {
    const struct {
        int type;
        float vx, vy;
        float x, y, nvx, nvy;
        int fx;
    } cases[] = {
        {OBJ_NORMAL, 250, -400, 300, 69, 180, 320, FX_BOUNCE},
        {OBJ_NORMAL, -250, -400, 300, 69, -180, 320, FX_BOUNCE},
        {OBJ_JUMP, 50, -400, 300, 69, 50, 554.2562f, FX_HIGH_JUMP},
    };
    for (const auto& c : cases) {
        MapTile* block = tile(c.type, Point(300, 24));
        place(Point(300, 60), c.vx, c.vy);
        // Gravity starts at 0 so that the 1000 expected below can only come from the landing,
        // which must restore it.
        BallAccess::gravity(ball) = 0;
        clearPlayed();
        resolve({block});
        EXPECT_FLOAT_EQ(ball->getPositionX(), c.x);
        EXPECT_FLOAT_EQ(ball->getPositionY(), c.y);
        EXPECT_FLOAT_EQ(ball->getVx(), c.nvx);
        EXPECT_FLOAT_EQ(ball->getVy(), c.nvy);
        EXPECT_EQ(played(), std::vector<int>{c.fx});
        EXPECT_EQ(BallAccess::gravity(ball), 1000);
        // Takes the block off the layer so that the next case starts with only its own tile there.
        block->removeFromParent();
    }
}

TEST_F(BallContactTest, WallsReverseAndCornersHalve) {
    // Two blocks stacked within 5 points: one wall.
    MapTile* low = tile(OBJ_NORMAL, Point(300, 100));
    // The left faces are at 276 and 278. The ball is set against the nearer one, 276, which gives
    // x = 255, and its speed is reversed once rather than once per block.
    MapTile* high = tile(OBJ_NORMAL, Point(302, 148));
    place(Point(270, 124), 100, 0);
    resolve({low, high});
    EXPECT_FLOAT_EQ(ball->getPositionX(), 276 - 20 - 1);
    EXPECT_FLOAT_EQ(ball->getVx(), -100);

    // Meeting at a corner: pushed out diagonally, both speeds halved.
    MapTile* a = tile(OBJ_NORMAL, Point(500, 100));
    // The two blocks share only the corner point (524, 124). The expected position lies 21 points,
    // half a ball plus one, to the right of and above that point, and each speed is both halved
    // and turned round: 100 becomes -50 and -100 becomes 50.
    MapTile* b = tile(OBJ_NORMAL, Point(548, 148));
    place(Point(530, 130), 100, -100);
    resolve({a, b});
    EXPECT_FLOAT_EQ(ball->getVx(), -50);
    EXPECT_FLOAT_EQ(ball->getVy(), 50);
    EXPECT_FLOAT_EQ(ball->getPositionX(), 524 + 21);
    EXPECT_FLOAT_EQ(ball->getPositionY(), 124 + 21);
}

TEST_F(BallContactTest, SqueezedByBlinkingTilesEvenWhenInvincible) {
    // The tile's left face is at 344 - 24 = 320, exactly the ball's right edge, so it touches the
    // ball without covering any of it and the ball lives.
    MapTile* half = tile(OBJ_BLINK, Point(300 + 44, 300));
    resolve({half});
    EXPECT_FALSE(BallAccess::dead(ball));

    BallAccess::invincible(ball) = true;
    // A cause is planted beforehand to show that being squeezed overwrites it with DEATH_STUCK.
    BallAccess::deathCause(ball) = OBJ_SPIKE;
    place(Point(300, 300), 0, 0);
    // Three tiles centred on the ball or 10 points above and below it cover its whole box. This
    // death ignores invincibility.
    MapTile* b1 = tile(OBJ_BLINK, Point(300, 300));
    MapTile* b2 = tile(OBJ_BLINK, Point(300, 310));
    MapTile* b3 = tile(OBJ_BLINK, Point(300, 290));
    clearPlayed();
    resolve({b1, b2, b3});
    EXPECT_TRUE(BallAccess::dead(ball));
    EXPECT_EQ(BallAccess::deathCause(ball), DEATH_STUCK);
    EXPECT_FALSE(ball->isVisible());
    // A squeezed ball is marked removed, whereas the deaths on spikes and at a blocked arrow leave
    // mRemoved false and set mDisabled.
    EXPECT_TRUE(ball->mRemoved);
    EXPECT_EQ(played(), std::vector<int>{FX_DIE});
    EXPECT_EQ(effectsOn(10), 1);
    // A dead ball resolves nothing more.
    MapTile* floor = tile(OBJ_NORMAL, Point(300, 250));
    ball->setVy(-100);
    resolve({floor});
    EXPECT_FLOAT_EQ(ball->getVy(), -100);
}

// Invincibility protects against the enemy, the electric block, the moving spike and the thief,
// but OBJ_SCUTEPI kills from the side regardless. Falling onto a thief or a scutepi removes it and
// bounces the ball at 320 instead.
TEST_F(BallContactTest, WhatKillsAndWhatAnInvincibleBallPassesThrough) {
    const struct {
        int type;
        bool invincible;
        bool stomp;
        bool dies;
    } cases[] = {
        {OBJ_ENEMY, false, false, true},      {OBJ_ENEMY, true, false, false},
        {OBJ_ELECTRIC, false, false, true},   {OBJ_ELECTRIC, true, false, false},
        {OBJ_BULLET, false, false, true},     {OBJ_SPIKE_MOVE, true, false, false},
        {OBJ_ENEMY_FALL, false, false, true}, {OBJ_THIEF, false, false, true},
        {OBJ_THIEF, true, false, false},      {OBJ_SCUTEPI, true, false, true},
        {OBJ_THIEF, false, true, false},      {OBJ_SCUTEPI, false, true, false},
    };
    for (const auto& c : cases) {
        // A new ball for each case, because a dead one resolves no further contacts and would
        // spoil the cases after it.
        Ball* b = addBall(Point(0, 0));
        BallAccess::invincible(b) = c.invincible;
        MapTile* o = tile(c.type, Point(300, 100));
        // From the side, or falling onto its top.
        if (c.stomp) {
            // The tile's top is at 124 and the ball's bottom at 120, a shallow overlap from above
            // while falling.
            b->setPosition(Point(300, 140));
            b->setVy(-200);
        } else {
            // The ball's right edge is at 286, ten points inside the tile's left face at 276, at
            // the same height, so the contact is from the side.
            b->setPosition(Point(266, 100));
            b->setVx(100);
        }
        Array* a = Array::create();
        a->addObject(o);
        b->handleCollisionWithArray(a);
        EXPECT_EQ(BallAccess::dead(b), c.dies)
            << c.type << (c.invincible ? " invincible" : "") << (c.stomp ? " stomped" : "");
        if (c.dies) {
            EXPECT_EQ(BallAccess::deathCause(b), c.type);
        }
        if (c.stomp) {
            EXPECT_TRUE(o->mRemoved) << c.type;
            EXPECT_FALSE(o->isVisible());
            EXPECT_FLOAT_EQ(b->getVy(), 320);
        }
        // The electric block stays a wall for an invincible ball.
        if (c.type == OBJ_ELECTRIC && c.invincible) {
            EXPECT_FLOAT_EQ(b->getPositionX(), 276 - 21);
        }
        b->removeFromParent();
        o->removeFromParent();
    }
}

// Landing on an arrow puts the ball beside it at the arrow's own height and sends it off level at
// 375, with gravity and deceleration at 0 so that nothing bends or slows the dash.
TEST_F(BallContactTest, ArrowBlocksDashOrKill) {
    MapTile* arrow = tile(OBJ_RIGHT, Point(312, 24));
    place(Point(312, 60), 0, -300);
    resolve({arrow});
    // 336 is the arrow's right face. The exit to the right adds the full ball width of 40, while
    // the exit to the left below takes off only half of it, 20, so the two are not mirror images.
    EXPECT_FLOAT_EQ(ball->getPositionX(), 336 + 40 + 1);
    EXPECT_FLOAT_EQ(ball->getPositionY(), 24);
    EXPECT_FLOAT_EQ(ball->getVx(), 375);
    EXPECT_FLOAT_EQ(ball->getVy(), 0);
    EXPECT_EQ(BallAccess::gravity(ball), 0);
    EXPECT_EQ(BallAccess::deceleration(ball), 0);
    EXPECT_EQ(played(), std::vector<int>{FX_ARROW_BLOCK});

    MapTile* left = tile(OBJ_LEFT, Point(600, 24));
    place(Point(600, 60), 0, -300);
    resolve({left});
    EXPECT_FLOAT_EQ(ball->getPositionX(), 576 - 20 - 1);
    EXPECT_FLOAT_EQ(ball->getVx(), -375);

    // A solid block in the next cell: death with the cause kept.
    tile(OBJ_NORMAL, Point(360, 24));
    // Cleared so that the check below shows this death writes no cause of its own, neither the
    // arrow's type nor the block's.
    BallAccess::deathCause(ball) = 0;
    place(Point(312, 60), 0, -300);
    resolve({arrow});
    EXPECT_TRUE(BallAccess::dead(ball));
    EXPECT_EQ(BallAccess::deathCause(ball), 0);
    EXPECT_TRUE(ball->mDisabled);
    EXPECT_FALSE(ball->mRemoved);
    EXPECT_FALSE(ball->isVisible());
}

// The ball leaves on the side it was heading for, 29 points from the end point: moving right it
// appears at 629, moving left at 571. Its speed becomes 350 in that direction with 50 upwards,
// whatever it was on entry.
TEST_F(BallContactTest, WarpsByTheSideEnteredAndCoolDown) {
    MapTile* warp = tile(OBJ_WARP, Point(300, 300));
    warp->setEndPoint(Point(600, 500));
    const struct {
        Point at;
        float vx, vy;
        Point to;
        float nvx;
    } warps[] = {
        {{270, 300}, 100, 0, {629, 500}, 350},
        {{330, 300}, -100, 0, {571, 500}, -350},
    };
    for (const auto& c : warps) {
        // Each warp clears the flag and no time passes between the cases, so it is set again by
        // hand.
        BallAccess::canWarp(ball) = true;
        place(c.at, c.vx, c.vy);
        resolve({warp});
        EXPECT_EQ(ball->getPosition(), c.to);
        EXPECT_FLOAT_EQ(ball->getVx(), c.nvx);
        EXPECT_FLOAT_EQ(ball->getVy(), 50);
        EXPECT_FALSE(BallAccess::canWarp(ball));
    }
    // From above and below the warp is a block.
    BallAccess::canWarp(ball) = true;
    place(Point(300, 330), 0, -100);
    resolve({warp});
    EXPECT_FLOAT_EQ(ball->getPositionY(), 324 + 21);
    // Landing on the warp does not use it up: the flag is cleared only by a real passage.
    EXPECT_TRUE(BallAccess::canWarp(ball));
    place(Point(300, 270), 0, 100);
    resolve({warp});
    EXPECT_FLOAT_EQ(ball->getPositionY(), 276 - 21);
    // Cooling down: a block from the side too.
    BallAccess::canWarp(ball) = false;
    place(Point(270, 300), 100, 0);
    resolve({warp});
    EXPECT_FLOAT_EQ(ball->getPositionX(), 276 - 21);

    // The cool-down ends after a second.
    showLayer();
    BallAccess::canWarp(ball) = true;
    place(Point(270, 300), 100, 0);
    resolve({warp});
    // The two steps stand on either side of one second: 0.95 is still too early, 0.95 + 0.1 = 1.05
    // is past it.
    testsupport::FrameDriver::advance(0.95f);
    EXPECT_FALSE(BallAccess::canWarp(ball));
    testsupport::FrameDriver::advance(0.1f);
    EXPECT_TRUE(BallAccess::canWarp(ball));
}

// Both objects sit on the same spot, so only the array order decides. The rocket comes first,
// pulls the ball from x 290 to its own centre, hides it and stops the loop before the goal.
TEST_F(BallContactTest, ALauncherCapturesAndEndsTheResolution) {
    MapTile* rocket = tile(OBJ_ROCKET, Point(300, 300));
    rocket->setRotationSpeed(2);
    MapTile* goal = tile(OBJ_GOAL, Point(300, 300));
    LayerAccess::goalsLeft(layer) = 2;
    place(Point(290, 300), 10, 0);
    resolve({rocket, goal});
    EXPECT_TRUE(BallAccess::inRocket(ball));
    EXPECT_EQ(ball->getRocket(), rocket);
    EXPECT_TRUE(rocket->mDisabled);
    EXPECT_FALSE(ball->isVisible());
    EXPECT_EQ(ball->getPosition(), Point(300, 300));
    // The goal after it was not looked at.
    EXPECT_FALSE(goal->mRemoved);
    EXPECT_TRUE(played().empty());
}

// Pick-ups take effect in array order, and a warp that carries the ball away ends the loop. Had
// the float item been taken as well, it would have switched reverse off, so both flags depend on
// that stop.
TEST_F(BallContactTest, PickUpsBeforeAWarpAreTakenAndAfterItNot) {
    MapTile* warp = tile(OBJ_WARP, Point(300, 300));
    warp->setEndPoint(Point(600, 500));
    MapTile* before = tile(OBJ_ITEM_REVERSE, Point(290, 300));
    MapTile* after = tile(OBJ_ITEM_FLOAT, Point(290, 300));
    place(Point(270, 300), 100, 0);
    resolve({before, warp, after});
    EXPECT_TRUE(before->mRemoved);
    EXPECT_TRUE(BallAccess::reverse(ball));
    EXPECT_FALSE(after->mRemoved);
    EXPECT_FALSE(BallAccess::floating(ball));
}

// Taking reverse ends double jump, float ends reverse, and the infinite double jump ends float.
// The steps run on one ball, so each relies on the mode left by the one before.
TEST_F(BallContactTest, PickUpsSwitchModes) {
    MapTile* jump = tile(OBJ_ITEM_DOUBLEJUMP, Point(300, 300));
    resolve({jump});
    EXPECT_TRUE(BallAccess::doubleJump(ball));
    EXPECT_TRUE(jump->mRemoved);
    EXPECT_EQ(played(), std::vector<int>{FX_ITEM});

    // A second one is used up with no change.
    BallAccess::doubleJump(ball) = true;
    BallAccess::infiniteDoubleJump(ball) = false;
    BallAccess::reverse(ball) = false;
    MapTile* second = tile(OBJ_ITEM_DOUBLEJUMP, Point(300, 300));
    clearPlayed();
    resolve({second});
    EXPECT_TRUE(second->mRemoved);
    EXPECT_TRUE(BallAccess::doubleJump(ball));
    EXPECT_EQ(played(), std::vector<int>{FX_ITEM});

    // Reverse flips the held direction; leaving reverse flips it back.
    ball->accelerateTo(1);
    resolve({tile(OBJ_ITEM_REVERSE, Point(300, 300))});
    EXPECT_TRUE(BallAccess::reverse(ball));
    EXPECT_FALSE(BallAccess::doubleJump(ball));
    EXPECT_EQ(BallAccess::direction(ball), -1);
    ball->setVx(100);
    ball->setVy(100);
    resolve({tile(OBJ_ITEM_FLOAT, Point(300, 300))});
    EXPECT_TRUE(BallAccess::floating(ball));
    EXPECT_FALSE(BallAccess::reverse(ball));
    EXPECT_EQ(BallAccess::direction(ball), 1);
    EXPECT_EQ(ball->getVx(), 0);
    EXPECT_EQ(ball->getVy(), 0);
    resolve({tile(OBJ_ITEM_INFINITE_DOUBLEJUMP, Point(300, 300))});
    EXPECT_TRUE(BallAccess::infiniteDoubleJump(ball));
    // The infinite item sets the plain double jump flag too, so code that tests only doubleJump
    // sees both kinds.
    EXPECT_TRUE(BallAccess::doubleJump(ball));
    EXPECT_FALSE(BallAccess::floating(ball));
}

// The first item would run out at 2.0 seconds. The second is taken at 1.5 and lasts until 3.5, so
// the ball is still invincible at 2.5 and no longer at 3.6.
TEST_F(BallContactTest, InvincibilityEndsAfterItsTimeUnlessRenewed) {
    showLayer();
    MapTile* first = tile(OBJ_ITEM_INVINCIBLE, Point(300, 300));
    first->setEffectiveTime(2);
    resolve({first});
    EXPECT_TRUE(BallAccess::invincible(ball));
    testsupport::FrameDriver::advance(1.5f);
    MapTile* second = tile(OBJ_ITEM_INVINCIBLE, Point(300, 300));
    second->setEffectiveTime(2);
    resolve({second});
    testsupport::FrameDriver::advance(1.0f);
    // The first timer was cancelled.
    EXPECT_TRUE(BallAccess::invincible(ball));
    clearPlayed();
    testsupport::FrameDriver::advance(1.1f);
    EXPECT_FALSE(BallAccess::invincible(ball));
    // The record was emptied after the second item was taken, so this one sound comes from the
    // effect running out.
    EXPECT_EQ(played(), std::vector<int>{FX_ITEM});
}

// The resting height of 69 is the same as for a bounce, but both speeds drop to 0. The tile still
// reacts: weak and cannon blocks burst and are removed, and a fall block starts to fall without a
// sound.
TEST_F(BallContactTest, FloatModeLandingsStopDeadInSilence) {
    BallAccess::floating(ball) = true;
    const struct {
        int type;
        std::vector<int> fx;
    } cases[] = {{OBJ_NORMAL, {}}, {OBJ_WEAK, {FX_BURST}}, {OBJ_CANNON, {FX_BURST}}, {OBJ_FALL, {}}};
    for (const auto& c : cases) {
        MapTile* block = tile(c.type, Point(300, 24));
        place(Point(300, 60), 120, -200);
        clearPlayed();
        resolve({block});
        EXPECT_FLOAT_EQ(ball->getPositionY(), 69) << c.type;
        EXPECT_EQ(ball->getVx(), 0);
        EXPECT_EQ(ball->getVy(), 0);
        EXPECT_EQ(played(), c.fx) << c.type;
        EXPECT_EQ(block->mRemoved, c.type == OBJ_WEAK || c.type == OBJ_CANNON) << c.type;
        EXPECT_EQ(block->mFalling, c.type == OBJ_FALL);
        block->removeFromParent();
    }
}

TEST_F(BallContactTest, MovingBlocks) {
    // Still ball, block pushing from the right: the left face first.
    MapTile* move = tile(OBJ_MOVE, Point(300, 100));
    move->setVx(-50);
    // The ball has no speed to tell which side was hit, yet it must end at the left face with the
    // block's own -50.
    place(Point(266, 100), 0, 0);
    resolve({move});
    EXPECT_FLOAT_EQ(ball->getPositionX(), 276 - 21);
    EXPECT_FLOAT_EQ(ball->getVx(), -50);

    // Landing on it at vx 0 needs no tile reaction and bounces.
    place(Point(300, 140), 0, -100);
    resolve({move});
    EXPECT_FLOAT_EQ(ball->getPositionY(), 124 + 21);
    EXPECT_FLOAT_EQ(ball->getVy(), 320);

    // A corner with a moving block carries the ball along its side.
    MapTile* other = tile(OBJ_NORMAL, Point(348, 148));
    // The block's speed is added to the ball's, 40 - 50 = -10, and the vertical speed is neither
    // halved nor reversed, unlike at a corner of still blocks. The ball is moved to the block's
    // left side, the way it travels, with a gap of 2 rather than 1.
    place(Point(330, 130), 40, -100);
    resolve({move, other});
    EXPECT_FLOAT_EQ(ball->getVx(), -10);
    EXPECT_FLOAT_EQ(ball->getVy(), -100);
    EXPECT_FLOAT_EQ(ball->getPositionX(), 276 - 20 - 2);

    // Three or more: halved, carried and re-seated below (vy not above 0).
    MapTile* third = tile(OBJ_NORMAL, Point(252, 148));
    // First both speeds are halved and reversed, 40 to -20 and 100 to -50, then the block's -50 is
    // added to give -70. The vertical test uses the reversed speed: -50 is not above 0, so the
    // ball goes under the block's bottom at 76.
    place(Point(300, 130), 40, 100);
    resolve({move, other, third});
    EXPECT_FLOAT_EQ(ball->getVx(), -20 - 50);
    EXPECT_FLOAT_EQ(ball->getVy(), -50);
    EXPECT_FLOAT_EQ(ball->getPositionX(), 276 - 20 - 2);
    EXPECT_FLOAT_EQ(ball->getPositionY(), 76 - 21);
}

TEST_F(BallContactTest, GoalsReportToThePlayScreen) {
    MapTile* goal = tile(OBJ_GOAL, Point(300, 300));
    LayerAccess::goalsLeft(layer) = 2;
    resolve({goal});
    EXPECT_TRUE(goal->mRemoved);
    EXPECT_TRUE(goal->mDisabled);
    EXPECT_FALSE(goal->isVisible());
    EXPECT_EQ(LayerAccess::goalsLeft(layer), 1);
    EXPECT_EQ(played(), std::vector<int>{FX_GOAL});

    // Elsewhere than on the play screen the goal is only hidden.
    BaseLayer::setRunningLayer(nullptr);
    MapTile* another = tile(OBJ_GOAL, Point(300, 300));
    resolve({another});
    EXPECT_FALSE(another->isVisible());
    EXPECT_EQ(LayerAccess::goalsLeft(layer), 1);
}

// Infinite double jump comes before double jump, then reverse, then invincible. Only with none of
// them set do the ball's own two animation names apply. The rows switch on several modes at once
// so that the order itself is tested.
TEST_F(BallContactTest, BounceAnimationsByModeInOrderOfPriority) {
    // The loaders must be registered before the layout files are read, since the reader builds the
    // ball and the rocket through them.
    registerBuilderLoader<Ball, GameObjectLoader>("Ball");
    registerBuilderLoader<MapTile, GameObjectLoader>("MapTile");
    auto* real = dynamic_cast<Ball*>(Utils::readNodeFromLayoutFile("gameobjects/ball.ccbi", 300, 60));
    ASSERT_NE(real, nullptr);
    layer->addChild(real, 5);
    LayerAccess::ball(layer) = real;
    BallAccess::verticalBounceAnim(real) = "captain_bounce_vertical";
    BallAccess::horizontalBounceAnim(real) = "captain_bounce_horizontal";
    AnimationManager* manager = AnimationManager::fromNode(real);
    ASSERT_NE(manager, nullptr);

    const struct {
        bool infinite, doubleJump, reverse, invincible;
        bool side;
        const char* name;
    } cases[] = {
        {false, false, false, false, false, "captain_bounce_vertical"},
        {false, false, false, false, true, "captain_bounce_horizontal"},
        {true, true, true, true, false, "bounce_vertical_infinite_doublejump"},
        {false, true, true, true, true, "bounce_horizontal_doublejump"},
        {false, false, true, true, false, "bounce_vertical_reverse"},
        {false, false, false, true, true, "bounce_horizontal_invincible"},
    };
    for (const auto& c : cases) {
        BallAccess::infiniteDoubleJump(real) = c.infinite;
        BallAccess::doubleJump(real) = c.doubleJump;
        BallAccess::reverse(real) = c.reverse;
        BallAccess::invincible(real) = c.invincible;
        MapTile* block = tile(OBJ_NORMAL, Point(300, 24));
        // A ball loaded from a layout need not have the 40-point box, so its real size is read and
        // used to place it 2 points into the block's face.
        const Rect box = real->getBoundingRect();
        if (c.side) {
            // Into the block's left face.
            real->setPosition(Point(276 - box.size.width / 2 + 2, 24));
            real->setVx(100);
            real->setVy(0);
        } else {
            real->setPosition(Point(300, 48 + box.size.height / 2 - 2));
            real->setVx(0);
            real->setVy(-100);
        }
        Array* a = Array::create();
        a->addObject(block);
        real->handleCollisionWithArray(a);
        EXPECT_EQ(manager->getRunningSequenceName(), c.name);
        block->removeFromParent();
    }

    // A launcher's spin runs slower as its speed is lower.
    MapTile* rocket = dynamic_cast<MapTile*>(Utils::readNodeFromLayoutFile(
        Utils::getLayoutFilePathForGameobject(OBJ_ROCKET), 600, 300));
    ASSERT_NE(rocket, nullptr);
    layer->addChild(rocket, 1);
    rocket->setRotationSpeed(0.5f);
    real->setPosition(Point(600, 300));
    Array* a = Array::create();
    a->addObject(rocket);
    real->handleCollisionWithArray(a);
    ASSERT_NE(AnimationManager::fromNode(rocket), nullptr);
    EXPECT_EQ(AnimationManager::fromNode(rocket)->getRunningSequenceName(), "spin");
    // The factor is the inverse of the rotation speed: 1 / 0.5 = 2, so the spin takes twice as
    // long.
    EXPECT_FLOAT_EQ(AnimationManager::fromNode(rocket)->getStretchFactor(), 2);
}

// The spike spans 0 to 48. In the head case the ball's top reaches -12 + 20 = 8, so it meets the
// underside while rising and survives without invincibility.
TEST_F(BallContactTest, SpikesKillByTheirTopAndSidesOnly) {
    const struct {
        Point at;
        float vx, vy;
        bool invincible;
        bool dies;
    } cases[] = {
        {{300, 60}, 0, -200, false, true},   // landing
        {{266, 24}, 100, 0, false, true},    // side
        {{300, -12}, 0, 200, false, false},  // head
        {{300, 60}, 0, -200, true, false},   // invincible: passed through
    };
    for (const auto& c : cases) {
        Ball* b = addBall(c.at);
        b->setVx(c.vx);
        b->setVy(c.vy);
        BallAccess::invincible(b) = c.invincible;
        MapTile* spike = tile(OBJ_SPIKE, Point(300, 24));
        clearPlayed();
        Array* a = Array::create();
        a->addObject(spike);
        b->handleCollisionWithArray(a);
        EXPECT_EQ(BallAccess::dead(b), c.dies) << c.at.x << "," << c.at.y;
        if (c.dies) {
            EXPECT_EQ(BallAccess::deathCause(b), OBJ_SPIKE);
            // The dead ball is hidden and disabled but not marked as removed.
            EXPECT_TRUE(b->mDisabled);
            EXPECT_FALSE(b->mRemoved);
            EXPECT_FALSE(b->isVisible());
            EXPECT_EQ(played(), std::vector<int>{FX_DIE});
        }
        b->removeFromParent();
        spike->removeFromParent();
    }
}
