#include "QVGameAppLaunch.h"

#include "JavaMethodInfo.h"

namespace {

constexpr const char* kClassPath = "kr/co/quenvale/QVGameAppLaunch";
constexpr const char* kTag = "QVGameAppLaunch";

bool findJavaStaticMethod(JavaMethodInfo& info, const char* methodName, const char* signature) {
    return engine::JniHelper::getStaticMethodInfo(info, kClassPath, methodName, signature, kTag);
}

bool packageQuestion(const char* methodName, const char* pkgName, const char* urlScheme) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, methodName, "(Ljava/lang/String;Ljava/lang/String;)Z")) return false;
    engine::JniCall call(t, kTag, methodName);
    jvalue args[2] = {call.string(pkgName), call.string(urlScheme)};
    return call.callBoolean(args);
}

bool QVGALIsInstalled(const char* pkgName, const char* urlScheme) {
    return packageQuestion("isInstalled", pkgName, urlScheme);
}

bool QVGALRunApp(const char* pkgName, const char* urlScheme) { return packageQuestion("runApp", pkgName, urlScheme); }

bool QVGALInstallApp(const char* market, const char* appId, const char* extra1, const char* extra2) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "installApp",
                              "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Z"))
        return false;
    engine::JniCall call(t, kTag, "installApp");
    jvalue args[4] = {call.string(market), call.string(appId), call.string(extra1), call.string(extra2)};
    return call.callBoolean(args);
}

std::string QVGALGetProperPkgName(const char* pkgName, const char* urlScheme) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "getProperPkgName", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;"))
        return "";
    engine::JniCall call(t, kTag, "getProperPkgName");
    jvalue args[2] = {call.string(pkgName), call.string(urlScheme)};
    return call.callString(args);
}

}  // namespace

QVGameAppLaunch* QVGameAppLaunch::sharedInstance() {
    // Made once and never freed.
    static QVGameAppLaunch* instance = new QVGameAppLaunch();
    return instance;
}

QVGameAppLaunch::~QVGameAppLaunch() = default;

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
