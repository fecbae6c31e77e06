#pragma once

#include <string>

// Listener of the Facebook manager. Interim: only the two answers the game
// activity's callbacks lead to so far; the full interface replaces it.
class FBDelegate {
public:
    virtual void fbLoginCallback(bool /*ok*/, const std::string& /*error*/) {}
    virtual void fbPostWallCompleted(bool /*ok*/) {}

protected:
    ~FBDelegate() = default;
};
