/*
 * Checks how the layer finds and reports contacts, using plain test objects that record their
 * steps and touches. One call of updateGameObjects with a sixtieth of a second runs one sub-step:
 * flagged objects are taken out, objects move and are tested through a hash of 48-unit cells, and
 * objects lying inside falling blocks are switched off. Handlers hooked into the test objects move
 * the ball or add children in the middle of a sub-step, to fix what the rest of it may see. The
 * last two tests cover the search for a block at a point and the time label.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "PlayFieldFixture.h"

using namespace engine;

namespace {

const float kStep = 1.f / 60.f;

std::vector<CollisionWorld::CellKey> keysOf(GameLayer* layer, GameObject* o) {
    // An empty list means that the object is not entered in the hash.
    return LayerAccess::world(layer).cellsOf(o);
}

}  // namespace

using CollisionWorldTest = PlayFieldTest;

TEST_F(CollisionWorldTest, HashCellsTruncateTowardZero) {
    using Keys = std::vector<CollisionWorld::CellKey>;
    // The box is 48 wide, so at x = 24 it starts on 0 and takes one cell, and at 25 it starts on 1
    // and takes two. At 23 its left edge is -1, which truncates to cell 0 and not -1, and cell 1
    // is listed as well. At -30 the edge is -54, which truncates to -1. The order counts too: x
    // runs before y.
    const struct {
        Point at;
        Keys keys;
    } cases[] = {
        {{24, 24}, {{0, 0}}},
        {{25, 24}, {{0, 0}, {1, 0}}},
        {{25, 25}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {{23, 24}, {{0, 0}, {1, 0}}},
        {{-30, 24}, {{-1, 0}, {0, 0}}},
        {{24 + 48 * 19, 24 + 48 * 12}, {{19, 12}}},
    };
    for (const auto& c : cases) {
        // A new world for each case, so the cells hold nothing but this one object.
        CollisionWorld world(layer);
        TestObject* o = TestObject::make(OBJ_NORMAL, c.at);
        world.insertGameObjectIntoMap(o);
        EXPECT_EQ(world.cellsOf(o), c.keys) << c.at.x << "," << c.at.y;
        for (const auto& key : c.keys)
            EXPECT_EQ(world.objectsIn(key), std::vector<GameObject*>{o});
    }
}

TEST_F(CollisionWorldTest, ContactsComeInChildOrderAndSeeTheBallMoved) {
    Ball* ball = addBall(Point(200, 200));
    // Without gravity the ball stays where the objects are, for both sub-steps.
    BallAccess::gravity(ball) = 0;
    // z 1 before z 2 whatever the order of addition.
    TestObject* late = add(OBJ_NORMAL, Point(200, 200), 2);
    TestObject* first = add(OBJ_NORMAL, Point(200, 200), 1);
    TestObject* second = add(OBJ_NORMAL, Point(200, 200), 1);
    std::vector<GameObject*> order;
    // Passing through, so the ball's own resolution leaves it in place.
    for (TestObject* o : {late, first, second}) o->mPassThrough = true;
    for (TestObject* o : {late, first, second})
        o->onTouch = [&order](TestObject* self, GameObject*) { order.push_back(self); };
    layer->updateGameObjects(kStep);
    EXPECT_EQ(order, (std::vector<GameObject*>{first, second, late}));

    // A handler that moves the ball away spares the objects after it.
    order.clear();
    // Only the first handler is replaced. The other two would still record a touch, so their
    // absence shows that each object is tested against the ball's position at that moment.
    first->onTouch = [&order, ball](TestObject* self, GameObject*) {
        order.push_back(self);
        ball->setPosition(Point(700, 500));
    };
    layer->updateGameObjects(kStep);
    EXPECT_EQ(order, std::vector<GameObject*>{first});
}

TEST_F(CollisionWorldTest, DisabledObjectsAndBallMakeNoContact) {
    Ball* ball = addBall(Point(200, 200));
    BallAccess::gravity(ball) = 0;
    TestObject* o = add(OBJ_NORMAL, Point(200, 180));
    o->mDisabled = true;
    // 0 serves as a marker: the resolution of a solid contact sets the rate to 8, so the value
    // tells whether it has run.
    BallAccess::deceleration(ball) = 0;
    layer->updateGameObjects(kStep);
    EXPECT_TRUE(o->touched.empty());
    // Without contacts the resolution does not run, so the rates stay.
    EXPECT_EQ(BallAccess::deceleration(ball), 0);

    o->mDisabled = false;
    ball->mDisabled = true;
    layer->updateGameObjects(kStep);
    EXPECT_TRUE(o->touched.empty());
    EXPECT_EQ(BallAccess::deceleration(ball), 0);

    ball->mDisabled = false;
    layer->updateGameObjects(kStep);
    EXPECT_EQ(o->touched, std::vector<GameObject*>{ball});
    // The resolution ran on the solid contact.
    EXPECT_EQ(BallAccess::deceleration(ball), 8);
}

TEST_F(CollisionWorldTest, AFlaggedObjectGoesInTheNextSubStepTestedAgainstNothing) {
    Ball* ball = addBall(Point(200, 400));
    BallAccess::gravity(ball) = 0;
    TestObject* mover = add(OBJ_ENEMY_FALL, Point(600, 100));
    mover->mMover = true;
    // A slight speed is enough, but it is needed, because a mover at rest tests nothing.
    mover->setVy(-1);
    TestObject* doomed = add(OBJ_NORMAL, Point(600, 100));
    // The layer lets go of the object in the next sub-step, and its fields are read after that.
    doomed->retain();
    layer->updateGameObjects(kStep);
    ASSERT_FALSE(mover->touched.empty());
    EXPECT_EQ(mover->touched.front(), doomed);
    doomed->mRemoved = true;
    mover->touched.clear();
    // An unchanged count after the next sub-step shows that the object was taken out before it
    // could be stepped.
    const int steps = doomed->steps;
    layer->updateGameObjects(kStep);
    EXPECT_TRUE(mover->touched.empty());
    EXPECT_EQ(doomed->steps, steps);
    EXPECT_EQ(doomed->getParent(), nullptr);
    EXPECT_TRUE(keysOf(layer, doomed).empty());
    doomed->release();
}

TEST_F(CollisionWorldTest, ObjectsAddedDuringTheLoopWaitForTheNextSubStep) {
    BallAccess::gravity(addBall(Point(200, 400))) = 0;
    TestObject* cannon = add(OBJ_CANNON, Point(600, 100));
    TestObject* bullet = nullptr;
    cannon->onStep = [&bullet, this](TestObject*) {
        // The handler runs in every sub-step, so this keeps it from adding a second bullet.
        if (bullet) return;
        bullet = TestObject::make(OBJ_BULLET, Point(650, 100), Size(10, 10));
        layer->addChild(bullet, 1);
    };
    layer->updateGameObjects(kStep);
    ASSERT_NE(bullet, nullptr);
    // The bullet is already a child of the layer, but the running loop must not step it yet.
    EXPECT_EQ(bullet->steps, 0);
    layer->updateGameObjects(kStep);
    EXPECT_EQ(bullet->steps, 1);
}

TEST_F(CollisionWorldTest, MoverTestsAreOneWayAndRunOncePerSharedCell) {
    BallAccess::gravity(addBall(Point(200, 500))) = 0;
    // The mover sits between two rows, over a block of the lower row: they
    // share the block's cell and the one to its right.
    TestObject* block = add(OBJ_NORMAL, Point(300, 120));
    TestObject* enemy = add(OBJ_ENEMY_FALL, Point(301, 150));
    enemy->mMover = true;
    enemy->setVy(-60);
    layer->updateGameObjects(kStep);
    const std::vector<CollisionWorld::CellKey> shared = keysOf(layer, block);
    // The block's box runs from 276 to 324 in x and from 96 to 144 in y, which gives columns 5 and
    // 6 of row 2. The mover covers the same columns in rows 2 and 3.
    ASSERT_EQ(shared.size(), 2u);
    // The same contact is reported once for each shared cell, so a handler must cope with being
    // called twice in one sub-step.
    EXPECT_EQ(enemy->touched, (std::vector<GameObject*>{block, block}));
    // Only the mover is told; the object it runs into gets no call.
    EXPECT_TRUE(block->touched.empty());

    // A still mover tests nothing.
    enemy->touched.clear();
    enemy->setVy(0);
    layer->updateGameObjects(kStep);
    EXPECT_TRUE(enemy->touched.empty());
}

TEST_F(CollisionWorldTest, FallingBlocksHideWhatLiesInside) {
    BallAccess::gravity(addBall(Point(200, 500))) = 0;
    TestObject* fall = add(OBJ_FALL, Point(600, 200));
    TestObject* item = add(OBJ_ITEM_FLOAT, Point(600, 200));
    item->mPassThrough = true;
    // Touching edges count as inside.
    item->setBox(Size(48, 48));
    TestObject* enemy = add(OBJ_ENEMY, Point(600, 200));
    enemy->setBox(Size(20, 20));
    // An ordinary block with an object inside it, to show that hiding depends on the type of the
    // outer block.
    TestObject* wall = add(OBJ_NORMAL, Point(400, 200));
    TestObject* behindWall = add(OBJ_GOAL, Point(400, 200));
    behindWall->mPassThrough = true;
    behindWall->setBox(Size(20, 20));
    layer->updateGameObjects(kStep);
    EXPECT_TRUE(item->mDisabled);
    EXPECT_TRUE(enemy->mDisabled);
    EXPECT_FALSE(behindWall->mDisabled);
    EXPECT_FALSE(wall->mDisabled);

    // The block falls away: the item is back in the same sub-step.
    fall->setVy(-60);
    // The block drops by 1, so its top edge is at 223. The item reaches up to 224 and sticks out,
    // while the enemy, from 190 to 210, is still wholly inside.
    layer->updateGameObjects(kStep);
    EXPECT_FALSE(item->mDisabled);
    EXPECT_TRUE(enemy->mDisabled);
}

TEST_F(CollisionWorldTest, TheInsidePassSeesTheObjectsAsTheStepLeavesThem) {
    BallAccess::gravity(addBall(Point(200, 500))) = 0;
    add(OBJ_FALL, Point(600, 200));
    TestObject* hidden = add(OBJ_ENEMY, Point(600, 200));
    hidden->setBox(Size(20, 20));
    // A handler adds a switched-off enemy inside the block, among the other
    // children or after them all: not entered in the hash before the next
    // sub-step, it is inside nothing yet.
    for (int z : {2, 10}) {
        TestObject* added = nullptr;
        // The handler captures this round's variable by reference, so it has to be replaced in
        // each round before the next sub-step runs.
        hidden->onStep = [&added, z, this](TestObject*) {
            if (added) return;
            added = TestObject::make(OBJ_ENEMY, Point(600, 200), Size(20, 20));
            added->mDisabled = true;
            layer->addChild(added, z);
        };
        layer->updateGameObjects(kStep);
        ASSERT_NE(added, nullptr);
        EXPECT_TRUE(hidden->mDisabled);
        // The flag set by hand does not last: the pass works it out again for each such object,
        // and one that is inside nothing is switched on.
        EXPECT_FALSE(added->mDisabled) << z;
        layer->updateGameObjects(kStep);
        EXPECT_TRUE(added->mDisabled) << z << ": entered now, and inside the block";
        // Removed so that the next round starts with the same objects as the first.
        layer->removeChild(added, true);
    }
}

TEST_F(CollisionWorldTest, BlockAtPointMatchesExactPositions) {
    Ball* ball = addBall(Point(100, 100));
    add(OBJ_NORMAL, Point(312, 168));
    TestObject* off = add(OBJ_NORMAL, Point(360, 168));
    off->mDisabled = true;
    TestObject* goal = add(OBJ_GOAL, Point(408, 168));
    goal->mPassThrough = true;
    // Neighbouring floats near 312 are about 0.00003 apart, so adding 1e-7 changes nothing and the
    // point still matches, while 312.0001 is a different number. Disabled and pass-through objects
    // do not count, but the ball does while it is enabled.
    const struct {
        Point at;
        bool found;
    } cases[] = {
        {{312, 168}, true},
        {{312 + 1e-7f, 168}, true},
        {{312.0001f, 168}, false},
        {{360, 168}, false},
        {{408, 168}, false},
        {{100, 100}, true},
        {{500, 500}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layer->existCollidingBlockAtPoint(c.at), c.found) << c.at.x << "," << c.at.y;
    ball->mDisabled = true;
    EXPECT_FALSE(layer->existCollidingBlockAtPoint(Point(100, 100)));
}

TEST_F(CollisionWorldTest, TimeLabelText) {
    // Minutes, seconds and hundredths, cut off and not rounded: 75.456 s is 1 minute, 15 seconds
    // and 45 hundredths. There is no field for hours, so 3600 s shows as 60 minutes.
    EXPECT_EQ(GameLayer::formatPlayTime(75.456f), "01:15:45");
    EXPECT_EQ(GameLayer::formatPlayTime(3600.f), "60:00:00");
    EXPECT_EQ(GameLayer::formatPlayTime(0.f), "00:00:00");
}
