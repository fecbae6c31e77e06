#pragma once

#include <string>

#include "PlayerAPIDelegate.h"
#include "engine/base/Object.h"

// The player-server client. Interim: the singleton, its listener, the session
// question and the upload of the save data; the full client replaces it.
class PlayerAPIManager : public engine::Object {
public:
    static PlayerAPIManager* sharedManager();
    void setDelegate(PlayerAPIDelegate* delegate) { mDelegate = delegate; }
    PlayerAPIDelegate* getDelegate() const { return mDelegate; }

    // Whether the player-server session is logged in.
    bool isLoggedIn();
    // Sends the whole save tree as the player meta value "player_info"; no
    // answer is awaited. Nothing is sent before the save data is loaded.
    void saveUserData();
    // Interim: no server answers yet, so every counter is its base of 0.
    int getCounter(const std::string&) { return 0; }

private:
    PlayerAPIManager() = default;
    PlayerAPIDelegate* mDelegate = nullptr;
};
