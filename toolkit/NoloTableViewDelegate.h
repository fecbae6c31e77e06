#pragma once

#include "NoloScrollViewDelegate.h"
#include "engine/ui/TableCell.h"

class NoloTableView;

// Listener of a table view: its scrolling, taps on rows, highlighting and
// the recycling of cells that leave the screen.
class NoloTableViewDelegate : public NoloScrollViewDelegate {
public:
    ~NoloTableViewDelegate() override;
    // A tap (never a drag) that began and ended on the cell inside the table.
    virtual void tableCellTouched(NoloTableView* table, engine::TableCell* cell) = 0;
    virtual void tableCellHighlight(NoloTableView* table, engine::TableCell* cell);
    virtual void tableCellUnhighlight(NoloTableView* table, engine::TableCell* cell);
    // The cell is about to leave the screen and wait for dequeueCell.
    virtual void tableCellWillRecycle(NoloTableView* table, engine::TableCell* cell);
};
