/*
 * Runs actions on nodes, frame by frame. A Record ties one action to one target; records_ owns the
 * records and fixes the stepping order, while byTarget_ lists the live ones per node for lookup.
 * Removal takes a record out of byTarget_ at once but only marks it in records_, and compact()
 * frees it when no update() is under way. Callbacks may therefore add and remove actions while
 * update() walks the records.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/nodes/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    removeAllActions();
    compact();
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    auto& list = byTarget_[target];
    for (Record* r : list)
        if (r->action == action) return;  // already running here
    // The target is retained once for its whole list, not once per action; remove() gives this
    // reference back when the list runs empty.
    if (list.empty()) target->retain();
    action->retain();
    records_.push_back(std::make_unique<Record>());
    Record* r = records_.back().get();
    r->action = action;
    r->target = target;
    list.push_back(r);
    action->startWithTarget(target);
}

// Pass stopAction = false when the action has already been stopped, as update() does for one that
// is done.
void ActionManager::remove(Record* r, bool stopAction) {
    if (r->removed) return;
    // Set before stop() is called, so a callback that removes the same action again returns at the
    // top and nothing is released twice.
    r->removed = true;
    needsCompact_ = true;
    Node* target = r->target;
    Action* action = r->action;
    auto it = byTarget_.find(target);
    bool lastOfTarget = false;
    if (it != byTarget_.end()) {
        auto& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), r), list.end());
        if (list.empty()) {
            byTarget_.erase(it);
            lastOfTarget = true;
        }
    }
    // An action stopped from outside hears of it, so a composite in the
    // middle of its step (a callback removed the node) goes no further.
    if (stopAction) action->stop();
    action->release();
    if (lastOfTarget) target->release();
    if (!updating_) compact();
}

void ActionManager::compact() {
    if (!needsCompact_) return;
    records_.erase(std::remove_if(records_.begin(), records_.end(),
                                  [](const std::unique_ptr<Record>& r) { return r->removed; }),
                   records_.end());
    needsCompact_ = false;
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Node* target = action->getOriginalTarget();
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    for (Record* r : it->second) {
        if (r->action == action) {
            remove(r, true);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    // Works on a copy, since remove() erases from the list and drops the map entry with the last
    // record.
    std::vector<Record*> list = it->second;
    Ref keep(target);
    for (Record* r : list) remove(r, true);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    for (Record* r : it->second) {
        if (r->action->getTag() == tag) {
            // The list may be gone after remove(), so the loop must not go on. One action is
            // removed per call, even if others share the tag.
            remove(r, true);
            return;
        }
    }
}

void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    for (auto& kv : byTarget_) targets.push_back(kv.first);
    for (Node* t : targets) removeAllActionsFromTarget(t);
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return nullptr;
    for (Record* r : it->second)
        if (r->action->getTag() == tag) return r->action;
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? 0 : it->second.size();
}

std::size_t ActionManager::size() const {
    std::size_t n = 0;
    for (auto& kv : byTarget_) n += kv.second.size();
    return n;
}

void ActionManager::update(float dt) {
    ++updating_;
    // Actions added during this pass lie beyond count and get their first step in the next update.
    const std::size_t count = records_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Record* r = records_[i].get();
        if (r->removed || r->target->isSchedulingPaused()) continue;
        Ref keepTarget(r->target);
        Ref keepAction(r->action);
        r->action->step(dt);
        // The step may have removed the record through a callback. It is still readable, because
        // compact() waits until updating_ is back to 0.
        if (!r->removed && r->action->isDone()) {
            r->action->stop();
            remove(r, false);
        }
    }
    --updating_;
    if (!updating_) compact();
}

}  // namespace engine
