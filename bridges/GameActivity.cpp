/*
 * Connects the game with its Android activity in both directions. Outgoing calls, as free
 * functions or through AdBridge, each name a Java method and its JNI signature and go through one
 * class description. Incoming calls arrive in the exported functions at the end: permission,
 * social warning and eligibility results go to NativeBridge, the others to the one registered
 * listener. A listener has to be set before those others arrive, or they are logged and dropped.
 */
#include "GameActivity.h"

#include "JavaClass.h"
#include "NativeBridge.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"

namespace {

constexpr JavaClass kActivity("kr/co/quenvale/tumbleroo/base/GameActivity", "GameActivity");

// For methods that take nothing and return a string; the descriptor must match the Java
// declaration exactly, as in the helpers below.
std::string stringQuestion(const char* methodName) {
    return kActivity.method(methodName, "()Ljava/lang/String;").callString();
}

void voidCall(const char* methodName) { kActivity.method(methodName, "()V").callVoid(); }
void intCall(const char* methodName, int value) { kActivity.method(methodName, "(I)V").callVoid(value); }

void textCall(const char* methodName, const char* text) {
    kActivity.method(methodName, "(Ljava/lang/String;)V").callVoid(text);
}

}  // namespace

std::string GAGetStore() { return stringQuestion("getStore"); }
std::string GAGetAppId() { return stringQuestion("getAppId"); }
std::string GAGetCmsId() { return stringQuestion("getCmsId"); }
std::string GAGetPackageName() { return stringQuestion("getPkgName"); }

void showPermissions() { voidCall("confirmPermissions"); }
void GARequestSocialWarn() { voidCall("requestSocialWarn"); }
void GACheckEligibleAllContents() { voidCall("checkEligibleAllContents"); }

std::string GAMigrateData() { return stringQuestion("migrateData"); }

void GAInitAd() { voidCall("initAd"); }
void GAShowAd() { voidCall("showAd"); }
// The capital L belongs to the Java method name; JNI lookup is case-sensitive, so it must stay as
// it is.
void GALoadInterstitialAd() { voidCall("LoadInterstitialAd"); }
void GAHideAd() { voidCall("hideAd"); }
void GASetADAlignment(int alignment) { intCall("setADAlignment", alignment); }
void GAShowInterstitialAd(int value) { intCall("showInterstitialAd", value); }

// The flag is stored only when the call reports success. It records that the request was made, not
// that a message was sent.
void GASendInvitationWithSMS(const char* text) {
    // The call's references are released before the store is written.
    if (kActivity.method("sendInvitationWithSMS", "(Ljava/lang/String;)V").callVoid(text)) {
        engine::UserDefault::getInstance()->setBoolForKey("send_invitation", true);
        // Writes the flag out now instead of leaving it to a later flush.
        engine::UserDefault::getInstance()->flush();
    }
}

// ---- ads and offer wall ----

AdBridge* AdBridge::sharedManager() {
    // Made once and never freed.
    static AdBridge* instance = new AdBridge();
    return instance;
}

