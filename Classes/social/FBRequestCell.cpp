#include "FBRequestCell.h"

FBRequestCell* FBRequestCell::create() {
    return engine::createAutoreleased<FBRequestCell>();
}
