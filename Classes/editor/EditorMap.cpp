/*
 * Keeps the edited grid in two views that share the same MapData objects: mMapData by cell index,
 * and mPlacedCells by position, which also remembers cells shifted off the grid. A touch is first
 * classified by touchBegan; place then writes the cell and records its index in mPendingIndex,
 * which applyValue and endRoute use to complete it. Placing a route type turns mRouteMode on, and
 * while it is on pick and moveMapData refuse to act. A changed entry shows in both views, but
 * replacing or removing a cell has to be done in both.
 */
#include "EditorMap.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "MsgBoxId.h"

using engine::Ref;

namespace {

MapData* emptyCell() {
    MapData* cell = MapData::create();
    cell->setType(OBJ_NONE);
    return cell;
}

// One step of a coordinate that a file may have put anywhere in the int range.
int stepped(int value, int step) {
    // Adding in long long avoids signed overflow; the sum is then held at the int limits, so
    // INT_MAX stepped by 1 stays INT_MAX.
    const long long moved = static_cast<long long>(value) + step;
    return static_cast<int>(std::clamp<long long>(moved, INT_MIN, INT_MAX));
}

// Created once and kept for later calls. Number reading needs it because the current locale could
// expect a comma as the decimal separator.
locale_t cLocale() {
    static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

}  // namespace

EditorMap::EditorMap() {
    emptyCells();
}

// ---- the map ----

void EditorMap::emptyCells() {
    std::vector<Ref<MapData>> cells;
    cells.reserve(GRID_CELL_COUNT);
    // Each index gets its own object, since a shared empty cell would carry a later edit to the
    // other indices.
    for (int i = 0; i < GRID_CELL_COUNT; ++i) cells.emplace_back(emptyCell());
    mMapData = std::move(cells);
}

// The pointers stay valid only while something holds the cells; a later place, reset or setMapData
// may release them.
std::vector<MapData*> EditorMap::getMapData() const {
    return std::vector<MapData*>(mMapData.begin(), mMapData.end());
}

// Returns null off the range, which also covers the initial mPendingIndex of -1, so applyValue and
// endRoute can pass it in unchecked.
MapData* EditorMap::cellAt(int index) const {
    if (index < 0 || index >= static_cast<int>(mMapData.size())) return nullptr;
    return mMapData[static_cast<std::size_t>(index)];
}

void EditorMap::setMapData(const std::vector<MapData*>& cells) {
    if (cells.size() != static_cast<std::size_t>(GRID_CELL_COUNT)) {
        emptyCells();
    } else {
        // Held before the old cells go: the lists may share cells.
        std::vector<Ref<MapData>> kept;
        kept.reserve(cells.size());
        // A null entry becomes an empty cell, because the rest of the class reads cells from
        // mMapData without a null check.
        for (MapData* cell : cells) kept.emplace_back(cell ? cell : emptyCell());
        mMapData = std::move(kept);
    }
    rebuildPlacedCells();
    mRouteMode = false;
}

// Cells that a shift had moved off the grid are forgotten here, as they exist in mPlacedCells
// alone. With 20 columns, index 45 becomes row 2, column 5.
void EditorMap::rebuildPlacedCells() {
    mPlacedCells.clear();
    for (int i = 0; i < GRID_CELL_COUNT; ++i) {
        MapData* cell = mMapData[static_cast<std::size_t>(i)];
        if (cell->getType() != OBJ_NONE) mPlacedCells[GridPoint(i / GRID_COLUMNS, i % GRID_COLUMNS)] = cell;
    }
}

void EditorMap::reset() {
    mPlacedCells.clear();
    emptyCells();
    mSelectedType = OBJ_NONE;
    mRouteMode = false;
}

// Copy i belongs to cell i. Cells off the grid are not in mMapData and so are not copied.
std::vector<Ref<MapData>> EditorMap::copyCells() const {
    std::vector<Ref<MapData>> copies;
    copies.reserve(mMapData.size());
    for (const Ref<MapData>& cell : mMapData) {
        MapData* copy = MapData::create();
        copy->addEntriesFrom(cell);
        copies.emplace_back(copy);
    }
    return copies;
}

// ---- palette ----

EditorMap::Pick EditorMap::pick(int type) {
    Pick result;
    // The selection must not change during a route, because endRoute takes the route's type from
    // mSelectedType.
    if (mRouteMode) {
        result.notice = NOTICE_FINISH_ROUTE;
        return result;
    }
    // The first pick of the cannon just selects it; each further pick in a row turns it one step,
    // and direction 3 wraps to 0.
    if (type == mSelectedType && type == OBJ_CANNON) {
        mCannonDirection = (mCannonDirection + 1) % 4;
        result.turned = true;
    }
    mSelectedType = type;
    return result;
}

// ---- touches ----

EditorMap::TouchResult EditorMap::touchBegan(int row, int column) {
    TouchResult result;
    if (mSelectedType >= 0 && isDarkCell(row, column)) return result;
    if (mRouteMode) {
        // An end touched outside the grid is pulled to its edge, so row 15 becomes 12. Placing,
        // below, ignores such a touch instead.
        result.action = TouchAction::RouteEnd;
        result.row = std::clamp(row, 0, GRID_ROWS - 1);
        result.column = std::clamp(column, 0, GRID_COLUMNS - 1);
        return result;
    }
    if (!inGrid(row, column)) return result;
    result.row = row;
    result.column = column;
    if (takesValue(mSelectedType)) {
        // The cell is not placed until its value is answered, so its index is remembered here for
        // readValueAnswer.
        mPendingIndex = indexOf(row, column);
        result.action = TouchAction::AskValue;
    } else {
        result.action = TouchAction::Place;
    }
    return result;
}

bool EditorMap::touchMoved(int row, int column) const {
    if (mRouteMode) return false;
    // A drag paints none of these types. A route type, for one, would turn route mode on in the
    // middle of the drag.
    switch (mSelectedType) {
        case OBJ_BLINK:
        case OBJ_ENEMY:
        case OBJ_MOVE:
        case OBJ_THIEF:
        case OBJ_SCUTEPI:
        case OBJ_WARP:
            return false;
        default:
            break;
    }
    if (mSelectedType >= 0 && isDarkCell(row, column)) return false;
    return inGrid(row, column);
}

// ---- placing ----

EditorMap::Placed EditorMap::place(int row, int column, int type) {
    Placed result;
    if (!inGrid(row, column)) return result;
    const int index = indexOf(row, column);
    result.placed = true;
    result.index = index;
    mPendingIndex = index;
    // Read before balls are cleared, so replacing a ball still reports OBJ_BALL.
    result.replacedType = mMapData[static_cast<std::size_t>(index)]->getType();

    // Old balls are removed before the new cell is written; done afterwards, this would remove the
    // new ball as well.
    if (type == OBJ_BALL) {
        // Balls off the grid go too, or a shift back would bring a second one.
        for (auto it = mPlacedCells.begin(); it != mPlacedCells.end();) {
            if (it->second->getType() != OBJ_BALL) {
                ++it;
                continue;
            }
            // The position is copied first because erase destroys the entry it belongs to.
            const GridPoint at = it->first;
            it = mPlacedCells.erase(it);
            if (!inGrid(at.first, at.second)) continue;
            const int ball = indexOf(at.first, at.second);
            mMapData[static_cast<std::size_t>(ball)] = emptyCell();
            result.clearedBalls.push_back(ball);
        }
        // Catches balls in the map that mPlacedCells lacks. Those found above are empty by now, so
        // no index is reported twice.
        for (int i = 0; i < GRID_CELL_COUNT; ++i) {
            if (mMapData[static_cast<std::size_t>(i)]->getType() != OBJ_BALL) continue;
            mMapData[static_cast<std::size_t>(i)] = emptyCell();
            result.clearedBalls.push_back(i);
        }
    }
    if (takesRoute(type)) {
        mRouteMode = true;
        mRouteStart = GridPoint(row, column);
        result.routeStarted = true;
    }

    // A new object replaces the old cell, so values and route points of the former content do not
    // carry over.
    MapData* cell = MapData::create();
    cell->setType(type);
    mMapData[static_cast<std::size_t>(index)] = cell;
    if (type == OBJ_NONE) {
        mPlacedCells.erase(GridPoint(row, column));
    } else {
        mPlacedCells[GridPoint(row, column)] = cell;
    }
    return result;
}

// ---- value boxes ----

bool EditorMap::parseNumber(const std::string& text, float& value) {
    // On failure value is left untouched. The tests for '\0' are needed because strchr also finds
    // the terminator of its search string, which would let an embedded zero byte through.
    std::size_t start = 0;
    while (start < text.size() && std::strchr(" \t\n\v\f\r", text[start]) && text[start] != '\0') ++start;
    if (start == text.size()) return false;
    // Only the characters of a decimal number: no inf, nan or hexadecimal.
    for (std::size_t i = start; i < text.size(); ++i)
        if (!std::strchr("0123456789+-.eE", text[i]) || text[i] == '\0') return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    const double read = strtod_l(begin, &end, cLocale());
    // The number must reach the end of the text: "1.5-" and "1e" pass the character check but stop
    // early here.
    if (end != begin + text.size() || end == begin + start) return false;
    const float stored = static_cast<float>(read);
    // Both widths are checked, since 1e39 is finite as a double but too large for a float.
    if (!std::isfinite(read) || !std::isfinite(stored)) return false;
    value = stored;
    return true;
}

EditorMap::ValueAnswer EditorMap::readValueAnswer(int box, int button, const std::string& text) const {
    ValueAnswer answer;
    if (mPendingIndex < 0 || mPendingIndex >= GRID_CELL_COUNT) return answer;
    float value = 0.f;
    const bool number = button == 1 && parseNumber(text, value);
    if (box == MSGBOX_CELL_VALUE_INPUT) {
        if (button != 1) return answer;
        if (!number) {
            answer.kind = ValueAnswer::NotANumber;
            return answer;
        }
        answer.kind = ValueAnswer::Place;
        answer.type = mSelectedType;
        answer.value = value;
    } else if (box == MSGBOX_ROCKET_FACTOR_INPUT) {
        // Cancelling this box asks again, unlike the first box, where cancelling ends the matter.
        if (!number) {
            answer.kind = ValueAnswer::AskRocketFactorAgain;
            return answer;
        }
        answer.kind = ValueAnswer::Place;
        answer.type = OBJ_ROCKET;
        answer.value = value;
    }
    return answer;
}

// Chooses the field by the type of the cell itself, so place must have run before this.
EditorMap::AfterValue EditorMap::applyValue(int box, float value) {
    MapData* cell = cellAt(mPendingIndex);
    if (!cell) return AfterValue::None;
    if (box == MSGBOX_ROCKET_FACTOR_INPUT) {
        // The factor's answer places a fresh rocket cell, so the turns from the first box are set
        // here together with the factor.
        cell->setRotationSpeed(mRocketTurns);
        cell->setRocketFireWeightFactor(value);
        return AfterValue::None;
    }
    switch (cell->getType()) {
        case OBJ_BLINK:
            cell->setDelay(value);
            return AfterValue::None;
        case OBJ_SPIKE_MOVE:
            cell->setDelay(value);
            return AfterValue::SpikeBase;
        case OBJ_CANNON:
            cell->setInterval(value);
            cell->setFiredirection(mCannonDirection);
            return AfterValue::None;
        case OBJ_ROCKET:
            // Kept in the map object, not in the cell, because the cell is replaced once the
            // factor is answered.
            mRocketTurns = value;
            return AfterValue::AskRocketFactor;
        case OBJ_ITEM_INVINCIBLE:
            cell->setEffectiveTime(value);
            return AfterValue::None;
        default:
            return AfterValue::None;
    }
}

// ---- routes ----

EditorMap::RouteEnd EditorMap::endRoute(int row, int column) {
    RouteEnd result;
    result.type = mSelectedType;
    result.index = mPendingIndex;
    result.start = mRouteStart;
    result.end = GridPoint(std::clamp(row, 0, GRID_ROWS - 1), std::clamp(column, 0, GRID_COLUMNS - 1));
    MapData* cell = cellAt(mPendingIndex);
    if (!mRouteMode || !cell) return result;
    const bool sameCell = result.end == result.start;
    const bool straight = result.end.first == result.start.first || result.end.second == result.start.second;
    // A warp may target any other cell: from (2, 3) to (5, 7) is accepted for a warp but refused
    // for an enemy. A refusal leaves route mode on, so another end can be tried.
    if (sameCell || (result.type != OBJ_WARP && !straight)) {
        result.notice = NOTICE_STRAIGHT_ONLY;
        return result;
    }
    mRouteMode = false;
    cell->setStartPoint(result.start);
    cell->setEndPoint(result.end);
    result.accepted = true;
    return result;
}

// ---- shift ----

bool EditorMap::moveMapData(int direction) {
    if (mRouteMode) return false;
    int rowStep = 0;
    int columnStep = 0;
    switch (direction) {
        // Up adds to the row, so row 0 is the bottom of the grid.
        case 0: rowStep = 1; break;
        case 1: rowStep = -1; break;
        case 2: columnStep = -1; break;
        case 3: columnStep = 1; break;
        default: return false;
    }
    // A point the cell lacks stays absent.
    auto movePoint = [&](MapData* cell, bool start) {
        const char* rowKey = start ? MapData::kStartPointRow : MapData::kEndPointRow;
        const char* columnKey = start ? MapData::kStartPointCol : MapData::kEndPointCol;
        if (!cell->hasNumber(rowKey) || !cell->hasNumber(columnKey)) return;
        const GridPoint at = start ? cell->getStartPoint() : cell->getEndPoint();
        const GridPoint to(stepped(at.first, rowStep), stepped(at.second, columnStep));
        if (start) {
            cell->setStartPoint(to);
        } else {
            cell->setEndPoint(to);
        }
    };
    // Collected in a new map so that a moved cell cannot overwrite a neighbour that has yet to
    // move.
    std::map<GridPoint, Ref<MapData>> moved;
    for (const auto& entry : mPlacedCells) {
        MapData* cell = entry.second;
        if (takesRoute(cell->getType())) {
            movePoint(cell, true);
            movePoint(cell, false);
        }
        moved[GridPoint(stepped(entry.first.first, rowStep), stepped(entry.first.second, columnStep))] = cell;
    }
    emptyCells();
    // A cell at (0, 5) shifted down goes to (-1, 5): it leaves the grid but stays in mPlacedCells,
    // and a shift up brings it back.
    for (const auto& entry : moved)
        if (inGrid(entry.first.first, entry.first.second))
            mMapData[static_cast<std::size_t>(indexOf(entry.first.first, entry.first.second))] = entry.second;
    mPlacedCells = std::move(moved);
    return true;
}

// ---- reading ----

bool EditorMap::inGrid(int row, int column) {
    return row >= 0 && row < GRID_ROWS && column >= 0 && column < GRID_COLUMNS;
}

bool EditorMap::isDarkCell(int row, int column) {
    return row == GRID_ROWS - 1 && column >= 3 && column <= 16;
}

bool EditorMap::takesRoute(int type) {
    return type == OBJ_ENEMY || type == OBJ_MOVE || type == OBJ_THIEF || type == OBJ_SCUTEPI || type == OBJ_WARP;
}

bool EditorMap::takesValue(int type) {
    return type == OBJ_BLINK || type == OBJ_CANNON || type == OBJ_ROCKET || type == OBJ_ITEM_INVINCIBLE ||
           type == OBJ_SPIKE_MOVE;
}

bool EditorMap::hasRoutePoints(const MapData* cell) {
    return cell && cell->hasNumber(MapData::kStartPointRow) && cell->hasNumber(MapData::kStartPointCol) &&
           cell->hasNumber(MapData::kEndPointRow) && cell->hasNumber(MapData::kEndPointCol);
}

std::vector<EditorMap::RouteCell> EditorMap::routeCells(const GridPoint& start, const GridPoint& end) {
    std::vector<RouteCell> cells;
    if (start == end) return cells;
    if (start.first == end.first) {
        const int row = start.first;
        if (row < 0 || row >= GRID_ROWS) return cells;
        // Clipping handles routes shifted partly off the grid: from (4, -2) to (4, 3) gives
        // columns 0 to 3, none marked as start. From (4, 6) to (4, 2) gives columns 2 to 6 with 6
        // marked. A route wholly outside leaves from above to and yields nothing.
        const int from = std::max(std::min(start.second, end.second), 0);
        const int to = std::min(std::max(start.second, end.second), GRID_COLUMNS - 1);
        for (int column = from; column <= to; ++column)
            cells.push_back({GridPoint(row, column), column == start.second});
    } else if (start.second == end.second) {
        const int column = start.second;
        if (column < 0 || column >= GRID_COLUMNS) return cells;
        const int from = std::max(std::min(start.first, end.first), 0);
        const int to = std::min(std::max(start.first, end.first), GRID_ROWS - 1);
        for (int row = from; row <= to; ++row) cells.push_back({GridPoint(row, column), row == start.first});
    }
    return cells;
}
