#pragma once

#include "engine/base/Geometry.h"
#include "engine/ui/TableCell.h"

class NoloTableView;

// Supplies a table view's cells and their sizes. Cell sizes are asked again
// whenever the table lays its rows out (create, reload, insert, remove).
class NoloTableViewDataSource {
public:
    virtual ~NoloTableViewDataSource();
    // The size of one row; by default every row has cellSizeForTable's size.
    virtual engine::Size tableCellSizeForIndex(NoloTableView* table, unsigned idx);
    virtual engine::Size cellSizeForTable(NoloTableView* table);
    // The cell for a row: normally table->dequeueCell() refilled, else a new
    // one. The table places and shows it.
    virtual engine::TableCell* tableCellAtIndex(NoloTableView* table, unsigned idx) = 0;
    virtual unsigned numberOfCellsInTableView(NoloTableView* table) = 0;
};
