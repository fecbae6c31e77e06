#pragma once

#include <string>

#include "PlayerAPIDelegate.h"
#include "QVGameIServiceAPI.h"
#include "engine/base/Object.h"

// The player-server client. Interim: the singleton, its listener, the session
// question, the upload of the save data, the realm registrations (their
// answer ends the wait as the meta data would, without fetching or merging)
// and the log-out; the full client replaces it.
class PlayerAPIManager : public engine::Object, public QVGameIServiceAPIHandler {
public:
    // What the server's hell-world counts start from.
    static constexpr int kHellCounterBase = 192;

    static PlayerAPIManager* sharedManager();
    void setDelegate(PlayerAPIDelegate* delegate) { mDelegate = delegate; }
    PlayerAPIDelegate* getDelegate() const { return mDelegate; }

    // Whether the player-server session is logged in.
    bool isLoggedIn();
    // Sends the whole save tree as the player meta value "player_info"; no
    // answer is awaited. Nothing is sent before the save data is loaded.
    void saveUserData();
    // Interim: no server answers yet, so a counter is its base: 192 for the
    // hell worlds' challenger counts ("flingdrop_count_hell..."), else 0.
    int getCounter(const std::string& key);

    // Interim: counts one up on the server; no answer is awaited.
    void increaseCounter(const std::string& key);
    void registerToRealm(const std::string& realm);
    void registerToRealmWithFB(const std::string& realm, const std::string& facebookId,
                               const std::string& accessToken, const std::string& facebookAppId);
    void userLogout();

    void onQVGameIServiceAPI_PlayerRegisterToRealm(bool ok, bool created) override;
    void onQVGameIServiceAPI_PlayerRegisterToFacebook(bool ok, bool created) override;

private:
    PlayerAPIManager() = default;
    PlayerAPIDelegate* mDelegate = nullptr;
};
