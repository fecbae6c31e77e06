#pragma once

#include "PlayerAPIDelegate.h"
#include "engine/base/Object.h"

// The player-server client. Interim: only the singleton and its listener;
// the social-network issue replaces it with the full client.
class PlayerAPIManager : public engine::Object {
public:
    static PlayerAPIManager* sharedManager();
    void setDelegate(PlayerAPIDelegate* delegate) { mDelegate = delegate; }
    PlayerAPIDelegate* getDelegate() const { return mDelegate; }

private:
    PlayerAPIManager() = default;
    PlayerAPIDelegate* mDelegate = nullptr;
};
