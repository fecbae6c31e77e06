#pragma once

#include <deque>
#include <set>
#include <vector>

#include "NoloScrollView.h"
#include "NoloScrollViewDelegate.h"
#include "NoloTableViewDataSource.h"
#include "NoloTableViewDelegate.h"
#include "engine/ui/TableCell.h"

// The list view of the menus: a vertical (by default) scroll view whose
// content is a column of rows from a data source. Only the rows on screen
// have cells; a cell that scrolls away is recycled into a queue that the
// data source draws from through dequeueCell. A tap on a row, never a drag,
// reaches the delegate as tableCellTouched, with highlight and unhighlight
// around it.
//
// Under the application's game mode the table takes touches at -129,
// swallowing, so menus inside its cells (-128) never see a touch that lands
// in the table; screens answer tableCellTouched instead.
class NoloTableView : public NoloScrollView, public NoloScrollViewDelegate {
public:
    static constexpr int kFillTopDown = 0;   // cell 0 at the top of the content
    static constexpr int kFillBottomUp = 1;  // cell 0 at the bottom
    static constexpr int kGamePriority = -129;

    // The cells on screen are asked for before create returns, while
    // tableDelegate is still null: the first layout happens here.
    static NoloTableView* create(NoloTableViewDataSource* dataSource, const engine::Size& size);
    static NoloTableView* create(NoloTableViewDataSource* dataSource, const engine::Size& size,
                                 engine::Node* container);

    NoloTableView();
    ~NoloTableView() override;

    bool initWithViewSize(const engine::Size& size, engine::Node* container);

    // Recycles every shown cell, lays the rows out anew and shows the start
    // of the content (the top of a vertical table); the old scroll position
    // is not kept.
    void reloadData();

    void setVerticalFillOrder(int order);
    int getVerticalFillOrder() const { return mVerticalFillOrder; }

    // The oldest recycled cell, now the caller's (autoreleased), or null.
    engine::TableCell* dequeueCell();
    // The shown cell of a row, or null.
    engine::TableCell* cellAtIndex(unsigned idx) const;
    void updateCellAtIndex(unsigned idx);
    // The data source already counts the new row.
    void insertCellAtIndex(unsigned idx);
    // The data source no longer counts the removed row.
    void removeCellAtIndex(unsigned idx);
    // Brings a row beyond the left or right edge into view (x only).
    void scrollToIndex(unsigned idx);

    // The visible-range step, run on every change of the content offset.
    void scrollViewDidScroll(NoloScrollView* view) override;

    void registerWithTouchDispatcher() override;
    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override;

    // Where a row starts in the container, and which row lies at a point of
    // the container (kInvalidIndex past the last row), under the fill order.
    engine::Point _offsetFromIndex(unsigned idx);
    unsigned _indexFromOffset(engine::Point offset);

    // Not owned; owners may write both directly.
    NoloTableViewDataSource* dataSource = nullptr;
    NoloTableViewDelegate* tableDelegate = nullptr;

protected:
    unsigned cellCount();
    engine::Point __offsetFromIndex(unsigned idx) const;
    long long __indexFromOffset(engine::Point offset);
    void _updateCellPositions();
    void _updateContentSize();
    void _setIndexForCell(unsigned idx, engine::TableCell* cell);
    void _addCellIfNecessary(engine::TableCell* cell);
    void _moveCellOutOfSight(engine::TableCell* cell);
    // Position of the cell in mCellsUsed, or its size when absent.
    std::size_t usedPosition(const engine::TableCell* cell) const;
    void rebuildShownIndices();
    void placeShownCells();
    void setTouchedCell(engine::TableCell* cell);

    engine::Ref<engine::TableCell> mTouchedCell;
    int mVerticalFillOrder = kFillBottomUp;
    std::set<unsigned> mShownIndices;
    std::vector<float> mCellPositions;
    std::vector<engine::Ref<engine::TableCell>> mCellsUsed;  // sorted by index
    std::deque<engine::Ref<engine::TableCell>> mCellsFreed;  // oldest first
    int mOldDirection = -1;
};
