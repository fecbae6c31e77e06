#include "QVGameCoupon.h"

#include <cstdarg>
#include <string>
#include <vector>

#include "JavaMethodInfo.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kClassPath = "kr/co/quenvale/QVGameCoupon";
constexpr const char* kTag = "QVGameCoupon";

bool findJavaStaticMethod(JavaMethodInfo& info, const char* methodName, const char* signature) {
    return engine::JniHelper::getStaticMethodInfo(info, kClassPath, methodName, signature, kTag);
}

// The extra texts up to the closing null, at most kMaxExtraTexts of them.
std::vector<const char*> collectExtras(va_list more) {
    std::vector<const char*> extras;
    for (;;) {
        const char* text = va_arg(more, const char*);
        if (!text) break;
        if (static_cast<int>(extras.size()) == QVGameCoupon::kMaxExtraTexts) {
            // Reading on could pass the caller's arguments; the rest is not looked at.
            engine::log(engine::LogLevel::Debug, kTag, "too many coupon texts");
            break;
        }
        extras.push_back(text);
    }
    return extras;
}

// A Java String[] of the texts; null when it could not be made. Every local
// reference it made besides the array is released.
jobjectArray makeTextArray(JNIEnv* env, const std::vector<const char*>& texts, const char* what) {
    jclass stringClass = env->FindClass("java/lang/String");
    if (engine::JniHelper::clearException(env, kTag, what) || !stringClass) return nullptr;
    bool ok = true;
    jstring filler = engine::JniHelper::newString(env, "", kTag, what, ok);
    jobjectArray array = nullptr;
    if (ok) {
        array = env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, filler);
        if (engine::JniHelper::clearException(env, kTag, what)) array = nullptr;
    }
    for (std::size_t i = 0; array && i < texts.size(); ++i) {
        jstring element = engine::JniHelper::newString(env, texts[i], kTag, what, ok);
        if (ok) {
            env->SetObjectArrayElement(array, static_cast<jsize>(i), element);
            if (engine::JniHelper::clearException(env, kTag, what)) ok = false;
        }
        if (element) env->DeleteLocalRef(element);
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
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "showRegisterPage", "(Ljava/lang/String;[Ljava/lang/String;)V")) return;
    engine::JniCall call(t, kTag, "showRegisterPage");
    jvalue args[2] = {call.string(first), {}};
    jobjectArray array = makeTextArray(call.env(), extras, "showRegisterPage");
    if (!array) return;
    args[1].l = array;
    call.callVoid(args);
    call.env()->DeleteLocalRef(array);
}

void QVGCPShowRegisterPageWithTimeZone(const char* first, const char* timeZone,
                                       const std::vector<const char*>& extras) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "showRegisterPageWithTimeZone",
                              "(Ljava/lang/String;Ljava/lang/String;[Ljava/lang/String;)V"))
        return;
    engine::JniCall call(t, kTag, "showRegisterPageWithTimeZone");
    jvalue args[3] = {call.string(first), call.string(timeZone), {}};
    jobjectArray array = makeTextArray(call.env(), extras, "showRegisterPageWithTimeZone");
    if (!array) return;
    args[2].l = array;
    call.callVoid(args);
    call.env()->DeleteLocalRef(array);
}

void QVGCPHideRegisterPage() {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "hideRegisterPage", "()V")) return;
    engine::JniCall call(t, kTag, "hideRegisterPage");
    call.callVoid(nullptr);
}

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
    const std::string m = engine::JniHelper::toStdString(env, message, kTag, "onQVGameCouponRegister");
    QVGameCoupon::sharedInstance()->onCouponRegister(ok != 0, m.c_str());
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_QVGameCoupon_onQVGameCouponViewClose(JNIEnv*, jclass) {
    QVGameCoupon::sharedInstance()->onCouponViewClose();
}

}  // extern "C"
