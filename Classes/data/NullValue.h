#pragma once

#include "engine/base/Object.h"

// JSON null in a data tree; holds nothing.
class NullValue : public engine::Object {
public:
    static NullValue* create();

protected:
    NullValue() = default;
};
