#include "FBFriendCell.h"

FBFriendCell* FBFriendCell::create() {
    return engine::createAutoreleased<FBFriendCell>();
}
