#pragma once

#include <string>

#include "PlayerAPIDelegate.h"
#include "engine/base/Object.h"

// The player-server client. Interim: the singleton, its listener, and a
// session that is never logged in, so a save with upload stays local, until
// the full client takes its place.
class PlayerAPIManager : public engine::Object {
public:
    static PlayerAPIManager* sharedManager();
    void setDelegate(PlayerAPIDelegate* delegate) { mDelegate = delegate; }
    PlayerAPIDelegate* getDelegate() const { return mDelegate; }

    // Interim: no session yet.
    bool isLoggedIn() { return false; }
    // Interim: nothing is sent while there is no session.
    void saveUserData() {}
    // Interim: no server answers yet, so every counter is its base of 0.
    int getCounter(const std::string&) { return 0; }

private:
    PlayerAPIManager() = default;
    PlayerAPIDelegate* mDelegate = nullptr;
};
