#include "QVGameUtils.h"

#include "JavaMethodInfo.h"

namespace {

constexpr const char* kClassPath = "kr/co/quenvale/QVGameUtils";
constexpr const char* kTag = "QVGameUtils";

bool findJavaStaticMethod(JavaMethodInfo& info, const char* methodName, const char* signature) {
    return engine::JniHelper::getStaticMethodInfo(info, kClassPath, methodName, signature, kTag);
}

// The argument-less string questions share their shape.
std::string stringQuestion(const char* methodName) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, methodName, "()Ljava/lang/String;")) return "";
    engine::JniCall call(t, kTag, methodName);
    return call.callString(nullptr);
}

int QVGUGetTimeZoneOffsetInSec() {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "getTimeZoneOffsetInSec", "()I")) return 0;
    engine::JniCall call(t, kTag, "getTimeZoneOffsetInSec");
    return call.callInt(nullptr, 0);
}

std::string QVGUGetLocalTimeWithDelta(int seconds) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "getLocalTimeWithDelta", "(I)Ljava/lang/String;")) return "";
    engine::JniCall call(t, kTag, "getLocalTimeWithDelta");
    jvalue args[1] = {engine::JniCall::integer(seconds)};
    return call.callString(args);
}

std::string QVGUGetTimeWithDelta(const char* time, int seconds) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "getTimeWithDelta", "(Ljava/lang/String;I)Ljava/lang/String;")) return "";
    engine::JniCall call(t, kTag, "getTimeWithDelta");
    jvalue args[2] = {call.string(time), engine::JniCall::integer(seconds)};
    return call.callString(args);
}

std::string QVGUConvertTimeFrom1970Time(double seconds) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "convertTimeFrom1970Time", "(D)Ljava/lang/String;")) return "";
    engine::JniCall call(t, kTag, "convertTimeFrom1970Time");
    jvalue args[1] = {engine::JniCall::doubleValue(seconds)};
    return call.callString(args);
}

int QVGUGetElapsedTimeInSec(const char* from, const char* to) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "getElapsedTimeInSec", "(Ljava/lang/String;Ljava/lang/String;)I")) return 0;
    engine::JniCall call(t, kTag, "getElapsedTimeInSec");
    jvalue args[2] = {call.string(from), call.string(to)};
    return call.callInt(args, 0);
}

double QVGUTimeFrom1970() {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "timeFrom1970", "()D")) return 0.0;
    engine::JniCall call(t, kTag, "timeFrom1970");
    return call.callDouble(nullptr, 0.0);
}

int QVGUGetNetworkState() {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "getNetworkState", "()I")) return 0;
    engine::JniCall call(t, kTag, "getNetworkState");
    return call.callInt(nullptr, 0);
}

void QVGUTerminateApp() {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "terminateApp", "()V")) return;
    engine::JniCall call(t, kTag, "terminateApp");
    call.callVoid(nullptr);
}

std::string QVGUGetAppVersion() { return stringQuestion("getAppVersion"); }

bool QVGUSendCSEmail(const char* a, const char* b, const char* c, bool flag) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "sendCSEmail", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Z)Z"))
        return false;
    engine::JniCall call(t, kTag, "sendCSEmail");
    jvalue args[4] = {call.string(a), call.string(b), call.string(c), engine::JniCall::boolean(flag)};
    return call.callBoolean(args);
}

std::string QVGUGetDevice() { return stringQuestion("getDevice"); }
std::string QVGUGetOSVersion() { return stringQuestion("getOSVersion"); }
std::string QVGUGetUniqueDeviceId() { return stringQuestion("getUniqueDeviceId"); }

void QVGUOpenWebPage(const char* url) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "openWebPage", "(Ljava/lang/String;)V")) return;
    engine::JniCall call(t, kTag, "openWebPage");
    jvalue args[1] = {call.string(url)};
    call.callVoid(args);
}

bool QVGUGetIsTVMode() {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "getIsTVMode", "()Z")) return false;
    engine::JniCall call(t, kTag, "getIsTVMode");
    return call.callBoolean(nullptr);
}

std::string QVGUGetCountryCode() { return stringQuestion("getCountryCode"); }

}  // namespace

QVGameUtils* QVGameUtils::sharedInstance() {
    static QVGameUtils* instance = new QVGameUtils();
    return instance;
}

QVGameUtils::~QVGameUtils() = default;

int QVGameUtils::getTimeZoneOffsetInSec() { return QVGUGetTimeZoneOffsetInSec(); }
std::string QVGameUtils::getLocalTimeWithDelta(int seconds) { return QVGUGetLocalTimeWithDelta(seconds); }

std::string QVGameUtils::getTimeWithDelta(std::string time, int seconds) {
    return QVGUGetTimeWithDelta(time.c_str(), seconds);
}

std::string QVGameUtils::convertTimeFrom1970Time(double seconds) { return QVGUConvertTimeFrom1970Time(seconds); }

int QVGameUtils::getElapsedTimeInSec(std::string from, std::string to) {
    return QVGUGetElapsedTimeInSec(from.c_str(), to.c_str());
}

double QVGameUtils::timeFrom1970() { return QVGUTimeFrom1970(); }
int QVGameUtils::getNetworkState() { return QVGUGetNetworkState(); }
void QVGameUtils::terminateApp() { QVGUTerminateApp(); }
std::string QVGameUtils::getAppVersion() { return QVGUGetAppVersion(); }

bool QVGameUtils::sendCSEmail(const char* a, const char* b, const char* c, bool flag) {
    return QVGUSendCSEmail(a, b, c, flag);
}

std::string QVGameUtils::getDevice() { return QVGUGetDevice(); }
std::string QVGameUtils::getOSVersion() { return QVGUGetOSVersion(); }
std::string QVGameUtils::getUniqueDeviceId() { return QVGUGetUniqueDeviceId(); }
void QVGameUtils::openWebPage(const char* url) { QVGUOpenWebPage(url); }
bool QVGameUtils::getIsTVMode() { return QVGUGetIsTVMode(); }
std::string QVGameUtils::getCountryCode() { return QVGUGetCountryCode(); }
