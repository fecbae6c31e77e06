#pragma once

#include <string>

// Listener of the Facebook manager. Interim: the answers the game activity's
// callbacks lead to so far and the photo post; the full interface replaces it.
class FBDelegate {
public:
    virtual void fbLoginCallback(bool /*ok*/, const std::string& /*error*/) {}
    virtual void fbPostWallCompleted(bool /*ok*/) {}
    virtual void fbPostPhotoComplted(bool /*ok*/) {}

protected:
    ~FBDelegate() = default;
};
