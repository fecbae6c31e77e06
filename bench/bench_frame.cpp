// One frame of a busy scene on the null renderer: 2,000 nodes, 500 running
// actions and 200 timers.
#include <benchmark/benchmark.h>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Scheduler.h"
#include "engine/nodes/Node.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class TimerNode : public Node {
public:
    static TimerNode* create() { return createAutoreleased<TimerNode>(); }
    void tick(float dt) { total += dt; }
    float total = 0;
};

// Actions and timers both start at the first node after the 20 groups, so nodes must be at least
// 20 plus the larger of the two counts. With 2000, 500 and 200, entries 20 to 519 run actions and
// 20 to 219 also carry timers.
void buildScene(int nodes, int actions, int timers) {
    Director* d = Director::getInstance();
    d->reset();
    Scene* scene = Scene::create();
    const int groups = 20;
    std::vector<Node*> all;
    all.reserve(nodes);
    for (int g = 0; g < groups; ++g) {
        Node* group = Node::create();
        scene->addChild(group, g);
        all.push_back(group);
    }
    for (int i = groups; i < nodes; ++i) {
        Node* n = i - groups < timers ? TimerNode::create() : Node::create();
        n->setPosition(static_cast<float>(i % 1136), static_cast<float>(i % 640));
        n->setContentSize(Size(10, 10));
        // The first 20 entries are the groups, so the remainder picks a parent; node 20 lands in
        // group 0 at z order 1.
        all[i % groups]->addChild(n, i % 3 - 1);
        all.push_back(n);
    }
    d->runWithScene(scene);
    d->runFrame(0.f);
    for (int i = 0; i < actions; ++i) {
        Node* n = all[groups + i];
        // Both kinds loop once a second, and the moves cancel out, so nodes don't drift.
        if (i % 2)
            n->runAction(RepeatForever::create(RotateBy::create(1.f, 360.f)));
        else
            n->runAction(RepeatForever::create(Sequence::create(
                {MoveBy::create(0.5f, Point(10, 0)), MoveBy::create(0.5f, Point(-10, 0))})));
    }
    for (int i = 0; i < timers; ++i) {
        // The cast is unchecked and relies on the creation loop making exactly these entries
        // TimerNodes.
        auto* t = static_cast<TimerNode*>(all[groups + i]);
        // Intervals cycle from 0.1 to 0.5 s; timer 7 gets 0.3 s.
        t->schedule(selSchedule(&TimerNode::tick), 0.1f * static_cast<float>(1 + i % 5));
    }
}

void BM_Frame(benchmark::State& state) {
    buildScene(2000, 500, 200);
    Director* d = Director::getInstance();
    for (auto _ : state) d->runFrame(1.f / 60.f);
    // Both counts are read before the reset, while the scene is still running.
    state.counters["actions"] = static_cast<double>(d->getActionManager()->size());
    state.counters["timers"] = static_cast<double>(d->getScheduler()->timerCount());
    d->reset();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
