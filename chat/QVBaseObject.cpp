/*
 * Holds the destructor's definition, so the polymorphic flags-word base is anchored here.
 */
#include "QVBaseObject.h"

QVBaseObject::~QVBaseObject() = default;
