/*
 * Sends player, meta, counter and event requests to a Java class over JNI and brings the answers
 * back to one listener. A request first puts the app id before its meta key where it has one, then
 * calls Java through a small helper that tells whether the call got through. If it did, the answer
 * comes later through the exported functions at the end; if not, a failure answer is queued on the
 * game thread. The log-in check, the player name and the local meta lookup return their result
 * directly. The app id must be set before the first meta request, since keys are built from it at
 * call time.
 */
#include "QVGameIServiceAPI.h"

#include <functional>
#include <utility>

#include "JavaClass.h"
#include "engine/scene/Director.h"

namespace {

constexpr JavaClass kService("kr/co/quenvale/QVGameIServiceAPI", "QVGameIServiceAPI");

// Descriptors shared by the methods below. JNI finds a method by its name and exact descriptor, so
// the number of texts here has to agree with the Java method and with the arguments given to
// callVoid.
constexpr const char* kOneText = "(Ljava/lang/String;)V";
constexpr const char* kTwoTexts = "(Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kFourTexts = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kFiveTexts =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// The requests answer true when they reached Java without an exception. No
// argument is logged: one of them is a token.

bool QVGISIsLoggedIn() { return kService.method("isLoggedIn", "()Z").callBoolean(); }

// The result of the call is dropped: the listener has no operation for a log-out, so there is
// nobody to tell.
void QVGISPlayerLogout() { kService.method("playerLogout", "()V").callVoid(); }

std::string QVGISGetPlayerName() { return kService.method("getPlayerName", "()Ljava/lang/String;").callString(); }

bool QVGISPlayerRegisterToRealm(const char* realm) {
    return kService.method("playerRegisterToRealm", kOneText).callVoid(realm);
}

bool QVGISPlayerRegisterToFacebook(const char* realm, const char* id, const char* token, const char* appId) {
    return kService.method("playerRegisterToFacebook", kFourTexts).callVoid(realm, id, token, appId);
}

bool QVGISPlayerRegisterToKakao(const char* a, const char* b, const char* c, const char* d, const char* e) {
    return kService.method("playerRegisterToKakao", kFiveTexts).callVoid(a, b, c, d, e);
}

bool QVGISPlayerGetMetaByKey(const char* key) { return kService.method("playerGetMetaByKey", kOneText).callVoid(key); }

bool QVGISPlayerSetMetaByKey(const char* key, const char* value) {
    return kService.method("playerSetMetaByKey", kTwoTexts).callVoid(key, value);
}

// Both keys come in already prefixed by the caller; the order of the five texts is the order Java
// receives them in.
bool QVGISPlayerSetMetaExtensionByKey(const char* key, const char* a, const char* b, const char* key2, const char* c) {
    return kService.method("playerSetMetaExtensionByKey", kFiveTexts).callVoid(key, a, b, key2, c);
}

bool QVGISPlayerClearMetaByKey(const char* key, const char* a) {
    return kService.method("playerClearMetaByKey", kTwoTexts).callVoid(key, a);
}

// Returns the text from the call itself, unlike the other lookups, which return only whether the
// request was sent.
std::string QVGISPlayerGetLocalMetaByKey(const char* key) {
    return kService.method("playerGetLocalMetaByKey", "(Ljava/lang/String;)Ljava/lang/String;").callString(key);
}

void QVGISClearLocalMeta() { kService.method("clearLocalMeta", "()V").callVoid(); }

bool QVGISPlayerGetMetaByFacebookId(const char* ids, const char* appId, const char* key, const char* extra) {
    return kService.method("playerGetMetaByFacebookId", kFourTexts).callVoid(ids, appId, key, extra);
}

bool QVGISPlayerGetMetaByKakaoId(const char* ids, const char* a, const char* key, const char* extra) {
    return kService.method("playerGetMetaByKakaoId", kFourTexts).callVoid(ids, a, key, extra);
}

bool QVGISCounter(const char* key, bool increase) {
    return kService.method("counter", "(Ljava/lang/String;Z)V").callVoid(key, increase);
}

bool QVGISEventList(bool flag) { return kService.method("eventList", "(Z)V").callVoid(flag); }

bool QVGISEventApply(int id) { return kService.method("eventApply", "(I)V").callVoid(id); }

// The answer of a request that never reached the server: on the next frame,
// to the listener of that moment (none drops it).
void answerUnsent(std::function<void(QVGameIServiceAPIHandler*)> answer) {
    // Queued rather than called here, so the listener does not run inside the request that failed,
    // while its caller may still be halfway through its own work. The answer is moved into the
    // task, which outlives this function.
    engine::Director::getInstance()->getGameThreadQueue().post([answer = std::move(answer)] {
        // The listener is fetched when the task runs, not when it is posted, so one that was
        // replaced or cleared in between is not called through an old pointer.
        if (QVGameIServiceAPIHandler* h = QVGameIServiceAPI::sharedInstance()->getHandler()) answer(h);
    });
}

}  // namespace

