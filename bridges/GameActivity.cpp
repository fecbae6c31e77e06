#include "GameActivity.h"

#include "FBManager.h"
#include "JavaMethodInfo.h"
#include "NativeBridge.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"

namespace {

constexpr const char* kClassPath = "kr/co/quenvale/tumbleroo/base/GameActivity";
constexpr const char* kTag = "GameActivity";

bool findJavaStaticMethod(JavaMethodInfo& info, const char* methodName, const char* signature) {
    return engine::JniHelper::getStaticMethodInfo(info, kClassPath, methodName, signature, kTag);
}

std::string stringQuestion(const char* methodName) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, methodName, "()Ljava/lang/String;")) return "";
    engine::JniCall call(t, kTag, methodName);
    return call.callString(nullptr);
}

void voidCall(const char* methodName) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, methodName, "()V")) return;
    engine::JniCall call(t, kTag, methodName);
    call.callVoid(nullptr);
}

void intCall(const char* methodName, int value) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, methodName, "(I)V")) return;
    engine::JniCall call(t, kTag, methodName);
    jvalue args[1] = {engine::JniCall::integer(value)};
    call.callVoid(args);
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
void GALoadInterstitialAd() { voidCall("LoadInterstitialAd"); }
void GAHideAd() { voidCall("hideAd"); }
void GASetADAlignment(int alignment) { intCall("setADAlignment", alignment); }
void GAShowInterstitialAd(int value) { intCall("showInterstitialAd", value); }

void GASendInvitationWithSMS(const char* text) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "sendInvitationWithSMS", "(Ljava/lang/String;)V")) return;
    bool made = false;
    {
        engine::JniCall call(t, kTag, "sendInvitationWithSMS");
        jvalue args[1] = {call.string(text)};
        call.callVoid(args);
        made = call.succeeded();
    }
    if (made) {
        engine::UserDefault::getInstance()->setBoolForKey("send_invitation", true);
        engine::UserDefault::getInstance()->flush();
    }
}

// ---- callbacks from the activity ----

namespace {
std::string text(JNIEnv* env, jstring s, const char* what) {
    return engine::JniHelper::toStdString(env, s, kTag, what);
}
}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_base_GameActivity_onConfirmPermissions(JNIEnv*, jclass,
                                                                                           jboolean granted) {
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
    const std::string m = text(env, message, "onLogin");
    FBManager::sharedManager()->onLogin(success != 0, m.c_str());
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_base_GameActivity_onPostWall(JNIEnv* env, jclass,
                                                                                 jboolean success, jstring message) {
    const std::string m = text(env, message, "onPostWall");
    FBManager::sharedManager()->onShared(success != 0, m.c_str());
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_base_GameActivity_onAppReqResult(JNIEnv* env, jclass,
                                                                                     jboolean success,
                                                                                     jstring message) {
    const std::string m = text(env, message, "onAppReqResult");
    FBManager::sharedManager()->onAppReqResult(success != 0, m.c_str());
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_base_GameActivity_onApi(JNIEnv* env, jclass, jstring tag,
                                                                            jstring json) {
    const std::string t = text(env, tag, "onApi");
    const std::string j = text(env, json, "onApi");
    engine::log(engine::LogLevel::Debug, "FB>", "%s", j.c_str());
    FBManager::sharedManager()->onApi(t.c_str(), j.c_str());
}

}  // extern "C"
