package kr.co.quenvale;

import kr.co.quenvale.tumbleroo.desktop.Desktop;

/** Device, time and network answers of the desktop. */
public final class QVGameUtils {
    private QVGameUtils() {}

    private static Desktop enter(String method, Object... args) {
        Desktop d = Desktop.get();
        d.calls.enter("QVGameUtils." + method, args);
        return d;
    }

    public static int getTimeZoneOffsetInSec() {
        return enter("getTimeZoneOffsetInSec").clock.offsetSeconds();
    }

    public static String getLocalTimeWithDelta(int seconds) {
        return enter("getLocalTimeWithDelta", seconds).clock.localTimeWithDelta(seconds);
    }

    public static String getTimeWithDelta(String time, int seconds) {
        return enter("getTimeWithDelta", time, seconds).clock.timeWithDelta(time, seconds);
    }

    public static String convertTimeFrom1970Time(double seconds) {
        return enter("convertTimeFrom1970Time", seconds).clock.fromEpochSeconds(seconds);
    }

    public static int getElapsedTimeInSec(String from, String to) {
        return enter("getElapsedTimeInSec", from, to).clock.elapsedSeconds(from, to);
    }

    public static double timeFrom1970() {
        return enter("timeFrom1970").clock.epochSeconds();
    }

    public static int getNetworkState() {
        return enter("getNetworkState").networkState();
    }

    /** The launcher stops after the current frame; nothing exits inside the call. */
    public static void terminateApp() {
        enter("terminateApp").requestTerminate();
    }

    public static String getAppVersion() {
        Desktop d = enter("getAppVersion");
        return d.answer("QVGameUtils.getAppVersion", d.identity.get("appVersion"));
    }

    public static boolean sendCSEmail(String a, String b, String c, boolean flag) {
        enter("sendCSEmail", a, b, c, flag);
        return false;
    }

    public static String getDevice() {
        return enter("getDevice").answer("QVGameUtils.getDevice", "Desktop");
    }

    public static String getOSVersion() {
        return enter("getOSVersion").answer("QVGameUtils.getOSVersion", "1.0");
    }

    public static String getUniqueDeviceId() {
        Desktop d = enter("getUniqueDeviceId");
        return d.answer("QVGameUtils.getUniqueDeviceId", d.identity.get("uniqueDeviceId"));
    }

    /** Its URLs come from downloaded data: logged, never opened on the desktop. */
    public static void openWebPage(String url) {
        enter("openWebPage", url);
        Desktop.log('D', "QVGameUtils", "openWebPage " + url + " (not opened on the desktop)");
    }

    public static boolean getIsTVMode() {
        enter("getIsTVMode");
        return false;
    }

    public static String getCountryCode() {
        Desktop d = enter("getCountryCode");
        return d.answer("QVGameUtils.getCountryCode", d.identity.get("countryCode"));
    }
}
