#pragma once

#include "engine/base/Object.h"

// A number in a data tree, with an integer and a floating view. Made from an
// integer, both views hold it; made from a floating value, the integer view is
// that value truncated toward zero and clamped to the 32-bit range (NaN gives
// 0). JSON numbers are made from their floating value.
class BoxedNumber : public engine::Object {
public:
    static BoxedNumber* create(int value);
    static BoxedNumber* createWithDouble(double value);

    int getIntValue() const { return mIntValue; }
    double getDoubleValue() const { return mDoubleValue; }
    float getFloatValue() const { return static_cast<float>(mDoubleValue); }

    // The integer view of a floating value.
    static int truncateToInt(double value);

protected:
    BoxedNumber(int i, double d) : mIntValue(i), mDoubleValue(d) {}

private:
    int mIntValue;
    double mDoubleValue;
};
