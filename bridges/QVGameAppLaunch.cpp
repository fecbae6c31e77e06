/*
 * Answers questions about other apps, and starts or installs them, through static methods of one
 * Java class. Each public method unpacks the caller's AppLaunchInfo into C strings for a
 * file-local function, which supplies the Java name and signature. No answer is kept, so a
 * repeated question goes to Java again.
 */
#include "QVGameAppLaunch.h"

#include "JavaClass.h"

namespace {

constexpr JavaClass kAppLaunch("kr/co/quenvale/QVGameAppLaunch", "QVGameAppLaunch");

// Only methods taking two strings and returning a boolean (Z) fit this signature; another shape
// would not be found.
bool packageQuestion(const char* methodName, const char* pkgName, const char* urlScheme) {
    return kAppLaunch.method(methodName, "(Ljava/lang/String;Ljava/lang/String;)Z").callBoolean(pkgName, urlScheme);
}

bool QVGALIsInstalled(const char* pkgName, const char* urlScheme) {
    return packageQuestion("isInstalled", pkgName, urlScheme);
}

bool QVGALRunApp(const char* pkgName, const char* urlScheme) { return packageQuestion("runApp", pkgName, urlScheme); }

bool QVGALInstallApp(const char* market, const char* appId, const char* extra1, const char* extra2) {
    return kAppLaunch
        .method("installApp", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Z")
        .callBoolean(market, appId, extra1, extra2);
}

// An empty result can mean a failed call or a Java null; the two look the same here.
std::string QVGALGetProperPkgName(const char* pkgName, const char* urlScheme) {
    return kAppLaunch.method("getProperPkgName", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;")
        .callString(pkgName, urlScheme);
}

}  // namespace

QVGameAppLaunch* QVGameAppLaunch::sharedInstance() {
    // Made once and never freed.
    static QVGameAppLaunch* instance = new QVGameAppLaunch();
    return instance;
}

QVGameAppLaunch::~QVGameAppLaunch() = default;

// The c_str() pointers stay valid because info outlives the call and is not changed during it.
bool QVGameAppLaunch::isInstalled(AppLaunchInfo& info) {
    return QVGALIsInstalled(info.pkgName.c_str(), info.urlScheme.c_str());
}

bool QVGameAppLaunch::runApp(AppLaunchInfo& info) { return QVGALRunApp(info.pkgName.c_str(), info.urlScheme.c_str()); }

bool QVGameAppLaunch::installApp(AppLaunchInfo& info) {
    return QVGALInstallApp(info.market.c_str(), info.appId.c_str(), info.extra1.c_str(), info.extra2.c_str());
}

std::string QVGameAppLaunch::getProperPkgName(AppLaunchInfo& info) {
    return QVGALGetProperPkgName(info.pkgName.c_str(), info.urlScheme.c_str());
}