QVGameIServiceAPI* QVGameIServiceAPI::sharedInstance() {
    // Made once and never freed.
    static QVGameIServiceAPI* instance = new QVGameIServiceAPI();
    return instance;
}

QVGameIServiceAPI::~QVGameIServiceAPI() = default;

std::string QVGameIServiceAPI::getReqFromKey(const char* key) {
    // Only a reference to the stored id, but both returns build a new string, so a later setAppId
    // does not alter keys already made.
    const std::string& appId = sharedInstance()->mAppId;
    // With the app id "demo", the key "gold" gives "demo/gold", and a null or empty key gives
    // "demo". With no app id set, "gold" gives "/gold".
    if (!key || !*key) return appId;
    return appId + "/" + key;
}

// These three are finished when they return; the listener plays no part in them.
bool QVGameIServiceAPI::isLoggedIn() { return QVGISIsLoggedIn(); }
void QVGameIServiceAPI::playerLogout() { QVGISPlayerLogout(); }
std::string QVGameIServiceAPI::getPlayerName() { return QVGISGetPlayerName(); }

void QVGameIServiceAPI::playerRegisterToRealm(const char* realm) {
    // The pattern of all the requests below: false means that Java will send no answer, so one is
    // made here; on true the answer is left to Java. Queuing one in both cases would answer a
    // single request twice.
    if (!QVGISPlayerRegisterToRealm(realm))
        answerUnsent([](QVGameIServiceAPIHandler* h) { h->onQVGameIServiceAPI_PlayerRegisterToRealm(false, false); });
}

// The failure answer carries two flags and none of the texts, so nothing of the caller's has to be
// kept until the next frame.
void QVGameIServiceAPI::playerRegisterToFacebook(const char* realm, const char* facebookId, const char* accessToken,
                                                 const char* facebookAppId) {
    if (!QVGISPlayerRegisterToFacebook(realm, facebookId, accessToken, facebookAppId))
        answerUnsent(
            [](QVGameIServiceAPIHandler* h) { h->onQVGameIServiceAPI_PlayerRegisterToFacebook(false, false); });
}

void QVGameIServiceAPI::playerRegisterToKakao(const char* a, const char* b, const char* c, const char* d,
                                              const char* e) {
    if (!QVGISPlayerRegisterToKakao(a, b, c, d, e))
        answerUnsent([](QVGameIServiceAPIHandler* h) { h->onQVGameIServiceAPI_PlayerRegisterToKakao(false, false); });
}

void QVGameIServiceAPI::playerGetMetaByKey(const char* key) {
    // Held in a local so that the pointer passed to Java stays valid for the whole call.
    const std::string k = getReqFromKey(key);
    if (!QVGISPlayerGetMetaByKey(k.c_str()))
        answerUnsent([](QVGameIServiceAPIHandler* h) { h->onQVGameIServiceAPI_PlayerGetMetaByKey(false, ""); });
}

void QVGameIServiceAPI::playerSetMetaByKey(const char* key, const char* value) {
    // Only the key gets the app id in front; the value goes on as the caller gave it.
    const std::string k = getReqFromKey(key);
    if (!QVGISPlayerSetMetaByKey(k.c_str(), value))
        answerUnsent([](QVGameIServiceAPIHandler* h) { h->onQVGameIServiceAPI_PlayerSetMetaByKey(false); });
}

void QVGameIServiceAPI::playerSetMetaExtensionByKey(const char* key, const char* a, const char* b, const char* key2,
                                                    const char* c) {
    const std::string k = getReqFromKey(key);
    // Null and empty differ here: with the app id "demo" and the key "a", a null key2 sends
    // "demo/a" again, while an empty key2 sends "demo" alone.
    const std::string k2 = key2 ? getReqFromKey(key2) : k;
    if (!QVGISPlayerSetMetaExtensionByKey(k.c_str(), a, b, k2.c_str(), c))
        answerUnsent(
            [](QVGameIServiceAPIHandler* h) { h->onQVGameIServiceAPI_PlayerSetMetaExtensionByKey(false, "", ""); });
}

