/*
 * Asks a Java class about the device, clock and network, and passes on a few actions such as
 * opening a web page or ending the app. A public method calls one helper, which names the Java
 * method and its descriptor and picks the call by return type. Nothing is cached, so repeated
 * questions go to Java again. The numeric helpers also choose the value that stands for a failed
 * call.
 */
#include "QVGameUtils.h"

#include "JavaClass.h"

namespace {

constexpr JavaClass kUtils("kr/co/quenvale/QVGameUtils", "QVGameUtils");

// The argument-less string questions share their shape.
std::string stringQuestion(const char* methodName) {
    // Fits Java methods that take nothing and return a String; another shape needs its own helper,
    // because JNI finds a method by name and exact descriptor.
    return kUtils.method(methodName, "()Ljava/lang/String;").callString();
}

// The 0 is the failure value, so a failed call looks the same as a zone with no offset from UTC.
int QVGUGetTimeZoneOffsetInSec() { return kUtils.method("getTimeZoneOffsetInSec", "()I").callInt(0); }

std::string QVGUGetLocalTimeWithDelta(int seconds) {
    return kUtils.method("getLocalTimeWithDelta", "(I)Ljava/lang/String;").callString(seconds);
}

std::string QVGUGetTimeWithDelta(const char* time, int seconds) {
    // The text comes before the number in the descriptor, and the arguments must follow that
    // order.
    return kUtils.method("getTimeWithDelta", "(Ljava/lang/String;I)Ljava/lang/String;").callString(time, seconds);
}

std::string QVGUConvertTimeFrom1970Time(double seconds) {
    return kUtils.method("convertTimeFrom1970Time", "(D)Ljava/lang/String;").callString(seconds);
}

int QVGUGetElapsedTimeInSec(const char* from, const char* to) {
    // A failed call gives 0, which a caller can't tell from two equal times.
    return kUtils.method("getElapsedTimeInSec", "(Ljava/lang/String;Ljava/lang/String;)I").callInt(0, from, to);
}

double QVGUTimeFrom1970() { return kUtils.method("timeFrom1970", "()D").callDouble(0.0); }
// A failed call gives 0, which is outside the two connected states, so it reads as no connection.
int QVGUGetNetworkState() { return kUtils.method("getNetworkState", "()I").callInt(0); }
void QVGUTerminateApp() { kUtils.method("terminateApp", "()V").callVoid(); }
std::string QVGUGetAppVersion() { return stringQuestion("getAppVersion"); }

bool QVGUSendCSEmail(const char* a, const char* b, const char* c, bool flag) {
    // Of the two Z codes, the one inside the parentheses is the flag and the one after them is the
    // boolean result.
    return kUtils.method("sendCSEmail", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Z)Z")
        .callBoolean(a, b, c, flag);
}

std::string QVGUGetDevice() { return stringQuestion("getDevice"); }
std::string QVGUGetOSVersion() { return stringQuestion("getOSVersion"); }
std::string QVGUGetUniqueDeviceId() { return stringQuestion("getUniqueDeviceId"); }
void QVGUOpenWebPage(const char* url) { kUtils.method("openWebPage", "(Ljava/lang/String;)V").callVoid(url); }
bool QVGUGetIsTVMode() { return kUtils.method("getIsTVMode", "()Z").callBoolean(); }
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
    // The parameter is this method's own copy, so the pointer stays valid until the Java call has
    // returned.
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
