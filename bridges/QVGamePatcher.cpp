#include "QVGamePatcher.h"

#include "JavaMethodInfo.h"

namespace {

constexpr const char* kClassPath = "kr/co/quenvale/QVGamePatcher";
constexpr const char* kTag = "QVGamePatcher";

bool findJavaStaticMethod(JavaMethodInfo& info, const char* methodName, const char* signature) {
    return engine::JniHelper::getStaticMethodInfo(info, kClassPath, methodName, signature, kTag);
}

void initPatcherJNI(const char* cmsId, const char* appId) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "initPatcher", "(Ljava/lang/String;Ljava/lang/String;)V")) return;
    engine::JniCall call(t, kTag, "initPatcher");
    jvalue args[2] = {call.string(cmsId), call.string(appId)};
    call.callVoid(args);
}

bool isPatchFileExistJNI(const char* name) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "isPatchFileExist", "(Ljava/lang/String;)Z")) return false;
    engine::JniCall call(t, kTag, "isPatchFileExist");
    jvalue args[1] = {call.string(name)};
    return call.callBoolean(args);
}

std::string getPatchFilePathJNI(const char* name) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "getPatchFilePath", "(Ljava/lang/String;)Ljava/lang/String;")) return "";
    engine::JniCall call(t, kTag, "getPatchFilePath");
    jvalue args[1] = {call.string(name)};
    return call.callString(args);
}

std::string getListConfigJNI() {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "getListConfig", "()Ljava/lang/String;")) return "";
    engine::JniCall call(t, kTag, "getListConfig");
    return call.callString(nullptr);
}

void showEventsJNI() {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "showEvents", "()V")) return;
    engine::JniCall call(t, kTag, "showEvents");
    call.callVoid(nullptr);
}

std::string getTextDataFromUrlJNI(const char* url) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "getTextDataFromUrl", "(Ljava/lang/String;)Ljava/lang/String;")) return "";
    engine::JniCall call(t, kTag, "getTextDataFromUrl");
    jvalue args[1] = {call.string(url)};
    return call.callString(args);
}

std::string calcMD5JNI(const char* text) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "calcMD5", "(Ljava/lang/String;)Ljava/lang/String;")) return "";
    engine::JniCall call(t, kTag, "calcMD5");
    jvalue args[1] = {call.string(text)};
    return call.callString(args);
}

void setStartWithoutVersionInfoJNI(bool flag) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "setStartWithoutVersionInfo", "(Z)V")) return;
    engine::JniCall call(t, kTag, "setStartWithoutVersionInfo");
    jvalue args[1] = {engine::JniCall::boolean(flag)};
    call.callVoid(args);
}

}  // namespace

QVGamePatcher* QVGamePatcher::sharedInstance() {
    static QVGamePatcher* instance = new QVGamePatcher();
    return instance;
}

QVGamePatcher::~QVGamePatcher() = default;

void QVGamePatcher::setHandlerImpl(QVGamePatcherHandler* handler) { mHandler = handler; }

void QVGamePatcher::initPatcher(const char* cmsId, const char* appId) { initPatcherJNI(cmsId, appId); }
bool QVGamePatcher::isPatchFileExist(const char* name) { return isPatchFileExistJNI(name); }
std::string QVGamePatcher::getPatchFilePath(const char* name) { return getPatchFilePathJNI(name); }
std::string QVGamePatcher::getListConfig() { return getListConfigJNI(); }
void QVGamePatcher::showEvents() { showEventsJNI(); }
std::string QVGamePatcher::getTextDataFromUrl(const char* url) { return getTextDataFromUrlJNI(url); }
std::string QVGamePatcher::calcMD5(const char* text) { return calcMD5JNI(text); }
void QVGamePatcher::setStartWithoutVersionInfo(bool flag) { setStartWithoutVersionInfoJNI(flag); }

std::string QVGamePatcher::onQVPatcherCheckToBeUpdatedFile(const char* text) {
    if (!mHandler) return std::string();
    const char* answer = mHandler->onQVPatcherCheckToBeUpdatedFile(text);
    return answer ? std::string(answer) : std::string();
}

void QVGamePatcher::onQVPatcherEventPopupClosed(bool closed) {
    if (mHandler) mHandler->onQVPatcherEventPopupClosed(closed);
}

void QVGamePatcher::onQVPatcherPatchComplete() {
    if (mHandler) mHandler->onQVPatcherPatchComplete();
}

void QVGamePatcher::onQVPatcherDownloadStatus(float percent) {
    if (mHandler) mHandler->onQVPatcherDownloadStatus(percent);
}

void QVGamePatcher::onQVPatcherFirstTimeAppInstall() {
    if (mHandler) mHandler->onQVPatcherFirstTimeAppInstall();
}

// ---- callbacks from Java ----

extern "C" {

JNIEXPORT jstring JNICALL Java_kr_co_quenvale_QVGamePatcher_onCheckToBeUpdatedFile(JNIEnv* env, jclass,
                                                                                 jstring text) {
    std::string answer;
    {
        const std::string question = engine::JniHelper::toStdString(env, text, kTag, "onCheckToBeUpdatedFile");
        answer = QVGamePatcher::sharedInstance()->onQVPatcherCheckToBeUpdatedFile(question.c_str());
    }
    bool ok = true;
    // Returned to Java, which owns it from here: not deleted.
    return engine::JniHelper::newString(env, answer.c_str(), kTag, "onCheckToBeUpdatedFile", ok);
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_QVGamePatcher_onEventPopupClosed(JNIEnv*, jclass, jboolean closed) {
    QVGamePatcher::sharedInstance()->onQVPatcherEventPopupClosed(closed != 0);
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_QVGamePatcher_onPatchComplete(JNIEnv*, jclass) {
    QVGamePatcher::sharedInstance()->onQVPatcherPatchComplete();
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_QVGamePatcher_onNotiDownloadStatus(JNIEnv*, jclass, jint done,
                                                                            jint total) {
    // Single precision, as the listener takes it; nothing to count is complete.
    const float percent =
        total == 0 ? 100.0f : static_cast<float>(done) / static_cast<float>(total) * 100.0f;
    QVGamePatcher::sharedInstance()->onQVPatcherDownloadStatus(percent);
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_QVGamePatcher_onFirstTimeAppInstall(JNIEnv*, jclass) {
    QVGamePatcher::sharedInstance()->onQVPatcherFirstTimeAppInstall();
}

}  // extern "C"
