/*
 * Connects the game to a Java content patcher in both directions. Queries and commands go through
 * the JNI helpers to Java, and their results are returned directly to the caller. Events start in
 * the exported functions at the end, which convert the JNI types and call the shared instance, and
 * that passes them to the one listener if it is set. Completing a patch also empties the layout
 * cache.
 */
#include "QVGamePatcher.h"

#include "JavaClass.h"
#include "engine/layout/LayoutReader.h"

namespace {

constexpr JavaClass kPatcher("kr/co/quenvale/QVGamePatcher", "QVGamePatcher");

// The descriptor shared by the Java methods that take one text and return one: getPatchFilePath,
// getTextDataFromUrl and calcMD5.
constexpr const char* kTextToText = "(Ljava/lang/String;)Ljava/lang/String;";

void initPatcherJNI(const char* cmsId, const char* appId) {
    kPatcher.method("initPatcher", "(Ljava/lang/String;Ljava/lang/String;)V").callVoid(cmsId, appId);
}

bool isPatchFileExistJNI(const char* name) {
    return kPatcher.method("isPatchFileExist", "(Ljava/lang/String;)Z").callBoolean(name);
}

std::string getPatchFilePathJNI(const char* name) {
    return kPatcher.method("getPatchFilePath", kTextToText).callString(name);
}

std::string getListConfigJNI() { return kPatcher.method("getListConfig", "()Ljava/lang/String;").callString(); }

void showEventsJNI() { kPatcher.method("showEvents", "()V").callVoid(); }

std::string getTextDataFromUrlJNI(const char* url) {
    return kPatcher.method("getTextDataFromUrl", kTextToText).callString(url);
}

std::string calcMD5JNI(const char* text) { return kPatcher.method("calcMD5", kTextToText).callString(text); }

void setStartWithoutVersionInfoJNI(bool flag) {
    kPatcher.method("setStartWithoutVersionInfo", "(Z)V").callVoid(flag);
}

}  // namespace

QVGamePatcher* QVGamePatcher::sharedInstance() {
    // A function-local static is initialised once even if several threads arrive together, and the
    // object is never deleted, so it outlasts late callbacks.
    static QVGamePatcher* instance = new QVGamePatcher();
    return instance;
}

QVGamePatcher::~QVGamePatcher() = default;

// The listener is not owned and must stay alive until another one or null is set here.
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
    // Without a listener Java gets an empty text as the answer.
    if (!mHandler) return std::string();
    const char* answer = mHandler->onQVPatcherCheckToBeUpdatedFile(text);
    // A null answer also becomes an empty text, because building a std::string from a null pointer
    // is undefined. The copy frees the listener from keeping its buffer after it returns.
    return answer ? std::string(answer) : std::string();
}

void QVGamePatcher::onQVPatcherEventPopupClosed(bool closed) {
    if (mHandler) mHandler->onQVPatcherEventPopupClosed(closed);
}

void QVGamePatcher::onQVPatcherPatchComplete() {
    // The installed files may replace layouts read before.
    engine::LayoutReader::purgeCache();
    // Told after the purge, so a listener that loads layouts right away does not get ones cached
    // before the patch.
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
        // The inner block releases the question before the Java string is made; the answer is
        // declared outside because it is still needed then.
        const std::string question = kPatcher.toStdString(env, text, "onCheckToBeUpdatedFile");
        answer = QVGamePatcher::sharedInstance()->onQVPatcherCheckToBeUpdatedFile(question.c_str());
    }
    bool ok = true;
    // Returned to Java, which owns it from here: not deleted.
    return engine::JniHelper::newString(env, answer.c_str(), kPatcher.getTag(), "onCheckToBeUpdatedFile", ok);
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_QVGamePatcher_onEventPopupClosed(JNIEnv*, jclass, jboolean closed) {
    // jboolean is an 8-bit integer, so any nonzero value counts as true.
    QVGamePatcher::sharedInstance()->onQVPatcherEventPopupClosed(closed != 0);
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_QVGamePatcher_onPatchComplete(JNIEnv*, jclass) {
    QVGamePatcher::sharedInstance()->onQVPatcherPatchComplete();
}

// Turns two counts into a percentage: 3 of 8 gives 0.375 * 100 = 37.5. Both counts become floats
// before the division, since integer division would give 0 here. A total of 0 is answered with 100
// and is never divided by. The result is not clamped, so a done above total gives more than 100.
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
