/*
 * Pairs an integer and a floating view of one number, both set at creation.
 */
#include "BoxedNumber.h"

#include <climits>
#include <cmath>

BoxedNumber* BoxedNumber::create(int value) {
    auto* n = new BoxedNumber(value, static_cast<double>(value));
    n->autorelease();
    return n;
}

BoxedNumber* BoxedNumber::createWithDouble(double value) {
    auto* n = new BoxedNumber(truncateToInt(value), value);
    n->autorelease();
    return n;
}

int BoxedNumber::truncateToInt(double value) {
    // A plain cast is undefined outside the int range; clamp first.
    if (std::isnan(value)) return 0;
    // Both bounds are exact as doubles: 3e9 gives INT_MAX, while -2.7 reaches the cast and gives
    // -2.
    if (value >= 2147483647.0) return INT_MAX;
    if (value <= -2147483648.0) return INT_MIN;
    return static_cast<int>(value);
}
