/*
 * Creates autoreleased cells and reads their type, which counts when stored as a BoxedNumber.
 */
#include "MapData.h"

#include "BoxedNumber.h"

MapData* MapData::create() {
    auto* cell = new MapData();
    cell->autorelease();
    return cell;
}

int MapData::getType() const {
    auto* type = dynamic_cast<BoxedNumber*>(objectForKey("type"));
    return type ? type->getIntValue() : -1;
}
