/*
 * Builds stages from small JSON cell maps and checks what the play layer makes of them: which
 * objects stand where, with which frame, z order and parameters, and what a rebuild keeps or
 * resets. A test selects a stage, usually hands it a map through testPlay, and then calls open()
 * for the layer. It looks objects up by type and cell, finds decorations by tag, and reads the log
 * for cells that were refused. LayerAccess reads and sets the layer's inner state, and frames are
 * stepped by hand, so play time passes only as far as a test asks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AdmobManager.h"
#include "Ball.h"
#include "Bullet.h"
#include "DataManager.h"
#include "Effect.h"
#include "GameLayerTestAccess.h"
#include "GameObject.h"
#include "MapTile.h"
#include "Utils.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "support/jvm/PlayDriver.h"

using namespace engine;
using LayerAccess = GameLayerTestAccess;

namespace {

// World indexes count the hell worlds too, so index and world number drift apart: 0 is world 01, 6
// is hell 01, 7 is world 07 and 14 is world 12.
constexpr int kWorld01 = 0;
constexpr int kHell01 = 6;
constexpr int kWorld12 = 14;

// Lookups go through the live object list each time, so they can be repeated after a rebuild, when
// pointers taken earlier no longer belong to the stage.
class StageBuildTest : public testsupport::PlayTest {
protected:
    std::string catalogue() const override { return playCatalogue(); }
    // Keeps the order of objects(); an empty result means that no object of the type was built.
    std::vector<GameObject*> ofType(int type) const {
        std::vector<GameObject*> out;
        for (GameObject* o : objects())
            if (o->getType() == type) out.push_back(o);
        return out;
    }
    // Finds an object by its position, not by a stored cell, so it works only while the object
    // stands exactly on the centre of its cell. Cells are 48 units wide: row 3, column 0 is
    // centred on (24, 168). If several objects of one type share the cell, the first in the list
    // is returned.
    GameObject* at(int row, int column, int type) const {
        const Point centre = Utils::getOriginForGrid(row, column, false);
        for (GameObject* o : ofType(type))
            if (o->getPosition() == centre) return o;
        return nullptr;
    }
    // False for a null object, an object without a sprite and a frame name the cache doesn't know.
    // EXPECT_TRUE(shows(at(...), ...)) therefore also proves that the object was built.
    static bool shows(GameObject* object, const std::string& frame) {
        SpriteFrame* f = SpriteFrameCache::getInstance()->spriteFrameByName(frame);
        return object && object->getSprite() && f && object->getSprite()->isFrameDisplayed(f);
    }
    // The ball mid-floor, as the first stage has it, plus the given cells.
    static std::string withBall(std::map<int, std::string> cells) {
        // emplace leaves an existing entry alone, so a test that puts something else in cell (1,
        // 9), which is cell 29, keeps it. A ball in another cell doesn't stop this one from being
        // added; the map then holds two.
        cells.emplace(cellIndex(1, 9), R"({"type":0})");
        return mapText(cells);
    }
    bool backgroundIs(const std::string& file) const {
        // Textures are compared by pointer, which relies on the cache handing out one texture per
        // file. A layer without a background image gives false.
        return LayerAccess::bgImage(layer()) &&
               LayerAccess::bgImage(layer())->getTexture() == TextureCache::getInstance()->addImage(file);
    }
};

// Cells are numbered row by row from the bottom left, 20 to a row: cell 21 is row 1, column 1, and
// cell 240 is row 12, column 0. A plain block takes frame 01 where row + column is even and frame
// 02 where it is odd, so (0, 0) and (1, 1) match and (0, 1) differs.
TEST_F(StageBuildTest, CellsStandAtTheirCentresAndPlainBlocksFormACheckerboard) {
    selectStage(kWorld01, 0);
    testPlay(withBall({{0, R"({"type":2})"},
                       {1, R"({"type":2})"},
                       {21, R"({"type":2})"},
                       {19, R"({"type":4})"},
                       {240, R"({"type":8})"},
                       {259, R"({"type":9})"}}));
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(shows(at(0, 0, OBJ_NORMAL), "block_normal01_world01.png"));
    EXPECT_TRUE(shows(at(0, 1, OBJ_NORMAL), "block_normal02_world01.png"));
    EXPECT_TRUE(shows(at(1, 1, OBJ_NORMAL), "block_normal01_world01.png"));
    EXPECT_NE(at(0, 19, OBJ_WEAK), nullptr) << "cell 19 is the bottom right";
    EXPECT_NE(at(12, 0, OBJ_LEFT), nullptr) << "cell 240 the top left";
    EXPECT_NE(at(12, 19, OBJ_RIGHT), nullptr) << "cell 259 the top right";
    // Six cells from the map and the ball added by withBall.
    EXPECT_EQ(objects().size(), 7u);
    // The message is logged for a list that is too short or has no ball; this map is full length
    // and has one.
    EXPECT_FALSE(log.contains("wrong data!"));
}

// One map is opened in three kinds of world, so any difference in frames, background or effect
// comes from the world alone. Cell 40 holds the enemy, at row 2, column 0.
TEST_F(StageBuildTest, HellSpecialAndNormalWorldsTakeTheirLooks) {
    const std::string map = withBall({{0, R"({"type":2})"}, {1, R"({"type":2})"}, {40, R"({"type":12})"}});

    selectStage(kHell01, 0);
    testPlay(map);
    open();
    EXPECT_TRUE(shows(at(0, 0, OBJ_NORMAL), "block_normal01_world04.png"));
    EXPECT_TRUE(shows(at(0, 1, OBJ_NORMAL), "block_normal02_world04.png"));
    EXPECT_TRUE(shows(at(2, 0, OBJ_ENEMY), "block_enemy_hell01.png")) << "enemies keep the hell theme";
    EXPECT_TRUE(backgroundIs("ccbResources/bg_hell01.png"));
    EXPECT_TRUE(childrenTagged(TAG_WORLD_EFFECT).empty());

    // A special world, on a tablet: the dark world, and the background keeps
    // the layout's scale.
    useFrame(1024, 768);
    selectSpecialStage("special01", 0);
    testPlay(map);
    open();
    // The tablet frame stays in force for the normal world below, which is why its background is
    // expected to undo this same scale.
    EXPECT_NEAR(layer()->getScale(), 0.8889f, 1e-4);
    EXPECT_TRUE(shows(at(0, 1, OBJ_NORMAL), "block_normal02_darkworld.png"));
    EXPECT_TRUE(shows(at(2, 0, OBJ_ENEMY), "block_enemy_darkworld.png"));
    EXPECT_TRUE(backgroundIs("ccbResources/bg_darkworld.png"));
    EXPECT_FLOAT_EQ(LayerAccess::bgImage(layer())->getScale(), 1);
    EXPECT_TRUE(childrenTagged(TAG_WORLD_EFFECT).empty());

    // A normal world: its looping effect under everything, and the background
    // filling the screen whatever the layer's scale.
    selectStage(7, 0);
    testPlay(map);
    open();
    EXPECT_TRUE(shows(at(0, 0, OBJ_NORMAL), "block_normal01_world07.png"));
    EXPECT_TRUE(backgroundIs("ccbResources/bg_world07.png"));
    std::vector<Node*> effects = childrenTagged(TAG_WORLD_EFFECT);
    ASSERT_EQ(effects.size(), 1u);
    auto* effect = dynamic_cast<Effect*>(effects[0]);
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->mLoop);
    EXPECT_EQ(effect->getZOrder(), 0);
    EXPECT_EQ(effect->getPosition(), Point(480, 320));
    // 1 / 0.8889 is about 1.125. Multiplied by the layer's 0.8889 it gives 1, so the background is
    // drawn at full size inside a shrunken layer.
    EXPECT_NEAR(LayerAccess::bgImage(layer())->getScale(), 1 / 0.8889f, 1e-3);
    frames(300);  // 5 s: the effect's timeline has looped, the effect stays
    EXPECT_EQ(childrenTagged(TAG_WORLD_EFFECT).size(), 1u);
}

// One row of the table below: the JSON of a cell, then the object type and z order it must give.
struct TypeCase {
    const char* cell;
    int type;
    int z;
    // Runs only after the object is known to exist and to be a MapTile, so it needs no null test.
    // Null where type and z order are all there is to check.
    std::function<void(MapTile*)> check;
};

// Each row is built alone with the ball, in cell (4, 4). The path points in the table lie in other
// cells, yet the tile is looked up at (4, 4): the build places it by its own cell and only stores
// the points. Keys left out give the defaults, such as delay 0, interval 1 and fire direction up.
TEST_F(StageBuildTest, ZOrdersAndParametersByType) {
    const Point c03 = Utils::getOriginForGrid(0, 3, false);
    const TypeCase cases[] = {
        {R"({"type":1})", OBJ_GOAL, 1, nullptr},
        {R"({"type":5,"delay":1.5})", OBJ_BLINK, 1, [](MapTile* t) { EXPECT_FLOAT_EQ(t->mDelay, 1.5f); }},
        {R"({"type":5})", OBJ_BLINK, 1, [](MapTile* t) { EXPECT_FLOAT_EQ(t->mDelay, 0); }},
        {R"({"type":12,"start_point_row":3,"start_point_col":0,"end_point_row":3,"end_point_col":6})", OBJ_ENEMY, 2,
         [](MapTile* t) {
             // The points are cell centres, 48 * index + 24: row 3 gives y = 168, column 0 gives x
             // = 24 and column 6 gives x = 312.
             EXPECT_EQ(t->getStartPoint(), Point(24, 168));
             EXPECT_EQ(t->getEndPoint(), Point(312, 168));
         }},
        {R"({"type":18,"start_point_row":5,"start_point_col":2,"end_point_row":9,"end_point_col":2})", OBJ_THIEF, 2,
         [](MapTile* t) { EXPECT_EQ(t->getEndPoint(), Utils::getOriginForGrid(9, 2, false)); }},
        {R"({"type":20,"start_point_row":0,"start_point_col":3,"end_point_row":0,"end_point_col":7})", OBJ_SCUTEPI, 2,
         [c03](MapTile* t) { EXPECT_EQ(t->getStartPoint(), c03); }},
        {R"({"type":21,"start_point_row":2,"start_point_col":2,"end_point_row":11,"end_point_col":17})", OBJ_WARP, 1,
         [](MapTile* t) { EXPECT_EQ(t->getEndPoint(), Utils::getOriginForGrid(11, 17, false)); }},
        {R"({"type":15})", OBJ_CANNON, 4,
         [](MapTile* t) {
             EXPECT_FLOAT_EQ(t->mInterval, 1);
             EXPECT_EQ(t->mFireDirection, FIRE_UP);
         }},
        {R"({"type":15,"fire_direction":3,"interval":0.5})", OBJ_CANNON, 4,
         [](MapTile* t) {
             EXPECT_FLOAT_EQ(t->mInterval, 0.5f);
             EXPECT_EQ(t->mFireDirection, FIRE_LEFT);
         }},
        {R"({"type":22})", OBJ_ROCKET, 1,
         [](MapTile* t) {
             EXPECT_FLOAT_EQ(t->getRotationSpeed(), 1);
             EXPECT_FLOAT_EQ(t->getRocketFireFactor(), 1);
         }},
        {R"({"type":22,"rotation_speed":2,"rocket_fire_factor":1.5})", OBJ_ROCKET, 1,
         [](MapTile* t) {
             EXPECT_FLOAT_EQ(t->getRotationSpeed(), 2);
             EXPECT_FLOAT_EQ(t->getRocketFireFactor(), 1.5f);
         }},
        {R"({"type":24})", OBJ_ITEM_INVINCIBLE, 1, [](MapTile* t) { EXPECT_FLOAT_EQ(t->getEffectiveTime(), 10); }},
        {R"({"type":24,"effective_time":4})", OBJ_ITEM_INVINCIBLE, 1,
         [](MapTile* t) { EXPECT_FLOAT_EQ(t->getEffectiveTime(), 4); }},
        {R"({"type":25,"delay":2})", OBJ_SPIKE_MOVE, 1, [](MapTile* t) { EXPECT_FLOAT_EQ(t->mDelay, 2); }},
        // Parameters are read only for the types that have them.
        {R"({"type":3,"delay":9,"interval":9,"start_point_row":5})", OBJ_SPIKE, 1,
         [](MapTile* t) {
             // The cell asks for 9, 9 and row 5, but a spike keeps the untouched values.
             EXPECT_FLOAT_EQ(t->mDelay, 0);
             EXPECT_FLOAT_EQ(t->mInterval, 1);
             EXPECT_EQ(t->getStartPoint(), Point());
         }},
        {R"({"type":6})", OBJ_ENEMY_FALL, 1, nullptr},
        {R"({"type":11})", OBJ_ELECTRIC, 1, nullptr},
    };
    for (const TypeCase& c : cases) {
        // Names the failing cell in the output. The ASSERTs below end the whole test, so rows
        // after a fatal failure aren't run.
        SCOPED_TRACE(c.cell);
        selectStage(kWorld01, 0);
        testPlay(withBall({{cellIndex(4, 4), c.cell}}));
        open();
        GameObject* object = at(4, 4, c.type);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->getZOrder(), c.z);
        auto* tile = dynamic_cast<MapTile*>(object);
        ASSERT_NE(tile, nullptr);
        if (c.check) c.check(tile);
    }
    // This looks at the stage of the last row, but the ball is in the same cell in every row. Its
    // z order of 5 puts it above every tile in the table; the highest there is the cannon's 4.
    ASSERT_NE(LayerAccess::ball(layer()), nullptr);
    EXPECT_EQ(LayerAccess::ball(layer())->getZOrder(), 5);
    EXPECT_EQ(LayerAccess::ball(layer())->getPosition(), Utils::getOriginForGrid(1, 9, false));
}

// Some cells build more than their own object: a moving block adds a rail end at each end of its
// path, and a moving spike adds a plain block. The rail ends are tagged children, while the added
// blocks are game objects and turn up in ofType.
TEST_F(StageBuildTest, DecorationsOfMovingBlocksAndSpikes) {
    selectStage(kWorld12, 0);
    testPlay(withBall({
        {cellIndex(6, 2), R"({"type":13,"start_point_row":6,"start_point_col":2,"end_point_row":6,"end_point_col":8})"},
        {cellIndex(8, 5), R"({"type":13,"start_point_row":8,"start_point_col":5,"end_point_row":8,"end_point_col":5})"},
        {cellIndex(0, 3), R"({"type":25})"},
        {cellIndex(0, 4), R"({"type":25})"},
    }));
    open();
    std::vector<Point> rails;
    for (Node* rail : childrenTagged(TAG_RAIL_END)) {
        EXPECT_EQ(rail->getZOrder(), 0);
        EXPECT_TRUE(static_cast<Sprite*>(rail)->isFrameDisplayed(
            SpriteFrameCache::getInstance()->spriteFrameByName("block_move_world12.png")));
        rails.push_back(rail->getPosition());
    }
    const Point c85 = Utils::getOriginForGrid(8, 5, false);
    // The order matters in this comparison. Cell (6, 2) is number 122 and (8, 5) is 165, so the
    // first block's ends come first, and within a block the start comes before the end.
    EXPECT_EQ(rails, (std::vector<Point>{Utils::getOriginForGrid(6, 2, false), Utils::getOriginForGrid(6, 8, false),
                                         c85, c85}))
        << "an equal-ended block still has two rail ends, stacked";

    // A moving spike stands on a plain block of the checkerboard.
    for (int column : {3, 4}) {
        GameObject* base = at(0, column, OBJ_NORMAL);
        ASSERT_NE(base, nullptr) << column;
        EXPECT_EQ(base->getZOrder(), 2);
        // The spike lies below its base, 1 against 2, so the block covers the part of it that
        // overlaps.
        EXPECT_EQ(at(0, column, OBJ_SPIKE_MOVE)->getZOrder(), 1);
        // In row 0 the column alone decides the parity: column 3 is odd and takes frame 02, column
        // 4 is even and takes frame 01.
        EXPECT_TRUE(shows(base, column % 2 ? "block_normal02_world12.png" : "block_normal01_world12.png"));
    }
    EXPECT_FLOAT_EQ(LayerAccess::ball(layer())->getScaleY(), -1) << "world 12 is upside down";

    // The next rebuild has the same decorations, no more.
    layer()->restartStage();
    // Two moving blocks with two ends each. Eight would mean that the rebuild left the old rail
    // ends behind.
    EXPECT_EQ(childrenTagged(TAG_RAIL_END).size(), 4u);
    EXPECT_EQ(ofType(OBJ_NORMAL).size(), 2u);
}

// The counters are derived from the map at each build and not carried over, so a restart after
// collecting goals makes the stage winnable again.
TEST_F(StageBuildTest, GoalsAndScutepiAreCountedFromTheCellsOnEveryBuild) {
    selectStage(kWorld01, 0);
    testPlay(withBall({{cellIndex(1, 3), R"({"type":1})"},
                       {cellIndex(1, 15), R"({"type":1})"},
                       {cellIndex(3, 6), R"({"type":20,"start_point_row":3,"start_point_col":6,"end_point_row":3,)"
                                         R"("end_point_col":9})"}}));
    GameLayer* game = open();
    EXPECT_EQ(LayerAccess::goalsLeft(game), 2);
    EXPECT_EQ(LayerAccess::scutepiLeft(game), 1);
    // Stands in for a player who has taken both goals; the restart must bring the count back to 2
    // without help from the old value.
    LayerAccess::goalsLeft(game) = 0;
    game->onRestart(nullptr);
    EXPECT_EQ(LayerAccess::goalsLeft(game), 2);
    EXPECT_EQ(LayerAccess::scutepiLeft(game), 1);
    EXPECT_EQ(ofType(OBJ_GOAL).size(), 2u);
    EXPECT_EQ(ofType(OBJ_BALL).size(), 1u);
}

TEST_F(StageBuildTest, FreeItemIconOnceAndNeverInTestPlay) {
    // stage.w1.s4 gives an item free.
    selectStage(kWorld01, 3);
    dm->addClearedStage("stage.w1.s4");  // no tutorial in the way
    GameLayer* game = open();
    std::vector<Node*> icons = childrenTagged(TAG_FREE_ITEM_ICON);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0]->getPosition(), Point(888, 545));
    EXPECT_EQ(icons[0]->getZOrder(), 98);
    EXPECT_GT(icons[0]->numberOfRunningActions(), 0u) << "it blinks";
    // The icon isn't a game object, so it is checked separately that a rebuild neither loses it
    // nor adds a second one.
    game->onRestart(nullptr);
    EXPECT_EQ(childrenTagged(TAG_FREE_ITEM_ICON).size(), 1u);

    selectStage(kWorld01, 1);  // no free items
    open();
    EXPECT_TRUE(childrenTagged(TAG_FREE_ITEM_ICON).empty());

    // The same stage that showed the icon above, so test play is the only reason for it to be
    // missing.
    selectStage(kWorld01, 3);
    testPlay(withBall({}));
    open();
    EXPECT_TRUE(childrenTagged(TAG_FREE_ITEM_ICON).empty());
}

// A list that is too short is reported but not refused: the cells it has are built, and the goal
// in the last of them counts.
TEST_F(StageBuildTest, AShortListIsBuiltAsFarAsItGoes) {
    selectStage(kWorld01, 0);
    // Thirty cells are one full row and half of the next. Cell 25 is 1 * 20 + 5, so the ball
    // belongs in row 1, column 5. mapText is called directly because withBall can't pass a length.
    testPlay(mapText({{0, R"({"type":2})"}, {25, R"({"type":0})"}, {29, R"({"type":1})"}}, 30));
    GameLayer* game = open();
    EXPECT_TRUE(log.contains("wrong data!"));
    EXPECT_EQ(objects().size(), 3u);
    EXPECT_EQ(LayerAccess::goalsLeft(game), 1);
    ASSERT_NE(LayerAccess::ball(game), nullptr);
    EXPECT_EQ(LayerAccess::ball(game)->getPosition(), Utils::getOriginForGrid(1, 5, false));
}

// Covers the ways a cell can fail: a second ball, an unknown type, a layout that can't be read and
// a missing type. A failure costs only its own cell. Of the eight cells, the ball, bullet, enemy
// and warp remain.
TEST_F(StageBuildTest, CellsThatCannotBeBuiltAreSkippedAndNotCounted) {
    // The goal's file yields nothing here.
    stageFiles.write("gameobjects/block_goal_world01.ccbi", "{not a layout");
    selectStage(kWorld01, 0);
    testPlay(withBall({
        {cellIndex(1, 2), R"({"type":0})"},  // a second ball
        {cellIndex(2, 2), R"({"type":30})"},
        {cellIndex(3, 2), R"({"type":1})"},
        {cellIndex(4, 2), R"({"delay":1})"},
        {cellIndex(5, 2), R"({"type":16})"},
        {cellIndex(6, 2), R"({"type":12})"},
        {cellIndex(7, 2), R"({"type":21,"end_point_row":11})"},
    }));
    GameLayer* game = open();
    EXPECT_EQ(ofType(OBJ_BALL).size(), 1u);
    // Cell (1, 2) is number 22 and comes before 29, so the ball that withBall adds is the one that
    // is dropped, as the log line for cell 29 shows.
    EXPECT_EQ(LayerAccess::ball(game)->getPosition(), Utils::getOriginForGrid(1, 2, false))
        << "the first ball in cell order";
    EXPECT_TRUE(log.contains("cell 29: a second ball, skipped")) << log.dump();
    EXPECT_TRUE(log.contains("cell 42: type 30, nothing built from \"\""));
    EXPECT_TRUE(log.contains("cell 62: type 1, nothing built from \"gameobjects/block_goal_world01.ccbi\""));
    // Counting a goal that never appeared would leave the stage impossible to clear, because
    // nothing could bring the count to zero.
    EXPECT_EQ(LayerAccess::goalsLeft(game), 0) << "a goal not built is not counted";
    EXPECT_EQ(ofType(OBJ_GOAL).size(), 0u);

    // A bullet cell is built as any other.
    GameObject* bullet = at(5, 2, OBJ_BULLET);
    ASSERT_NE(bullet, nullptr);
    EXPECT_NE(dynamic_cast<Bullet*>(bullet), nullptr);
    EXPECT_EQ(bullet->getZOrder(), 1);

    // Path points without their keys stay on the tile's own cell.
    auto* enemy = dynamic_cast<MapTile*>(at(6, 2, OBJ_ENEMY));
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->getStartPoint(), Utils::getOriginForGrid(6, 2, false));
    EXPECT_EQ(enemy->getEndPoint(), Utils::getOriginForGrid(6, 2, false));
    auto* warp = dynamic_cast<MapTile*>(at(7, 2, OBJ_WARP));
    ASSERT_NE(warp, nullptr);
    // Row and column fall back separately: the row comes from the key, 11, and the column from the
    // tile's own cell, 2.
    EXPECT_EQ(warp->getEndPoint(), Utils::getOriginForGrid(11, 2, false));

    // Nothing was built from the cell without a type; the rest is there.
    EXPECT_EQ(objects().size(), 4u);
}

// Separates what belongs to an attempt from what belongs to the stage. Play time, the time label,
// the pending tap, the ball and the objects start afresh; the death and restart counts survive.
TEST_F(StageBuildTest, RestartRebuildsAndKeepsTheCounts) {
    selectStage(kWorld01, 0);
    testPlay(withBall({{0, R"({"type":2})"}, {cellIndex(1, 3), R"({"type":1})"}}));
    GameLayer* game = open();
    frames(30);
    Ball* oldBall = LayerAccess::ball(game);
    LayerAccess::deathCount(game) = 2;
    // With no items set the layer returns straight to playing after a rebuild, so the frames below
    // measure play time and not the wait for items.
    LayerAccess::itemState(game) = 0;
    LayerAccess::playTime(game) = 12;
    // A tap on the right, still open for a double tap.
    LayerAccess::steering(game).touchDown(LayerAccess::ball(game), 1);
    ASSERT_TRUE(LayerAccess::steering(game).isTapPending());
    game->onRestart(nullptr);
    EXPECT_EQ(LayerAccess::resetCount(game), 1);
    EXPECT_EQ(LayerAccess::deathCount(game), 2);
    EXPECT_EQ(LayerAccess::timeLabel(game)->getString(), "00:00:00");
    EXPECT_EQ(LayerAccess::playTime(game), 0);
    EXPECT_FALSE(LayerAccess::steering(game).isTapPending());
    EXPECT_EQ(LayerAccess::steering(game).getTapDirection(), 0);
    EXPECT_NE(LayerAccess::ball(game), nullptr);
    EXPECT_NE(LayerAccess::ball(game), oldBall);
    EXPECT_EQ(objects().size(), 3u);
    frame();
    EXPECT_EQ(LayerAccess::timeLabel(game)->getString(), "00:00:00") << "the frame after a restart plays nothing";
    // The skipped frame shows that time spent rebuilding isn't charged to the player; from the
    // next frame on, the whole step of 0.5 s counts.
    frame(0.5f);
    EXPECT_NEAR(LayerAccess::playTime(game), 0.5f, 1e-5);
    EXPECT_NE(LayerAccess::timeLabel(game)->getString(), "00:00:00");

    // A death rebuilds too, without counting a restart.
    game->handleGameover();
    // The rebuild after a death has happened by the end of this frame, not necessarily inside
    // handleGameover, so the checks have to come after it.
    frame();
    EXPECT_EQ(LayerAccess::deathCount(game), 3);
    EXPECT_EQ(LayerAccess::resetCount(game), 1);
    EXPECT_EQ(LayerAccess::timeLabel(game)->getString(), "00:00:00");
    frame();
    EXPECT_EQ(LayerAccess::timeLabel(game)->getString(), "00:00:00");

    // Ignored while paused, with a popup up, in a tutorial or during a warning.
    for (GameState state : {STATE_PAUSED, STATE_DIALOG, STATE_TUTORIAL}) {
        // The state is forced directly, without opening a popup or tutorial. The restart must
        // leave both the count and the state as they were.
        LayerAccess::gameState(game) = state;
        game->onRestart(nullptr);
        EXPECT_EQ(LayerAccess::resetCount(game), 1) << state;
        EXPECT_EQ(LayerAccess::gameState(game), state);
    }
    // Back to playing first, so that the warning node is the only thing left that can hold the
    // restart off.
    LayerAccess::gameState(game) = STATE_PLAYING;
    LayerAccess::warningNode(game) = Node::create();
    game->onRestart(nullptr);
    EXPECT_EQ(LayerAccess::resetCount(game), 1);
}

// After a rebuild the layer stays in its own state for 0.1 s before play goes on. The item bits
// must still be set then, or the items would be lost with the first death.
TEST_F(StageBuildTest, ItemsAreAppliedAgainAfterEveryBuild) {
    selectStage(kWorld01, 0);
    testPlay(withBall({}));
    GameLayer* game = open();
    // open() has already built the stage once, so the bits only take effect through another build,
    // which the death below brings about.
    LayerAccess::itemState(game) = 0x04;
    game->handleGameover();
    frame();
    EXPECT_EQ(LayerAccess::gameState(game), STATE_APPLYING_ITEMS);
    EXPECT_EQ(LayerAccess::itemState(game), 0x04);
    frame(0.05f);
    EXPECT_EQ(LayerAccess::gameState(game), STATE_APPLYING_ITEMS);
    // 0.05 s is behind us and 4 * 0.02 s follows, 0.13 s in all, which passes the 0.1 s mark.
    frames(4, 0.02f);
    EXPECT_EQ(LayerAccess::gameState(game), STATE_PLAYING) << "0.1 s after the build";
}

TEST_F(StageBuildTest, AStageWithoutABallIsShownButNeverStepped) {
    selectStage(kWorld01, 0);
    // Built with mapText, since withBall would supply the missing ball.
    testPlay(mapText({{0, R"({"type":2})"}, {5, R"({"type":1})"}}));
    GameLayer* game = open();
    EXPECT_TRUE(log.contains("wrong data!"));
    EXPECT_EQ(LayerAccess::ball(game), nullptr);
    // The state is the same as in a running stage, so code that steps the game can't rely on it
    // alone and has to look at the ball as well.
    EXPECT_EQ(LayerAccess::gameState(game), STATE_PLAYING) << "back, pause and edit still work";
    frames(10);
    EXPECT_EQ(LayerAccess::playTime(game), 0);
    for (GameObject* o : objects())
        EXPECT_TRUE(o->isSchedulingPaused());
    // A restart builds the same map again and must not set the clock going either.
    game->onRestart(nullptr);
    frames(10);
    EXPECT_EQ(LayerAccess::playTime(game), 0);
    back();
    EXPECT_EQ(LayerAccess::gameState(game), STATE_BACKGROUND);
    EXPECT_EQ(childrenTagged(TAG_RESUME_OVERLAY).size(), 1u);
}

}  // namespace
