/*
 * Drives a NoloTableView through a fake data source, which makes and counts cells, and a recording
 * delegate, then checks shown cells, offsets and logged events. The usual table is 300 x 300 at
 * (100, 100) with rows 50 high, so the view spans world y 100..400 and, filled top-down at rest,
 * row n lies at 350 - 50n to 400 - 50n. The table asks the source for its row count, so a test
 * changes `count` first and then calls reloadData, insertCellAtIndex or removeCellAtIndex.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "NoloTableView.h"
#include "NoloViewFixture.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Menu.h"
#include "support/LogCapture.h"

using namespace engine;
using testsupport::FrameDriver;

namespace {

// Rows of a fixed size, or of the sizes listed (heights, or widths for a
// horizontal table). Cells come from dequeueCell when `reuse` is set.
class RecordingSource : public NoloTableViewDataSource {
public:
    // A listed size wins while idx is inside `sizes`; past it the base class decides, and with
    // `fixed` at 300 x 50 a hundred rows come to a height of 5000.
    Size tableCellSizeForIndex(NoloTableView* table, unsigned idx) override {
        if (idx < sizes.size()) return horizontal ? Size(sizes[idx], 300) : Size(300, sizes[idx]);
        return NoloTableViewDataSource::tableCellSizeForIndex(table, idx);
    }
    Size cellSizeForTable(NoloTableView*) override { return fixed; }
    // cellCalls goes up before the null check, so refused requests count too. A recycled cell is
    // taken first and a new one made when dequeueCell has none; `decorate` runs for new cells
    // alone, so a reused cell does not collect its children twice.
    TableCell* tableCellAtIndex(NoloTableView* table, unsigned idx) override {
        ++cellCalls;
        if (nullCells) return nullptr;
        TableCell* cell = reuse ? table->dequeueCell() : nullptr;
        if (!cell) {
            cell = TableCell::create();
            ++created;
            if (decorate) decorate(cell);
        }
        cell->setContentSize(tableCellSizeForIndex(table, idx));
        return cell;
    }
    unsigned numberOfCellsInTableView(NoloTableView*) override {
        ++countCalls;
        return count;
    }

    unsigned count = 0;
    Size fixed{300, 50};
    std::vector<float> sizes;
    bool horizontal = false;
    bool reuse = true;
    bool nullCells = false;
    std::function<void(TableCell*)> decorate;
    int countCalls = 0;
    int cellCalls = 0;
    int created = 0;
};

// Touch events go into one list as text such as "highlight 1", in order, with the index read at
// the time of the call. Recycling is kept apart, so scrolling and reloading do not disturb exact
// comparisons of that list.
class RecordingDelegate : public NoloTableViewDelegate {
public:
    void scrollViewDidScroll(NoloScrollView*) override { ++scrolls; }
    void tableCellTouched(NoloTableView*, TableCell* cell) override { add("touched", cell); }
    void tableCellHighlight(NoloTableView*, TableCell* cell) override { add("highlight", cell); }
    void tableCellUnhighlight(NoloTableView*, TableCell* cell) override { add("unhighlight", cell); }
    void tableCellWillRecycle(NoloTableView*, TableCell* cell) override {
        recycled.push_back(cell);
        ++recycles;
    }

    void add(const char* what, TableCell* cell) {
        events.push_back(std::string(what) + " " + std::to_string(static_cast<int>(cell->getIndex())));
    }

    std::vector<std::string> events;
    std::vector<TableCell*> recycled;
    int recycles = 0;
    int scrolls = 0;
};

// Claims every touch at its priority and counts them.
class Catcher : public Layer {
public:
    static Catcher* create(int priority) {
        Catcher* c = createAutoreleased<Catcher>();
        c->setTouchMode(TouchMode::OneByOne);
        c->setTouchPriority(priority);
        c->setTouchEnabled(true);
        return c;
    }
    bool touchBegan(Touch*) override {
        ++began;
        return true;
    }
    int began = 0;
};

using Events = std::vector<std::string>;

}  // namespace

class NoloTableViewTest : public NoloViewTest {
protected:
    // A 300 x 300 table at (100, 100) on the scene.
    NoloTableView* makeTable(int fillOrder = NoloTableView::kFillTopDown) {
        // create() already fills the table bottom-up, before the delegate is attached. Setting
        // top-down afterwards reloads it, so with rows present the delegate has counted recycled
        // cells before the test body goes on; tests that compare counts take a baseline first.
        NoloTableView* table = NoloTableView::create(&source, Size(300, 300));
        table->tableDelegate = &delegate;
        table->setPosition(100, 100);
        table->setVerticalFillOrder(fillOrder);
        scene->addChild(table);
        FrameDriver::frame();
        return table;
    }

    // The world y of a shown cell's top edge.
    static float topOf(TableCell* cell) { return cell->convertToWorldSpace(Point(0, cell->getContentSize().height)).y; }
    static float bottomOf(TableCell* cell) { return cell->convertToWorldSpace(Point(0, 0)).y; }

    RecordingSource source;
    RecordingDelegate delegate;
};

// ---- fill and reload ----

TEST_F(NoloTableViewTest, CreateShowsTheCellsOnScreenBeforeItReturns) {
    source.count = 100;
    NoloTableView* table = NoloTableView::create(&source, Size(300, 300));
    EXPECT_GE(source.cellCalls, 6);
    EXPECT_EQ(table->getVerticalFillOrder(), NoloTableView::kFillBottomUp);
    EXPECT_EQ(table->getDirection(), NoloScrollView::kDirectionVertical);
    EXPECT_EQ(table->getContentSize(), Size(300, 5000));
    // 300 - 5000 = -4700 puts content y 4700..5000 in view; row 99 covers 4950..5000 and row 0
    // covers 0..50, far below.
    EXPECT_EQ(table->getContentOffset(), Point(0, -4700)) << "the top of the content";
    EXPECT_NE(table->cellAtIndex(99), nullptr) << "bottom-up: the last row is at the top";
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
}

TEST_F(NoloTableViewTest, ReloadPutsCellZeroAtTheTopAndForgetsTheScrollPosition) {
    source.count = 100;
    NoloTableView* table = makeTable();
    ASSERT_NE(table->cellAtIndex(0), nullptr);
    EXPECT_EQ(topOf(table->cellAtIndex(0)), 400.f);
    float start = table->minContainerOffset().y;
    EXPECT_EQ(table->getContentOffset().y, start);

    // Moving the content up by 1200 passes 1200 / 50 = 24 rows, so row 0 is above the view and has
    // lost its cell.
    table->setContentOffset(Point(0, start + 1200));
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    table->reloadData();
    EXPECT_EQ(table->getContentOffset().y, start);
    ASSERT_NE(table->cellAtIndex(0), nullptr);
    EXPECT_EQ(topOf(table->cellAtIndex(0)), 400.f);
}

TEST_F(NoloTableViewTest, ShortContentRestsAgainstTheTop) {
    source.count = 3;
    // Top-down, the range ends past the last row, which counts as the last.
    NoloTableView* topDown = makeTable(NoloTableView::kFillTopDown);
    ASSERT_NE(topDown->cellAtIndex(0), nullptr);
    ASSERT_NE(topDown->cellAtIndex(2), nullptr);
    EXPECT_EQ(topOf(topDown->cellAtIndex(0)), 400.f);
    EXPECT_EQ(bottomOf(topDown->cellAtIndex(2)), 250.f);
    topDown->removeFromParent();

    NoloTableView* bottomUp = makeTable(NoloTableView::kFillBottomUp);
    ASSERT_NE(bottomUp->cellAtIndex(2), nullptr);
    EXPECT_EQ(topOf(bottomUp->cellAtIndex(2)), 400.f);
    EXPECT_EQ(bottomOf(bottomUp->cellAtIndex(0)), 250.f) << "cell 0 lowest";
    EXPECT_NE(bottomUp->cellAtIndex(1), nullptr);
}

// ---- index arithmetic ----

TEST_F(NoloTableViewTest, IndexFromOffset) {
    source.count = 3;
    source.sizes = {10, 20, 30};  // starts 0, 10, 30; total 60
    struct Case {
        int order;
        float y;
        unsigned index;
    };
    const unsigned none = TableCell::kInvalidIndex;
    // Rows include both their edges, so 10 and 30 both fall to row 1 (10..30). Before the start
    // the answer is held at row 0, but past the total of 60 it is the invalid index. Top-down
    // first turns y into 60 - y, so 55 becomes 5 (row 0), 50 becomes 10 (row 1) and -1 becomes 61
    // (none).
    const Case cases[] = {
        {NoloTableView::kFillBottomUp, -5, 0},  // before the first row
        {NoloTableView::kFillBottomUp, 0, 0},
        {NoloTableView::kFillBottomUp, 5, 0},
        {NoloTableView::kFillBottomUp, 10, 1},  // a boundary: the search meets row 1 first
        {NoloTableView::kFillBottomUp, 30, 1},
        {NoloTableView::kFillBottomUp, 45, 2},
        {NoloTableView::kFillBottomUp, 60, 2},
        {NoloTableView::kFillBottomUp, 61, none},  // beyond the last row
        // Top-down measures from the container's top (60).
        {NoloTableView::kFillTopDown, 61, 0},
        {NoloTableView::kFillTopDown, 60, 0},
        {NoloTableView::kFillTopDown, 55, 0},
        {NoloTableView::kFillTopDown, 50, 1},
        {NoloTableView::kFillTopDown, 30, 1},
        {NoloTableView::kFillTopDown, 0, 2},
        {NoloTableView::kFillTopDown, -1, none},
    };
    NoloTableView* table = makeTable();
    for (const Case& c : cases) {
        table->setVerticalFillOrder(c.order);
        EXPECT_EQ(table->_indexFromOffset(Point(0, c.y)), c.index) << "order " << c.order << " y " << c.y;
    }
    table->setVerticalFillOrder(NoloTableView::kFillTopDown);
    // The offset is the row's lower edge: 60 - 0 - 10 = 50 for row 0 and 60 - 30 - 30 = 0 for row
    // 2.
    EXPECT_EQ(table->_offsetFromIndex(0), Point(0, 50));
    EXPECT_EQ(table->_offsetFromIndex(2), Point(0, 0));

    source.count = 0;
    table->reloadData();
    EXPECT_EQ(table->_indexFromOffset(Point(0, 0)), none) << "an empty table has no row";
}

// ---- recycling ----

TEST_F(NoloTableViewTest, ScrollingKeepsOnlyTheRowsOnScreenAndReusesCells) {
    source.count = 100;
    NoloTableView* table = makeTable();
    Node* container = table->getContainer();
    float start = table->getContentOffset().y;
    // The row height of 50 is no multiple of 17, so the view's edges fall at many places within a
    // row. Six rows cover 300 when aligned and a seventh shows when not. The last step is 117 x 17
    // = 1989, which leaves the content from 1989 to 2289 below the top in view: rows 39 to 45.
    for (float y = start; y <= start + 2000; y += 17) {
        table->setContentOffset(Point(0, y));
        ASSERT_GE(container->getChildrenCount(), 6u) << y;
        ASSERT_LE(container->getChildrenCount(), 7u) << y;
    }
    EXPECT_GT(delegate.recycles, 30);
    EXPECT_LE(source.created, 8) << "the source reuses what the table recycled";
    EXPECT_NE(table->cellAtIndex(40), nullptr);
    EXPECT_EQ(table->cellAtIndex(10), nullptr);
}

TEST_F(NoloTableViewTest, DequeueHandsOutRecycledCellsOldestFirst) {
    source.count = 100;
    // With reuse off the source leaves the pool alone, so it keeps the recycled cells in the order
    // the delegate was told, including those from the reload in makeTable.
    source.reuse = false;
    NoloTableView* table = makeTable();
    float start = table->getContentOffset().y;
    table->setContentOffset(Point(0, start + 200));
    table->setContentOffset(Point(0, start + 500));
    ASSERT_GE(delegate.recycled.size(), 6u);
    for (TableCell* expected : delegate.recycled) {
        TableCell* cell = table->dequeueCell();
        EXPECT_EQ(cell, expected);
        EXPECT_EQ(cell->getIndex(), TableCell::kInvalidIndex) << "recycled cells are reset";
    }
    EXPECT_EQ(table->dequeueCell(), nullptr);
}

// ---- touches ----

TEST_F(NoloTableViewTest, TapHighlightsThenReportsTheRow) {
    source.count = 100;
    makeTable();
    touch.tap({250, 340});  // row 1: world y 300..350
    EXPECT_EQ(delegate.events, (Events{"highlight 1", "unhighlight 1", "touched 1"}));
}

TEST_F(NoloTableViewTest, TouchesThatAreNotTaps) {
    struct Case {
        const char* name;
        std::function<void(testsupport::TouchInjector&)> gesture;
        Events events;
    };
    const Case cases[] = {
        {"drag past the slop",
         [](testsupport::TouchInjector& t) {
             // The finger stays within 350..400, where row 0 began, so it is the distance of 30
             // and not leaving the row that rules out the tap.
             t.began(0, {250, 390});
             t.moved(0, {250, 380});
             t.moved(0, {250, 360});
             t.ended(0, {250, 360});
         },
         {"highlight 0", "unhighlight 0"}},
        {"ends outside the table's box",
         [](testsupport::TouchInjector& t) {
             t.began(0, {250, 390});
             // 450 is above the table's top edge at 400; no move is sent, so the end point alone
             // decides.
             t.ended(0, {250, 450});
         },
         {"highlight 0", "unhighlight 0"}},
        // A refused second finger must not take the row over.
        {"second finger during a drag",
         [](testsupport::TouchInjector& t) {
             // The first finger has already moved 15 when the second lands; were that one
             // accepted, another row's highlight would appear in the list.
             t.began(0, {250, 390});
             t.moved(0, {250, 375});
             t.began(1, {250, 290});
             t.ended(0, {250, 375});
             t.ended(1, {250, 290});
         },
         {"highlight 0", "unhighlight 0"}},
        {"pinch",
         [](testsupport::TouchInjector& t) {
             // Neither finger has moved here, so it is the second finger's arrival that turns the
             // first one's tap off.
             t.began(0, {250, 390});
             t.began(1, {250, 290});
             t.ended(1, {250, 290});
             t.ended(0, {250, 390});
         },
         {"highlight 0", "unhighlight 0"}},
        {"cancelled",
         [](testsupport::TouchInjector& t) {
             t.began(0, {250, 390});
             t.cancelled(0, {250, 390});
         },
         {"highlight 0", "unhighlight 0"}},
    };
    source.count = 100;
    NoloTableView* table = makeTable();
    for (const Case& c : cases) {
        delegate.events.clear();
        c.gesture(touch);
        EXPECT_EQ(delegate.events, c.events) << c.name;
        // The drags may leave the content scrolled, and the reload brings row 0 back to 350..400
        // for the next case.
        table->reloadData();
    }
}

TEST_F(NoloTableViewTest, TapBelowTheLastRowOfAShortTableReportsNothing) {
    source.count = 3;  // rows at world y 250..400
    makeTable();
    // Inside the table but under its rows: the container's bottom is at 250, so y is -50, and
    // top-down 150 + 50 = 200 lies past the total of 150, which is no row.
    touch.tap({250, 200});
    EXPECT_TRUE(delegate.events.empty());
    touch.tap({250, 260});
    EXPECT_EQ(delegate.events, (Events{"highlight 2", "unhighlight 2", "touched 2"}));
}

TEST_F(NoloTableViewTest, TouchOnAnEmptyTable) {
    makeTable();
    touch.tap({250, 250});
    touch.drag({250, 250}, {250, 330});
    FrameDriver::frames(3);
    EXPECT_TRUE(delegate.events.empty());
}

TEST_F(NoloTableViewTest, ANullCellIsLoggedAndNotShown) {
    // Opened before the table, because the warning for row 9 comes while create() fills bottom-up,
    // with the last row at the top.
    LogCapture log;
    source.count = 10;
    source.nullCells = true;
    NoloTableView* table = makeTable();
    EXPECT_TRUE(log.contains(LogLevel::Warn, "NoloTableView", "no cell for row 9")) << log.dump();
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 0u);
    EXPECT_EQ(table->cellAtIndex(9), nullptr);
    table->setContentOffset(table->getContentOffset() + Point(0, 100));
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 0u);
    touch.tap({250, 390});
    EXPECT_TRUE(delegate.events.empty());
}

// ---- insert and remove ----

TEST_F(NoloTableViewTest, InsertAndRemoveShiftTheShownRows) {
    source.count = 10;
    NoloTableView* table = makeTable();
    std::vector<TableCell*> before;
    for (unsigned i = 0; i < 6; ++i)
        before.push_back(table->cellAtIndex(i));
    ASSERT_EQ(std::count(before.begin(), before.end(), nullptr), 0);
    // Compares each attached cell with the place its index calls for, which catches an index
    // shifted without moving the cell, and the reverse.
    auto checkPlaces = [&] {
        for (Node* n : table->getContainer()->getChildren()) {
            auto* cell = static_cast<TableCell*>(n);
            EXPECT_EQ(cell->getPosition(), table->_offsetFromIndex(cell->getIndex())) << cell->getIndex();
        }
    };

    source.count = 11;
    table->insertCellAtIndex(2);
    EXPECT_EQ(table->cellAtIndex(0), before[0]);
    EXPECT_EQ(table->cellAtIndex(1), before[1]);
    TableCell* inserted = table->cellAtIndex(2);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(std::count(before.begin(), before.end(), inserted), 0);
    // Rows 2 to 5 become 3 to 6 with the same cell objects: shifting renumbers and moves cells
    // instead of replacing them.
    for (unsigned i = 2; i < 6; ++i)
        EXPECT_EQ(table->cellAtIndex(i + 1), before[i]) << i;
    EXPECT_EQ(table->getContentSize().height, 550.f);
    checkPlaces();

    source.count = 10;
    table->removeCellAtIndex(2);
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_EQ(table->cellAtIndex(i), before[i]) << i;
    EXPECT_EQ(table->getContentSize().height, 500.f);
    checkPlaces();

    // Out of range: nothing is asked, nothing moves.
    int calls = source.cellCalls;
    int recycles = delegate.recycles;
    // Insert checks against a count that already includes the new row: with 10 rows, 0..9 are
    // valid. The remove list starts at 11, because once the source has dropped a row, index 10
    // names the former last one.
    for (unsigned idx : {10u, 50u, TableCell::kInvalidIndex})
        table->insertCellAtIndex(idx);
    for (unsigned idx : {11u, 50u, TableCell::kInvalidIndex})
        table->removeCellAtIndex(idx);
    EXPECT_EQ(source.cellCalls, calls);
    EXPECT_EQ(delegate.recycles, recycles);
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_EQ(table->cellAtIndex(i), before[i]) << i;
}

TEST_F(NoloTableViewTest, RemovingTheLastRowTakesItsCellAway) {
    source.count = 3;
    NoloTableView* table = makeTable();
    source.count = 2;
    // Index 2 equals the new count; removal accepts it because the source has already dropped the
    // row.
    table->removeCellAtIndex(2);
    EXPECT_EQ(table->cellAtIndex(2), nullptr);
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 2u);
    EXPECT_EQ(table->getContentSize().height, 100.f);

    source.count = 1;
    TableCell* second = table->cellAtIndex(1);
    table->removeCellAtIndex(0);
    EXPECT_EQ(table->cellAtIndex(0), second);
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 1u);

    source.count = 0;
    table->removeCellAtIndex(0);
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 0u) << "the only row goes too";
    EXPECT_EQ(table->getContentSize(), Size(0, 0));
}

// ---- fill order ----

TEST_F(NoloTableViewTest, SettingTheFillOrder) {
    source.count = 20;
    NoloTableView* table = makeTable();
    int counts = source.countCalls;
    int recycles = delegate.recycles;
    table->setVerticalFillOrder(NoloTableView::kFillTopDown);
    EXPECT_EQ(source.countCalls, counts) << "the present order does nothing";
    EXPECT_EQ(delegate.recycles, recycles);
    table->setVerticalFillOrder(NoloTableView::kFillBottomUp);
    EXPECT_GT(delegate.recycles, recycles) << "the other order reloads the shown cells";
    EXPECT_NE(table->cellAtIndex(19), nullptr);
    table->setVerticalFillOrder(NoloTableView::kFillTopDown);

    source.count = 0;
    table->reloadData();
    // Taken after the reload, which asks for the count itself.
    counts = source.countCalls;
    table->setVerticalFillOrder(NoloTableView::kFillBottomUp);
    EXPECT_EQ(table->getVerticalFillOrder(), NoloTableView::kFillBottomUp);
    EXPECT_EQ(source.countCalls, counts) << "an empty table only stores the order";
}

// ---- scrollToIndex ----

TEST_F(NoloTableViewTest, ScrollToIndexBringsAColumnIntoViewOnAHorizontalTable) {
    source.count = 20;
    source.fixed = Size(100, 300);
    NoloTableView* table = makeTable();
    table->setDirection(NoloScrollView::kDirectionHorizontal);
    table->reloadData();
    ASSERT_EQ(table->getContentSize(), Size(2000, 300));
    ASSERT_EQ(table->getContentOffset(), Point(0, 0));

    table->scrollToIndex(5);  // 500..600, beyond the right edge
    // Column 5 ends at 600, so x = 300 - 600 = -300 sets its right edge at the view's.
    EXPECT_EQ(table->getContentOffset(), Point(-300, 0));
    table->scrollToIndex(1);  // 100..200, beyond the left edge
    // Column 1 starts at 100, so x = -100 sets its left edge at the view's; column 2 at 200..300
    // then fits in 100..400 and nothing moves.
    EXPECT_EQ(table->getContentOffset(), Point(-100, 0));
    table->scrollToIndex(2);  // in view
    EXPECT_EQ(table->getContentOffset(), Point(-100, 0));
    EXPECT_NE(table->cellAtIndex(3), nullptr);
}

// Rows wider than the view: the formula moves x to bring a row's edge into
// view, and only x.
TEST_F(NoloTableViewTest, ScrollToIndexLeavesYAloneOnAVerticalTable) {
    const float viewWidth = 300.f, rowWidth = 500.f;
    source.count = 100;
    source.fixed = Size(rowWidth, 50);
    NoloTableView* table = makeTable();
    table->setTailBounceWidth(rowWidth);  // the container may stand left of the view
    Point offset = table->getContentOffset() + Point(0, 500);
    table->setContentOffset(offset);
    ASSERT_EQ(table->getContentOffset(), offset);
    table->scrollToIndex(60);  // its right edge lies past the view's
    // x becomes 300 - 500 = -200 although row 60 starts 3000 below the content's top, well out of
    // the view at 500..800; y stays.
    EXPECT_EQ(table->getContentOffset(), Point(viewWidth - rowWidth, offset.y));
    table->scrollToIndex(0);  // now its left edge lies left of the view's
    // At x = -200 the row's left edge is 200 outside the view, so x returns to 0, its value
    // before.
    EXPECT_EQ(table->getContentOffset(), offset);
}

// ---- registration ----

TEST_F(NoloTableViewTest, InGameModeTheTableKeepsTouchesFromMenusInItsCells) {
    AppDelegate app;  // the game's application object answers game mode
    struct Counter : Object {
        void hit(Object*) { ++hits; }
        int hits = 0;
    } counter;
    source.count = 10;
    source.reuse = false;
    // The lambda and the menu items refer to `counter` on the stack, so no cell may be made or
    // tapped once this body ends.
    source.decorate = [&counter](TableCell* cell) {
        MenuItem* item = MenuItem::create(&counter, selMenu(&Counter::hit));
        // The item covers the whole 300 x 50 cell from its corner, so a tap on the row would hit
        // it if the menu got the touch.
        item->setContentSize(Size(300, 50));
        item->setAnchorPoint(Point(0, 0));
        Menu* menu = Menu::createWithItem(item);
        menu->setPosition(0, 0);
        cell->addChild(menu);
    };
    NoloTableView* table = makeTable();
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    // Lower numbers are served first; the table's has to come before the menus' -128.
    EXPECT_EQ(dispatcher->getPriority(static_cast<TouchDelegate*>(table)), NoloTableView::kGamePriority);

    touch.tap({250, 340});
    EXPECT_EQ(counter.hits, 0) << "the menu at -128 never sees it";
    EXPECT_EQ(delegate.events.back(), "touched 1");

    // A hidden table swallows nothing.
    Catcher* behind = Catcher::create(-100);
    scene->addChild(behind);
    table->setVisible(false);
    touch.tap({250, 340});
    // At -100 the catcher comes after the table and the menus, so a count of 1 shows that neither
    // kept the touch.
    EXPECT_EQ(behind->began, 1);
}

TEST_F(NoloTableViewTest, OutsideGameModeTheTableRegistersLikeAScrollView) {
    GameModeApp app(false);
    source.count = 10;
    NoloTableView* table = makeTable();
    // Priority 1 comes after the table's 0, so this layer gets the touch just when the table lets
    // it pass.
    Catcher* behind = Catcher::create(1);
    scene->addChild(behind);
    FrameDriver::frame();
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    EXPECT_EQ(dispatcher->getPriority(static_cast<TouchDelegate*>(table)), 0);
    touch.tap({250, 340});
    EXPECT_EQ(delegate.events.back(), "touched 1");
    EXPECT_EQ(behind->began, 1) << "the table does not swallow";
}
