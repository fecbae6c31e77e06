/*
 * Gives typed access to a stage cell that is itself a dictionary of boxed numbers. Getters and
 * setters pass through four small helpers, so the cell has no second copy of its values to keep in
 * step. Reading never adds a key; defaults live only in the getters.
 */
#include "MapData.h"

#include "BoxedNumber.h"

using namespace engine;

MapData* MapData::create() {
    // Autoreleased, so a caller that keeps the cell must retain it.
    auto* cell = new MapData();
    cell->autorelease();
    return cell;
}

int MapData::intFor(const char* key, int absent) const {
    // The cast gives null both for an absent key and for a value of another kind, such as a
    // string, so both read as the default.
    auto* number = dynamic_cast<BoxedNumber*>(objectForKey(key));
    return number ? number->getIntValue() : absent;
}

float MapData::floatFor(const char* key, float absent) const {
    auto* number = dynamic_cast<BoxedNumber*>(objectForKey(key));
    return number ? number->getFloatValue() : absent;
}

void MapData::setInt(const char* key, int value) {
    setObject(BoxedNumber::create(value), key);
}

void MapData::setFloat(const char* key, float value) {
    // Widening float to double is exact, so getFloatValue can give back the same float.
    setObject(BoxedNumber::createWithDouble(static_cast<double>(value)), key);
}

// Tells a stored value from a default: getDelay() gives 0 either way, but this is true only when a
// number is present.
bool MapData::hasNumber(const std::string& key) const {
    return dynamic_cast<BoxedNumber*>(objectForKey(key)) != nullptr;
}

int MapData::getType() const {
    return intFor(kType, OBJ_NONE);
}
void MapData::setType(int type) {
    setInt(kType, type);
}

float MapData::getRotationSpeed() const {
    return floatFor(kRotationSpeed, 1.f);
}
void MapData::setRotationSpeed(float speed) {
    setFloat(kRotationSpeed, speed);
}

float MapData::getDelay() const {
    return floatFor(kDelay, 0.f);
}
void MapData::setDelay(float seconds) {
    setFloat(kDelay, seconds);
}

float MapData::getEffectiveTime() const {
    return floatFor(kEffectiveTime, 10.f);
}
void MapData::setEffectiveTime(float seconds) {
    setFloat(kEffectiveTime, seconds);
}

float MapData::getRocketFireWeightFactor() const {
    return floatFor(kRocketFireFactor, 1.f);
}
void MapData::setRocketFireWeightFactor(float factor) {
    setFloat(kRocketFireFactor, factor);
}

float MapData::getInterval() const {
    return floatFor(kInterval, 1.f);
}
void MapData::setInterval(float seconds) {
    setFloat(kInterval, seconds);
}

int MapData::getFiredirection() const {
    return intFor(kFireDirection, FIRE_UP);
}
void MapData::setFiredirection(int direction) {
    setInt(kFireDirection, direction);
}

MapData::GridPoint MapData::getStartPoint() const {
    // Row and column default separately, so a cell holding only row 4 reads as (4, 0).
    return GridPoint(intFor(kStartPointRow, 0), intFor(kStartPointCol, 0));
}

void MapData::setStartPoint(const GridPoint& point) {
    setInt(kStartPointRow, point.first);
    setInt(kStartPointCol, point.second);
}

MapData::GridPoint MapData::getEndPoint() const {
    return GridPoint(intFor(kEndPointRow, 0), intFor(kEndPointCol, 0));
}

void MapData::setEndPoint(const GridPoint& point) {
    setInt(kEndPointRow, point.first);
    setInt(kEndPointCol, point.second);
}
