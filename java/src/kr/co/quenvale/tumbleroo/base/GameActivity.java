package kr.co.quenvale.tumbleroo.base;

import kr.co.quenvale.tumbleroo.desktop.Desktop;
import kr.co.quenvale.tumbleroo.desktop.NativeLibrary;

/**
 * The game activity's static methods on the desktop. Its answers are queued to
 * the rendering thread and reach the native side before a later frame.
 */
public final class GameActivity {
    static {
        NativeLibrary.ensureLoaded();
    }

    private GameActivity() {}

    public static native void onConfirmPermissions(boolean granted);

    public static native void onRequestSocialWarn();

    public static native void onEligibleAllContents(boolean eligible);

    public static native void onLogin(boolean success, String text);

    public static native void onPostWall(boolean success, String text);

    public static native void onAppReqResult(boolean success, String text);

    public static native void onApi(String tag, String json);

    private static Desktop enter(String method, Object... args) {
        Desktop d = Desktop.get();
        d.calls.enter("GameActivity." + method, args);
        return d;
    }

    private static String identity(String method, String key) {
        Desktop d = enter(method);
        return d.answer("GameActivity." + method, d.identity.get(key));
    }

    public static String getStore() {
        return identity("getStore", "store");
    }

    public static String getAppId() {
        return identity("getAppId", "appId");
    }

    public static String getCmsId() {
        return identity("getCmsId", "cmsId");
    }

    public static String getPkgName() {
        return identity("getPkgName", "pkgName");
    }

    public static void confirmPermissions() {
        Desktop d = enter("confirmPermissions");
        boolean granted = d.answerFlag("GameActivity.confirmPermissions", true);
        d.queue.post(() -> onConfirmPermissions(granted));
    }

    public static void requestSocialWarn() {
        Desktop d = enter("requestSocialWarn");
        d.queue.post(GameActivity::onRequestSocialWarn);
    }

    public static void checkEligibleAllContents() {
        Desktop d = enter("checkEligibleAllContents");
        boolean eligible = d.answerFlag("GameActivity.checkEligibleAllContents", true);
        d.queue.post(() -> onEligibleAllContents(eligible));
    }

    public static String migrateData() {
        return enter("migrateData").answer("GameActivity.migrateData", "");
    }

    public static void initAd() {
        enter("initAd");
    }

    public static void showAd() {
        enter("showAd");
    }

    public static void LoadInterstitialAd() {
        enter("LoadInterstitialAd");
    }

    public static void hideAd() {
        enter("hideAd");
    }

    public static void setADAlignment(int alignment) {
        enter("setADAlignment", alignment);
    }

    public static void showInterstitialAd(int value) {
        enter("showInterstitialAd", value);
    }

    public static void sendInvitationWithSMS(String text) {
        enter("sendInvitationWithSMS", text);
    }
}
