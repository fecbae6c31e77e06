#pragma once

#include <string>

#include "FacebookUser.h"

// Listener of the Facebook manager; every answer is empty by default. The
// manager sends the log-in result, the user detail, the end of a friends
// answer and the wall-post result; the others belong to features this build
// does not send (app requests, gifts, invitations, photos).
class FBDelegate {
public:
    virtual void fbFetchedNewPhoto(const char* /*fbId*/) {}
    virtual void fbLoginCallback(bool /*ok*/, const std::string& /*error*/) {}
    // A copy of the current player's record.
    virtual void fbUserDetailCallback(bool /*ok*/, FacebookUser /*user*/) {}
    virtual void fbGetFriendListFinished() {}
    virtual void fbFetchedNewRequest() {}
    virtual void fbFetchedScores() {}
    virtual void fbIncomingRequest(int /*count*/) {}
    virtual void fbSendInviteCompleted(const char* /*fbId*/) {}
    virtual void fbSendGiftCompleted(const char* /*fbId*/) {}
    virtual void fbSendHelpCompleted(const char* /*fbId*/) {}
    virtual void fbPostWallCompleted(bool /*ok*/) {}
    virtual void fbPostPhotoComplted(bool /*ok*/) {}
    virtual void fbPlayerRegisterFail() {}
    virtual void fbInviteFriendsWithInviteIdsResult(bool /*ok*/, const char* /*text*/) {}
    virtual void fbInviteFriendsResult(bool /*ok*/, const char* /*text*/) {}

protected:
    ~FBDelegate() = default;
};
