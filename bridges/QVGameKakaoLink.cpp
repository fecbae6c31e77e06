/*
 * Forwards KakaoStory and KakaoTalk link calls to a Java class over JNI. Each public method goes
 * through a helper that looks up the Java method by name and descriptor and calls it at once.
 * Nothing is stored on this side: meta data and launch data are added, read and cleared by calls
 * to Java, and the calls that return nothing do not report whether they succeeded.
 */
#include "QVGameKakaoLink.h"

#include "JavaClass.h"

namespace {

constexpr JavaClass kKakaoLink("kr/co/quenvale/QVGameKakaoLink", "QVGameKakaoLink");
constexpr const char* kFourTexts = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// The name must belong to a Java method that takes no arguments and returns a boolean, because the
// descriptor is fixed here; voidCall likewise expects one that returns nothing.
bool flagQuestion(const char* methodName) { return kKakaoLink.method(methodName, "()Z").callBoolean(); }
void voidCall(const char* methodName) { kKakaoLink.method(methodName, "()V").callVoid(); }

// For Java methods that take exactly four texts. They are passed in the order given, so a caller's
// a to d become the Java parameters one to four.
void fourTexts(const char* methodName, const char* a, const char* b, const char* c, const char* d) {
    kKakaoLink.method(methodName, kFourTexts).callVoid(a, b, c, d);
}

bool QVGKLIsStoryInstalled() { return flagQuestion("getIsStoryInstalled"); }

void QVGKLSetStoryUrlInfo(const char* a, const char* b, const char* c, const char* d) {
    fourTexts("setStoryUrlInfo", a, b, c, d);
}

void QVGKLOpenStoryLink(const char* a, const char* b) {
    kKakaoLink.method("openStoryLink", "(Ljava/lang/String;Ljava/lang/String;)V").callVoid(a, b);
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
    // Looked up before the box is looked at; the method releases its class
    // reference on the null-box path too.
    JavaClass::Method method =
        kKakaoLink.method("openAppLinkWithMsgBox",
                          "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
                          "Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    if (!box) return;
    // The box's texts follow the link's own as arguments five to eight, in field order. They are
    // borrowed from the box, which therefore has to stay alive and unchanged until this call
    // returns.
    method.callVoid(a, b, c, d, box->boxText1.c_str(), box->boxText2.c_str(), box->boxText3.c_str(),
                    box->boxText4.c_str());
}

// Reading leaves the clearing to a separate call, clearAppLaunchData; the two are not combined
// here.
std::string QVGKLGetAppLaunchData() {
    return kKakaoLink.method("getAppLaunchData", "()Ljava/lang/String;").callString();
}

void QVGKLClearAppLaunchData() { voidCall("clearAppLaunchData"); }

}  // namespace

// The object has no fields, so the shared instance only gives callers something to call through;
// the methods would work the same on any instance.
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
