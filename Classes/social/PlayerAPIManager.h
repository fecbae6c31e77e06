#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "PlayerAPIDelegate.h"
#include "QVGameIServiceAPI.h"
#include "WorldStageIndex.h"
#include "engine/base/Containers.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"

class PlayerAPIManagerTestAccess;

// The game's one client of the player server: registration, the upload of the
// save data as "player_info", the merge of the server's copy after each
// registration, the shared counters and the friends' progress. Every answer
// comes back through the bridge on the rendering thread; results go to one
// listener.
class PlayerAPIManager : public engine::Object, public QVGameIServiceAPIHandler {
public:
    // What the server's hell-world counts start from.
    static constexpr int kHellCounterBase = 192;

    static PlayerAPIManager* sharedManager();

    // ---- answers of the player server ----
    void onQVGameIServiceAPI_PlayerRegisterToRealm(bool ok, bool created) override;
    void onQVGameIServiceAPI_PlayerGetMetaByKey(bool ok, std::string json) override;
    void onQVGameIServiceAPI_PlayerSetMetaByKey(bool ok) override;
    void onQVGameIServiceAPI_PlayerSetMetaExtensionByKey(bool, std::string, std::string) override {}
    void onQVGameIServiceAPI_PlayerClearMetaByKey(bool, std::string) override {}
    void onQVGameIServiceAPI_Counter(bool ok, std::string key, int value) override;
    void onQVGameIServiceAPI_PlayerRegisterToFacebook(bool ok, bool created) override;
    void onQVGameIServiceAPI_PlayerGetMetaByFacebookId(bool ok, std::string json, std::string extra) override;

    // Null clears the listener; answers without one are dropped.
    void setDelegate(PlayerAPIDelegate* delegate) { mDelegate = delegate; }
    PlayerAPIDelegate* getDelegate() const { return mDelegate; }

    // ---- registration and upload ----
    void registerToRealm(const std::string& realm);
    // The token goes to the server only; it is never logged.
    void registerToRealmWithFB(const std::string& realm, const std::string& facebookId,
                               const std::string& accessToken, const std::string& facebookAppId);
    // Sends the whole save tree as "player_info"; nothing without a loaded save.
    void saveUserData();
    bool isLoggedIn();
    // The counters and the friends' data stay.
    void userLogout();

    // ---- counters ----
    // The server adds one; its answer arrives as a counter answer.
    void increaseCounter(std::string key);
    // The cached value, or the key's base until the server has answered; asks
    // the server again either way.
    int getCounter(std::string key);

    // ---- friends' progress ----
    // Asks for the friends not asked before in this run.
    void fetchFriendInfoByFBIDs(const std::vector<std::string>& fbIds);
    // The friend's reached stage; (0, 0) for an unknown id.
    WorldStageIndex getScore(const char* fbId);
    // Ids in ascending order.
    std::vector<std::string> getFriendsAtWorld(int world);
    // (id, seconds) of the friend with the best time of the stage; ("", -1)
    // when no known friend has one.
    std::pair<std::string, float> getFriendIDAndBestScoreForStage(std::string uid);

private:
    friend class PlayerAPIManagerTestAccess;

    PlayerAPIManager();

    // The upload of the save tree; false, with a log line, when none is loaded.
    bool uploadUserData();
    void fetchMetaData();
    void onRegistered(bool ok, bool created, bool facebook);
    // The end of a registration sync.
    void finishSync(bool ok);
    // The server's copy of the save data in a get-meta answer; null, with
    // missing set when the answer holds none, or with missing clear when
    // what it holds is not a save tree.
    engine::Dictionary* serverCopyFrom(engine::Dictionary* answer, bool& missing);
    // Folds the server's copy into the live save tree.
    void mergeUserData(engine::Dictionary* server);

    PlayerAPIDelegate* mDelegate = nullptr;
    std::map<std::string, int> mCounterCache;
    std::map<std::string, std::string> mFriendReachedStage;
    std::map<std::string, engine::Ref<engine::Dictionary>> mFriendClearRecord;
    bool mUploadThenFetch = false;
    bool mFirstGetData = false;
    bool mFirstGetDataFb = false;
    bool mFirstGetDataAgit = false;
    bool mFirstGetDataAgitFb = false;
    bool mRegisteringFacebook = false;
    // An upload for a missing server copy was started since the last
    // registration answer: a second missing copy ends the sync instead of
    // uploading again.
    bool mUploadedForMissingCopy = false;
};
