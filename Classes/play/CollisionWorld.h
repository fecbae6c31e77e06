#pragma once

#include <map>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace engine {
class Node;
}

class Ball;
class GameObject;

// The play field's collision world. Each sub-step moves the ball and every
// object, finds the objects touching the ball, enters the objects in a
// spatial hash of 48-point cells, tests each moving mover only against what
// shares its cells, removes what was flagged in the step before, lets the
// ball resolve its contacts and switches off what a falling block hides.
class CollisionWorld {
public:
    // (column, row) keys of the spatial hash.
    using CellKey = std::pair<int, int>;

    // The field is the layer whose direct children are the objects; it owns
    // this world, which does not retain it.
    explicit CollisionWorld(engine::Node* field) : mField(field) {}

    // One sub-step of dt seconds; without a ball the objects still move.
    void step(Ball* ball, float dt);
    // Enters an object in the cells its position falls in: one, two or four.
    void insertGameObjectIntoMap(GameObject* object);
    // Goals, pick-ups and enemies inside a falling block are inert.
    void disableItemsInsideBlock();
    // A solid object stands exactly at the point.
    bool existCollidingBlockAtPoint(const engine::Point& point) const;

    // The cells an object was entered in since the last step began, in the
    // order entered; none for an object not entered.
    std::vector<CellKey> cellsOf(GameObject* object) const;
    // What a cell holds, in the order entered.
    std::vector<GameObject*> objectsIn(const CellKey& cell) const;
    // The field's objects, in child order.
    std::vector<GameObject*> objects() const;

private:
    // The same over the field's objects, when the step knows them already.
    void disableItemsInsideBlock(const std::vector<GameObject*>& candidates);
    // The field's objects at the end of a step: those it found among the
    // children it held that are still on the field, unless a handler added
    // or moved a child, which takes a new search by type.
    std::vector<GameObject*> objectsAfter(const std::vector<engine::Ref<engine::Node>>& children,
                                          const std::vector<GameObject*>& found) const;

    engine::Node* mField;
    std::map<CellKey, std::vector<GameObject*>> mGridMap;
    std::map<GameObject*, std::vector<CellKey>> mObjectCells;
};
