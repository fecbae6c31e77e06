/*
 * Checks how bullets start, fly, stop and leave the field. The first group plays small stages
 * built from cell descriptions, waits until a cannon has fired, and then follows the shot frame by
 * frame; some tests place a bullet by hand to get an exact position. The last test calls the
 * bullet's collision handler directly, one object at a time. A stopped bullet is first flagged as
 * removed and is detached from the layer in a later tick, so tests hold it by reference to read it
 * afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PlayFieldFixture.h"
#include "TilePlayFixture.h"

using namespace engine;

namespace {

using BulletTest = TilePlayTest;

// A bullet read from its layout file, placed at rest on the play field.
Bullet* placeBullet(GameLayer* game, const Point& at) {
    // The cast gives null when the layout's root is not a Bullet, and the null is passed on, so
    // callers must check the result before using it.
    auto* bullet = dynamic_cast<Bullet*>(
        Utils::readNodeFromLayoutFile(Utils::getLayoutFilePathForGameobject(OBJ_BULLET), at.x, at.y));
    if (bullet) game->addChild(bullet, 3);
    return bullet;
}

TEST_F(BulletTest, FiredUpwardItPassesItsOwnCannonAndFliesStraight) {
    play({{cellIndex(4, 10), R"({"type":15,"fire_direction":0,"interval":0.5})"},
          {cellIndex(6, 3), R"({"type":15,"fire_direction":1,"interval":0.5})"}});
    MapTile* up = tileAt(4, 10, OBJ_CANNON);
    ASSERT_TRUE(tickUntil([&] { return bullets().size() == 2; }, 1));
    const std::vector<Bullet*> fired = bullets();
    // Holds each shot, so that its fields can still be read if the layer lets go of it during the
    // flight.
    std::vector<Ref<Bullet>> shots(fired.begin(), fired.end());
    const Point from[] = {shots[0]->getPosition(), shots[1]->getPosition()};
    // The upward one starts over its cannon.
    const Ref<Bullet>& upward = shots[0]->getCannon() == up ? shots[0] : shots[1];
    EXPECT_TRUE(upward->getBoundingRect().intersectsRect(up->getBoundingRect()));
    // 30 frames are half a second, so a speed of 200 gives the 100 checked below.
    tick(30);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(shots[i]->mRemoved);
        // No gravity: half a second at 200 on one axis only.
        const Point moved = shots[i]->getPosition() - from[i];
        EXPECT_NEAR(moved.length(), 100, 0.01f);
        // An exact comparison with 0 works because the speed on the other axis is 0, so that
        // coordinate is not changed at all.
        EXPECT_TRUE(moved.x == 0 || moved.y == 0);
    }
}

TEST_F(BulletTest, APickUpStopsItAndStays) {
    play({{cellIndex(6, 3), R"({"type":15,"fire_direction":1,"interval":1})"}, {cellIndex(6, 5), R"({"type":10})"}});
    MapTile* item = tileAt(6, 5, OBJ_ITEM_DOUBLEJUMP);
    ASSERT_TRUE(tickUntil([&] { return !bullets().empty(); }, 1.5f));
    Ref<Bullet> shot(bullets().front());
    ASSERT_TRUE(tickUntil([&] { return shot->mRemoved; }, 2));
    EXPECT_TRUE(shot->getBoundingRect().intersectsRect(item->getBoundingRect()));
    // The hit only sets the flag; it takes one more tick for the layer to detach the bullet.
    tick();
    EXPECT_EQ(shot->getParent(), nullptr);
    EXPECT_EQ(item->getParent(), layer());
    EXPECT_TRUE(item->isVisible() && !item->mRemoved);
}

TEST_F(BulletTest, ItLeavesOnlyWhenWhollyOffTheField) {
    // The bullet's box is 24 x 24 around its position.
    struct Case {
        Point at;
        bool leaves;
    };
    // With a half width of 12, a bullet at x = 972 has its left edge exactly on 960 and stays,
    // while at 972.5 the edge is at 960.5 and it goes. The other three sides follow the same rule,
    // on a field of 960 x 640.
    const Case cases[] = {
        {Point(972, 320), false}, {Point(972.5f, 320), true}, {Point(-12, 320), false}, {Point(-12.5f, 320), true},
        {Point(480, -12), false}, {Point(480, -12.5f), true}, {Point(480, 652), false}, {Point(480, 652.5f), true},
    };
    GameLayer* game = play({});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        Bullet* bullet = placeBullet(game, c.at);
        ASSERT_NE(bullet, nullptr);
        // The bullet is at rest and is stepped alone, so the position tested is exactly the one in
        // the case.
        bullet->update(kFrame);
        EXPECT_EQ(bullet->mRemoved, c.leaves);
    }

    // In flight: flagged in the step its left edge passes 960.
    play({{cellIndex(6, 18), R"({"type":15,"fire_direction":1,"interval":1})"}});
    ASSERT_TRUE(tickUntil([&] { return !bullets().empty(); }, 1.5f));
    Ref<Bullet> shot(bullets().front());
    ASSERT_TRUE(tickUntil([&] { return shot->mRemoved; }, 3));
    EXPECT_GT(shot->getBoundingRect().getMinX(), 960);
    // One frame moves the bullet 200 / 60 = 3.33. Taking that off gives the edge one step earlier,
    // which must not have been past the border yet.
    EXPECT_LE(shot->getBoundingRect().getMinX() - 200 * kFrame, 960);
    tick();
    EXPECT_EQ(shot->getParent(), nullptr);
}

TEST_F(BulletTest, AnInvincibleBallBurstsItAndANormalOneDiesOfIt) {
    // Tags the burst effect when it is created, so that child(7201) can find it below.
    markEffect("effect/effect_burst_cannon.ccbi", 7201);
    for (bool invincible : {true, false}) {
        SCOPED_TRACE(invincible);
        GameLayer* game = play({});
        Ref<Ball> b(ball());
        BallTestAccess::invincible(b) = invincible;
        // Starts 30 to the left of the ball. At 200 it covers that in 0.15 s, well within the half
        // second allowed.
        Ref<Bullet> bullet(placeBullet(game, b->getPosition() + Point(-30, 0)));
        ASSERT_TRUE(bullet);
        bullet->setVx(200);
        // Drops the sounds made so far, so that a burst sound found later must come from this hit.
        AudioEngine::getInstance()->clearCalls();
        // Waits for either outcome, so a wrong one fails in the checks below and not as a timeout.
        ASSERT_TRUE(tickUntil([&] { return bullet->mRemoved || BallTestAccess::dead(b); }, 0.5f));
        if (invincible) {
            EXPECT_FALSE(BallTestAccess::dead(b));
            EXPECT_TRUE(bullet->mRemoved && bullet->mDisabled && !bullet->isVisible());
            EXPECT_TRUE(playedFX(FX_BURST));
            Node* effect = child(7201);
            ASSERT_NE(effect, nullptr) << "effect_burst_cannon";
            EXPECT_FLOAT_EQ(effect->getScale(), 0.5f);
            EXPECT_EQ(effect->getZOrder(), 999);
            EXPECT_EQ(effect->getPosition(), bullet->getPosition());
        } else {
            // The cause of death is the type of the object that killed the ball.
            EXPECT_EQ(BallTestAccess::deathCause(b), OBJ_BULLET);
            EXPECT_FALSE(bullet->mRemoved) << "the ball's own resolution kills it";
            EXPECT_EQ(child(7201), nullptr);
        }
    }
}

TEST_F(BulletTest, ItFliesThroughAVanishedTileAndStopsAtAShownOne) {
    play({{cellIndex(6, 3), R"({"type":15,"fire_direction":1,"interval":3})"},
          {cellIndex(6, 6), R"({"type":5,"delay":2})"}});
    MapTile* tile = tileAt(6, 6, OBJ_BLINK);
    // Fired at 3 s, it meets the tile while it is gone (2 s to 5 s).
    ASSERT_TRUE(tickUntil([&] { return !bullets().empty(); }, 3.5f));
    Ref<Bullet> first(bullets().front());
    // The tile is three cells of 48 away, 144 units or 0.72 s at a speed of 200, so after 60
    // frames the shot is beyond it and the tile is still gone.
    tick(60);
    EXPECT_TRUE(tile->mDisabled);
    EXPECT_FALSE(first->mRemoved);
    EXPECT_GT(first->getPositionX(), tile->getPositionX() + 48);
    // Fired at 6 s, it meets it shown again.
    Ref<Bullet> second;
    ASSERT_TRUE(tickUntil(
        [&] {
            // The first shot may still be in the list. As it is held by reference, its address
            // cannot be reused, and comparing pointers is enough to tell the two apart.
            for (Bullet* b : bullets())
                if (b != first.get()) second = b;
            return static_cast<bool>(second);
        },
        6.5f));
    ASSERT_TRUE(tickUntil([&] { return second->mRemoved; }, 7.5f));
    EXPECT_FALSE(tile->mDisabled);
    EXPECT_LT(second->getPositionX(), tile->getPositionX());
}

TEST_F(BulletTest, ItsRectangleIsItsPictureTimesItsScale) {
    GameLayer* game = play({});
    auto* bullet = dynamic_cast<Bullet*>(
        Utils::readNodeFromLayoutFile(std::string(TUMBLEROO_FIXTURES_DIR) + "/layouts/bullet_scaled.ccbi", 480, 320));
    ASSERT_NE(bullet, nullptr);
    // This layout brings no bounding box node, so the rectangle has to come from the sprite and
    // the scale.
    ASSERT_EQ(bullet->mBoundingBox, nullptr);
    game->addChild(bullet, 3);
    const Size picture = bullet->getSprite()->getContentSize();
    EXPECT_EQ(picture, Size(24, 24));
    // 24 x 24 doubled by the scale is 48 x 48, centred on the position (480, 320).
    EXPECT_EQ(bullet->getBoundingRect(), Rect(480 - 24, 320 - 24, 48, 48));
    EXPECT_EQ(bullet->getType(), OBJ_BULLET);
    EXPECT_TRUE(bullet->mMover);
}

TEST_F(BulletTest, ItFliesOnOnceItsCannonIsGone) {
    play({{cellIndex(6, 3), R"({"type":15,"fire_direction":1,"interval":0.5})"}});
    Ref<MapTile> cannon(tileAt(6, 3, OBJ_CANNON));
    ASSERT_TRUE(tickUntil([&] { return !bullets().empty(); }, 1));
    Ref<Bullet> shot(bullets().front());
    cannon->mRemoved = true;
    tick();
    ASSERT_EQ(cannon->getParent(), nullptr);
    // Gives up the test's own reference. From here on the cannon is kept alive by the one the
    // bullet holds, which the last two checks rely on.
    cannon = nullptr;
    const float x = shot->getPositionX();
    tick(30);
    EXPECT_FALSE(shot->mRemoved);
    EXPECT_NEAR(shot->getPositionX() - x, 100, 0.01f);
    ASSERT_NE(shot->getCannon(), nullptr) << "still held, only compared";
    EXPECT_EQ(shot->getCannon()->getType(), OBJ_CANNON);
}

// What a bullet flies on through and what stops it, one object at a time.
using BulletContactTest = PlayFieldTest;

TEST_F(BulletContactTest, ItFliesOnThroughWalkersGoalsAndItsCannonAndStopsAtTheRest) {
    MapTile* own = makeTile(OBJ_CANNON, Point(100, 100));
    struct Case {
        const char* what;
        // Makes the object when its case runs, so each one is created for its own round.
        std::function<GameObject*()> make;
        bool stops;
    };
    const Point at(120, 100);
    const Case cases[] = {
        {"a goal", [&] { return makeTile(OBJ_GOAL, at); }, false},
        {"a thief", [&] { return makeTile(OBJ_THIEF, at); }, false},
        {"another bullet", [&] { return Bullet::create(); }, false},
        {"an enemy", [&] { return makeTile(OBJ_ENEMY, at); }, false},
        {"a scutepi", [&] { return makeTile(OBJ_SCUTEPI, at); }, false},
        {"its own cannon", [&] { return own; }, false},
        {"another cannon", [&] { return makeTile(OBJ_CANNON, at); }, true},
        {"a plain block", [&] { return makeTile(OBJ_NORMAL, at); }, true},
        {"a spike", [&] { return makeTile(OBJ_SPIKE, at); }, true},
        {"a moving spike", [&] { return makeTile(OBJ_SPIKE_MOVE, at); }, true},
        {"a falling enemy", [&] { return makeTile(OBJ_ENEMY_FALL, at); }, true},
        {"a pick-up", [&] { return makeTile(OBJ_ITEM_REVERSE, at); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bullet* bullet = Bullet::create();
        bullet->setType(OBJ_BULLET);
        // Two cannons of the same type give different results here: the one set with setCannon is
        // passed through and another one stops the bullet. The object itself counts, not its type.
        bullet->setCannon(own);
        bullet->setVx(200);
        GameObject* other = c.make();
        if (auto* b = dynamic_cast<Bullet*>(other)) b->setType(OBJ_BULLET);
        // Called directly, so positions and overlap play no part and only the rule for the contact
        // is tested.
        bullet->handleCollisionWith(other);
        EXPECT_EQ(bullet->mRemoved, c.stops);
        EXPECT_TRUE(bullet->isVisible()) << "it vanishes without an effect";
        EXPECT_FALSE(other->mRemoved);
        EXPECT_TRUE(played().empty()) << "or a sound";
    }
}

}  // namespace
