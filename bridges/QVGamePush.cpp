#include "QVGamePush.h"

#include "JavaMethodInfo.h"

namespace {

constexpr const char* kClassPath = "kr/co/quenvale/QVGamePush";
constexpr const char* kTag = "QVGamePush";

bool findJavaStaticMethod(JavaMethodInfo& info, const char* methodName, const char* signature) {
    return engine::JniHelper::getStaticMethodInfo(info, kClassPath, methodName, signature, kTag);
}

void voidCall(const char* methodName) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, methodName, "()V")) return;
    engine::JniCall call(t, kTag, methodName);
    call.callVoid(nullptr);
}

void QVGPSetBadgeCnt(int number) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "setBadgeCnt", "(I)V")) return;
    engine::JniCall call(t, kTag, "setBadgeCnt");
    jvalue args[1] = {engine::JniCall::integer(number)};
    call.callVoid(args);
}

void QVGPRegisterService() { voidCall("registerPush"); }
void QVGPUnregisterService() { voidCall("unregisterPush"); }

}  // namespace

QVGamePush* QVGamePush::sharedInstance() {
    // Made once and never freed.
    static QVGamePush* instance = new QVGamePush();
    return instance;
}

QVGamePush::~QVGamePush() = default;

void QVGamePush::setBadgeNumber(int number) { QVGPSetBadgeCnt(number); }
void QVGamePush::clearBadgeNumber() { QVGPSetBadgeCnt(0); }
void QVGamePush::registerService() { QVGPRegisterService(); }
void QVGamePush::unregisterService() { QVGPUnregisterService(); }
void QVGamePush::registerServiceAtFirstTime() {}
