/*
 * Connects the game to the Java coupon page over JNI. A show call gathers its null-terminated
 * variadic texts into a vector, turns them into a Java String[] and passes that, after the named
 * texts, to the Java method; close only asks Java to hide the page. Answers travel the other way:
 * Java enters the exported functions at the end, which go through the shared instance to the
 * listener, if one is set, before returning to Java.
 */
#include "QVGameCoupon.h"

#include <cstdarg>
#include <string>
#include <vector>

#include "JavaClass.h"
#include "engine/base/Log.h"

namespace {

constexpr JavaClass kCoupon("kr/co/quenvale/QVGameCoupon", "QVGameCoupon");

// The extra texts up to the closing null, at most kMaxExtraTexts of them.
std::vector<const char*> collectExtras(va_list more) {
    std::vector<const char*> extras;
    for (;;) {
        const char* text = va_arg(more, const char*);
        if (!text) break;
        // Checked after the read, so a list of exactly the limit ends quietly: with 99 texts kept,
        // a null 100th argument leaves the loop above, and only a non-null one is logged and
        // dropped.
        if (static_cast<int>(extras.size()) == QVGameCoupon::kMaxExtraTexts) {
            // Reading on could pass the caller's arguments; the rest is not looked at.
            engine::log(engine::LogLevel::Debug, kCoupon.getTag(), "too many coupon texts");
            break;
        }
        extras.push_back(text);
    }
    return extras;
}

// A Java String[] of the texts for a found method's call; null when it could
// not be made. Every local reference it made besides the array is released.
jobjectArray makeTextArray(const JavaClass::Method& method, const std::vector<const char*>& texts) {
    JNIEnv* env = method.env();
    const char* tag = method.getTag();
    const char* what = method.getName();
    jclass stringClass = env->FindClass("java/lang/String");
    // JNI permits hardly any calls while an exception is pending, so it is cleared here and again
    // after each later step that can throw.
    if (engine::JniHelper::clearException(env, tag, what) || !stringClass) return nullptr;
    bool ok = true;
    // Fills every slot until the loop below replaces it. If ok comes back false, no array is made
    // and the loop is skipped.
    jstring filler = engine::JniHelper::newString(env, "", tag, what, ok);
    jobjectArray array = nullptr;
    if (ok) {
        // With no extra texts this is an array of length 0, so Java gets an empty String[] rather
        // than null.
        array = env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, filler);
        if (engine::JniHelper::clearException(env, tag, what)) array = nullptr;
    }
    for (std::size_t i = 0; array && i < texts.size(); ++i) {
        jstring element = engine::JniHelper::newString(env, texts[i], tag, what, ok);
        if (ok) {
            env->SetObjectArrayElement(array, static_cast<jsize>(i), element);
            if (engine::JniHelper::clearException(env, tag, what)) ok = false;
        }
        // Released in each round, so that 99 texts do not pile up 99 local references before the
        // call.
        if (element) env->DeleteLocalRef(element);
        // One failed text gives up the whole array; setting it to null also ends the loop through
        // its condition.
        if (!ok) {
            env->DeleteLocalRef(array);
            array = nullptr;
        }
    }
    if (filler) env->DeleteLocalRef(filler);
    env->DeleteLocalRef(stringClass);
    return array;
}

void QVGCPShowRegisterPage(const char* first, const std::vector<const char*>& extras) {
    JavaClass::Method method = kCoupon.method("showRegisterPage", "(Ljava/lang/String;[Ljava/lang/String;)V");
    if (!method.found()) return;
    const jvalue text = method.string(first);
    jobjectArray array = makeTextArray(method, extras);
    // Without the array Java is not called at all, so the page is never opened with part of its
    // texts.
    if (!array) return;
    method.callVoid(text, array);
    method.env()->DeleteLocalRef(array);
}

void QVGCPShowRegisterPageWithTimeZone(const char* first, const char* timeZone,
                                       const std::vector<const char*>& extras) {
    JavaClass::Method method =
        kCoupon.method("showRegisterPageWithTimeZone", "(Ljava/lang/String;Ljava/lang/String;[Ljava/lang/String;)V");
    if (!method.found()) return;
    const jvalue text = method.string(first);
    const jvalue zone = method.string(timeZone);
    jobjectArray array = makeTextArray(method, extras);
    if (!array) return;
    method.callVoid(text, zone, array);
    method.env()->DeleteLocalRef(array);
}

void QVGCPHideRegisterPage() { kCoupon.method("hideRegisterPage", "()V").callVoid(); }

}  // namespace

QVGameCoupon* QVGameCoupon::sharedInstance() {
    // Made once and never freed.
    static QVGameCoupon* instance = new QVGameCoupon();
    return instance;
}

QVGameCoupon::~QVGameCoupon() = default;

void QVGameCoupon::showRegisterPage(const char* first, ...) {
    va_list more;
    va_start(more, first);
    const std::vector<const char*> extras = collectExtras(more);
    // collectExtras has read from the list, so its value can no longer be relied on here; va_end
    // is all that may follow.
    va_end(more);
    QVGCPShowRegisterPage(first, extras);
}

void QVGameCoupon::showRegisterPageWithTimeZone(const char* first, const char* timeZone, ...) {
    va_list more;
    va_start(more, timeZone);
    const std::vector<const char*> extras = collectExtras(more);
    va_end(more);
    QVGCPShowRegisterPageWithTimeZone(first, timeZone, extras);
}

void QVGameCoupon::close() { QVGCPHideRegisterPage(); }

void QVGameCoupon::onCouponRegister(bool ok, const char* message) {
    if (mHandler) mHandler->onCouponRegister(ok, message);
}

void QVGameCoupon::onCouponViewClose() {
    if (mHandler) mHandler->onCouponViewClose();
}

// ---- callbacks from Java ----

extern "C" {

JNIEXPORT void JNICALL Java_kr_co_quenvale_QVGameCoupon_onQVGameCouponRegister(JNIEnv* env, jclass, jboolean ok,
                                                                               jstring message) {
    // Keeps the characters alive for the call below, which hands on only a pointer to them.
    const std::string m = kCoupon.toStdString(env, message, "onQVGameCouponRegister");
    QVGameCoupon::sharedInstance()->onCouponRegister(ok != 0, m.c_str());
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_QVGameCoupon_onQVGameCouponViewClose(JNIEnv*, jclass) {
    QVGameCoupon::sharedInstance()->onCouponViewClose();
}

}  // extern "C"
