#include "FBFriendInviteCell.h"

FBFriendInviteCell* FBFriendInviteCell::create() {
    return engine::createAutoreleased<FBFriendInviteCell>();
}
