/*
 * Drives EditorMap directly, with no layer, scene or frames: tests pick, touch, place, end routes,
 * shift and answer value boxes, then read the cells back. A touch leaves the cells as they are and
 * reports what it calls for, so the tests make the matching place, endRoute or readValueAnswer
 * call themselves. Results are read from two views: the grid of 13 rows by 20 columns behind
 * cellAt, and getPlacedCells, keyed by row and column, which also keeps cells shifted off the
 * grid. Placing a mover starts a route mode that blocks picks, drags and shifts, so a test must
 * end it before going on.
 */
#include <gtest/gtest.h>

#include "EditorMap.h"
#include "FDFileManager.h"
#include "JsonTreeConverter.h"
#include "MsgBoxId.h"
#include "engine/base/Object.h"

using engine::Ref;
using GridPoint = MapData::GridPoint;

namespace {

class EditorMapTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the pool must stay declared first: it exists
    // before the map is built and outlives it.
    engine::ReleasePool pool;
    EditorMap editorMap;

    // The index is row * 20 + column with no range check, so (2, 2) gives 42 but (4, -1) gives 79,
    // which is the cell (3, 19). Look up off-grid cells in getPlacedCells instead.
    MapData* at(int row, int column) const { return editorMap.cellAt(row * 20 + column); }
    int typeAt(int row, int column) const { return at(row, column)->getType(); }
    // Sees the grid only; a ball shifted past an edge is not counted here.
    int balls() const {
        int n = 0;
        for (MapData* cell : editorMap.getMapData()) n += cell->getType() == OBJ_BALL;
        return n;
    }
    // Counts over the placed cells, including those off the grid, so it finds a hidden ball that
    // balls() misses.
    int placedBalls() const {
        int n = 0;
        for (const auto& entry : editorMap.getPlacedCells()) n += entry.second->getType() == OBJ_BALL;
        return n;
    }
    // A mover on (row, column) whose route is already set.
    void routedMover(int row, int column, GridPoint start, GridPoint end) {
        editorMap.pick(OBJ_ENEMY);
        editorMap.place(row, column, OBJ_ENEMY);
        // Placing has started route mode, which would refuse the next pick and shift. Leaving it
        // this way writes no points, and the setters below then accept ends that endRoute would
        // have to judge.
        editorMap.endRouteMode();
        at(row, column)->setStartPoint(start);
        at(row, column)->setEndPoint(end);
    }
};

