#include "FBFriendAskCell.h"

FBFriendAskCell* FBFriendAskCell::create() {
    return engine::createAutoreleased<FBFriendAskCell>();
}