void QVGameIServiceAPI::playerClearMetaByKey(const char* key, const char* a) {
    const std::string k = getReqFromKey(key);
    if (!QVGISPlayerClearMetaByKey(k.c_str(), a))
        answerUnsent([](QVGameIServiceAPIHandler* h) { h->onQVGameIServiceAPI_PlayerClearMetaByKey(false, ""); });
}

std::string QVGameIServiceAPI::playerGetLocalMetaByKey(const char* key) {
    // Prefixed in the same way as in the requests, so a caller uses the same short key for the
    // local lookup as for the others.
    const std::string k = getReqFromKey(key);
    return QVGISPlayerGetLocalMetaByKey(k.c_str());
}

// Takes no key and adds no app id; what gets cleared is decided on the Java side.
void QVGameIServiceAPI::clearLocalMeta() { QVGISClearLocalMeta(); }

void QVGameIServiceAPI::playerGetMetaByFacebookId(const char* facebookIds, const char* facebookAppId, const char* key,
                                                  const char* extra) {
    // Only the meta key is prefixed, with the id from setAppId. The facebookAppId argument is a
    // separate value and is passed on unchanged, like the ids.
    const std::string k = getReqFromKey(key);
    if (!QVGISPlayerGetMetaByFacebookId(facebookIds, facebookAppId, k.c_str(), extra))
        answerUnsent(
            [](QVGameIServiceAPIHandler* h) { h->onQVGameIServiceAPI_PlayerGetMetaByFacebookId(false, "", ""); });
}

void QVGameIServiceAPI::playerGetMetaByKakaoId(const char* ids, const char* a, const char* key, const char* extra) {
    // Same key handling as for the Facebook lookup: ids, a and extra are passed on untouched.
    const std::string k = getReqFromKey(key);
    if (!QVGISPlayerGetMetaByKakaoId(ids, a, k.c_str(), extra))
        answerUnsent([](QVGameIServiceAPIHandler* h) { h->onQVGameIServiceAPI_PlayerGetMetaByKakaoId(false, "", ""); });
}

void QVGameIServiceAPI::counter(const char* key, bool increase) {
    if (!QVGISCounter(key, increase)) {
        // Copied because the answer runs on a later frame, when the caller's text may be gone; a
        // null key is reported as "". The copy lets the listener see which counter failed.
        std::string k = key ? key : "";
        answerUnsent([k = std::move(k)](QVGameIServiceAPIHandler* h) { h->onQVGameIServiceAPI_Counter(false, k, 0); });
    }
}

void QVGameIServiceAPI::eventList(bool flag) {
    if (!QVGISEventList(flag))
        answerUnsent([](QVGameIServiceAPIHandler* h) { h->onQVGameIServiceAPI_EventList(false, ""); });
}

void QVGameIServiceAPI::eventApply(int id) {
    // A failed apply is reported with two zeros; the id that was asked for is not passed back.
    if (!QVGISEventApply(id))
        answerUnsent([](QVGameIServiceAPIHandler* h) { h->onQVGameIServiceAPI_EventApply(false, 0, 0); });
}

// ---- callbacks from Java ----

namespace {

// Without a listener nothing is read.
QVGameIServiceAPIHandler* listener() { return QVGameIServiceAPI::sharedInstance()->getHandler(); }

// The last argument is the name of the calling export, handed to the conversion along with the
// text.
std::string text(JNIEnv* env, jstring s, const char* what) { return kService.toStdString(env, s, what); }

}  // namespace