TEST_F(EditorMapTest, AValueIsTheWholeTextAsAFiniteDecimalNumber) {
    struct Case {
        std::string text;
        bool number;
        float value;
    };
    // Leading whitespace passes, trailing whitespace does not. 1e39 fits a double but not a float,
    // whose largest value is about 3.4e38, and 1e400 is too large for both. The string built with
    // length 2 keeps its NUL, so a parser that stopped there would wrongly see a plain "1".
    const std::vector<Case> cases = {
        {"1.5", true, 1.5f},      {" 2", true, 2.f},       {"\t-0.25", true, -0.25f}, {"+3", true, 3.f},
        {"1e2", true, 100.f},     {".5", true, 0.5f},      {"0", true, 0.f},          {"1.5 ", false, 0},
        {"abc", false, 0},        {"", false, 0},          {" ", false, 0},           {"nan", false, 0},
        {"inf", false, 0},        {"-infinity", false, 0}, {"0x10", false, 0},        {"1e39", false, 0},
        {"-1e39", false, 0},      {"1e400", false, 0},     {"1,5", false, 0},         {"1.5x", false, 0},
        {std::string("1\0", 2), false, 0}, {"e5", false, 0}, {"-", false, 0},
    };
    for (const Case& c : cases) {
        // No accepted case has the value -7, so a parser that returns true without writing its
        // result fails the comparison below.
        float value = -7.f;
        EXPECT_EQ(EditorMap::parseNumber(c.text, value), c.number) << "[" << c.text << "]";
        if (c.number) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST_F(EditorMapTest, TheEraserIsTheToolAtFirstAndObjectsStayOffTheDarkCells) {
    EXPECT_EQ(editorMap.getSelectedType(), OBJ_NONE);
    EXPECT_EQ(editorMap.touchBegan(12, 5).action, EditorMap::TouchAction::Place) << "the eraser works there";
    editorMap.pick(OBJ_NORMAL);
    // With an object picked, row 12 refuses columns 3, 10 and 16 but takes 2 and 17, and row 11
    // takes column 5. The refused run is thus columns 3 to 16 of the last row.
    for (int column : {3, 10, 16}) EXPECT_EQ(editorMap.touchBegan(12, column).action, EditorMap::TouchAction::None);
    for (GridPoint cell : {GridPoint(12, 2), GridPoint(12, 17), GridPoint(11, 5)})
        EXPECT_EQ(editorMap.touchBegan(cell.first, cell.second).action, EditorMap::TouchAction::Place);
    // One step past each edge. Row and column must be checked separately: (0, 20) has index 20,
    // which is the valid cell (1, 0), so a check on the index alone would let it through.
    for (GridPoint cell : {GridPoint(-1, 0), GridPoint(13, 0), GridPoint(0, 20), GridPoint(0, -1)}) {
        EXPECT_EQ(editorMap.touchBegan(cell.first, cell.second).action, EditorMap::TouchAction::None);
        EXPECT_FALSE(editorMap.place(cell.first, cell.second, OBJ_NORMAL).placed);
        EXPECT_FALSE(editorMap.touchMoved(cell.first, cell.second));
    }
    EXPECT_TRUE(editorMap.getPlacedCells().empty());
}

TEST_F(EditorMapTest, PlacingReplacesTheCellReportsWhatWasThereAndKeepsOneBall) {
    editorMap.place(1, 1, OBJ_BALL);
    editorMap.place(2, 2, OBJ_CANNON);
    at(2, 2)->setInterval(2);
    EditorMap::Placed placed = editorMap.place(2, 2, OBJ_NORMAL);
    EXPECT_EQ(placed.replacedType, OBJ_CANNON);
    EXPECT_EQ(placed.index, 42);
    // The cannon's interval must not survive the replacement, so the whole text is compared and
    // may hold nothing but the type.
    EXPECT_EQ(JsonTreeConverter::sharedConverter()->strFrom(at(2, 2)), "{\"type\":2}") << "a fresh cell";

    placed = editorMap.place(3, 3, OBJ_BALL);
    // 21 is 1 * 20 + 1, the old ball's cell; the caller learns from this list which other cells
    // changed.
    EXPECT_EQ(placed.clearedBalls, std::vector<int>{21});
    EXPECT_EQ(balls(), 1);
    EXPECT_EQ(typeAt(3, 3), OBJ_BALL);
    EXPECT_EQ(typeAt(1, 1), OBJ_NONE);
    EXPECT_EQ(editorMap.getPlacedCells().count(GridPoint(1, 1)), 0u);

    placed = editorMap.place(3, 3, OBJ_NONE);
    EXPECT_EQ(placed.replacedType, OBJ_BALL);
    EXPECT_EQ(typeAt(3, 3), OBJ_NONE);
    // Erasing removes the entry instead of storing an empty one, so only the block at (2, 2) is
    // left.
    EXPECT_EQ(editorMap.getPlacedCells().size(), 1u);
}

TEST_F(EditorMapTest, ARouteEndsStraightAwayFromItsStartAndAWarpAnywhereButItsOwnCell) {
    struct Case {
        int type;
        GridPoint end;
        bool accepted;
    };
    // All routes start at (3, 3). A mover needs an end in the same row or column, so (4, 4) fails;
    // a warp may take (10, 15), which shares neither. The start cell itself is refused for both.
    const std::vector<Case> cases = {
        {OBJ_MOVE, {4, 4}, false},  {OBJ_MOVE, {3, 3}, false}, {OBJ_MOVE, {3, 7}, true},
        {OBJ_ENEMY, {9, 3}, true},  {OBJ_THIEF, {0, 3}, true}, {OBJ_SCUTEPI, {5, 6}, false},
        {OBJ_WARP, {10, 15}, true}, {OBJ_WARP, {3, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // A refused end leaves route mode on, which would spoil the next case, so each case gets
        // its own map.
        EditorMap fresh;
        fresh.pick(c.type);
        EXPECT_TRUE(fresh.place(3, 3, c.type).routeStarted);
        // The touch reports RouteEnd even for a cell that is then refused; the check on the end
        // belongs to endRoute.
        EXPECT_EQ(fresh.touchBegan(c.end.first, c.end.second).action, EditorMap::TouchAction::RouteEnd);
        const EditorMap::RouteEnd end = fresh.endRoute(c.end.first, c.end.second);
        EXPECT_EQ(end.accepted, c.accepted);
        EXPECT_EQ(fresh.isRouteMode(), !c.accepted);
        MapData* cell = fresh.cellAt(63);
        if (c.accepted) {
            EXPECT_EQ(cell->getStartPoint(), GridPoint(3, 3));
            EXPECT_EQ(cell->getEndPoint(), c.end);
        } else {
            EXPECT_EQ(end.notice, EditorMap::NOTICE_STRAIGHT_ONLY);
            EXPECT_FALSE(EditorMap::hasRoutePoints(cell));
        }
    }
}

TEST_F(EditorMapTest, RouteModeRefusesPicksAndDragsAndTakesTheNearestEdgeCell) {
    editorMap.pick(OBJ_MOVE);
    editorMap.place(5, 5, OBJ_MOVE);
    EXPECT_EQ(editorMap.pick(OBJ_BALL).notice, EditorMap::NOTICE_FINISH_ROUTE);
    EXPECT_EQ(editorMap.getSelectedType(), OBJ_MOVE);
    EXPECT_FALSE(editorMap.touchMoved(5, 9));
    EXPECT_FALSE(editorMap.moveMapData(0));
    // Column 25 lies beyond the grid and is pulled back to 19, the last column. The row stays 5,
    // so the route is still straight.
    const EditorMap::TouchResult beside = editorMap.touchBegan(5, 25);
    EXPECT_EQ(beside.action, EditorMap::TouchAction::RouteEnd);
    EXPECT_EQ(GridPoint(beside.row, beside.column), GridPoint(5, 19));
    // endRoute gets the raw column and pulls it back itself, so callers need not pass on the
    // corrected cell.
    EXPECT_TRUE(editorMap.endRoute(5, 25).accepted);
    EXPECT_EQ(at(5, 5)->getEndPoint(), GridPoint(5, 19));
}

TEST_F(EditorMapTest, TheCannonTurnsOnlyWhenPickedAgain) {
    // The first pick only selects the cannon. Each further pick adds one to the direction, and
    // after 3 it goes back to 0.
    EXPECT_FALSE(editorMap.pick(OBJ_CANNON).turned);
    std::vector<int> directions;
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(editorMap.pick(OBJ_CANNON).turned);
        directions.push_back(editorMap.getCannonDirection());
    }
    EXPECT_EQ(directions, (std::vector<int>{1, 2, 3, 0}));
    editorMap.pick(OBJ_BALL);
    EXPECT_FALSE(editorMap.pick(OBJ_CANNON).turned) << "a pick after another type is a first pick";
}

TEST_F(EditorMapTest, AShiftMovesCellsAndRoutesOffTheGridAndBack) {
    editorMap.place(12, 0, OBJ_CANNON);
    at(12, 0)->setInterval(2);
    routedMover(4, 0, {4, 0}, {4, 3});
    routedMover(6, 1, {6, 1}, {6, 0});
    // A mover without points keeps none.
    editorMap.place(8, 8, OBJ_WARP);
    // The warp has started route mode too, and the shifts below would be refused while it lasts.
    editorMap.endRouteMode();

    // The argument names the direction: 0 adds a row, 1 takes one away, 2 takes away a column and
    // 3 adds one.
    ASSERT_TRUE(editorMap.moveMapData(0));
    EXPECT_EQ(typeAt(12, 0), OBJ_NONE);
    EXPECT_EQ(editorMap.getPlacedCells().count(GridPoint(13, 0)), 1u) << "kept off the grid";
    ASSERT_TRUE(editorMap.moveMapData(1));
    EXPECT_EQ(typeAt(12, 0), OBJ_CANNON);
    EXPECT_EQ(at(12, 0)->getInterval(), 2.f);

    ASSERT_TRUE(editorMap.moveMapData(2));
    EXPECT_EQ(typeAt(4, 0), OBJ_NONE);
    // Route points are grid coordinates, not offsets, so they must move with their cell: the end
    // goes from column 3 to 2 as the start goes from 0 to -1.
    const MapData* offGrid = editorMap.getPlacedCells().at(GridPoint(4, -1));
    EXPECT_EQ(offGrid->getStartPoint(), GridPoint(4, -1));
    EXPECT_EQ(offGrid->getEndPoint(), GridPoint(4, 2));
    EXPECT_EQ(typeAt(6, 0), OBJ_ENEMY);
    EXPECT_EQ(at(6, 0)->getStartPoint(), GridPoint(6, 0));
    // The points are not held to the grid. Clamping this end to column 0 would shorten the route
    // for good once the map is shifted back.
    EXPECT_EQ(at(6, 0)->getEndPoint(), GridPoint(6, -1));
    EXPECT_EQ(typeAt(8, 7), OBJ_WARP);
    EXPECT_FALSE(at(8, 7)->hasNumber(MapData::kStartPointRow));
    EXPECT_FALSE(at(8, 7)->hasNumber(MapData::kEndPointCol));

    // Coordinates at the ends of the int range do not wrap.
    at(6, 0)->setEndPoint(GridPoint(6, 2147483647));
    // Adding a column to the largest int would overflow, which is undefined for signed numbers, so
    // the end must stay at that value.
    ASSERT_TRUE(editorMap.moveMapData(3));
    EXPECT_EQ(at(6, 1)->getEndPoint(), GridPoint(6, 2147483647));
}

TEST_F(EditorMapTest, ABallShiftedOutLeavesNoBallAndANewOneStaysTheOnlyOne) {
    editorMap.place(0, 4, OBJ_BALL);
    ASSERT_TRUE(editorMap.moveMapData(1));
    EXPECT_EQ(balls(), 0);
    // Placing a ball has to clear the one waiting in row -1 as well; otherwise the shift back down
    // would return it to (0, 4) beside the new one.
    editorMap.place(5, 5, OBJ_BALL);
    EXPECT_EQ(placedBalls(), 1) << "the one off the grid went too";
    ASSERT_TRUE(editorMap.moveMapData(0));
    EXPECT_EQ(balls(), 1);
    EXPECT_EQ(typeAt(6, 5), OBJ_BALL);
    EXPECT_EQ(typeAt(0, 4), OBJ_NONE);
}

TEST_F(EditorMapTest, RouteSquaresCoverOnlyTheInGridPartOfAStraightRoute) {
    using Cells = std::vector<std::pair<GridPoint, bool>>;
    auto cells = [](GridPoint start, GridPoint end) {
        Cells out;
        for (const EditorMap::RouteCell& c : EditorMap::routeCells(start, end)) out.emplace_back(c.cell, c.start);
        return out;
    };
    // Cells come out in rising order even when the route runs backwards, and the flag marks the
    // start wherever it falls in the list.
    EXPECT_EQ(cells({2, 5}, {2, 3}), (Cells{{{2, 3}, false}, {{2, 4}, false}, {{2, 5}, true}}));
    EXPECT_EQ(cells({1, 0}, {3, 0}), (Cells{{{1, 0}, true}, {{2, 0}, false}, {{3, 0}, false}}));
    EXPECT_EQ(cells({2, 18}, {2, 1000000}).size(), 2u);
    // The start is off the grid, so no cell carries the start flag.
    EXPECT_EQ(cells({2, -1}, {2, 1}), (Cells{{{2, 0}, false}, {{2, 1}, false}}));
    EXPECT_TRUE(cells({2, 2}, {2, 2}).empty());
    EXPECT_TRUE(cells({2, 2}, {3, 3}).empty());
    EXPECT_TRUE(cells({13, 0}, {13, 5}).empty());
    // The subtraction spells the smallest int, because 2147483648 does not fit an int as a
    // literal. Both ends lie left of the grid, so nothing is covered.
    EXPECT_TRUE(cells({0, -2147483647 - 1}, {0, -5}).empty());
}

TEST_F(EditorMapTest, ValueAnswersPlaceOnlyNumbersAndTheRocketAsksUntilItGetsOne) {
    editorMap.pick(OBJ_ROCKET);
    ASSERT_EQ(editorMap.touchBegan(2, 2).action, EditorMap::TouchAction::AskValue);
    EXPECT_EQ(editorMap.getPendingIndex(), 42);
    EXPECT_EQ(typeAt(2, 2), OBJ_NONE) << "nothing before the answer";
    // Button 0 drops the first box's answer even though "2" is a number; the rocket factor box
    // instead asks again, both for button 0 and for text that is no number.
    EXPECT_EQ(editorMap.readValueAnswer(MSGBOX_CELL_VALUE_INPUT, 0, "2").kind, EditorMap::ValueAnswer::Nothing);
    EXPECT_EQ(editorMap.readValueAnswer(MSGBOX_CELL_VALUE_INPUT, 1, "x").kind, EditorMap::ValueAnswer::NotANumber);
    EXPECT_EQ(editorMap.readValueAnswer(MSGBOX_ROCKET_FACTOR_INPUT, 0, "2").kind,
              EditorMap::ValueAnswer::AskRocketFactorAgain);
    EXPECT_EQ(editorMap.readValueAnswer(MSGBOX_ROCKET_FACTOR_INPUT, 1, "").kind,
              EditorMap::ValueAnswer::AskRocketFactorAgain);
    const EditorMap::ValueAnswer answer = editorMap.readValueAnswer(MSGBOX_ROCKET_FACTOR_INPUT, 1, "0.5");
    EXPECT_EQ(answer.kind, EditorMap::ValueAnswer::Place);
    EXPECT_EQ(answer.type, OBJ_ROCKET);
    EXPECT_EQ(answer.value, 0.5f);
}

}  // namespace
