package kr.co.quenvale.tumbleroo.base;

import kr.co.quenvale.tumbleroo.desktop.Ads;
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

    public static native void onDidReceiveAd(String kind);

    public static native void onDidFailToReceiveAdWithError(String kind, String error);

    public static native void onDidStartAd(String kind);

    public static native void onDidCloseAd(String kind);

    public static native void onDidRewardedAd(String kind, String type, double amount);

    public static native void onReturnQueryPoint(int points);

    public static native void onTnkPurchaseItem(int amount);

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

    // ---- ads and the offer wall (see Ads); answers come a frame each ----

    public static void initAdmob(String unit1, String unit2, String unit3) {
        enter("initAdmob", unit1, unit2, unit3);
    }

    public static boolean isAdAvailable(String kind) {
        return enter("isAdAvailable", kind).ads.isLoaded(kind);
    }

    /**
     * A loaded ad starts; a rewarded one then rewards; interstitials and rewarded ones then close. A
     * kind's script may stop it after the start or before it.
     */
    public static void showAd(String kind) {
        Desktop d = enter("showAd", kind);
        if (!d.ads.take(kind)) return;
        Ads.Script script = d.ads.scriptFor(kind);
        if (script == Ads.Script.NEVER_START) return;
        d.queue.postAnswer(() -> onDidStartAd(kind));
        if (script == Ads.Script.START_ONLY) return;
        if (kind.equals("rewarded")) {
            String type = d.ads.rewardType();
            double amount = d.ads.rewardAmount();
            d.queue.postAnswer(() -> onDidRewardedAd(kind, type, amount));
        }
        if (kind.equals("interstitial") || kind.equals("rewarded")) d.queue.postAnswer(() -> onDidCloseAd(kind));
    }

    public static void cacheAd(String kind) {
        Desktop d = enter("cacheAd", kind);
        if (d.ads.load(kind)) d.queue.postAnswer(() -> onDidReceiveAd(kind));
    }

    public static void hideAd(String kind) {
        enter("hideAd", kind);
    }

    public static void setUserName(String name) {
        enter("setUserName", name);
    }

    public static void showAdList() {
        enter("showAdList");
    }

    public static void queryPoints() {
        Desktop d = enter("queryPoints");
        int points = d.ads.points();
        d.queue.postAnswer(() -> onReturnQueryPoint(points));
    }

    public static void purchaseItem(int points, String item) {
        Desktop d = enter("purchaseItem", points, item);
        if (d.ads.spend(points, item)) d.queue.postAnswer(() -> onTnkPurchaseItem(points));
    }
}
