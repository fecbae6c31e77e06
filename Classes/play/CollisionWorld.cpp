#include "CollisionWorld.h"

#include <cmath>

#include "Ball.h"
#include "GameObject.h"
#include "engine/base/Containers.h"
#include "engine/nodes/Node.h"

using namespace engine;

namespace {

bool isHiddenByFallingBlock(const GameObject* object) {
    const int type = object->getType();
    return object->mPassThrough || type == OBJ_THIEF || type == OBJ_ENEMY || type == OBJ_SCUTEPI;
}

bool containsRect(const Rect& outer, const Rect& inner) {
    return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
           inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
}

}  // namespace

std::vector<GameObject*> CollisionWorld::objects() const {
    std::vector<GameObject*> out;
    for (Node* child : mField->getChildren())
        if (auto* object = dynamic_cast<GameObject*>(child)) out.push_back(object);
    return out;
}

void CollisionWorld::step(Ball* ball, float dt) {
    // The ball may be replaced while the step runs; keep this one alive.
    const Ref<Ball> keepBall(ball);
    if (ball) ball->update(dt);

    // The cells keep their storage from step to step; their lists start empty.
    for (auto& cell : mGridMap)
        cell.second.clear();
    mObjectCells.clear();

    // One reference per child for as long as the step needs it, so that a
    // handler that removes an object cannot free it under the loop, and the
    // game objects among them. Objects added by a handler (a new bullet) wait
    // for the next sub-step.
    const std::vector<Ref<Node>> children(mField->getChildren().begin(), mField->getChildren().end());
    std::vector<GameObject*> snapshot;
    snapshot.reserve(children.size());
    for (Node* child : children)
        if (auto* object = dynamic_cast<GameObject*>(child)) snapshot.push_back(object);
    std::vector<GameObject*> contacts;
    std::vector<GameObject*> removals;
    for (GameObject* object : snapshot) {
        if (object == ball) continue;
        if (object->mRemoved) {
            removals.push_back(object);
            continue;
        }
        object->update(dt);
        if (ball && !object->mDisabled && !ball->mDisabled &&
            object->getBoundingRect().intersectsRect(ball->getBoundingRect())) {
            contacts.push_back(object);
            object->handleCollisionWith(ball);
        }
        insertGameObjectIntoMap(object);
    }

    for (GameObject* mover : snapshot) {
        if (mover == ball || !mover->mMover || !mover->mMoving) continue;
        if (mover->getParent() != mField) continue;
        const Rect rect = mover->getBoundingRect();
        auto cells = mObjectCells.find(mover);
        if (cells == mObjectCells.end()) continue;
        // A handler may enter objects anew, which only appends to the lists:
        // the entries there before it ran are read by index.
        const std::size_t keyCount = cells->second.size();
        for (std::size_t k = 0; k < keyCount; ++k) {
            const std::vector<GameObject*>& others = mGridMap[cells->second[k]];
            const std::size_t otherCount = others.size();
            for (std::size_t i = 0; i < otherCount; ++i) {
                GameObject* other = others[i];
                if (other == mover || mover->mDisabled || other->mDisabled) continue;
                if (rect.intersectsRect(other->getBoundingRect())) mover->handleCollisionWith(other);
            }
        }
    }

    for (GameObject* object : removals)
        if (object->getParent() == mField) mField->removeChild(object, true);

    if (ball && !contacts.empty()) {
        Array* touched = Array::createWithCapacity(contacts.size());
        for (GameObject* object : contacts)
            touched->addObject(object);
        ball->handleCollisionWithArray(touched);
    }

    disableItemsInsideBlock(objectsAfter(children, snapshot));
}

std::vector<GameObject*> CollisionWorld::objectsAfter(const std::vector<Ref<Node>>& children,
                                                      const std::vector<GameObject*>& found) const {
    // Held since, none of the children can have made room for a new node at
    // its address: the same pointers in the same order are the same children.
    const std::vector<Node*>& now = mField->getChildren();
    std::size_t at = 0;
    for (const Ref<Node>& child : children) {
        if (child->getParent() != mField) continue;
        if (at == now.size() || now[at] != child) return objects();
        ++at;
    }
    if (at != now.size()) return objects();
    std::vector<GameObject*> remaining;
    remaining.reserve(found.size());
    for (GameObject* object : found)
        if (object->getParent() == mField) remaining.push_back(object);
    return remaining;
}

void CollisionWorld::insertGameObjectIntoMap(GameObject* object) {
    const Point& p = object->getPosition();
    // Truncation toward zero, as the cells have always been keyed.
    const int ix = static_cast<int>(p.x - 24);
    const int iy = static_cast<int>(p.y - 24);
    const int c = ix / 48;
    const int r = iy / 48;
    std::vector<CellKey>& keys = mObjectCells[object];
    auto enter = [&](int column, int row) {
        const CellKey key(column, row);
        mGridMap[key].push_back(object);
        keys.push_back(key);
    };
    enter(c, r);
    const bool offX = ix % 48 != 0;
    const bool offY = iy % 48 != 0;
    if (offX) enter(c + 1, r);
    if (offY) {
        enter(c, r + 1);
        if (offX) enter(c + 1, r + 1);
    }
}

void CollisionWorld::disableItemsInsideBlock() {
    disableItemsInsideBlock(objects());
}

void CollisionWorld::disableItemsInsideBlock(const std::vector<GameObject*>& candidates) {
    for (GameObject* candidate : candidates) {
        if (!isHiddenByFallingBlock(candidate)) continue;
        bool contained = false;
        auto cells = mObjectCells.find(candidate);
        if (cells != mObjectCells.end()) {
            const Rect rect = candidate->getBoundingRect();
            for (const CellKey& key : cells->second) {
                auto entry = mGridMap.find(key);
                if (entry == mGridMap.end()) continue;
                for (GameObject* block : entry->second) {
                    if (block == candidate || block->getType() != OBJ_FALL) continue;
                    if (containsRect(block->getBoundingRect(), rect)) {
                        contained = true;
                        break;
                    }
                }
                if (contained) break;
            }
        }
        candidate->mDisabled = contained;
    }
}

bool CollisionWorld::existCollidingBlockAtPoint(const Point& point) const {
    const float epsilon = 1.1920929e-07f;
    for (GameObject* object : objects()) {
        if (object->mDisabled || object->mPassThrough) continue;
        const Point& p = object->getPosition();
        if (std::fabs(p.x - point.x) <= epsilon && std::fabs(p.y - point.y) <= epsilon) return true;
    }
    return false;
}

std::vector<CollisionWorld::CellKey> CollisionWorld::cellsOf(GameObject* object) const {
    auto it = mObjectCells.find(object);
    return it == mObjectCells.end() ? std::vector<CellKey>{} : it->second;
}

std::vector<GameObject*> CollisionWorld::objectsIn(const CellKey& cell) const {
    auto it = mGridMap.find(cell);
    return it == mGridMap.end() ? std::vector<GameObject*>{} : it->second;
}
