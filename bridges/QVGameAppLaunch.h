#pragma once

#include <string>

// Tests, starts and installs other apps ("kr/co/quenvale/QVGameAppLaunch").
class QVGameAppLaunch {
public:
    // The other app, as the caller describes it; every field starts "".
    struct AppLaunchInfo {
        std::string market;
        std::string pkgName;
        std::string urlScheme;
        std::string appId;
        std::string extra1;
        std::string extra2;
    };

    static QVGameAppLaunch* sharedInstance();
    virtual ~QVGameAppLaunch();

    // These three send pkgName and urlScheme.
    bool isInstalled(AppLaunchInfo& info);
    bool runApp(AppLaunchInfo& info);
    std::string getProperPkgName(AppLaunchInfo& info);
    // Sends market, appId, extra1 and extra2.
    bool installApp(AppLaunchInfo& info);

private:
    QVGameAppLaunch() = default;
};
