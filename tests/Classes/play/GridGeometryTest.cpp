/*
 * Checks the geometry and naming helpers of Utils with fixed expected values. Grid cells are
 * turned into layout points and view points back into cells, at full size and in the smaller mode.
 * Object types are turned into layout and sprite names, which depend on the world held by
 * DataManager, so a test selects its world before it asks for a name. The remaining tests cover
 * rectangle overlap, percent and scripted random points, and the picture size of a map screenshot.
 * DataManager is shared state and is reset around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataManager.h"
#include "GameObjectType.h"
#include "MapData.h"
#include "Utils.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/textures/Image.h"
#include "support/DataManagerReset.h"
#include "support/ResourceScope.h"
#include "support/jvm/JavaSide.h"

using namespace engine;

namespace {

class GridGeometryTest : public testsupport::JavaSideTest {
protected:
    // The base fixture is set up first and torn down last, so DataManager is reset while the
    // base's set-up is in place.
    void SetUp() override {
        JavaSideTest::SetUp();
        dm = DataManagerTestAccess::reset();
    }
    // Puts back the state shared between tests. PercentsAndRandomPoints ends with one scripted
    // value undrawn, so Random is reset too.
    void TearDown() override {
        DataManagerTestAccess::reset();
        Random::reset();
        JavaSideTest::TearDown();
    }
    // Play-order indexes: world01 0, world02 1, world04 3, world07 7,
    // world10 11, world11 12, hell03 13, world12 14.
    void selectWorld(const std::string& id) {
        // Themed names follow the special world flag before the selected index, so the flag has to
        // be off for the index to count.
        dm->setIsSpecialWorldSelected(false);
        // Looks the world up by its id, since the play-order index does not follow the number in
        // the name: world04 is at 3, but world10 is at 11.
        for (int i = 0; i < 34; ++i)
            if (dm->getWorldID(i) == id) dm->setSelectedWorldIndex(i);
        // An id that is not found leaves the earlier selection in place and fails here. The
        // assertion only leaves this helper; the calling test still runs on.
        ASSERT_EQ(dm->getWorldID(dm->getSelectedWorldIndex()), id);
    }

    ReleasePool pool;
    DataManager* dm = nullptr;
};

// A full-size cell is 48 points wide, so a centre is 24 + 48 * index: column 19 gives 936 and row
// 12 gives 600. The small mode scales cells by 0.8 to 38.4 points and starts the grid at (96, 64),
// so its first centre is (96 + 19.2, 64 + 19.2).
TEST_F(GridGeometryTest, CellCentresInBothModes) {
    EXPECT_EQ(Utils::getOriginForGrid(0, 0, false), Point(24, 24));
    EXPECT_EQ(Utils::getOriginForGrid(12, 19, false), Point(936, 600));
    Point small = Utils::getOriginForGrid(0, 0, true);
    EXPECT_FLOAT_EQ(small.x, 115.2f);
    EXPECT_FLOAT_EQ(small.y, 83.2f);
    Point smallTop = Utils::getOriginForGrid(12, 19, true);
    EXPECT_FLOAT_EQ(smallTop.x, 96 + 19.2f + 38.4f * 19);
    EXPECT_FLOAT_EQ(smallTop.y, 64 + 19.2f + 38.4f * 12);
}

TEST_F(GridGeometryTest, ViewPointsMapBackToTheirCells) {
    // View points count y down from the top of a 640-point screen, while rows count up from the
    // bottom. Here 640 - 40 = 600 lies in row 12 (576 to 624), and 920 / 48 gives column 19.
    EXPECT_EQ(Utils::getRowColumForPoint(Point(920, 40), false), std::make_pair(12, 19));
    for (int row = 0; row < 13; ++row) {
        for (int column = 0; column < 20; ++column) {
            const auto cell = std::make_pair(row, column);
            Point c = Utils::getOriginForGrid(row, column, false);
            EXPECT_EQ(Utils::getRowColumForPoint(Point(c.x, 640 - c.y), false), cell);
            // Any other point of the cell too: its corners, just inside.
            EXPECT_EQ(Utils::getRowColumForPoint(Point(c.x - 23.5f, 640 - (c.y + 23.5f)), false), cell);
            // Half a cell is 24 points, so 23.5 stays inside by half a point and would show a
            // rounding error at either edge.
            EXPECT_EQ(Utils::getRowColumForPoint(Point(c.x + 23.5f, 640 - (c.y - 23.5f)), false), cell);
            Point s = Utils::getOriginForGrid(row, column, true);
            // In the small mode the view's x runs 88 points ahead of the layout's x; y is only
            // flipped, as at full size.
            EXPECT_EQ(Utils::getRowColumForPoint(Point(s.x + 88, 640 - s.y), true), cell);
            // Half a small cell is 19.2 points, so an offset of 19 is still inside the corner.
            EXPECT_EQ(Utils::getRowColumForPoint(Point(s.x + 88 + 19, 640 - (s.y + 19)), true), cell);
        }
    }
    // Outside the grid the answer is not clipped.
    EXPECT_EQ(Utils::getRowColumForPoint(Point(-10, 650), false), std::make_pair(-1, -1));
    // Column 970 / 48 is 20 and row 635 / 48 is 13, each one past the last valid index. The
    // negative case above needs rounding down, as truncation would give 0. Callers must check the
    // range before they index a cell with the result.
    EXPECT_EQ(Utils::getRowColumForPoint(Point(970, 5), false), std::make_pair(13, 20));
}

// One object type with the two names expected for it. The types are plain numbers, so renumbering
// the constants does not shift the expectations along with it.
struct TypeRow {
    int type;
    const char* layout;
    const char* sprite;
};

// The two tables are compared separately because a sprite name cannot be derived from its layout
// name: type 5 pairs block_blink with block_blink_blank, and type 18 is spelled differently in
// each. The rows for -1 and 26 lie just outside the known types and expect empty names.
TEST_F(GridGeometryTest, BothTablesForWorldOne) {
    selectWorld("world01");
    const TypeRow rows[] = {
        {-1, "", ""},
        {0, "gameobjects/ball.ccbi", "ball.png"},
        {1, "gameobjects/block_goal_world01.ccbi", "block_goal_world01_00.png"},
        {2, "gameobjects/block_normal01_world01.ccbi", "block_normal01_world01.png"},
        {3, "gameobjects/block_spike.ccbi", "block_spike.png"},
        {4, "gameobjects/block_weak_world01.ccbi", "block_weak_world01.png"},
        {5, "gameobjects/block_blink_world01.ccbi", "block_blink_blank_world01.png"},
        {6, "gameobjects/block_enemy_fall01.ccbi", "block_enemy_fall01.png"},
        {7, "gameobjects/block_jump01.ccbi", "block_jump01.png"},
        {8, "gameobjects/block_left.ccbi", "block_left.png"},
        {9, "gameobjects/block_right.ccbi", "block_right.png"},
        {10, "gameobjects/block_item_doublejump.ccbi", "block_doublejump.png"},
        {11, "gameobjects/block_electric.ccbi", "block_electric.png"},
        {12, "gameobjects/block_enemy_world01.ccbi", "block_enemy_world01.png"},
        {13, "gameobjects/block_move_world01.ccbi", "block_move_world01.png"},
        {14, "gameobjects/block_fall_world01.ccbi", "block_fall_world01.png"},
        {15, "gameobjects/block_cannon.ccbi", "block_cannon.png"},
        {16, "gameobjects/bullet.ccbi", "bullet.png"},
        {17, "gameobjects/block_item_infinite_doublejump.ccbi", "block_infinite_doublejump.png"},
        {18, "gameobjects/block_theif.ccbi", "block_thief_off_01.png"},
        {19, "gameobjects/block_item_float.ccbi", "block_float.png"},
        {20, "gameobjects/block_scutepi.ccbi", "scutepi02.png"},
        {21, "gameobjects/block_warp.ccbi", "block_warp.png"},
        {22, "gameobjects/block_rocket.ccbi", "block_rocket.png"},
        {23, "gameobjects/block_reverse.ccbi", "block_reverse.png"},
        {24, "gameobjects/block_invincible.ccbi", "block_invincible.png"},
        {25, "gameobjects/block_spike_move.ccbi", "block_spike_move.png"},
        {26, "", ""},
    };
    // The type is added to the message, as the loop would otherwise not tell which row failed.
    for (const TypeRow& row : rows) {
        EXPECT_EQ(Utils::getLayoutFilePathForGameobject(row.type), row.layout) << row.type;
        EXPECT_EQ(Utils::getSpriteFileNameForGameobject(row.type), row.sprite) << row.type;
    }
}

TEST_F(GridGeometryTest, ThemesAndArtWorlds) {
    // hell03 borrows its normal and moving blocks from world04 but has an enemy of its own, so one
    // world can draw on two sets of art.
    selectWorld("hell03");
    EXPECT_EQ(Utils::getLayoutFilePathForGameobject(OBJ_NORMAL), "gameobjects/block_normal01_world04.ccbi");
    EXPECT_EQ(Utils::getSpriteFileNameForGameobject(OBJ_MOVE), "block_move_world04.png");
    EXPECT_EQ(Utils::getLayoutFilePathForGameobject(OBJ_ENEMY), "gameobjects/block_enemy_hell03.ccbi");
    EXPECT_EQ(Utils::getSpriteFileNameForGameobject(OBJ_ENEMY), "block_enemy_hell03.png");
    // The art of world04, not its theme: the falling enemy keeps its first look.
    EXPECT_EQ(Utils::getLayoutFilePathForGameobject(OBJ_ENEMY_FALL), "gameobjects/block_enemy_fall01.ccbi");

    selectWorld("world04");
    EXPECT_EQ(Utils::getLayoutFilePathForGameobject(OBJ_ENEMY_FALL), "gameobjects/block_enemy_fall02.ccbi");
    EXPECT_EQ(Utils::getSpriteFileNameForGameobject(OBJ_ENEMY_FALL), "block_enemy_fall02.png");

    // Here the layout and the sprite disagree on purpose of the expectation: the layout is the
    // second look and the sprite the first. The same split returns for the spike in world11 and
    // the jump block in world10.
    selectWorld("world07");
    EXPECT_EQ(Utils::getLayoutFilePathForGameobject(OBJ_ENEMY_FALL), "gameobjects/block_enemy_fall02.ccbi");
    EXPECT_EQ(Utils::getSpriteFileNameForGameobject(OBJ_ENEMY_FALL), "block_enemy_fall01.png");

    selectWorld("world11");
    EXPECT_EQ(Utils::getLayoutFilePathForGameobject(OBJ_SPIKE), "gameobjects/block_spike_world11.ccbi");
    EXPECT_EQ(Utils::getSpriteFileNameForGameobject(OBJ_SPIKE), "block_spike.png");
    selectWorld("world12");
    EXPECT_EQ(Utils::getLayoutFilePathForGameobject(OBJ_SPIKE), "gameobjects/block_spike_world12.ccbi");

    selectWorld("world02");
    EXPECT_EQ(Utils::getLayoutFilePathForGameobject(OBJ_JUMP), "gameobjects/block_jump02.ccbi");
    EXPECT_EQ(Utils::getSpriteFileNameForGameobject(OBJ_JUMP), "block_jump02.png");
    selectWorld("world10");
    EXPECT_EQ(Utils::getLayoutFilePathForGameobject(OBJ_JUMP), "gameobjects/block_jump02.ccbi");
    EXPECT_EQ(Utils::getSpriteFileNameForGameobject(OBJ_JUMP), "block_jump01.png");

    // A special world uses the dark world's pictures wherever a name is themed.
    dm->setIsSpecialWorldSelected(true);
    // world10 is still the selected index at this point, so these names also show that the special
    // world flag overrides it.
    EXPECT_EQ(Utils::getLayoutFilePathForGameobject(OBJ_NORMAL), "gameobjects/block_normal01_darkworld.ccbi");
    EXPECT_EQ(Utils::getLayoutFilePathForGameobject(OBJ_ENEMY), "gameobjects/block_enemy_darkworld.ccbi");
    EXPECT_EQ(Utils::getSpriteFileNameForGameobject(OBJ_BLINK), "block_blink_blank_darkworld.png");
    EXPECT_EQ(Utils::getSpriteFileNameForGameobject(OBJ_FALL), "block_fall_darkworld.png");
}

// Rectangles count as intersecting from 2 points of overlap on both axes. With x from 8 to 10 and
// y from 9 to 10 the overlap is 2 by 1, which is not enough.
TEST_F(GridGeometryTest, RectangleHelpers) {
    const Rect a(0, 0, 10, 10);
    EXPECT_FALSE(Utils::intersects(a, Rect(10, 0, 10, 10))) << "a shared edge";
    EXPECT_FALSE(Utils::intersects(a, Rect(0, 10, 10, 10)));
    EXPECT_FALSE(Utils::intersects(a, Rect(9, 0, 10, 10))) << "1 point of overlap";
    EXPECT_TRUE(Utils::intersects(a, Rect(8, 0, 10, 10))) << "2 points";
    EXPECT_TRUE(Utils::intersects(a, Rect(8, 8, 10, 10)));
    EXPECT_FALSE(Utils::intersects(a, Rect(8, 9, 10, 10))) << "both axes need 2 points";

    // Left edges 5, 1, 3; top edges 10, 30, 20.
    EXPECT_EQ(Utils::getMidPoint(Rect(5, 0, 4, 10), Rect(1, 20, 4, 10), Rect(3, 15, 4, 5)), Point(3, 20));
}

TEST_F(GridGeometryTest, PercentsAndRandomPoints) {
    EXPECT_EQ(Utils::pointFromPercent(50, 25), Point(568, 160));

    // Scripted values are drawn in this order, so the calls below must keep theirs. Forest takes
    // 1000 and gives x = 240 + 100 = 340; underwater takes 7 and 45 and gives (17, 15); hellgate
    // takes 5 and gives 35. 950 is left over to show that the fixed points draw nothing.
    Random::script({1000, 7, 45, 5, 950});
    EXPECT_EQ(Utils::getRandomPointForAnimation("forest"), Point(1000 % 760 + 100, 640));
    EXPECT_EQ(Utils::getRandomPointForAnimation("underwater"), Point(7 + 10, 45 % 20 + 10)) << "x drawn first";
    EXPECT_EQ(Utils::getRandomPointForAnimation("hellgate"), Point(5 + 30, 640));
    EXPECT_EQ(Random::scriptedRemaining(), 1u);
    for (const char* still : {"castle", "desert", "lava"})
        EXPECT_EQ(Utils::getRandomPointForAnimation(still), Point(480, 320)) << still;
    EXPECT_EQ(Utils::getRandomPointForAnimation("meadow"), Point(0, 0));
    EXPECT_EQ(Random::scriptedRemaining(), 1u) << "fixed points draw nothing";
}

TEST_F(GridGeometryTest, MapScreenShotIsAScaledPictureWithoutAlpha) {
    ResourceScope resources(contentDir(), {TUMBLEROO_GENERATED_CONTENT_DIR});
    selectWorld("world01");
    std::vector<MapData*> cells;
    // A full map is 13 rows of 20 cells, row by row, so i % 20 == 0 fills the first column, and
    // cell 25 below is row 1, column 5.
    for (int i = 0; i < 260; ++i) {
        MapData* cell = MapData::create();
        cell->setType(i % 20 == 0 ? OBJ_NORMAL : OBJ_NONE);
        cells.push_back(cell);
    }
    cells[25]->setType(OBJ_BALL);
    // The full picture is 960 by 640, so a scale of 0.25 gives 240 by 160. A bare file name ends
    // up in the writable path.
    Utils::saveMapScreenShot("thumb.png", "world01", cells, 0.25f);
    Image image;
    ASSERT_TRUE(image.initWithFile(FileUtils::getInstance()->getWritablePath() + "thumb.png"));
    EXPECT_EQ(image.getWidth(), 240);
    EXPECT_EQ(image.getHeight(), 160);
    EXPECT_FALSE(image.hasAlpha());

    // An absolute path is written where it says, and the size is cut to
    // whole pixels.
    Utils::saveMapScreenShot(writable.file("odd.png"), "world01", cells, 0.333f);
    // 960 * 0.333 is 319.68 and 640 * 0.333 is 213.12; cutting gives 319 by 213, where rounding
    // would give a width of 320.
    ASSERT_TRUE(image.initWithFile(writable.file("odd.png")));
    EXPECT_EQ(image.getWidth(), 319);
    EXPECT_EQ(image.getHeight(), 213);
}

}  // namespace
