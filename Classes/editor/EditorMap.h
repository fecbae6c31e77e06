#pragma once

#include <map>
#include <string>
#include <vector>

#include "MapData.h"
#include "engine/base/Ref.h"

// The editor's working map and its drawing rules, without any node: the 260
// cells, every non-empty cell by (row, column) (cells a shift moved off the
// grid included), the palette's choice, the cannon direction, route mode and
// the cell waiting for a value or a route end. Each operation says what
// changed and which box follows; the editor layer draws and asks.
class EditorMap {
public:
    using GridPoint = MapData::GridPoint;

    // Notices the layer shows as box 0 with one button.
    enum Notice {
        NOTICE_NONE,
        // "시작/끝 위치 설정을 완료하세요"
        NOTICE_FINISH_ROUTE,
        // "경로는 직선만 가능합니다."
        NOTICE_STRAIGHT_ONLY,
    };

    EditorMap();

    // ---- the map ----
    // The 260 cells, unowned.
    std::vector<MapData*> getMapData() const;
    MapData* cellAt(int index) const;
    const std::map<GridPoint, engine::Ref<MapData>>& getPlacedCells() const { return mPlacedCells; }
    // Takes these cells (each held once more); any count but 260 gives 260
    // empty cells. The placed cells are rebuilt from the map and route mode
    // ends.
    void setMapData(const std::vector<MapData*>& cells);
    // Every non-empty cell of the map, and only those, is placed.
    void rebuildPlacedCells();
    // 260 empty cells, nothing placed, the eraser, no route mode; the cannon
    // direction stays.
    void reset();
    // New cells with the same entries, for hand-overs that must not share
    // the editor's own cells.
    std::vector<engine::Ref<MapData>> copyCells() const;

    // ---- palette ----
    struct Pick {
        Notice notice = NOTICE_NONE;
        // The cannon was picked again and turned to mCannonDirection.
        bool turned = false;
    };
    Pick pick(int type);

    // ---- touches ----
    enum class TouchAction { None, Place, AskValue, RouteEnd };
    struct TouchResult {
        TouchAction action = TouchAction::None;
        // The cell to place on or the route end (clamped to the grid).
        int row = 0;
        int column = 0;
    };
    // A touch that begins on (row, column), which may lie off the grid.
    TouchResult touchBegan(int row, int column);
    // Whether a touch moving over (row, column) paints the selected type.
    bool touchMoved(int row, int column) const;

    // ---- placing ----
    struct Placed {
        bool placed = false;
        int index = -1;
        // The type of the cell the new one replaced.
        int replacedType = OBJ_NONE;
        // Cells whose ball was taken away (a map holds one ball).
        std::vector<int> clearedBalls;
        bool routeStarted = false;
    };
    Placed place(int row, int column, int type);

    // ---- value boxes ----
    struct ValueAnswer {
        enum Kind { Nothing, NotANumber, AskRocketFactorAgain, Place } kind = Nothing;
        // For Place: the type to place and the number read.
        int type = OBJ_NONE;
        float value = 0.f;
    };
    // Reads the answer of box 1001 or 1002; changes nothing.
    ValueAnswer readValueAnswer(int box, int button, const std::string& text) const;
    enum class AfterValue { None, SpikeBase, AskRocketFactor };
    // Sets the answered value on the pending cell, just placed.
    AfterValue applyValue(int box, float value);
    // The whole text as a finite decimal number ("C" locale, leading white
    // space allowed, nothing after it; no inf, nan or hexadecimal forms).
    static bool parseNumber(const std::string& text, float& value);

    // ---- routes ----
    struct RouteEnd {
        Notice notice = NOTICE_NONE;
        bool accepted = false;
        int type = OBJ_NONE;
        int index = -1;
        GridPoint start;
        GridPoint end;
    };
    // The end of the pending route at (row, column), clamped to the grid.
    RouteEnd endRoute(int row, int column);
    void endRouteMode() { mRouteMode = false; }

    // ---- shift ----
    // Moves every placed cell and its route points one step (0 up, 1 down,
    // 2 left, 3 right); refused (false) in route mode.
    bool moveMapData(int direction);

    // ---- reading ----
    int getSelectedType() const { return mSelectedType; }
    int getCannonDirection() const { return mCannonDirection; }
    bool isRouteMode() const { return mRouteMode; }
    GridPoint getRouteStart() const { return mRouteStart; }
    int getPendingIndex() const { return mPendingIndex; }
    float getRocketTurns() const { return mRocketTurns; }

    static bool inGrid(int row, int column);
    // Row 12, columns 3 to 16: no object may be placed there by touch.
    static bool isDarkCell(int row, int column);
    // Types 12, 13, 18, 20, 21: they take a route end or a warp target.
    static bool takesRoute(int type);
    // Types 5, 15, 22, 24, 25: they ask for a value.
    static bool takesValue(int type);
    // Both route points, each with both keys as numbers.
    static bool hasRoutePoints(const MapData* cell);
    // The in-grid cells of a straight route, from the lower to the higher
    // end, with whether each is the start; empty when start and end are
    // equal or share neither row nor column.
    struct RouteCell {
        GridPoint cell;
        bool start;
    };
    static std::vector<RouteCell> routeCells(const GridPoint& start, const GridPoint& end);

private:
    static int indexOf(int row, int column) { return row * GRID_COLUMNS + column; }
    void emptyCells();

    std::vector<engine::Ref<MapData>> mMapData;
    std::map<GridPoint, engine::Ref<MapData>> mPlacedCells;
    int mSelectedType = OBJ_NONE;
    int mCannonDirection = FIRE_UP;
    bool mRouteMode = false;
    GridPoint mRouteStart{-1, -1};
    int mPendingIndex = -1;
    float mRocketTurns = 0.f;
};
