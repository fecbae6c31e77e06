/*
 * Turns a stage's grid of cells into nodes on the play field. build walks the cells in index order
 * and hands each non-empty one to buildCell, which picks a layout file by type, reads the node,
 * copies the cell's parameters into it when it is a MapTile and adds it at a depth chosen by type.
 * The ball found so far goes along with each call, so a later ball cell is refused. A cell that
 * yields no object is logged and left uncounted, and the rest of the stage is still built.
 */
#include "StageBuilder.h"

#include "Ball.h"
#include "GameLayer.h"
#include "GameObject.h"
#include "MapData.h"
#include "MapTile.h"
#include "Utils.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"

using namespace engine;

namespace {

// Under the play screen's tag, where these lines have always been logged.
const char* kTag = "GameLayer";

// Types for which buildCell hands the cell's start and end points to the tile; for other types it
// does not read them.
bool isPathType(int type) {
    return type == OBJ_ENEMY || type == OBJ_MOVE || type == OBJ_THIEF || type == OBJ_SCUTEPI || type == OBJ_WARP;
}

// A point holds its row first and its column second; both upper bounds are exclusive.
bool isOnGrid(const MapData::GridPoint& point) {
    return point.first >= 0 && point.first < GRID_ROWS && point.second >= 0 && point.second < GRID_COLUMNS;
}

}  // namespace

// Row 2, column 3 sums to 5, which is odd, so it takes block_normal02_. A neighbour across an edge
// differs by one in the sum and takes the other look.
std::string StageBuilder::plainBlockFile(int row, int column, const std::string& theme) {
    return std::string((row + column) % 2 != 0 ? "gameobjects/block_normal02_" : "gameobjects/block_normal01_") +
           theme + ".ccbi";
}

Sprite* StageBuilder::frameSprite(const std::string& frame) {
    if (Sprite* sprite = Sprite::createWithSpriteFrameName(frame)) return sprite;
    log(LogLevel::Warn, kTag, "no frame %s", frame.c_str());
    return Sprite::create();
}

StageBuilder::Stage StageBuilder::build(const std::vector<MapData*>& cells, const std::string& theme,
                                        Ball* ball) const {
    Stage stage;
    stage.ball = ball;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        MapData* cell = cells[i];
        if (!cell || cell->getType() == OBJ_NONE) continue;
        // Passing stage.ball, not the ball parameter, makes a ball built earlier in this loop
        // count for the cells after it.
        GameObject* object = buildCell(static_cast<int>(i), cell, theme, stage.ball);
        if (!object) continue;
        // The static cast holds because buildCell returns an object for a ball cell only after a
        // dynamic cast to Ball has succeeded.
        if (cell->getType() == OBJ_BALL) stage.ball = static_cast<Ball*>(object);
        if (cell->getType() == OBJ_GOAL) ++stage.goals;
        if (cell->getType() == OBJ_SCUTEPI) ++stage.scutepi;
    }
    return stage;
}

