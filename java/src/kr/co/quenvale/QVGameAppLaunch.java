package kr.co.quenvale;

import kr.co.quenvale.tumbleroo.desktop.Desktop;

/**
 * Other apps on the desktop: installed are the packages the identity values
 * list (none by default). Package names and schemes come from downloaded
 * data, so nothing is ever started, opened or run from them.
 */
public final class QVGameAppLaunch {
    private QVGameAppLaunch() {}

    private static Desktop enter(String method, Object... args) {
        Desktop d = Desktop.get();
        d.calls.enter("QVGameAppLaunch." + method, args);
        return d;
    }

    public static boolean isInstalled(String pkgName, String urlScheme) {
        return enter("isInstalled", pkgName, urlScheme).identity.isInstalled(pkgName);
    }

    /** Answers whether it would have started: whether the app is installed. */
    public static boolean runApp(String pkgName, String urlScheme) {
        return enter("runApp", pkgName, urlScheme).identity.isInstalled(pkgName);
    }

    public static boolean installApp(String market, String appId, String extra1, String extra2) {
        Desktop.log('D', "QVGameAppLaunch", "installApp " + market + " " + appId + " (no store on the desktop)");
        enter("installApp", market, appId, extra1, extra2);
        return true;
    }

    public static String getProperPkgName(String pkgName, String urlScheme) {
        enter("getProperPkgName", pkgName, urlScheme);
        return pkgName;
    }
}
