/*
 * Plays small maps tick by tick and checks how their tiles move, vanish, fall, fire, carry and
 * burst. A test hands play() a set of JSON cells keyed by cellIndex(row, column), looks up the
 * resulting tile, then steps the world with tick() or tickUntil() and compares flags, positions
 * and animation names with times read from the shared clock. That clock starts anew with each
 * play(), so a loop over several cases can use plain seconds. Where only a contact rule or a burst
 * matters, the tile's handler is called directly instead of waiting for objects to meet.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "PlayFieldFixture.h"
#include "TilePlayFixture.h"
#include "engine/actions/Actions.h"
#include "engine/textures/SpriteFrameCache.h"

using namespace engine;

namespace {

// World indexes for selectStage(). The burst table negates an index to ask for a special world
// afterwards, which cannot work for 0 because -0 is still 0.
constexpr int kWorld01 = 0;
constexpr int kHell01 = 6;
constexpr int kWorld07 = 7;

using MapTileTest = TilePlayTest;

// ---- blinking tiles ----

TEST_F(MapTileTest, BlinkingTilesVanishAndReturnEveryThreeSeconds) {
    // The toggles are the clock times at which mDisabled must flip, first to vanished and then
    // back in turn. The last one also sets how long the case runs.
    struct Case {
        const char* cell;
        std::vector<float> toggles;
    };
    // The delay replaces only the first wait: with 1.5 the flips come at 1.5, 4.5 and 7.5, while
    // without it they come at 3 and 6.
    for (const Case& c : {Case{R"({"type":5,"delay":1.5})", {1.5f, 4.5f, 7.5f}}, Case{R"({"type":5})", {3.f, 6.f}}}) {
        SCOPED_TRACE(c.cell);
        play({{cellIndex(5, 5), c.cell}});
        MapTile* tile = tileAt(5, 5, OBJ_BLINK);
        ASSERT_NE(tile, nullptr);
        EXPECT_FALSE(tile->mDisabled) << "it starts enabled";
        std::vector<float> seen;
        bool disabled = false;
        // Half a second past the last expected flip is enough to catch a surplus one, yet ends
        // well before the next regular flip 3 s later.
        while (clock < c.toggles.back() + 0.5f) {
            tick();
            // Only changes are recorded, so the first entry has to be a disappearance, and the
            // animation is checked in the very tick the flag flips.
            if (tile->mDisabled == disabled) continue;
            disabled = tile->mDisabled;
            seen.push_back(clock);
            EXPECT_EQ(running(tile), disabled ? "disappear" : "appear");
        }
        // The sizes must match before the loop below, which uses one index for both vectors.
        ASSERT_EQ(seen.size(), c.toggles.size());
        for (std::size_t i = 0; i < seen.size(); ++i)
            EXPECT_NEAR(seen[i], c.toggles[i], kFrame) << i;
    }
}

// Covers two things a blinking tile owes the rest of the game: its flag decides whether it counts
// as a block, and its timer runs only while the world does.
TEST_F(MapTileTest, AVanishedTileIsNoBlockAndAPausedWorldStopsTheCount) {
    GameLayer* game = play({{cellIndex(5, 5), R"({"type":5,"delay":1})"}});
    MapTile* tile = tileAt(5, 5, OBJ_BLINK);
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(game->existCollidingBlockAtPoint(tile->getPosition()));
    // Two seconds behind the resume overlay do not count.
    game->didEnterBackground();
    // The clock goes on during these 120 ticks although the world stands still, so the 1 s delay
    // must still be whole afterwards.
    tick(120);
    EXPECT_FALSE(tile->mDisabled);
    game->didEnterForground();
    ASSERT_TRUE(tickUntil([&] { return tile->mDisabled; }, 5));
    // 2 s paused plus the 1 s delay gives 3 on the clock. A timer that ran on while paused would
    // have flipped the tile at 1.
    EXPECT_NEAR(clock, 3, kFrame);
    EXPECT_FALSE(game->existCollidingBlockAtPoint(tile->getPosition()));

    // Dropped onto it, the ball falls through.
    ball()->setPosition(tile->getPosition() + Point(0, 40));
    // A downward speed with no sideways part makes any contact with the vanished tile show up,
    // either as a ball held above it or as a sideways push.
    ball()->setVy(-100);
    tick(30);
    // The tile reaches 24 points below its centre, so a ball more than 48 below it has left the
    // cell entirely.
    EXPECT_LT(ball()->getPositionY(), tile->getPositionY() - 48);
    EXPECT_EQ(ball()->getVx(), 0);
}

// ---- moving spikes ----

TEST_F(MapTileTest, AMovingSpikeIsHarmfulFromTheEndOfItsRiseToTheEndOfItsFall) {
    // The cycle expected here is 2 s down, 0.3 s rising, up until 4 s, then 0.3 s falling. The
    // spike hurts from 2.3 to 4.3, so it is harmless while rising but still harmful while going
    // down.
    play({{cellIndex(5, 5), R"({"type":25})"}});
    MapTile* spike = tileAt(5, 5, OBJ_SPIKE_MOVE);
    ASSERT_NE(spike, nullptr);
    EXPECT_TRUE(spike->mDisabled) << "lowered at first";
    // Animation changes and harm changes are kept in separate lists because they do not coincide:
    // "up" begins at 2 s, but harm only at 2.3 s.
    std::vector<std::pair<std::string, float>> timelines;
    std::vector<std::pair<bool, float>> harmful;
    std::string name;
    bool enabled = false;
    while (clock < 4.6f) {
        tick();
        if (running(spike) != name) {
            name = running(spike);
            timelines.emplace_back(name, clock);
        }
        // mDisabled is the inverse of harmful, hence the negation. mSpikeUp has to change in the
        // same tick.
        if (!spike->mDisabled != enabled) {
            enabled = !spike->mDisabled;
            harmful.emplace_back(enabled, clock);
            EXPECT_EQ(spike->mSpikeUp, enabled);
        }
        // Being within half a frame of 3.5 picks out a single tick, 1.2 s after the rise ended and
        // well before the descent at 4 s.
        if (std::fabs(clock - 3.5f) < kFrame / 2) {
            EXPECT_EQ(running(spike), "stay up") << "it stays up pass after pass";
            EXPECT_FALSE(spike->mDisabled);
        }
    }
    const std::vector<std::pair<std::string, float>> wantTimelines = {
        {"up", 2.f}, {"stay up", 2.3f}, {"down", 4.f}, {"stay down", 4.3f}};
    ASSERT_EQ(timelines.size(), wantTimelines.size());
    for (std::size_t i = 0; i < timelines.size(); ++i) {
        EXPECT_EQ(timelines[i].first, wantTimelines[i].first);
        EXPECT_NEAR(timelines[i].second, wantTimelines[i].second, kFrame) << timelines[i].first;
    }
    ASSERT_EQ(harmful.size(), 2u);
    EXPECT_TRUE(harmful[0].first);
    EXPECT_NEAR(harmful[0].second, 2.3f, kFrame);
    EXPECT_FALSE(harmful[1].first);
    EXPECT_NEAR(harmful[1].second, 4.3f, kFrame);
}

// The ball starts one row above the spike's block and keeps bouncing on the spot. Landings before
// the rise must leave it alive, and the first one afterwards must kill it.
TEST_F(MapTileTest, ABallBouncingOnAMovingSpikesBlockDiesAtItsFirstLandingOnceRisen) {
    play({{cellIndex(0, 5), R"({"type":25})"}, {cellIndex(1, 5), R"({"type":0})"}}, false);
    // The reference keeps the ball readable after its death, when the layer may already have let
    // go of it.
    Ref<Ball> bouncing(ball());
    std::vector<float> landings;
    float lastVy = 0;
    ASSERT_TRUE(tickUntil(
        [&] {
            // Death is tested before the landing is recorded, so the fatal landing never enters
            // the list and landings.back() is the last one survived.
            if (BallTestAccess::dead(bouncing)) return true;
            // A landing shows as the vertical speed jumping from zero or below to over 300 between
            // two ticks.
            if (bouncing->getVy() > 300 && lastVy <= 0) landings.push_back(clock);
            lastVy = bouncing->getVy();
            return false;
        },
        4)) << "never killed";
    EXPECT_EQ(BallTestAccess::deathCause(bouncing), OBJ_SPIKE_MOVE);
    EXPECT_GT(clock, 2.3f);
    // Several harmless landings are required first, otherwise the test could pass without the
    // lowered spike ever having been touched.
    ASSERT_GE(landings.size(), 3u);
    EXPECT_LT(landings.back(), 2.3f) << "no landing after the rise survived";
    // A landing comes every 0.64 s: the death is the first one after 2.3 s.
    EXPECT_LT(clock - landings.back(), 0.7f);
}

// ---- paths ----

struct PathCase {
    const char* what;
    // Row and column name both the cell holding the tile and its start point, so the tile must be
    // found at that cell's centre before the first tick.
    int row;
    int column;
    const char* cell;
    Rect span;  // the positions it was seen at
    Point speed;  // at the start; (0, 0): not checked
    // Runs after the map is loaded and before the first tick, to put the tile in a state the map
    // text does not give. Null means nothing to change.
    std::function<void(MapTile*)> prepare;
};

// The expected spans are exact, so a tile has to stop on its end points and not merely near them.
TEST_F(MapTileTest, PathsShuttleBetweenTheirEndsOnOneAxis) {
    // Cells are 48 points wide with centres at 48 n + 24: columns 2 and 5 lie at x 120 and 264, a
    // span of 144. The last case keeps its speed of 130 and yet stays put, since a start point of
    // (0, 0) keeps the tile from moving.
    const PathCase cases[] = {
        {"a row", 4, 2, R"({"type":12,"start_point_row":4,"start_point_col":2,"end_point_row":4,"end_point_col":5})",
         Rect(120, 216, 144, 0), Point(130, 0), nullptr},
        {"a row, back first", 4, 5,
         R"({"type":12,"start_point_row":4,"start_point_col":5,"end_point_row":4,"end_point_col":2})",
         Rect(120, 216, 144, 0), Point(-130, 0), nullptr},
        {"a column", 3, 10,
         R"({"type":13,"start_point_row":3,"start_point_col":10,"end_point_row":6,"end_point_col":10})",
         Rect(504, 168, 0, 144), Point(0, 130), nullptr},
        {"a diagonal, on x only", 3, 2,
         R"({"type":18,"start_point_row":3,"start_point_col":2,"end_point_row":6,"end_point_col":5})",
         Rect(120, 168, 144, 0), Point(130, 0), nullptr},
        {"equal ends", 4, 8, R"({"type":20,"start_point_row":4,"start_point_col":8,"end_point_row":4,"end_point_col":8})",
         Rect(408, 216, 0, 0), Point(), nullptr},
        {"a point at (0, 0)", 4, 2,
         R"({"type":12,"start_point_row":4,"start_point_col":2,"end_point_row":4,"end_point_col":5})",
         Rect(120, 216, 0, 0), Point(130, 0), [](MapTile* t) { t->setStartPoint(Point()); }},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.what);
        play({{cellIndex(c.row, c.column), c.cell}});
        MapTile* tile = nullptr;
        // The cases use different tile types, so the tile is found by its position, leaving out
        // the ball.
        for (GameObject* o : objects())
            if (o != ball() && o->getPosition() == Utils::getOriginForGrid(c.row, c.column, false))
                tile = dynamic_cast<MapTile*>(o);
        ASSERT_NE(tile, nullptr);
        if (c.prepare) c.prepare(tile);
        if (c.speed != Point()) {
            EXPECT_EQ(tile->getVx(), c.speed.x);
            EXPECT_EQ(tile->getVy(), c.speed.y);
        }
        // The extremes start from the tile's own position, so a tile that never moves yields an
        // empty span, as two of the cases expect.
        float minX = tile->getPositionX(), maxX = minX, minY = tile->getPositionY(), maxY = minY;
        float vx = tile->getVx(), vy = tile->getVy();
        // 240 ticks are 4 s, or 520 points at 130 points/s. That is more than three times the 144
        // point span, so both ends are reached and turned at.
        for (int i = 0; i < 240; ++i) {
            const Point before = tile->getPosition();
            tick();
            const Point p = tile->getPosition();
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
            // Never further than a step, and turned exactly at an end.
            EXPECT_LE((p - before).length(), 130 * kFrame + 1e-3f);
            // The check on the old speed leaves out a tile setting off from rest, which is no
            // turn.
            if ((tile->getVx() > 0) != (vx > 0) && vx != 0) {
                EXPECT_TRUE(p.x == c.span.getMinX() || p.x == c.span.getMaxX()) << p.x;
            }
            if ((tile->getVy() > 0) != (vy > 0) && vy != 0) {
                EXPECT_TRUE(p.y == c.span.getMinY() || p.y == c.span.getMaxY()) << p.y;
            }
            vx = tile->getVx();
            vy = tile->getVy();
        }
        // The extent across the path counts as well: the diagonal case must end with height 0,
        // which shows that it moves on x alone.
        EXPECT_EQ(Rect(minX, minY, maxX - minX, maxY - minY), c.span)
            << minX << " " << maxX << " " << minY << " " << maxY;
    }
}

// The block travels along the floor towards a ball resting in its way, and must push it along
// instead of killing it or passing through.
TEST_F(MapTileTest, AMovingBlockCarriesTheBallAlong) {
    std::map<int, std::string> cells = {
        {cellIndex(1, 2), R"({"type":13,"start_point_row":1,"start_point_col":2,"end_point_row":1,"end_point_col":12})"},
        {cellIndex(1, 6), R"({"type":0})"}};
    for (int column = 0; column < 20; ++column)
        cells[cellIndex(0, column)] = R"({"type":2})";
    play(cells, false);
    const float start = ball()->getPositionX();
    MapTile* block = tileAt(1, 2, OBJ_MOVE);
    ASSERT_NE(block, nullptr);
    float fastest = 0;
    // From column 2 to column 12 is 480 points, about 3.7 s at 130 points/s, so the turn comes
    // just inside the limit of 4 s.
    ASSERT_TRUE(tickUntil(
        [&] {
            fastest = std::max(fastest, ball()->getVx());
            return block->getVx() < 0;
        },
        4))
        << "the block turns at its end";
    EXPECT_FALSE(BallTestAccess::dead(ball()));
    // Exact equality means the ball takes over the speed as it is: it is neither bounced ahead
    // faster than the block nor slowed behind it.
    EXPECT_EQ(fastest, MapTile::kPathSpeed) << "the still ball takes the block's speed";
    EXPECT_GT(ball()->getPositionX(), start + 30);
}

// ---- falling enemies ----

TEST_F(MapTileTest, AFallingEnemyWaitsDropsAndComesBack) {
    play({{cellIndex(10, 10), R"({"type":6})"}});
    MapTile* enemy = tileAt(10, 10, OBJ_ENEMY_FALL);
    ASSERT_NE(enemy, nullptr);
    const Point origin = enemy->getPosition();
    EXPECT_EQ(running(enemy), "shake");
    // The second round shows that the return restores everything needed for another shake and
    // drop.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const float from = clock;
        ASSERT_TRUE(tickUntil([&] { return enemy->mFalling; }, from + 3));
        // The first round may take up to a frame longer than the second, so its expected value is
        // shifted by one frame while the tolerance stays the same.
        EXPECT_NEAR(clock - from, round ? 2.f : 2.f + kFrame, kFrame) << "2 s of shaking";
        EXPECT_EQ(running(enemy), "stop");
        const float fell = clock;
        tick(30);
        // Under 1000 points/s²: half a second takes it 125 points down.
        EXPECT_NEAR(enemy->getVy(), -500, 1);
        EXPECT_NEAR(origin.y - enemy->getPositionY(), 125, 5);
        // The return happens within a single tick, so the lowest position is never seen. The last
        // top and speed before it are kept to work out where the next step would have led.
        float lastTop = 1e9f;
        float lastVy = 0;
        // The enemy's top starts at 504 + 24 = 528, a fall of a little over 1 s at this
        // acceleration, so 2 s is ample. The test for the origin is meaningful only because the
        // enemy has already fallen for half a second.
        ASSERT_TRUE(tickUntil(
            [&] {
                if (enemy->getPosition() == origin) return true;
                lastTop = enemy->getBoundingRect().getMaxY();
                lastVy = enemy->getVy();
                return false;
            },
            fell + 2));
        EXPECT_GT(lastTop, 0) << "back once its top is at or below 0";
        // One more step at the last speed seen must bring the top to 0 or below, so the enemy did
        // not turn back early.
        EXPECT_LE(lastTop + lastVy * kFrame, 0.f);
        EXPECT_FALSE(enemy->mFalling);
        EXPECT_EQ(enemy->getVy(), 0);
        EXPECT_EQ(running(enemy), "shake");
    }
}

// Whatever lies below is placed four rows under the enemy in the same column. The lowest point
// reached tells whether the enemy turned back there or went through.
TEST_F(MapTileTest, AFallingEnemyComesBackFromWhatItLandsOnButNotFromGoalsEnemiesAndBullets) {
    struct Case {
        const char* below;
        bool resets;
    };
    for (const Case& c : {Case{R"({"type":2})", true}, Case{R"({"type":10})", true}, Case{R"({"type":1})", false},
                          Case{R"({"type":12})", false}, Case{R"({"type":16})", false}}) {
        SCOPED_TRACE(c.below);
        play({{cellIndex(6, 10), R"({"type":6})"}, {cellIndex(2, 10), c.below}});
        MapTile* enemy = tileAt(6, 10, OBJ_ENEMY_FALL);
        ASSERT_NE(enemy, nullptr);
        float lowest = enemy->getPositionY();
        ASSERT_TRUE(tickUntil([&] { return enemy->mFalling; }, 3));
        // The drop starts at about 2 s and contact follows some 0.5 s later. At 3.5 s an enemy
        // that came back is still in its next 2 s of shaking, so it must stand exactly at its
        // origin.
        while (clock < 3.5f) {
            tick();
            lowest = std::min(lowest, enemy->getPositionY());
        }
        // The centre of row 2 is at 120, so the top of what lies there is at 144.
        const float top = Utils::getOriginForGrid(2, 10, false).y + 24;
        if (c.resets) {
            // Touching puts the enemy's centre at 144 + 24 = 168. The allowance of 48 * 11 / 60 =
            // 8.8 points is about one frame of falling at the speed of some 537 points/s it has by
            // then.
            EXPECT_GT(lowest, top + 24 - 48 * kFrame * 11) << "back as soon as it came down onto it";
            EXPECT_EQ(enemy->getPosition(), Utils::getOriginForGrid(6, 10, false));
        } else {
            EXPECT_LT(lowest, top - 48) << "it fell on past";
        }
    }
}

// ---- falling blocks ----

TEST_F(MapTileTest, FallingBlocksFallWhenLandedOnAndStack) {
    // All three share a column: the ball sets off the upper block, which then drops onto the lower
    // one and sets that off.
    play({{cellIndex(8, 10), R"({"type":0})"}, {cellIndex(6, 10), R"({"type":14})"}, {cellIndex(3, 10), R"({"type":14})"}},
         false);
    // Held by reference because a block that has fallen out is taken from the layer while the test
    // still reads it.
    Ref<MapTile> upper(tileAt(6, 10, OBJ_FALL));
    Ref<MapTile> lower(tileAt(3, 10, OBJ_FALL));
    ASSERT_TRUE(upper && lower);
    ASSERT_TRUE(tickUntil([&] { return upper->mFalling; }, 1)) << "the ball lands on it";
    ASSERT_TRUE(tickUntil([&] { return lower->mFalling; }, 2));
    // Sat on the lower one, which falls in its turn.
    EXPECT_FALSE(upper->mFalling);
    // The lower block's centre 168 plus its half height 24 gives its top at 192. The upper one
    // sits with its centre 24 above that plus a gap of 2, at 218.
    EXPECT_EQ(upper->getPositionY(), 168 + 24 + 24 + 2);
    EXPECT_EQ(upper->getVy(), 0);
    float lastTop = 1e9f;
    ASSERT_TRUE(tickUntil(
        [&] {
            if (lower->mRemoved) return true;
            lastTop = lower->getBoundingRect().getMaxY();
            return false;
        },
        4));
    EXPECT_GT(lastTop, 0);
    // Unlike the falling enemy, the block is not put back, so its final position can be read
    // directly after the removal.
    EXPECT_LE(lower->getBoundingRect().getMaxY(), 0);
    // mRemoved is only a mark at first. The block leaves its parent during the next step, which is
    // why one more tick is needed.
    tick();
    EXPECT_EQ(lower->getParent(), nullptr) << "gone in the next sub-step";
}

// The falling block's own contact rule, one object at a time below it.
using MapTileContactTest = PlayFieldTest;

// Calls the contact handler by hand on overlapping objects, without ticks, so neither gravity nor
// the order of collisions affects the result.
TEST_F(MapTileContactTest, AFallingBlockLandsOnlyOnWhatIsSolidAtRestAndLower) {
    const Point below(100, 60);
    struct Case {
        const char* what;
        // A function instead of a finished object, so that the other object is created only when
        // its own case runs.
        std::function<GameObject*()> make;
        bool lands;
    };
    const Case cases[] = {
        {"a plain block", [&] { return makeTile(OBJ_NORMAL, below); }, true},
        {"a resting falling block", [&] { return makeTile(OBJ_FALL, below); }, true},
        {"a falling block",
         [&] {
             // Differs from the case before in this flag alone, which shows that it is the falling
             // state, not the type, that denies support.
             MapTile* t = makeTile(OBJ_FALL, below);
             t->mFalling = true;
             return t;
         },
         false},
        {"a block higher up", [&] { return makeTile(OBJ_NORMAL, Point(100, 130)); }, false},
        {"a pick-up", [&] { return makeTile(OBJ_ITEM_FLOAT, below); }, false},
        {"a goal", [&] { return makeTile(OBJ_GOAL, below); }, false},
        {"the ball", [&] { return makeBall(below); }, false},
        {"an enemy", [&] { return makeTile(OBJ_ENEMY, below); }, false},
        {"a bullet", [&] { return TestObject::make(OBJ_BULLET, below); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With centres at 100 and 60 and half heights of 24, the block's lower edge at 76 is 8
        // points inside the top of the other at 84. Each case needs a new block because a landing
        // changes its state.
        MapTile* block = makeTile(OBJ_FALL, Point(100, 100));
        block->mFalling = true;
        block->setVy(-300);
        GameObject* other = c.make();
        block->handleCollisionWith(other);
        EXPECT_EQ(block->mFalling, !c.lands);
        if (c.lands) {
            // The landing lifts the block out of the overlap: 84 + 24 + 2 = 110, up from 100.
            EXPECT_EQ(block->getPositionY(), other->getBoundingRect().getMaxY() + 24 + 2);
            EXPECT_EQ(block->getVy(), 0);
            EXPECT_EQ(other->mFalling, other->getType() == OBJ_FALL) << "a falling block below falls in its turn";
        } else {
            // Without a landing the handler must leave position and speed alone, or the block
            // would stutter on its way past goals and pick-ups.
            EXPECT_EQ(block->getPositionY(), 100);
            EXPECT_EQ(block->getVy(), -300);
        }
    }
}

// ---- cannons ----

TEST_F(MapTileTest, ACannonFiresEveryIntervalUnlessABlockStandsInTheNextCell) {
    struct Case {
        // What stands in the cell to the right of the cannon, the one it shoots into. Null leaves
        // that cell empty.
        const char* next;
        bool fires;
    };
    for (const Case& c : {Case{R"({"type":2})", false}, Case{R"({"type":10})", true}, Case{nullptr, true}}) {
        SCOPED_TRACE(c.next ? c.next : "an empty cell");
        std::map<int, std::string> cells = {{cellIndex(6, 3), R"({"type":15,"fire_direction":1,"interval":1.5})"}};
        if (c.next) cells[cellIndex(6, 4)] = c.next;
        play(cells);
        // The references keep spent bullets alive, so a new bullet cannot reuse the address of an
        // old one and be taken for one already seen.
        std::vector<Ref<Bullet>> seen;
        std::vector<float> shots;
        // 5 s holds the shots at 1.5, 3 and 4.5 but not the one at 6. The blocked cannon is
        // watched for 10 s, more than six intervals, before its silence counts.
        while (clock < (c.fires ? 5.f : 10.f)) {
            tick();
            for (Bullet* b : bullets())
                if (std::none_of(seen.begin(), seen.end(), [&](const Ref<Bullet>& s) { return s == b; })) {
                    seen.emplace_back(b);
                    shots.push_back(clock);
                }
        }
        if (!c.fires) {
            EXPECT_TRUE(shots.empty());
            continue;
        }
        ASSERT_EQ(shots.size(), 3u);
        for (std::size_t i = 0; i < shots.size(); ++i)
            EXPECT_NEAR(shots[i], 1.5f * (i + 1), kFrame) << i;
    }
}

// Both arrays are indexed by the direction value, so their entries must stay in the order from
// FIRE_UP to FIRE_LEFT.
TEST_F(MapTileTest, ACannonTurnsItsPictureAndShootsFromUnderneath) {
    const float rotations[] = {0, 90, 180, 270};
    const Point speeds[] = {Point(0, 200), Point(200, 0), Point(0, -200), Point(-200, 0)};
    for (int direction = FIRE_UP; direction <= FIRE_LEFT; ++direction) {
        SCOPED_TRACE(direction);
        play({{cellIndex(6, 10), R"({"type":15,"interval":0.5,"fire_direction":)" + std::to_string(direction) + "}"}});
        MapTile* cannon = tileAt(6, 10, OBJ_CANNON);
        ASSERT_NE(cannon, nullptr);
        ASSERT_NE(cannon->getSprite(), nullptr);
        EXPECT_EQ(cannon->getSprite()->getRotation(), rotations[direction]);
        ASSERT_TRUE(tickUntil([&] { return !bullets().empty(); }, 1));
        Bullet* bullet = bullets().front();
        // The lower z-order draws the bullet beneath the cannon, so it seems to come out of it
        // although it starts at the cannon's centre.
        EXPECT_EQ(bullet->getZOrder(), 3);
        EXPECT_EQ(cannon->getZOrder(), 4);
        EXPECT_EQ(Point(bullet->getVx(), bullet->getVy()), speeds[direction]);
        EXPECT_EQ(bullet->getCannon(), cannon);
        // The bullet is caught in the tick it appears, so it can have moved one step at most, 200
        // / 60 or about 3.3 points.
        EXPECT_LE((bullet->getPosition() - cannon->getPosition()).length(), 200 * kFrame + 1e-3f);
    }
}

// Two cannons share the map: one valid, to show that firing resumes after the pause, and one with
// direction 7, which must stay silent even then.
TEST_F(MapTileTest, NothingIsFiredInAPausedWorldNorInNoDirection) {
    GameLayer* game = play({{cellIndex(6, 3), R"({"type":15,"fire_direction":1,"interval":0.5})"},
                            {cellIndex(6, 12), R"({"type":15,"fire_direction":7,"interval":0.5})"}});
    MapTile* stray = tileAt(6, 12, OBJ_CANNON);
    ASSERT_NE(stray, nullptr);
    EXPECT_EQ(stray->getSprite()->getRotation(), 0) << "left unturned";
    game->didEnterBackground();
    // 300 ticks are 5 s, ten intervals of 0.5, so a timer that ignored the pause would certainly
    // have fired.
    tick(300);
    EXPECT_TRUE(bullets().empty());
    game->didEnterForground();
    tick(300);
    ASSERT_FALSE(bullets().empty()) << "the other one fires once play goes on";
    for (Bullet* b : bullets())
        EXPECT_NE(b->getCannon(), stray);
}

// ---- the thief ----

TEST_F(MapTileTest, AThiefTakesAGoalAndDropsItWhenStomped) {
    // Ties the effect to the tag 7001, by which child() finds it once the thief bursts.
    markEffect("effect/effect_burst_theif.ccbi", 7001);
    std::map<int, std::string> cells = {
        {cellIndex(1, 3), R"({"type":18,"start_point_row":1,"start_point_col":3,"end_point_row":1,"end_point_col":9})"},
        {cellIndex(1, 6), R"({"type":1})"},
        // The ball collects the other goal on its way down to the floor.
        {cellIndex(3, 15), R"({"type":0})"},
        {cellIndex(2, 15), R"({"type":1})"},
    };
    for (int column = 0; column < 20; ++column)
        cells[cellIndex(0, column)] = R"({"type":2})";
    GameLayer* game = play(cells, false);
    // Both objects are removed during the test but read afterwards, so references must hold them.
    Ref<MapTile> thief(tileAt(1, 3, OBJ_THIEF));
    Ref<MapTile> goal(tileAt(1, 6, OBJ_GOAL));
    ASSERT_TRUE(thief && goal);
    EXPECT_EQ(LayerAccess::goalsLeft(game), 2);

    ASSERT_TRUE(tickUntil([&] { return thief->mCarryingGoal; }, 2));
    EXPECT_EQ(running(thief), "fill");
    EXPECT_FALSE(goal->isVisible());
    EXPECT_TRUE(goal->mRemoved);
    Sprite* carried = nullptr;
    // The carried goal is no map object, only a second sprite under the thief, so it is found as
    // the child that is not the thief's own picture.
    for (Node* n : thief->getChildren())
        if (n != thief->getSprite() && dynamic_cast<Sprite*>(n)) carried = static_cast<Sprite*>(n);
    ASSERT_NE(carried, nullptr);
    EXPECT_FLOAT_EQ(carried->getScale(), 0.8f);
    EXPECT_EQ(carried->getZOrder(), thief->getSprite()->getZOrder() - 1);
    EXPECT_TRUE(carried->isFrameDisplayed(SpriteFrameCache::getInstance()->spriteFrameByName("block_goal_world01_00.png")));
    tick();
    EXPECT_EQ(goal->getParent(), nullptr) << "taken away in the next sub-step";

    // Every other goal collected: still no clear.
    ASSERT_TRUE(tickUntil([&] { return LayerAccess::goalsLeft(game) == 1; }, 3));
    tick(30);
    EXPECT_FALSE(LayerAccess::cleared(game));

    // Stomped: its burst, and the goal drops where it stood, with a hop.
    Ball* b = ball();
    // 46 is just under the 48 points of a cell, so the ball is right above the thief and its
    // downward speed makes the contact a stomp.
    b->setPosition(thief->getPosition() + Point(0, 46));
    b->setVx(0);
    b->setVy(-200);
    // Earlier sounds are dropped so that the burst found below can only come from this stomp.
    AudioEngine::getInstance()->clearCalls();
    ASSERT_TRUE(tickUntil([&] { return thief->mRemoved; }, clock + 0.2f));
    // Out of the way, to see the goal's hop.
    const Point stomped = b->getPosition();
    b->setPosition(Point(700, 80));
    EXPECT_TRUE(playedFX(FX_BURST));
    Node* effect = child(7001);
    ASSERT_NE(effect, nullptr) << "effect_burst_theif";
    EXPECT_EQ(effect->getPosition(), thief->getPosition());
    EXPECT_EQ(effect->getZOrder(), 0);
    GameObject* dropped = nullptr;
    // The dropped goal is a new object. The reference still held on the stolen one makes comparing
    // pointers reliable.
    for (GameObject* o : objects())
        if (o->getType() == OBJ_GOAL && o != goal.get()) dropped = o;
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->getZOrder(), 1);
    const Point at = thief->getPosition();
    float highest = dropped->getPositionY();
    // 18 ticks are 0.3 s, the whole hop, so the position read after the loop is the landing.
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(dropped->getPositionX(), at.x);
        highest = std::max(highest, dropped->getPositionY());
        tick();
    }
    EXPECT_NEAR(highest - at.y, 10, 0.5f) << "one hop of 10 points";
    EXPECT_EQ(dropped->getPosition(), at) << "and back after 0.3 s";
    // Put back above the dropped goal, the ball falls onto it and collects the last one.
    b->setPosition(stomped);
    ASSERT_TRUE(tickUntil([&] { return LayerAccess::cleared(game); }, clock + 1.5f)) << "collected, it clears";
    EXPECT_EQ(LayerAccess::goalsLeft(game), 0);
}

// ---- bursts ----

struct BurstCase {
    const char* what;
    int world;  // selected last; -1: then a special world
    const char* cell;
    int type;
    const char* effect;  // null: no burst
    int z;
    bool raise;  // a moving spike, burst once risen, its picture off centre
};

// In the three enemy cases the effect's number is the world index plus one: 0 gives enemy01, 6
// gives enemy07 and 7 gives enemy08. A special world keeps using the world selected before it.
TEST_F(MapTileTest, AnInvincibleBallBurstsEachKindWithItsOwnEffect) {
    const BurstCase cases[] = {
        {"an enemy", kWorld01, R"({"type":12})", OBJ_ENEMY, "effect/effect_burst_enemy01.ccbi", 999, false},
        {"an enemy of hell01", kHell01, R"({"type":12})", OBJ_ENEMY, "effect/effect_burst_enemy07.ccbi", 999, false},
        {"an enemy of a special world after world07", -kWorld07, R"({"type":12})", OBJ_ENEMY,
         "effect/effect_burst_enemy08.ccbi", 999, false},
        {"a falling enemy", kWorld01, R"({"type":6})", OBJ_ENEMY_FALL, "effect/effect_burst_enemy_fall.ccbi", 999,
         false},
        {"a thief", kWorld01, R"({"type":18})", OBJ_THIEF, "effect/effect_burst_theif.ccbi", 0, false},
        {"a spike", kWorld01, R"({"type":3})", OBJ_SPIKE, "effect/effect_burst_spike.ccbi", 999, false},
        {"a cannon", kWorld01, R"({"type":15})", OBJ_CANNON, "effect/effect_burst_cannon.ccbi", 999, false},
        {"a raised moving spike", kWorld01, R"({"type":25})", OBJ_SPIKE_MOVE, "effect/effect_burst_spike.ccbi", 999,
         true},
        {"a scutepi", kWorld01, R"({"type":20})", OBJ_SCUTEPI, nullptr, 0, false},
        {"a goal", kWorld01, R"({"type":1})", OBJ_GOAL, nullptr, 0, false},
        {"a plain block", kWorld01, R"({"type":2})", OBJ_NORMAL, nullptr, 0, false},
        {"a pick-up", kWorld01, R"({"type":24})", OBJ_ITEM_INVINCIBLE, nullptr, 0, false},
    };
    constexpr int kMark = 7100;
    for (const BurstCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.effect) markEffect(c.effect, kMark);
        // The ordinary world has to be selected first, because the special stage takes its enemy
        // effect from that earlier choice.
        selectStage(std::abs(c.world), 0);
        if (c.world < 0) selectSpecialStage("special01", 0);
        play({{cellIndex(5, 5), c.cell}});
        MapTile* tile = tileAt(5, 5, c.type);
        ASSERT_NE(tile, nullptr);
        Point at = tile->getPosition();
        if (c.raise) {
            // A lowered spike is disabled, so the contact has to wait for the end of the rise at
            // 2.3 s.
            ASSERT_TRUE(tickUntil([&] { return !tile->mDisabled; }, 3));
            // Moving the picture away from the tile's centre shows that the effect appears where
            // the spike is seen, not where its cell is.
            tile->getSprite()->setPosition(Point(0, -10));
            at = at + Point(0, -10);
        }
        BallTestAccess::invincible(ball()) = true;
        AudioEngine::getInstance()->clearCalls();
        // Called directly and followed by no tick, so the flags and the effect are read before the
        // layer can clear anything away.
        tile->handleCollisionWith(ball());
        Node* effect = child(kMark);
        if (!c.effect) {
            // Kinds without a burst must come through the contact untouched, even with an
            // invincible ball.
            EXPECT_FALSE(tile->mRemoved || tile->mDisabled || !tile->isVisible());
            EXPECT_FALSE(playedFX(FX_BURST));
            continue;
        }
        EXPECT_TRUE(tile->mRemoved && tile->mDisabled && !tile->isVisible());
        EXPECT_TRUE(playedFX(FX_BURST));
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->getZOrder(), c.z);
        EXPECT_EQ(effect->getPosition(), at);
        // Removing the marked file keeps it from serving a later case, so finding kMark there
        // proves that the case's own effect was loaded.
        if (c.effect) std::remove(stageFiles.file(c.effect).c_str());
    }
}

// A burst adds its effect and any dropped goal to the play screen. With another layer running
// there is none to add to, but the tile must still be marked as gone.
TEST_F(MapTileTest, OutsideThePlayScreenABurstOnlySetsTheFlags) {
    GameLayer* game = play({{cellIndex(5, 5), R"({"type":3})"}, {cellIndex(5, 8), R"({"type":18})"}});
    MapTile* spike = tileAt(5, 5, OBJ_SPIKE);
    MapTile* thief = tileAt(5, 8, OBJ_THIEF);
    ASSERT_TRUE(spike && thief);
    // Set by hand so that the thief would have a goal to drop, the case in which a child could be
    // added.
    thief->mCarryingGoal = true;
    const std::size_t children = game->getChildrenCount();
    BaseLayer::setRunningLayer(createAutoreleased<BaseLayer>());
    spike->burst();
    thief->burst();
    // The game layer becomes the running one again before the checks, so the rest of the test
    // finds it in place.
    BaseLayer::setRunningLayer(game);
    EXPECT_TRUE(spike->mRemoved && spike->mDisabled && !spike->isVisible());
    EXPECT_TRUE(thief->mRemoved && thief->mDisabled && !thief->isVisible());
    EXPECT_EQ(game->getChildrenCount(), children) << "no effect, no goal";
}

// ---- route points off the grid ----

TEST_F(MapTileTest, RoutePointsOffTheGridStayOnTheTilesCell) {
    // The three end points leave the grid in different ways: a little past the last column, very
    // far past it, and below row 0.
    GameLayer* game = play({
        {cellIndex(4, 2), R"({"type":12,"start_point_row":4,"start_point_col":2,"end_point_row":4,"end_point_col":25})"},
        {cellIndex(6, 2), R"({"type":13,"start_point_row":6,"start_point_col":2,"end_point_row":6,)"
                          R"("end_point_col":1000000})"},
        {cellIndex(8, 2), R"({"type":21,"start_point_row":8,"start_point_col":2,"end_point_row":-3,"end_point_col":4})"},
    });
    const int cells[][2] = {{4, 2}, {6, 2}, {8, 2}};
    for (const auto& cell : cells) {
        const int index = cellIndex(cell[0], cell[1]);
        // Exactly one message per cell: the fault is reported, and not repeated for the same tile.
        EXPECT_EQ(log.count(Utils::stringFormat("cell %d: a route point off the grid", index)), 1u) << index;
    }
    std::vector<Ref<MapTile>> tiles = {Ref<MapTile>(tileAt(4, 2, OBJ_ENEMY)), Ref<MapTile>(tileAt(6, 2, OBJ_MOVE)),
                                       Ref<MapTile>(tileAt(8, 2, OBJ_WARP))};
    for (const Ref<MapTile>& tile : tiles) {
        ASSERT_TRUE(tile);
        // The end point falls back to the tile's own cell, which is also its start, leaving a path
        // of no length.
        EXPECT_EQ(tile->getEndPoint(), tile->getPosition());
    }
    // 10 s would carry a tile moving at 130 points/s far off its cell, so standing still here
    // shows that the path really is empty.
    tick(600);
    for (std::size_t i = 0; i < tiles.size(); ++i)
        EXPECT_EQ(tiles[i]->getPosition(), Utils::getOriginForGrid(cells[i][0], cells[i][1], false)) << i;
    EXPECT_EQ(game, layer());
}

}  // namespace
