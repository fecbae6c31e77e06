#pragma once

#include <string>

// Listener of the player server. Every operation is optional; each answers the
// request of the same name.
class QVGameIServiceAPIHandler {
public:
    virtual void onQVGameIServiceAPI_PlayerRegisterToRealm(bool /*ok*/, bool /*created*/) {}
    virtual void onQVGameIServiceAPI_PlayerGetMetaByKey(bool /*ok*/, std::string /*json*/) {}
    virtual void onQVGameIServiceAPI_PlayerSetMetaByKey(bool /*ok*/) {}
    virtual void onQVGameIServiceAPI_PlayerSetMetaExtensionByKey(bool /*ok*/, std::string /*first*/,
                                                                 std::string /*second*/) {}
    virtual void onQVGameIServiceAPI_PlayerClearMetaByKey(bool /*ok*/, std::string /*text*/) {}
    virtual void onQVGameIServiceAPI_Counter(bool /*ok*/, std::string /*key*/, int /*value*/) {}
    virtual void onQVGameIServiceAPI_EventList(bool /*ok*/, std::string /*json*/) {}
    virtual void onQVGameIServiceAPI_EventApply(bool /*ok*/, int /*first*/, int /*second*/) {}
    virtual void onQVGameIServiceAPI_PlayerRegisterToKakao(bool /*ok*/, bool /*created*/) {}
    virtual void onQVGameIServiceAPI_PlayerGetMetaByKakaoId(bool /*ok*/, std::string /*json*/, std::string /*extra*/) {}
    virtual void onQVGameIServiceAPI_PlayerRegisterToFacebook(bool /*ok*/, bool /*created*/) {}
    virtual void onQVGameIServiceAPI_PlayerGetMetaByFacebookId(bool /*ok*/, std::string /*json*/,
                                                               std::string /*extra*/) {}

protected:
    ~QVGameIServiceAPIHandler() = default;
};

// The maker's player server ("kr/co/quenvale/QVGameIServiceAPI"): log-ins,
// per-player meta values under the app id's namespace, and shared counters.
// Requests are answered later through the listener. A request that cannot be
// sent is answered with ok false on the next frame, so a caller never waits
// for an answer that will not come.
class QVGameIServiceAPI {
public:
    static QVGameIServiceAPI* sharedInstance();
    virtual ~QVGameIServiceAPI();

    // Replaces the listener; null drops the answers.
    void setHandler(QVGameIServiceAPIHandler* handler) { mHandler = handler; }
    QVGameIServiceAPIHandler* getHandler() const { return mHandler; }
    // Copies the text; null stores "".
    void setAppId(const char* appId) { mAppId = appId ? appId : ""; }
    const char* getAppId() const { return mAppId.c_str(); }
    // Kept and answered; never sent to Java.
    void setUseLocalMeta(bool use) { mUseLocalMeta = use; }
    bool isUseLocalMeta() const { return mUseLocalMeta; }

    // app id + "/" + key; the app id alone for a null or empty key.
    static std::string getReqFromKey(const char* key);

    bool isLoggedIn();
    void playerLogout();
    std::string getPlayerName();
    void playerRegisterToRealm(const char* realm);
    void playerRegisterToFacebook(const char* realm, const char* facebookId, const char* accessToken,
                                  const char* facebookAppId);
    void playerRegisterToKakao(const char* a, const char* b, const char* c, const char* d, const char* e);
    void playerGetMetaByKey(const char* key);
    void playerSetMetaByKey(const char* key, const char* value);
    // A null key2 sends the namespaced first key in its place.
    void playerSetMetaExtensionByKey(const char* key, const char* a, const char* b, const char* key2, const char* c);
    void playerClearMetaByKey(const char* key, const char* a);
    std::string playerGetLocalMetaByKey(const char* key);
    void clearLocalMeta();
    void playerGetMetaByFacebookId(const char* facebookIds, const char* facebookAppId, const char* key,
                                   const char* extra);
    void playerGetMetaByKakaoId(const char* ids, const char* a, const char* key, const char* extra);
    // The key goes as the caller built it, not namespaced.
    void counter(const char* key, bool increase);
    void eventList(bool flag);
    void eventApply(int id);

private:
    QVGameIServiceAPI() = default;

    QVGameIServiceAPIHandler* mHandler = nullptr;
    std::string mAppId;
    bool mUseLocalMeta = true;
};
