// The table view's visible-range step while a fling scrolls a list with 10
// cells on screen, at 100 and at 10,000 rows. Cells come back through
// dequeueCell, so each step costs two binary searches plus the rows that
// enter or leave.
#include <benchmark/benchmark.h>

#include "NoloTableView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class Rows : public NoloTableViewDataSource {
public:
    explicit Rows(unsigned n) : count(n) {}
    Size cellSizeForTable(NoloTableView*) override { return Size(300, 50); }
    TableCell* tableCellAtIndex(NoloTableView* table, unsigned) override {
        TableCell* cell = table->dequeueCell();
        if (!cell) cell = TableCell::create();
        cell->setContentSize(Size(300, 50));
        return cell;
    }
    unsigned numberOfCellsInTableView(NoloTableView*) override { return count; }
    unsigned count;
};

void BM_TableFlingStep(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->runFrame(1.f / 60.f);

    Rows rows(static_cast<unsigned>(state.range(0)));
    NoloTableView* table = NoloTableView::create(&rows, Size(300, 500));
    table->setVerticalFillOrder(NoloTableView::kFillTopDown);
    scene->addChild(table);

    // Back and forth over the whole list at a fling's pace: 23 points a
    // frame, so a row enters and one leaves about every other step.
    const float lo = table->minContainerOffset().y;
    const float hi = table->maxContainerOffset().y;
    float y = lo;
    float step = 23.f;
    unsigned n = 0;
    for (auto _ : state) {
        // Dequeued cells wait in the release pool, which a frame would drain.
        if (++n % 64 == 0) ReleasePool::bottom().drain();
        y += step;
        if (y > hi || y < lo) {
            step = -step;
            y += 2 * step;
        }
        table->setContentOffset(Point(0, y));
    }
    state.counters["cells"] = static_cast<double>(table->getContainer()->getChildrenCount());
    director->reset();
    ReleasePool::bottom().drain();
}

}  // namespace

BENCHMARK(BM_TableFlingStep)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
