#pragma once

#include <string>

// Listener of the player-server client; every operation is optional.
class PlayerAPIDelegate {
public:
    virtual ~PlayerAPIDelegate() = default;
    virtual void counterCallback(int value, std::string key) {
        (void)value;
        (void)key;
    }
    virtual void fetchFriendInfoFinished() {}
    virtual void getMetaDataFinished(bool ok) { (void)ok; }
};
