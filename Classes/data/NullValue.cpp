/*
 * Makes autoreleased JSON null markers; a caller keeping one must retain it.
 */
#include "NullValue.h"

NullValue* NullValue::create() {
    auto* n = new NullValue();
    n->autorelease();
    return n;
}
