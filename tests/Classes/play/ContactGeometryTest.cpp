/*
 * Checks the collision arithmetic of ContactGeometry on hand-placed rectangles, with no scene,
 * layer or frame loop. Two helpers build the ball and the blocks from a centre point, and tables
 * of cases feed them to resolve, warpDirection, isStomp and isSqueezed. Those calls take their
 * whole input as arguments, so no row depends on another. The y axis points up: a block's top is
 * its larger y, and a negative vy is a fall.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ContactGeometry.h"

using namespace engine;

namespace {

using Face = ContactGeometry::Face;

// A ball with a 40 x 40 box around its position; blocks are 48-point cells
// around theirs.
constexpr float kHalfBall = 20;
constexpr float kHalfCell = 24;

// Rect takes the lower left corner, so the centre is shifted by half a side: a ball at (300, 140)
// spans 280..320 by 120..160. Rectangle, position, size and anchor describe the same box in
// several ways and must be changed together.
ContactGeometry::Body ballAt(const Point& at, float vx, float vy, bool floating = false) {
    ContactGeometry::Body ball;
    ball.rect = Rect(at.x - kHalfBall, at.y - kHalfBall, 2 * kHalfBall, 2 * kHalfBall);
    ball.position = at;
    ball.size = Size(2 * kHalfBall, 2 * kHalfBall);
    ball.anchor = Point(0.5f, 0.5f);
    ball.vx = vx;
    ball.vy = vy;
    ball.floating = floating;
    return ball;
}

// One kind per block, so a test block is never a moving and a jump block at once.
enum Kind { PLAIN, MOVING, JUMP };

// Speed and kind are independent: a PLAIN block may carry a speed, as the underside case does with
// vy -40.
ContactGeometry::Solid blockAt(const Point& at, Kind kind = PLAIN, float vx = 0, float vy = 0) {
    ContactGeometry::Solid solid;
    solid.rect = Rect(at.x - kHalfCell, at.y - kHalfCell, 2 * kHalfCell, 2 * kHalfCell);
    solid.position = at;
    solid.vx = vx;
    solid.vy = vy;
    solid.movingBlock = kind == MOVING;
    solid.jumpBlock = kind == JUMP;
    return solid;
}

}  // namespace

TEST(ContactGeometryTest, FacesCornersAndSqueezes) {
    const Face TOP = ContactGeometry::FACE_TOP;
    const Face BOTTOM = ContactGeometry::FACE_BOTTOM;
    const Face LEFT = ContactGeometry::FACE_LEFT;
    const Face RIGHT = ContactGeometry::FACE_RIGHT;
    const Face NONE = ContactGeometry::FACE_NONE;
    // Taken from the class rather than written as numbers, so the expected speeds follow when
    // these are tuned.
    const float cap = ContactGeometry::kInputCap;
    const float bounce = ContactGeometry::kBounce;
    const float highJump = ContactGeometry::kHighJump;
    // answering is the index, in the case's own solids, of the block that answers the hit, or -1
    // when none does. A face can be reported together with -1, as when a moving block runs into a
    // still ball.
    struct Outcome {
        Face face;
        int answering;
        Point at;
        float vx, vy;
        bool highJump;
    };
    // The block at (300, 100) spans 276..324 by 76..124; the ball is placed
    // one point clear of the face it met.
    const struct {
        const char* what;
        ContactGeometry::Body ball;
        // Order counts, since answering is an index into this list. For the stacked pair the
        // centres' x, 302 and 300, differ by 2, so they act as one wall instead of a corner. From
        // the ball at (270, 124) the first centre is 40 away and the second about 38, so index 1
        // answers and its left face at 276 puts the ball at 255.
        std::vector<ContactGeometry::Solid> solids;
        // In the plain corner (530, 130) becomes 524 + 21 by 124 + 21, and the speeds 100 and -100
        // come back reversed and halved as -50 and 50. With a moving block its speed is added
        // instead: 40 - 50 gives -10, and the ball is set 2 points clear of its side, not 1.
        Outcome out;
    } cases[] = {
        {"landing: the bounce, x speed capped",
         ballAt({300, 140}, 250, -400),
         {blockAt({300, 100})},
         {TOP, 0, {300, 124 + kHalfBall + 1}, cap, bounce, false}},
        {"landing on a jump block",
         ballAt({300, 140}, -50, -400),
         {blockAt({300, 100}, JUMP)},
         {TOP, 0, {300, 124 + kHalfBall + 1}, -50, highJump, true}},
        {"landing in float mode stops dead",
         ballAt({300, 140}, 120, -200, true),
         {blockAt({300, 100}, JUMP)},
         {TOP, 0, {300, 124 + kHalfBall + 1}, 0, 0, false}},
        {"head against the underside: the block's speed",
         ballAt({300, 60}, 30, 200),
         {blockAt({300, 100}, PLAIN, 0, -40)},
         {BOTTOM, 0, {300, 76 - kHalfBall - 1}, 30, -40, false}},
        {"into the left face: turned back",
         ballAt({266, 100}, 100, 0),
         {blockAt({300, 100})},
         {LEFT, 0, {276 - kHalfBall - 1, 100}, -100, 0, false}},
        {"into the right face: turned back",
         ballAt({334, 100}, -100, 0),
         {blockAt({300, 100})},
         {RIGHT, 0, {324 + kHalfBall + 1, 100}, 100, 0, false}},
        {"still, against a still block: no face, nothing moves",
         ballAt({266, 100}, 0, 0),
         {blockAt({300, 100})},
         {NONE, 0, {266, 100}, 0, 0, false}},
        {"a moving block runs into a still ball: pushed along, no answer",
         ballAt({266, 100}, 0, 0),
         {blockAt({300, 100}, MOVING, -50)},
         {LEFT, -1, {276 - kHalfBall - 1, 100}, -50, 0, false}},
        {"a still ball on a moving block bounces, no answer",
         ballAt({300, 140}, 0, -100),
         {blockAt({300, 100}, MOVING, -50)},
         {TOP, -1, {300, 124 + kHalfBall + 1}, 0, bounce, false}},
        {"two stacked within 5 points are one wall; the nearer answers",
         ballAt({270, 124}, 100, 0),
         {blockAt({302, 148}), blockAt({300, 100})},
         {LEFT, 1, {276 - kHalfBall - 1, 124}, -100, 0, false}},
        {"a corner: pushed out diagonally, both speeds halved",
         ballAt({530, 130}, 100, -100),
         {blockAt({500, 100}), blockAt({548, 148})},
         {NONE, -1, {524 + kHalfBall + 1, 124 + kHalfBall + 1}, -50, 50, false}},
        {"a corner in float mode stops dead",
         ballAt({530, 130}, 100, -100, true),
         {blockAt({500, 100}), blockAt({548, 148})},
         {NONE, -1, {524 + kHalfBall + 1, 124 + kHalfBall + 1}, 0, 0, false}},
        {"a corner with a moving block: carried past its side",
         ballAt({330, 130}, 40, -100),
         {blockAt({300, 100}, MOVING, -50), blockAt({348, 148})},
         {NONE, -1, {276 - kHalfBall - 2, 124 + kHalfBall + 1}, 40 - 50, -100, false}},
        {"squeezed by three: pushed out of their middle",
         ballAt({300, 300}, 60, 80),
         {blockAt({300, 300}), blockAt({300, 310}), blockAt({300, 290})},
         {NONE, -1, {300 - kHalfBall - 1, 300 - kHalfBall - 1}, -30, -40, false}},
        {"three with a moving block: halved, carried and reseated below",
         ballAt({300, 130}, 40, 100),
         {blockAt({300, 100}, MOVING, -50), blockAt({348, 148}), blockAt({252, 148})},
         {NONE, -1, {276 - kHalfBall - 2, 76 - kHalfBall - 1}, -20 - 50, -50, false}},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message, since all rows share the same checks.
        SCOPED_TRACE(c.what);
        const ContactGeometry::Result r = ContactGeometry::resolve(c.ball, c.solids);
        EXPECT_EQ(r.face, c.out.face);
        EXPECT_EQ(r.answering, c.out.answering);
        EXPECT_FLOAT_EQ(r.position.x, c.out.at.x);
        EXPECT_FLOAT_EQ(r.position.y, c.out.at.y);
        EXPECT_FLOAT_EQ(r.vx, c.out.vx);
        EXPECT_FLOAT_EQ(r.vy, c.out.vy);
        EXPECT_EQ(r.highJump, c.out.highJump);
    }
}

// An empty list is valid input: position and both speeds come back as given, and no block answers.
TEST(ContactGeometryTest, WithoutSolidsNothingChanges) {
    const ContactGeometry::Result r = ContactGeometry::resolve(ballAt({300, 140}, 70, -90), {});
    EXPECT_EQ(r.face, ContactGeometry::FACE_NONE);
    EXPECT_EQ(r.answering, -1);
    EXPECT_EQ(r.position, Point(300, 140));
    EXPECT_FLOAT_EQ(r.vx, 70);
    EXPECT_FLOAT_EQ(r.vy, -90);
}

// A ball centred left of the warp gives 1, one to the right gives -1, and 0 means no passage. The
// last two rows share the place (270, 330), so only the sign of vy decides: falling onto the top
// edge at 324 is blocked, rising past it goes through.
TEST(ContactGeometryTest, WarpsAreLeftByTheSideOppositeTheEntryAndBlockFromAboveAndBelow) {
    const Rect warp = blockAt({300, 300}).rect;
    const struct {
        const char* what;
        Point at;
        float vy;
        int direction;
    } cases[] = {
        {"from the left", {270, 300}, 0, 1},
        {"from the right", {330, 300}, 0, -1},
        {"falling onto its top", {300, 330}, -100, 0},
        {"rising into its underside", {300, 270}, 100, 0},
        {"from the left while falling past its top", {270, 330}, -100, 0},
        {"rising past its top from the left", {270, 330}, 100, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContactGeometry::warpDirection(ballAt(c.at, 0, c.vy).rect, warp, c.vy), c.direction) << c.what;
}

// Two things are needed: a downward speed and a ball box that reaches across the top edge at 124.
// At y 140 the box starts at 120 and overlaps by 4; at 145 it starts at 125 and misses by 1.
TEST(ContactGeometryTest, AStompIsAFallOntoTheTop) {
    const Rect enemy = blockAt({300, 100}).rect;
    const struct {
        Point at;
        float vy;
        bool stomp;
    } cases[] = {
        {{300, 140}, -200, true},  {{300, 140}, 200, false},  // rising past it
        {{300, 140}, 0, false},                               // resting
        {{266, 100}, -200, false},                            // beside it, under its top
        {{300, 145}, -200, false},                            // clear above it
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContactGeometry::isStomp(ballAt(c.at, 0, c.vy).rect, enemy, c.vy), c.stomp)
            << c.at.x << "," << c.at.y << " vy " << c.vy;
}

// The threshold itself counts as squeezed: two strips of 18 x 40 cover 1440 of 1600.
TEST(ContactGeometryTest, SqueezedWhenBlinkingTilesCoverNineTenthsOfTheBox) {
    // The box spans 280..320 on both axes; a strip 18 wide covers 45 % of it.
    const Rect box = ballAt({300, 300}, 0, 0).rect;
    // The two strips leave 298..302 free between them, so no area is covered twice.
    const Rect left(280, 280, 18, 40);
    const Rect right(302, 280, 18, 40);
    // Starts at x 320, where the box ends, so the shared area is zero.
    const Rect touching(320, 280, 48, 40);
    const struct {
        const char* what;
        std::vector<Rect> blinks;
        bool squeezed;
    } cases[] = {
        {"none", {}, false},
        {"one strip", {left}, false},
        {"two strips: exactly nine tenths", {left, right}, true},
        {"one edge to edge", {touching}, false},
        {"one covering it all", {Rect(270, 270, 60, 60)}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContactGeometry::isSqueezed(box, c.blinks), c.squeezed) << c.what;
}
