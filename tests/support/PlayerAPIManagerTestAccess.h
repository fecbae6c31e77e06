#pragma once

#include "PlayerAPIManager.h"
#include "QVGameIServiceAPI.h"

// Puts the player-server client back in its constructor's state (empty maps,
// every flag clear, no listener, the bridge's handler with its app id), so
// each test starts alike. The game never does this.
class PlayerAPIManagerTestAccess {
public:
    static PlayerAPIManager* reset() {
        PlayerAPIManager* m = PlayerAPIManager::sharedManager();
        m->mDelegate = nullptr;
        m->mCounterCache.clear();
        m->mFriendReachedStage.clear();
        m->mFriendClearRecord.clear();
        m->mUploadThenFetch = false;
        m->mFirstGetData = false;
        m->mFirstGetDataFb = false;
        m->mFirstGetDataAgit = false;
        m->mFirstGetDataAgitFb = false;
        m->mRegisteringFacebook = false;
        m->mUploadedForMissingCopy = false;
        QVGameIServiceAPI::sharedInstance()->setHandler(m);
        QVGameIServiceAPI::sharedInstance()->setAppId("tumbleroo");
        return m;
    }

    // State the public operations do not show.
    static bool registeringFacebook(PlayerAPIManager* m) { return m->mRegisteringFacebook; }
    static bool firstGetData(PlayerAPIManager* m) { return m->mFirstGetData; }
    static bool firstGetDataFb(PlayerAPIManager* m) { return m->mFirstGetDataFb; }
    static bool firstGetDataAgit(PlayerAPIManager* m) { return m->mFirstGetDataAgit; }
    static bool firstGetDataAgitFb(PlayerAPIManager* m) { return m->mFirstGetDataAgitFb; }
    static void setFirstGetData(PlayerAPIManager* m, bool realm, bool fb, bool agit, bool agitFb) {
        m->mFirstGetData = realm;
        m->mFirstGetDataFb = fb;
        m->mFirstGetDataAgit = agit;
        m->mFirstGetDataAgitFb = agitFb;
    }
    static std::size_t cachedCounters(PlayerAPIManager* m) { return m->mCounterCache.size(); }
};
