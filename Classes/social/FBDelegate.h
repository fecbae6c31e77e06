#pragma once

#include <string>

#include "FacebookUser.h"

// Listener of the Facebook manager. Interim: the answers the game activity's
// callbacks lead to so far and the photo post; the full interface replaces it.
class FBDelegate {
public:
    virtual void fbLoginCallback(bool /*ok*/, const std::string& /*error*/) {}
    virtual void fbPostWallCompleted(bool /*ok*/) {}
    virtual void fbPostPhotoComplted(bool /*ok*/) {}
    virtual void fbUserDetailCallback(bool /*ok*/, FacebookUser /*user*/) {}
    virtual void fbPlayerRegisterFail() {}
    // A friend's picture has arrived. Interim: the manager does not send it.
    virtual void fbFetchedNewPhoto(const char* /*fbId*/) {}

protected:
    ~FBDelegate() = default;
};