void AdBridge::InitAdmob(const char* unit1, const char* unit2, const char* unit3) {
    // Three strings in, nothing back; the number and order of the arguments must follow the
    // descriptor.
    kActivity.method("initAdmob", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V")
        .callVoid(unit1, unit2, unit3);
}

bool AdBridge::IsAvailable(const char* kind) {
    return kActivity.method("isAdAvailable", "(Ljava/lang/String;)Z").callBoolean(kind);
}

// Shares its Java name with the call in GAShowAd. The descriptor tells the overloads apart: this
// one takes a string, that one takes nothing.
void AdBridge::Show(const char* kind) { textCall("showAd", kind); }
void AdBridge::Cache(const char* kind) { textCall("cacheAd", kind); }
void AdBridge::Hide(const char* kind) { textCall("hideAd", kind); }
// Sends nothing to Java.
void AdBridge::applicationStarted() {}
void AdBridge::setUserName(const char* name) { textCall("setUserName", name); }
void AdBridge::showAdList() { voidCall("showAdList"); }
void AdBridge::queryPoints() { voidCall("queryPoints"); }

void AdBridge::purchaseItem(int points, const char* item) {
    // The descriptor puts the int before the string, so points must stay the first argument.
    kActivity.method("purchaseItem", "(ILjava/lang/String;)V").callVoid(points, item);
}

// ---- callbacks from the activity ----

namespace {
// Returns the pointer by reference, so the setter assigns through it while the getter and the
// callbacks read the same variable. It is null until a listener is set.
GameActivityListener*& listenerSlot() {
    static GameActivityListener* listener = nullptr;
    return listener;
}

std::string text(JNIEnv* env, jstring s, const char* what) { return kActivity.toStdString(env, s, what); }

// The listener of the moment, or null after logging the dropped callback.
GameActivityListener* listenerFor(const char* callback) {
    // Read once, so the test and the returned value agree.
    GameActivityListener* l = listenerSlot();
    if (!l) engine::log(engine::LogLevel::Warn, kActivity.getTag(), "%s: no listener", callback);
    return l;
}
}  // namespace

// The listener is not owned here. Whoever registered it must set null or another listener before
// destroying it, or the next callback would use a dead object.
void GASetListener(GameActivityListener* listener) { listenerSlot() = listener; }
GameActivityListener* GAGetListener() { return listenerSlot(); }

extern "C" {

// The function name is the link to Java: it encodes package, class and method, so a rename has to
// be made on both sides.
JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_base_GameActivity_onConfirmPermissions(JNIEnv*, jclass,
                                                                                           jboolean granted) {
    // Goes straight to NativeBridge, so it arrives even when no listener is set. The comparison
    // turns the JNI byte into a C++ bool.
    NativeBridge::sharedManager()->onConfirmPermissions(granted != 0);
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_base_GameActivity_onRequestSocialWarn(JNIEnv*, jclass) {
    NativeBridge::sharedManager()->onRequestSocialWarn();
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_base_GameActivity_onEligibleAllContents(JNIEnv*, jclass,
                                                                                            jboolean eligible) {
    NativeBridge::sharedManager()->onEligibleAllContents(eligible != 0);
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_base_GameActivity_onLogin(JNIEnv* env, jclass,
                                                                              jboolean success, jstring message) {
    // The text is converted before the listener is looked up, so that happens even for a callback
    // that is then dropped.
    const std::string m = text(env, message, "onLogin");
    // The listener runs on the thread Java called from, before this function returns. The pointer
    // it gets is good only for that time, so it must copy text it wants to keep.
    if (GameActivityListener* l = listenerFor("onLogin")) l->onLogin(success != 0, m.c_str());
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_base_GameActivity_onPostWall(JNIEnv* env, jclass,
                                                                                 jboolean success, jstring message) {
    const std::string m = text(env, message, "onPostWall");
    if (GameActivityListener* l = listenerFor("onPostWall")) l->onPostWall(success != 0, m.c_str());
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_base_GameActivity_onAppReqResult(JNIEnv* env, jclass,
                                                                                     jboolean success,
                                                                                     jstring message) {
    const std::string m = text(env, message, "onAppReqResult");
    // The listener is asked for at each callback, so one set between two callbacks gets the
    // second.
    if (GameActivityListener* l = listenerFor("onAppReqResult")) l->onAppReqResult(success != 0, m.c_str());
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_base_GameActivity_onApi(JNIEnv* env, jclass, jstring tag,
                                                                            jstring json) {
    const std::string t = text(env, tag, "onApi");
    const std::string j = text(env, json, "onApi");
    // The answer holds names, addresses and more: its size only.
    engine::log(engine::LogLevel::Debug, "FB>", "%s: %zu bytes", t.c_str(), j.size());
    // Comes after the debug line, so an answer is logged by tag and size even if no listener takes
    // it.
    if (GameActivityListener* l = listenerFor("onApi")) l->onApi(t.c_str(), j.c_str());
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_base_GameActivity_onDidReceiveAd(JNIEnv* env, jclass,
                                                                                      jstring kind) {
    const std::string k = text(env, kind, "onDidReceiveAd");
    if (GameActivityListener* l = listenerFor("onDidReceiveAd")) l->onDidReceiveAd(k.c_str());
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_base_GameActivity_onDidFailToReceiveAdWithError(JNIEnv* env,
                                                                                                     jclass,
                                                                                                     jstring kind,
                                                                                                     jstring error) {
    // Each text needs a string of its own, because both pointers must be good during the one call
    // below.
    const std::string k = text(env, kind, "onDidFailToReceiveAdWithError");
    const std::string e = text(env, error, "onDidFailToReceiveAdWithError");
    if (GameActivityListener* l = listenerFor("onDidFailToReceiveAdWithError"))
        l->onDidFailToReceiveAdWithError(k.c_str(), e.c_str());
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_base_GameActivity_onDidStartAd(JNIEnv* env, jclass, jstring kind) {
    const std::string k = text(env, kind, "onDidStartAd");
    if (GameActivityListener* l = listenerFor("onDidStartAd")) l->onDidStartAd(k.c_str());
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_base_GameActivity_onDidCloseAd(JNIEnv* env, jclass, jstring kind) {
    const std::string k = text(env, kind, "onDidCloseAd");
    if (GameActivityListener* l = listenerFor("onDidCloseAd")) l->onDidCloseAd(k.c_str());
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_base_GameActivity_onDidRewardedAd(JNIEnv* env, jclass,
                                                                                       jstring kind, jstring type,
                                                                                       jdouble amount) {
    const std::string k = text(env, kind, "onDidRewardedAd");
    const std::string t = text(env, type, "onDidRewardedAd");
    // The amount is passed on as the double Java sent, without rounding.
    if (GameActivityListener* l = listenerFor("onDidRewardedAd")) l->onDidRewardedAd(k.c_str(), t.c_str(), amount);
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_base_GameActivity_onReturnQueryPoint(JNIEnv*, jclass,
                                                                                          jint points) {
    // A plain int needs no conversion, so the environment goes unused. With no listener the points
    // are lost apart from the warning, which does not show their number.
    if (GameActivityListener* l = listenerFor("onReturnQueryPoint")) l->onReturnQueryPoint(points);
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_base_GameActivity_onTnkPurchaseItem(JNIEnv*, jclass, jint amount) {
    // Follows the same path as the points above: one int, handed on unchanged or dropped with a
    // warning.
    if (GameActivityListener* l = listenerFor("onTnkPurchaseItem")) l->onTnkPurchaseItem(amount);
}

}  // extern "C"
