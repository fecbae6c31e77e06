#include "QVGameKakaoLink.h"

#include "JavaMethodInfo.h"

namespace {

constexpr const char* kClassPath = "kr/co/quenvale/QVGameKakaoLink";
constexpr const char* kTag = "QVGameKakaoLink";
constexpr const char* kFourTexts = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

bool findJavaStaticMethod(JavaMethodInfo& info, const char* methodName, const char* signature) {
    return engine::JniHelper::getStaticMethodInfo(info, kClassPath, methodName, signature, kTag);
}

bool flagQuestion(const char* methodName) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, methodName, "()Z")) return false;
    engine::JniCall call(t, kTag, methodName);
    return call.callBoolean(nullptr);
}

void voidCall(const char* methodName) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, methodName, "()V")) return;
    engine::JniCall call(t, kTag, methodName);
    call.callVoid(nullptr);
}

void fourTexts(const char* methodName, const char* a, const char* b, const char* c, const char* d) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, methodName, kFourTexts)) return;
    engine::JniCall call(t, kTag, methodName);
    jvalue args[4] = {call.string(a), call.string(b), call.string(c), call.string(d)};
    call.callVoid(args);
}

bool QVGKLIsStoryInstalled() { return flagQuestion("getIsStoryInstalled"); }

void QVGKLSetStoryUrlInfo(const char* a, const char* b, const char* c, const char* d) {
    fourTexts("setStoryUrlInfo", a, b, c, d);
}

void QVGKLOpenStoryLink(const char* a, const char* b) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "openStoryLink", "(Ljava/lang/String;Ljava/lang/String;)V")) return;
    engine::JniCall call(t, kTag, "openStoryLink");
    jvalue args[2] = {call.string(a), call.string(b)};
    call.callVoid(args);
}

bool QVGKLIsInstalled() { return flagQuestion("getIsInstalled"); }
void QVGKLClearMetaDatas() { voidCall("clearMetaDatas"); }

void QVGKLAddMetaData(const char* a, const char* b, const char* c, const char* d) {
    fourTexts("addMetaData", a, b, c, d);
}

void QVGKLOpenAppLink(const char* a, const char* b, const char* c, const char* d) {
    fourTexts("openAppLink", a, b, c, d);
}

void QVGKLOpenAppLinkWithMsgBox(const char* a, const char* b, const char* c, const char* d,
                                QVGameKakaoLinkMsgBox* box) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "openAppLinkWithMsgBox",
                              "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
                              "Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"))
        return;
    // Owns the class reference from here, so a null box releases it too.
    engine::JniCall call(t, kTag, "openAppLinkWithMsgBox");
    if (!box) return;
    jvalue args[8] = {call.string(a),
                      call.string(b),
                      call.string(c),
                      call.string(d),
                      call.string(box->boxText1.c_str()),
                      call.string(box->boxText2.c_str()),
                      call.string(box->boxText3.c_str()),
                      call.string(box->boxText4.c_str())};
    call.callVoid(args);
}

std::string QVGKLGetAppLaunchData() {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "getAppLaunchData", "()Ljava/lang/String;")) return "";
    engine::JniCall call(t, kTag, "getAppLaunchData");
    return call.callString(nullptr);
}

void QVGKLClearAppLaunchData() { voidCall("clearAppLaunchData"); }

}  // namespace

QVGameKakaoLink* QVGameKakaoLink::sharedInstance() {
    // Made once and never freed.
    static QVGameKakaoLink* instance = new QVGameKakaoLink();
    return instance;
}

QVGameKakaoLink::~QVGameKakaoLink() = default;

bool QVGameKakaoLink::isStoryInstalled() { return QVGKLIsStoryInstalled(); }

void QVGameKakaoLink::setStoryUrlInfo(const char* a, const char* b, const char* c, const char* d) {
    QVGKLSetStoryUrlInfo(a, b, c, d);
}

void QVGameKakaoLink::openStoryLink(const char* a, const char* b) { QVGKLOpenStoryLink(a, b); }
bool QVGameKakaoLink::isInstalled() { return QVGKLIsInstalled(); }
void QVGameKakaoLink::clearMetaDatas() { QVGKLClearMetaDatas(); }

void QVGameKakaoLink::addMetaData(const char* a, const char* b, const char* c, const char* d) {
    QVGKLAddMetaData(a, b, c, d);
}

void QVGameKakaoLink::openAppLink(const char* a, const char* b, const char* c, const char* d) {
    QVGKLOpenAppLink(a, b, c, d);
}

void QVGameKakaoLink::openAppLinkWithMsgBox(const char* a, const char* b, const char* c, const char* d,
                                            QVGameKakaoLinkMsgBox* box) {
    QVGKLOpenAppLinkWithMsgBox(a, b, c, d, box);
}

std::string QVGameKakaoLink::getAppLaunchData() { return QVGKLGetAppLaunchData(); }
void QVGameKakaoLink::clearAppLaunchData() { QVGKLClearAppLaunchData(); }
void QVGameKakaoLink::checkAppLaunchData(const char* /*data*/) {}
