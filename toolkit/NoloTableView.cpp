/*
 * Keeps cells in the container for the rows in view and recycles the rest. Layout comes first: row
 * starts are summed into mCellPositions, the content is sized from the last sum, and
 * scrollViewDidScroll then finds the first and last row in view by binary search over those sums.
 * Cells outside that range go to mCellsFreed before missing rows are requested, so one pass can
 * reuse them. mCellsUsed, sorted by index, and mShownIndices describe the same cells and have to
 * change together. Touches run through the scroll view as well, and a drag drops the touched row
 * before it can count as a tap.
 */
#include "NoloTableView.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"

using engine::Node;
using engine::Point;
using engine::Rect;
using engine::Size;
using engine::TableCell;
using engine::Touch;

namespace {
constexpr const char* kTag = "NoloTableView";

// Compares a cell with a bare index for std::lower_bound, which gives right answers only while
// mCellsUsed stays sorted by index.
bool byIndex(const TableCell* a, unsigned idx) {
    return a->getIndex() < idx;
}
}  // namespace

// ---- creation ----

NoloTableView* NoloTableView::create(NoloTableViewDataSource* dataSource, const Size& size) {
    return create(dataSource, size, nullptr);
}

// The data source is set after init, so init itself sees a table of no rows. Positions are
// computed before the content size, which reads their last entry. A failed init deletes the table
// directly, because it has not been autoreleased yet.
NoloTableView* NoloTableView::create(NoloTableViewDataSource* dataSource, const Size& size, Node* container) {
    auto* table = new NoloTableView();
    if (!table->initWithViewSize(size, container)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    table->dataSource = dataSource;
    table->_updateCellPositions();
    table->_updateContentSize();
    return table;
}

NoloTableView::NoloTableView() = default;

NoloTableView::~NoloTableView() = default;

// The table becomes its own scroll delegate, which is how offset changes reach
// scrollViewDidScroll. Outside listeners belong in tableDelegate; replacing the delegate set here
// would stop cells from being recycled and filled.
bool NoloTableView::initWithViewSize(const Size& size, Node* container) {
    if (!NoloScrollView::initWithViewSize(size, container)) return false;
    mCellsUsed.clear();
    mCellsFreed.clear();
    mShownIndices.clear();
    mVerticalFillOrder = kFillBottomUp;
    setDirection(kDirectionVertical);
    setDelegate(this);
    return true;
}

// Asked of the source on each call and not stored, so between a change in the source and the next
// layout it can differ from the rows in mCellPositions. Without a source the table counts as
// empty.
unsigned NoloTableView::cellCount() {
    return dataSource ? dataSource->numberOfCellsInTableView(this) : 0;
}

// ---- layout ----

void NoloTableView::_updateCellPositions() {
    unsigned n = cellCount();
    // One entry more than there are rows: entry i is where row i starts and entry n is the total
    // length. Rows 40, 60 and 50 high give 0, 40, 100, 150. An empty table still keeps one entry,
    // so back() stays valid.
    mCellPositions.resize(static_cast<std::size_t>(n) + 1, 0.f);
    if (n == 0) return;
    float sum = 0.f;
    for (unsigned i = 0; i < n; ++i) {
        mCellPositions[i] = sum;
        Size size = dataSource->tableCellSizeForIndex(this, i);
        sum += mDirection == kDirectionHorizontal ? size.width : size.height;
    }
    mCellPositions[n] = sum;
}

// Along the scroll direction the content is as long as all rows together; across it, it takes the
// view's size. Call it after _updateCellPositions, whose last sum it uses.
void NoloTableView::_updateContentSize() {
    Size size;
    if (cellCount() > 0) {
        float total = mCellPositions.back();
        size = mDirection == kDirectionHorizontal ? Size(total, mViewSize.height) : Size(mViewSize.width, total);
    }
    setContentSize(size);
    // The offset is reset only when the direction differs from that of the last layout, so
    // inserting or removing a row keeps the scroll position. reloadData sets mOldDirection to -1
    // to force the reset.
    if (mOldDirection != mDirection) {
        if (mDirection == kDirectionHorizontal)
            setContentOffset(Point(0, 0));
        else
            setContentOffset(Point(0, minContainerOffset().y));
        mOldDirection = mDirection;
    }
}

// Distance from row 0 along the scroll axis, before the fill order is applied.
Point NoloTableView::__offsetFromIndex(unsigned idx) const {
    // Rows laid out before the source grew have no position yet: they sit at
    // the end.
    float position = idx < mCellPositions.size() ? mCellPositions[idx] : mCellPositions.back();
    return mDirection == kDirectionHorizontal ? Point(position, 0) : Point(0, position);
}

// A cell's position is its lower left corner, so filling from the top mirrors the row start and
// also takes off the cell's height. In content 150 high, row 0 with height 40 lands at 150 - 0 -
// 40 = 110. The content size must be up to date before this is called.
Point NoloTableView::_offsetFromIndex(unsigned idx) {
    Point offset = __offsetFromIndex(idx);
    if (mVerticalFillOrder == kFillTopDown) {
        Size cellSize = dataSource ? dataSource->tableCellSizeForIndex(this, idx) : Size();
        offset.y = mContainer->getContentSize().height - offset.y - cellSize.height;
    }
    return offset;
}

// Binary search for the row whose span holds the offset, both ends included. With starts 0, 40,
// 100, 150, an offset of 70 gives row 1, -5 gives row 0 and 200 gives -1. The row count is capped
// by the laid-out rows because each step also reads the entry after mid.
long long NoloTableView::__indexFromOffset(Point offset) {
    // Signed bounds: an empty table has no row to find, and a value before
    // the first row ends with low = 0 instead of wrapping.
    long long rows = std::min<long long>(cellCount(), static_cast<long long>(mCellPositions.size()) - 1);
    if (rows <= 0) return -1;
    float search = mDirection == kDirectionHorizontal ? offset.x : offset.y;
    long long low = 0;
    long long high = rows - 1;
    while (high >= low) {
        long long mid = low + (high - low) / 2;
        float start = mCellPositions[static_cast<std::size_t>(mid)];
        float end = mCellPositions[static_cast<std::size_t>(mid) + 1];
        if (search >= start && search <= end) return mid;
        if (search < start)
            high = mid - 1;
        else
            low = mid + 1;
    }
    return low <= 0 ? 0 : -1;
}

unsigned NoloTableView::_indexFromOffset(Point offset) {
    unsigned count = cellCount();
    // A point is mirrored without taking off a cell height, unlike a corner in _offsetFromIndex.
    // In content 150 high, y = 130 becomes 20, which lies in row 0 when that row is 40 high.
    if (mVerticalFillOrder == kFillTopDown) offset.y = mContainer->getContentSize().height - offset.y;
    long long index = __indexFromOffset(offset);
    if (index == -1) return TableCell::kInvalidIndex;
    index = std::max(0LL, index);
    if (index > static_cast<long long>(count) - 1) return TableCell::kInvalidIndex;
    return static_cast<unsigned>(index);
}

// ---- cells ----

std::size_t NoloTableView::usedPosition(const TableCell* cell) const {
    // The binary search finds the first cell with this index and the loop compares pointers among
    // equal indices. The plain search after it covers a cell the sorted lookup misses. An absent
    // cell yields the size of mCellsUsed, so callers must check before erasing.
    auto it = std::lower_bound(mCellsUsed.begin(), mCellsUsed.end(), cell->getIndex(), byIndex);
    for (; it != mCellsUsed.end() && (*it)->getIndex() == cell->getIndex(); ++it)
        if (*it == cell) return static_cast<std::size_t>(it - mCellsUsed.begin());
    auto found = std::find(mCellsUsed.begin(), mCellsUsed.end(), cell);
    return static_cast<std::size_t>(found - mCellsUsed.begin());
}

// Needed after shown cells are renumbered, since the set holds copies of the old indices.
void NoloTableView::rebuildShownIndices() {
    mShownIndices.clear();
    for (TableCell* cell : mCellsUsed)
        mShownIndices.insert(cell->getIndex());
}

// Run after the positions and content size are renewed. With filling from the top, a new content
// height moves every shown cell, even those before the changed row.
void NoloTableView::placeShownCells() {
    for (TableCell* cell : mCellsUsed)
        _setIndexForCell(cell->getIndex(), cell);
}

// The anchor at (0, 0) makes the position mean the lower left corner that _offsetFromIndex
// computes. Call this before _addCellIfNecessary, which sorts the cell in by the index set here.
void NoloTableView::_setIndexForCell(unsigned idx, TableCell* cell) {
    cell->setAnchorPoint(Point(0, 0));
    cell->setPosition(_offsetFromIndex(idx));
    cell->setIndex(idx);
}

// Inserting at the upper bound keeps mCellsUsed sorted, with a cell of an equal index placed after
// those already there. A cell that is already in the container is not added again.
void NoloTableView::_addCellIfNecessary(TableCell* cell) {
    if (cell->getParent() != mContainer) mContainer->addChild(cell);
    auto it = std::upper_bound(mCellsUsed.begin(), mCellsUsed.end(), cell->getIndex(),
                               [](unsigned idx, const TableCell* c) { return idx < c->getIndex(); });
    mCellsUsed.insert(it, engine::Ref<TableCell>(cell));
    mShownIndices.insert(cell->getIndex());
}

void NoloTableView::_moveCellOutOfSight(TableCell* cell) {
    // Keeps the cell alive through the delegate's callback and the erase, whatever happens to the
    // other references.
    engine::Ref<TableCell> keep(cell);
    if (tableDelegate) tableDelegate->tableCellWillRecycle(this, cell);
    mCellsFreed.emplace_back(cell);
    // The lookup and the erase from mShownIndices both read the cell's index, so they come before
    // reset and do not depend on what it does to the index.
    std::size_t pos = usedPosition(cell);
    if (pos < mCellsUsed.size()) mCellsUsed.erase(mCellsUsed.begin() + static_cast<std::ptrdiff_t>(pos));
    mShownIndices.erase(cell->getIndex());
    cell->reset();
    if (cell->getParent() == mContainer) mContainer->removeChild(cell, true);
}

// With an empty queue the caller gets null and has to make a new cell. The retain comes before
// pop_front, which gives up the queue's reference and could otherwise free the cell being
// returned.
TableCell* NoloTableView::dequeueCell() {
    if (mCellsFreed.empty()) return nullptr;
    TableCell* cell = mCellsFreed.front();
    // Handed out autoreleased, as a newly made cell is.
    cell->retain();
    cell->autorelease();
    mCellsFreed.pop_front();
    return cell;
}

TableCell* NoloTableView::cellAtIndex(unsigned idx) const {
    if (mShownIndices.find(idx) == mShownIndices.end()) return nullptr;
    auto it = std::lower_bound(mCellsUsed.begin(), mCellsUsed.end(), idx, byIndex);
    return it != mCellsUsed.end() && (*it)->getIndex() == idx ? it->get() : nullptr;
}

void NoloTableView::updateCellAtIndex(unsigned idx) {
    if (idx == TableCell::kInvalidIndex) return;
    unsigned n = cellCount();
    if (n == 0 || idx >= n) return;
    // The old cell is recycled before the source is asked, so the source can draw it from the
    // queue again. If the source then returns null, the row stays without a cell and is requested
    // again by a later visible-range step that covers it.
    if (TableCell* shown = cellAtIndex(idx)) _moveCellOutOfSight(shown);
    TableCell* cell = dataSource->tableCellAtIndex(this, idx);
    if (!cell) {
        engine::log(engine::LogLevel::Warn, kTag, "no cell for row %u", idx);
        return;
    }
    _setIndexForCell(idx, cell);
    _addCellIfNecessary(cell);
}

// The count already includes the new row, so idx = n - 1 appends.
void NoloTableView::insertCellAtIndex(unsigned idx) {
    if (idx == TableCell::kInvalidIndex) return;
    unsigned n = cellCount();
    if (n == 0 || idx >= n) return;
    if (TableCell* shown = cellAtIndex(idx)) {
        // Cells from the inserted row on move up by one to free the index: with 3, 4, 5 shown,
        // inserting at 4 leaves 3, 5, 6 and the new cell takes 4. The sort order survives because
        // the whole tail shifts.
        for (std::size_t i = usedPosition(shown); i < mCellsUsed.size(); ++i)
            mCellsUsed[i]->setIndex(mCellsUsed[i]->getIndex() + 1);
        rebuildShownIndices();
    }
    if (TableCell* cell = dataSource->tableCellAtIndex(this, idx)) {
        _setIndexForCell(idx, cell);
        _addCellIfNecessary(cell);
    } else {
        engine::log(engine::LogLevel::Warn, kTag, "no cell for row %u", idx);
    }
    // The new cell was placed with the old row starts, so that position is provisional. Positions,
    // then content size, then placement: each step uses the result of the one before.
    _updateCellPositions();
    _updateContentSize();
    placeShownCells();
}

void NoloTableView::removeCellAtIndex(unsigned idx) {
    if (idx == TableCell::kInvalidIndex) return;
    // The source has already dropped the row, so rows 0..n were valid.
    if (idx > cellCount()) return;
    TableCell* cell = cellAtIndex(idx);
    if (!cell) return;
    // Taken before the cell is recycled. After the erase the same position holds the next cell,
    // where renumbering starts: removing 4 from 3, 4, 5 leaves 3, 5, which becomes 3, 4.
    std::size_t pos = usedPosition(cell);
    _moveCellOutOfSight(cell);
    for (std::size_t i = pos; i < mCellsUsed.size(); ++i)
        mCellsUsed[i]->setIndex(mCellsUsed[i]->getIndex() - 1);
    rebuildShownIndices();
    _updateCellPositions();
    _updateContentSize();
    placeShownCells();
}

void NoloTableView::reloadData() {
    mOldDirection = -1;
    std::vector<engine::Ref<TableCell>> used;
    // Swapped into a local list, so a delegate called in the loop finds mCellsUsed empty and
    // cannot disturb the iteration.
    used.swap(mCellsUsed);
    for (engine::Ref<TableCell>& shown : used) {
        // The plain pointer is taken first because shown gives its reference to the queue below;
        // from then on the queue keeps the cell alive.
        TableCell* cell = shown;
        if (tableDelegate) tableDelegate->tableCellWillRecycle(this, cell);
        mCellsFreed.push_back(std::move(shown));  // the reference moves with it
        cell->reset();
        if (cell->getParent() == mContainer) mContainer->removeChild(cell, true);
    }
    mShownIndices.clear();
    _updateCellPositions();
    _updateContentSize();
    // Fills the visible rows even if the layout left the offset unchanged. The table's delegate is
    // told of a scroll here too.
    if (cellCount() > 0) scrollViewDidScroll(this);
}

void NoloTableView::setVerticalFillOrder(int order) {
    if (mVerticalFillOrder == order) return;
    mVerticalFillOrder = order;
    // With no cells shown there is nothing to move; the next placement uses the new order.
    if (!mCellsUsed.empty()) reloadData();
}

// The view covers x from -c.x to viewW - c.x in the content. With a view 300 wide at offset 0, a
// row at 400 that is 100 wide ends at 500, so the offset becomes -(400 - 200) = -200 and the row
// meets the right edge. A row fully in view changes nothing.
void NoloTableView::scrollToIndex(unsigned idx) {
    if (idx >= cellCount()) return;
    Point p = _offsetFromIndex(idx);
    float w = dataSource->tableCellSizeForIndex(this, idx).width;
    Point c = getContentOffset();
    float viewW = mViewSize.width;
    if (p.x < -c.x)
        setContentOffset(Point(-p.x, c.y));
    else if (p.x + w > viewW - c.x)
        setContentOffset(Point(-(p.x - (viewW - w)), c.y));
}

// ---- visible range ----

void NoloTableView::scrollViewDidScroll(NoloScrollView*) {
    unsigned n = cellCount();
    if (n == 0) return;
    if (tableDelegate) tableDelegate->scrollViewDidScroll(this);

    unsigned maxIdx = n - 1;
    // The view's size in the container's own units: at scale 2, a view 300 high spans 150.
    float viewH = mViewSize.height / mContainer->getScaleY();
    float viewW = mViewSize.width / mContainer->getScaleX();
    // The negated offset is the view's lower left corner in the content. Filling from the top
    // starts at the upper edge and ends at the lower one; filling from the bottom does the
    // reverse. For ten rows of 100, a view of 300 and offset -700, the upper edge 1000 mirrors to
    // 0 and the lower edge 700 to 300, giving rows 0 to 2.
    Point offset = -getContentOffset();
    if (mVerticalFillOrder == kFillTopDown) offset.y += viewH;
    unsigned startIdx = _indexFromOffset(offset);
    // An edge past the last row has no index, so the last row stands in for it. An edge before the
    // first row already came back as 0.
    if (startIdx == TableCell::kInvalidIndex) startIdx = maxIdx;

    if (mVerticalFillOrder == kFillTopDown)
        offset.y -= viewH;
    else
        offset.y += viewH;
    offset.x += viewW;
    unsigned endIdx = _indexFromOffset(offset);
    if (endIdx == TableCell::kInvalidIndex) endIdx = maxIdx;

    // Since mCellsUsed is sorted, cells out of range sit at its two ends, and each loop can stop
    // at the first cell that is still wanted.
    while (!mCellsUsed.empty() && mCellsUsed.front()->getIndex() < startIdx)
        _moveCellOutOfSight(mCellsUsed.front());
    while (!mCellsUsed.empty()) {
        unsigned last = mCellsUsed.back()->getIndex();
        if (last <= endIdx || last > maxIdx) break;
        _moveCellOutOfSight(mCellsUsed.back());
    }
    // Rows that stayed in view keep their cells untouched; only missing ones are requested.
    for (unsigned i = startIdx; i <= endIdx && i <= maxIdx; ++i)
        if (mShownIndices.find(i) == mShownIndices.end()) updateCellAtIndex(i);
}

// ---- touches ----

void NoloTableView::setTouchedCell(TableCell* cell) {
    mTouchedCell = cell;
}

void NoloTableView::registerWithTouchDispatcher() {
    engine::Application* app = engine::Application::getInstance();
    if (app && app->isGameMode())
        engine::Director::getInstance()->getTouchDispatcher()->addOneByOneDelegate(this, kGamePriority, true);
    else
        NoloScrollView::registerWithTouchDispatcher();
}

bool NoloTableView::touchBegan(Touch* touch) {
    if (!isVisibleInTree()) return false;
    // A delegate callback may drop the last outside reference to the table; this one keeps it
    // alive until the method returns.
    engine::Ref<NoloTableView> keep(this);
    // A touch the scroll view refuses (say a second finger during a drag)
    // must not take over the touched row.
    if (!NoloScrollView::touchBegan(touch)) return false;
    // Only a single finger picks a row. A further finger lets go of the row and removes its
    // highlight, so a gesture with two fingers does not end as a tap.
    if (mTouches->count() == 1) {
        unsigned index = _indexFromOffset(mContainer->convertTouchToNodeSpace(touch));
        setTouchedCell(index == TableCell::kInvalidIndex ? nullptr : cellAtIndex(index));
        if (mTouchedCell && tableDelegate) tableDelegate->tableCellHighlight(this, mTouchedCell);
    } else if (mTouchedCell) {
        if (tableDelegate) tableDelegate->tableCellUnhighlight(this, mTouchedCell);
        setTouchedCell(nullptr);
    }
    return true;
}

void NoloTableView::touchMoved(Touch* touch) {
    engine::Ref<NoloTableView> keep(this);
    // The scroll view goes first because the mTouchMoved flag tested next comes from it. Once the
    // row is dropped here, touchEnded has nothing to report.
    NoloScrollView::touchMoved(touch);
    if (mTouchedCell && mTouchMoved) {
        if (tableDelegate) tableDelegate->tableCellUnhighlight(this, mTouchedCell);
        setTouchedCell(nullptr);
    }
}

void NoloTableView::touchEnded(Touch* touch) {
    engine::Ref<NoloTableView> keep(this);
    if (mTouchedCell) {
        // The row is let go before any callback runs, so a delegate that reloads the table finds
        // no touched row. The local reference keeps the cell valid for both calls.
        engine::Ref<TableCell> cell(mTouchedCell);
        setTouchedCell(nullptr);
        if (tableDelegate) tableDelegate->tableCellUnhighlight(this, cell.get());
        // Hidden, the touch only lets go of its row.
        if (isVisibleInTree()) {
            // boundingBox is in the parent's coordinates, so the touch is converted to that space,
            // or used as it is without a parent. The release is tested against the table's box,
            // not the cell's.
            Point p = getParent() ? getParent()->convertTouchToNodeSpace(touch) : touch->getLocation();
            if (boundingBox().containsPoint(p) && tableDelegate) tableDelegate->tableCellTouched(this, cell.get());
        }
    }
    NoloScrollView::touchEnded(touch);
}

void NoloTableView::touchCancelled(Touch* touch) {
    engine::Ref<NoloTableView> keep(this);
    NoloScrollView::touchCancelled(touch);
    // A cancelled touch ends the highlight but is not reported as a tap.
    if (mTouchedCell) {
        engine::Ref<TableCell> cell(mTouchedCell);
        setTouchedCell(nullptr);
        if (tableDelegate) tableDelegate->tableCellUnhighlight(this, cell.get());
    }
}