extern "C" {

// The name of each export spells out the Java package, class and method, which is how the JVM
// finds it; renaming either side alone breaks the link. The listener runs inside this call, on the
// thread Java came in on, and not through the game thread queue as the unsent answers do.
JNIEXPORT void JNICALL Java_kr_co_quenvale_QVGameIServiceAPI_onPlayerRegisterToRealm(JNIEnv*, jclass, jboolean ok,
                                                                                     jboolean created) {
    if (auto* h = listener()) h->onQVGameIServiceAPI_PlayerRegisterToRealm(ok != 0, created != 0);
}

// The text is converted as part of the listener call, so it arrives as a string of the listener's
// own that can be kept after this returns.
JNIEXPORT void JNICALL Java_kr_co_quenvale_QVGameIServiceAPI_onPlayerGetMetaByKey(JNIEnv* env, jclass, jboolean ok,
                                                                                  jstring json) {
    if (auto* h = listener())
        h->onQVGameIServiceAPI_PlayerGetMetaByKey(ok != 0, text(env, json, "onPlayerGetMetaByKey"));
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_QVGameIServiceAPI_onPlayerSetMetaByKey(JNIEnv*, jclass, jboolean ok) {
    if (auto* h = listener()) h->onQVGameIServiceAPI_PlayerSetMetaByKey(ok != 0);
}

// Both texts are converted under the same callback name. When the request could not be sent, the
// listener gets two empty ones instead.
JNIEXPORT void JNICALL Java_kr_co_quenvale_QVGameIServiceAPI_onPlayerSetMetaExtensionByKey(JNIEnv* env, jclass,
                                                                                           jboolean ok, jstring first,
                                                                                           jstring second) {
    if (auto* h = listener())
        h->onQVGameIServiceAPI_PlayerSetMetaExtensionByKey(ok != 0, text(env, first, "onPlayerSetMetaExtensionByKey"),
                                                           text(env, second, "onPlayerSetMetaExtensionByKey"));
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_QVGameIServiceAPI_onPlayerClearMetaByKey(JNIEnv* env, jclass, jboolean ok,
                                                                                    jstring s) {
    if (auto* h = listener())
        h->onQVGameIServiceAPI_PlayerClearMetaByKey(ok != 0, text(env, s, "onPlayerClearMetaByKey"));
}

// The key here is the one Java hands back, whereas the unsent answer repeats the caller's own;
// value is 0 in that case.
JNIEXPORT void JNICALL Java_kr_co_quenvale_QVGameIServiceAPI_onCounter(JNIEnv* env, jclass, jboolean ok, jstring key,
                                                                       jint value) {
    if (auto* h = listener()) h->onQVGameIServiceAPI_Counter(ok != 0, text(env, key, "onCounter"), value);
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_QVGameIServiceAPI_onEventList(JNIEnv* env, jclass, jboolean ok,
                                                                         jstring json) {
    if (auto* h = listener()) h->onQVGameIServiceAPI_EventList(ok != 0, text(env, json, "onEventList"));
}

// Passes both numbers through unchanged. They mean something only together with ok, as the unsent
// answer fills them with zeros.
JNIEXPORT void JNICALL Java_kr_co_quenvale_QVGameIServiceAPI_onEventApply(JNIEnv*, jclass, jboolean ok, jint first,
                                                                          jint second) {
    if (auto* h = listener()) h->onQVGameIServiceAPI_EventApply(ok != 0, first, second);
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_QVGameIServiceAPI_onPlayerRegisterToKakao(JNIEnv*, jclass, jboolean ok,
                                                                                     jboolean created) {
    if (auto* h = listener()) h->onQVGameIServiceAPI_PlayerRegisterToKakao(ok != 0, created != 0);
}

// Takes the same shape as the Facebook answer further down: the flag, then two texts converted
// separately.
JNIEXPORT void JNICALL Java_kr_co_quenvale_QVGameIServiceAPI_onPlayerGetMetaByKakaoId(JNIEnv* env, jclass, jboolean ok,
                                                                                      jstring json, jstring extra) {
    if (auto* h = listener())
        h->onQVGameIServiceAPI_PlayerGetMetaByKakaoId(ok != 0, text(env, json, "onPlayerGetMetaByKakaoId"),
                                                      text(env, extra, "onPlayerGetMetaByKakaoId"));
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_QVGameIServiceAPI_onPlayerRegisterToFacebook(JNIEnv*, jclass, jboolean ok,
                                                                                        jboolean created) {
    if (auto* h = listener()) h->onQVGameIServiceAPI_PlayerRegisterToFacebook(ok != 0, created != 0);
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_QVGameIServiceAPI_onPlayerGetMetaByFacebookId(JNIEnv* env, jclass,
                                                                                         jboolean ok, jstring json,
                                                                                         jstring extra) {
    if (auto* h = listener())
        h->onQVGameIServiceAPI_PlayerGetMetaByFacebookId(ok != 0, text(env, json, "onPlayerGetMetaByFacebookId"),
                                                         text(env, extra, "onPlayerGetMetaByFacebookId"));
}

}  // extern "C"