GameObject* StageBuilder::buildCell(int index, MapData* cell, const std::string& theme, const Ball* ball) const {
    const int type = cell->getType();
    // Cells are stored row by row: index GRID_COLUMNS + 2 is row 1, column 2.
    const int row = index / GRID_COLUMNS;
    const int column = index % GRID_COLUMNS;
    const Point centre = Utils::getOriginForGrid(row, column, false);

    std::string file;
    if (type == OBJ_BALL)
        file = "gameobjects/ball.ccbi";
    else if (type == OBJ_NORMAL)
        file = plainBlockFile(row, column, theme);
    else
        file = Utils::getLayoutFilePathForGameobject(type);

    // Checked before the layout is read, so no node is created for a refused ball.
    if (type == OBJ_BALL && ball) {
        log(LogLevel::Warn, kTag, "cell %d: a second ball, skipped", index);
        return nullptr;
    }
    Node* node = file.empty() ? nullptr : Utils::readNodeFromLayoutFile(file, centre.x, centre.y);
    auto* object = dynamic_cast<GameObject*>(node);
    // An empty file name, a failed read and a node of the wrong class all end here, since a
    // dynamic cast of null gives null.
    if (!object || (type == OBJ_BALL && !dynamic_cast<Ball*>(object))) {
        log(LogLevel::Warn, kTag, "cell %d: type %d, nothing built from \"%s\"", index, type, file.c_str());
        return nullptr;
    }

    if (type == OBJ_BALL) {
        // The ball's depth is above the 0 to 4 used for everything else here.
        mField->addChild(object, 5);
        if (theme == "world12") object->setScaleY(-1);
        return object;
    }

    if (auto* tile = dynamic_cast<MapTile*>(object)) {
        if (isPathType(type)) {
            // A point without its keys stays on the tile's own cell.
            MapData::GridPoint start = cell->getStartPoint();
            MapData::GridPoint end = cell->getEndPoint();
            // Each missing key is filled on its own: a cell at row 3, column 4 with only an end
            // column of 7 gets the route (3, 4) to (3, 7).
            if (!cell->hasNumber(MapData::kStartPointRow)) start.first = row;
            if (!cell->hasNumber(MapData::kStartPointCol)) start.second = column;
            if (!cell->hasNumber(MapData::kEndPointRow)) end.first = row;
            if (!cell->hasNumber(MapData::kEndPointCol)) end.second = column;
            // So does one off the grid (an editor's shift can move a route
            // out, a file can hold any number): else a tile would walk far
            // off the field, beyond what the hash can key.
            bool offGrid = false;
            // The loop goes through pointers so that start and end themselves change. A bad point
            // is replaced whole, not clamped: row -1, column 7 becomes the tile's own cell, not
            // row 0, column 7.
            for (MapData::GridPoint* point : {&start, &end}) {
                if (isOnGrid(*point)) continue;
                *point = MapData::GridPoint(row, column);
                offGrid = true;
            }
            if (offGrid) log(LogLevel::Warn, kTag, "cell %d: a route point off the grid, kept on the cell", index);
            tile->setStartPoint(Utils::getOriginForGrid(start.first, start.second, false));
            tile->setEndPoint(Utils::getOriginForGrid(end.first, end.second, false));
        }
        switch (type) {
            case OBJ_MOVE: {
                const std::string rail = Utils::getSpriteFileNameForGameobject(OBJ_MOVE);
                // Read back from the tile, so this has to follow the setters above; the rail ends
                // then match the corrected route. Depth 0 keeps them below the block, which is
                // added at 1.
                for (const Point& end : {tile->getStartPoint(), tile->getEndPoint()}) {
                    Sprite* sprite = frameSprite(rail);
                    sprite->setPosition(end);
                    mField->addChild(sprite, 0, TAG_RAIL_END);
                }
                break;
            }
            case OBJ_BLINK:
                tile->setDelay(cell->getDelay());
                break;
            case OBJ_SPIKE_MOVE: {
                tile->setDelay(cell->getDelay());
                const std::string base = plainBlockFile(row, column, theme);
                // The block gets depth 2 while the spike tile itself is added at 1. If the block
                // cannot be read, the spike is still added without it.
                if (auto* block = dynamic_cast<GameObject*>(Utils::readNodeFromLayoutFile(base, centre.x, centre.y)))
                    mField->addChild(block, 2);
                else
                    log(LogLevel::Warn, kTag, "cell %d: nothing built from \"%s\"", index, base.c_str());
                break;
            }
            case OBJ_CANNON:
                tile->setInterval(cell->getInterval());
                tile->setFiredirection(cell->getFiredirection());
                break;
            case OBJ_ROCKET:
                tile->setRotationSpeed(cell->getRotationSpeed());
                tile->setRocketFireFactor(cell->getRocketFireWeightFactor());
                break;
            case OBJ_ITEM_INVINCIBLE:
                tile->setEffectiveTime(cell->getEffectiveTime());
                break;
            default:
                break;
        }
    }

    int z = 1;
    if (type == OBJ_CANNON)
        z = 4;
    else if (type == OBJ_ENEMY || type == OBJ_THIEF || type == OBJ_SCUTEPI)
        z = 2;
    mField->addChild(object, z);
    return object;
}
