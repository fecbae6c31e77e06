/*
 * Makes highlighting and recycling optional for listeners: these callbacks do nothing unless
 * overridden, while tableCellTouched must be supplied.
 */
#include "NoloTableViewDelegate.h"

NoloTableViewDelegate::~NoloTableViewDelegate() = default;

void NoloTableViewDelegate::tableCellHighlight(NoloTableView*, engine::TableCell*) {}
void NoloTableViewDelegate::tableCellUnhighlight(NoloTableView*, engine::TableCell*) {}
void NoloTableViewDelegate::tableCellWillRecycle(NoloTableView*, engine::TableCell*) {}
