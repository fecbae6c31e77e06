/*
 * Gives each row the size from cellSizeForTable, a default Size unless a source overrides either
 * method.
 */
#include "NoloTableViewDataSource.h"

NoloTableViewDataSource::~NoloTableViewDataSource() = default;

engine::Size NoloTableViewDataSource::tableCellSizeForIndex(NoloTableView* table, unsigned) {
    return cellSizeForTable(table);
}

engine::Size NoloTableViewDataSource::cellSizeForTable(NoloTableView*) {
    return engine::Size();
}
