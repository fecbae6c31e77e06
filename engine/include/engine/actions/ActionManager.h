#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Object.h"

namespace engine {

class Action;
class Node;

// Runs actions on their targets. An action advances only while its target is
// not paused (nodes pause while off stage); it is removed when done. Actions
// added during an update start advancing at the next one. The manager keeps a
// reference on each action and on each target that has actions.
class ActionManager : public Object {
public:
    ActionManager() = default;
    ~ActionManager() override;

    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, Node* target) const;
    std::size_t numberOfRunningActionsInTarget(Node* target) const;
    std::size_t size() const;

    void update(float dt) override;

private:
    struct Record {
        Action* action = nullptr;
        Node* target = nullptr;
        bool removed = false;
    };
    void remove(Record* r, bool stopAction);
    void compact();

    std::vector<std::unique_ptr<Record>> records_;
    std::unordered_map<Node*, std::vector<Record*>> byTarget_;
    int updating_ = 0;
    bool needsCompact_ = false;
};

}  // namespace engine
