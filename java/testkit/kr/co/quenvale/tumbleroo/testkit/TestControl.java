package kr.co.quenvale.tumbleroo.testkit;

import java.io.File;
import java.lang.management.ManagementFactory;
import java.time.ZoneId;
import java.util.List;
import kr.co.quenvale.QVGameBoard;
import kr.co.quenvale.QVGameContentProxy;
import kr.co.quenvale.QVGameCoupon;
import kr.co.quenvale.QVGameIServiceAPI;
import kr.co.quenvale.QVGameImagePicker;
import kr.co.quenvale.QVGameMediaPlayer;
import kr.co.quenvale.QVGameMsgBox;
import kr.co.quenvale.QVGamePatcher;
import kr.co.quenvale.gimbalkit.CameraProxy;
import kr.co.quenvale.tumbleroo.base.GameActivity;
import kr.co.quenvale.tumbleroo.base.ShareHelper;
import kr.co.quenvale.tumbleroo.desktop.Ads;
import kr.co.quenvale.tumbleroo.desktop.CouponPage;
import kr.co.quenvale.tumbleroo.desktop.Desktop;
import kr.co.quenvale.tumbleroo.desktop.MessageBoxes;

/**
 * Test-only control of the desktop Java side: fresh services, the clock,
 * scripted answers, the call log, callbacks fired from Java, and the pump of
 * the callback queue. The game library never calls it.
 */
public final class TestControl {
    private TestControl() {}

    public static void reset(String writableDir, String contentDir) {
        Desktop.install(new File(writableDir), new File(contentDir));
    }

    /** Fixes "now" at a 14-digit local time in the zone. */
    public static boolean setClock(String now, String zone) {
        Desktop d = Desktop.get();
        d.clock.setZone(ZoneId.of(zone));
        return d.clock.setNow(now);
    }

    public static void advanceClock(long seconds) {
        Desktop.get().clock.advance(seconds);
    }

    /** Epoch seconds of the clock's "now". */
    public static long clockEpochSeconds() {
        return Desktop.get().clock.now().getEpochSecond();
    }

    public static void setNetworkState(int state) {
        Desktop.get().setNetworkState(state);
    }

    public static void setShareTargets(int[] targets) {
        Desktop.get().setShareTargets(targets);
    }

    /** A scripted answer of a stand-in method ("Class.method"); null scripts a Java null. */
    public static void setAnswer(String method, String value) {
        Desktop.get().setAnswer(method, value);
    }

    public static void throwOnce(String method) {
        Desktop.get().calls.armThrowOnce(method);
    }

    /** Stores a property as the game would have: type is "bool", "string", "int" or "double". */
    public static void setProperty(String key, String type, String value) {
        char t;
        switch (type) {
            case "bool":
                t = 'b';
                value = Boolean.toString(Boolean.parseBoolean(value));
                break;
            case "string":
                t = 's';
                break;
            case "int":
                t = 'i';
                value = Integer.toString(Integer.parseInt(value));
                break;
            case "double":
                t = 'd';
                value = Double.toString(Double.parseDouble(value));
                break;
            default:
                throw new IllegalArgumentException("no such property type: " + type);
        }
        Desktop.get().properties.put(key, t, value);
    }

    /** Starts the services again over the same folders, as a restart would (the store rereads its file). */
    public static void reloadProperties() {
        Desktop d = Desktop.get();
        Desktop.install(d.writableDir, d.contentDir);
    }

    public static int callCount() {
        return Desktop.get().calls.size();
    }

    /** One recorded call: the method, then its arguments (null kept). */
    public static String[] call(int index) {
        return Desktop.get().calls.get(index);
    }

    /** The UTF-16 units of one recorded argument, as Java holds it. */
    public static int[] argUnits(int index, int arg) {
        String s = Desktop.get().calls.get(index)[arg + 1];
        if (s == null) return null;
        int[] units = new int[s.length()];
        for (int i = 0; i < units.length; ++i) units[i] = s.charAt(i);
        return units;
    }

    public static int codePointCount(int index, int arg) {
        String s = Desktop.get().calls.get(index)[arg + 1];
        return s == null ? -1 : s.codePointCount(0, s.length());
    }

    public static void clearCalls() {
        Desktop.get().calls.clear();
    }

    public static boolean terminateRequested() {
        return Desktop.get().isTerminateRequested();
    }

    /** Runs the callbacks queued before the call; returns how many ran. */
    public static int pump() {
        return Desktop.get().queue.runPending();
    }

    public static int pendingCallbacks() {
        return Desktop.get().queue.pendingCount();
    }

    /** Failures of queued callbacks since the last call. */
    public static String[] takeErrors() {
        List<String> e = Desktop.get().queue.takeErrors();
        return e.toArray(new String[0]);
    }

    /** The next answer of a message or input box; with forTag, only a box of that tag takes it. */
    public static void scriptMsgBoxAnswer(int button, String text, boolean forTag, int tag) {
        Desktop.get().msgBoxes.script(new MessageBoxes.Answer(button, text, forTag ? Integer.valueOf(tag) : null));
    }

    /** The web log's events so far, one JSON text each. */
    public static String[] webLogLines() {
        return Desktop.get().webLog.lines().toArray(new String[0]);
    }

    /** A URL the downloads serve from this local file. */
    public static void serveDownload(String url, String path) {
        Desktop.get().downloads.serve(url, new File(path));
    }

    /** A friend's meta object, answered to queries by Facebook id. */
    public static void seedFriendMeta(String facebookId, String metaJson) {
        Desktop.get().playerServer.seedFriend(facebookId, metaJson);
    }

    public static String[] localPushIds() {
        return Desktop.get().localPushes.ids().toArray(new String[0]);
    }

    /** The result of the next coupon page shown. */
    public static void scriptCouponResult(boolean ok, String message) {
        Desktop.get().coupons.script(new CouponPage.Result(ok, message));
    }

    /** The packages the desktop reports installed, comma-separated. */
    public static void setInstalledPackages(String packages) {
        Desktop.get().identity.setInstalledPackages(packages);
    }

    public static void setAdsOn(boolean on) {
        Desktop.get().ads.setOn(on);
    }

    /** What a shown ad of the kind reports: "start_and_close" (the default), "start_only" or "never_start". */
    public static void scriptAd(String kind, String script) {
        Desktop.get().ads.script(kind, Ads.Script.valueOf(script.toUpperCase(java.util.Locale.ROOT)));
    }

    public static void setAdReward(String type, double amount) {
        Desktop.get().ads.setReward(type, amount);
    }

    public static void setOfferWallPoints(int points) {
        Desktop.get().ads.setPoints(points);
    }

    public static int offerWallPoints() {
        return Desktop.get().ads.points();
    }

    public static int liveThreadCount() {
        return ManagementFactory.getThreadMXBean().getThreadCount();
    }

    private static boolean flag(String s) {
        return Boolean.parseBoolean(s);
    }

    /**
     * Queues one native callback, as the Java side would deliver it; it runs on
     * the next pump. The answer of the patcher's question is recorded.
     */
    public static void fire(String name, String[] a) {
        Desktop d = Desktop.get();
        Runnable r;
        switch (name) {
            case "QVGamePatcher.onCheckToBeUpdatedFile":
                r = () -> d.calls.record("QVGamePatcher.answer.onCheckToBeUpdatedFile",
                        QVGamePatcher.onCheckToBeUpdatedFile(a[0]));
                break;
            case "QVGamePatcher.onEventPopupClosed":
                r = () -> QVGamePatcher.onEventPopupClosed(Boolean.parseBoolean(a[0]));
                break;
            case "QVGamePatcher.onPatchComplete":
                r = QVGamePatcher::onPatchComplete;
                break;
            case "QVGamePatcher.onNotiDownloadStatus":
                r = () -> QVGamePatcher.onNotiDownloadStatus(Integer.parseInt(a[0]), Integer.parseInt(a[1]));
                break;
            case "QVGamePatcher.onFirstTimeAppInstall":
                r = QVGamePatcher::onFirstTimeAppInstall;
                break;
            case "GameActivity.onConfirmPermissions":
                r = () -> GameActivity.onConfirmPermissions(Boolean.parseBoolean(a[0]));
                break;
            case "GameActivity.onRequestSocialWarn":
                r = GameActivity::onRequestSocialWarn;
                break;
            case "GameActivity.onEligibleAllContents":
                r = () -> GameActivity.onEligibleAllContents(Boolean.parseBoolean(a[0]));
                break;
            case "GameActivity.onLogin":
                r = () -> GameActivity.onLogin(Boolean.parseBoolean(a[0]), a[1]);
                break;
            case "GameActivity.onPostWall":
                r = () -> GameActivity.onPostWall(Boolean.parseBoolean(a[0]), a[1]);
                break;
            case "GameActivity.onAppReqResult":
                r = () -> GameActivity.onAppReqResult(Boolean.parseBoolean(a[0]), a[1]);
                break;
            case "GameActivity.onApi":
                r = () -> GameActivity.onApi(a[0], a[1]);
                break;
            case "ShareHelper.nativeOnShareImageResult":
                r = () -> ShareHelper.nativeOnShareImageResult(Integer.parseInt(a[0]));
                break;
            case "CameraProxy.nativeNotifyOnCameraProxyState":
                r = () -> CameraProxy.nativeNotifyOnCameraProxyState(Integer.parseInt(a[0]));
                break;
            case "CameraProxy.nativeNotifyOnCameraProxyCaptureComplete":
                r = () -> CameraProxy.nativeNotifyOnCameraProxyCaptureComplete(a[0], Boolean.parseBoolean(a[1]), a[2]);
                break;
            case "CameraProxy.nativeNotifyOnCameraProxyRegisterPhotoAlbumComplete":
                r = () -> CameraProxy.nativeNotifyOnCameraProxyRegisterPhotoAlbumComplete(a[0], Integer.parseInt(a[1]));
                break;
            case "QVGameMsgBox.onQVGameMsgBoxResult":
                r = () -> QVGameMsgBox.onQVGameMsgBoxResult(Integer.parseInt(a[0]), Integer.parseInt(a[1]));
                break;
            case "QVGameMsgBox.onQVGameMsgInputBoxResult":
                r = () -> QVGameMsgBox.onQVGameMsgInputBoxResult(Integer.parseInt(a[0]), Integer.parseInt(a[1]), a[2]);
                break;
            case "QVGameContentProxy.onQVGameContentProxyDownloadState":
                r = () -> QVGameContentProxy.onQVGameContentProxyDownloadState(a[0], Long.parseLong(a[1]),
                        Long.parseLong(a[2]), Integer.parseInt(a[3]));
                break;
            case "QVGameIServiceAPI.onPlayerRegisterToRealm":
                r = () -> QVGameIServiceAPI.onPlayerRegisterToRealm(flag(a[0]), flag(a[1]));
                break;
            case "QVGameIServiceAPI.onPlayerGetMetaByKey":
                r = () -> QVGameIServiceAPI.onPlayerGetMetaByKey(flag(a[0]), a[1]);
                break;
            case "QVGameIServiceAPI.onPlayerSetMetaByKey":
                r = () -> QVGameIServiceAPI.onPlayerSetMetaByKey(flag(a[0]));
                break;
            case "QVGameIServiceAPI.onPlayerSetMetaExtensionByKey":
                r = () -> QVGameIServiceAPI.onPlayerSetMetaExtensionByKey(flag(a[0]), a[1], a[2]);
                break;
            case "QVGameIServiceAPI.onPlayerClearMetaByKey":
                r = () -> QVGameIServiceAPI.onPlayerClearMetaByKey(flag(a[0]), a[1]);
                break;
            case "QVGameIServiceAPI.onCounter":
                r = () -> QVGameIServiceAPI.onCounter(flag(a[0]), a[1], Integer.parseInt(a[2]));
                break;
            case "QVGameIServiceAPI.onEventList":
                r = () -> QVGameIServiceAPI.onEventList(flag(a[0]), a[1]);
                break;
            case "QVGameIServiceAPI.onEventApply":
                r = () -> QVGameIServiceAPI.onEventApply(flag(a[0]), Integer.parseInt(a[1]), Integer.parseInt(a[2]));
                break;
            case "QVGameIServiceAPI.onPlayerRegisterToKakao":
                r = () -> QVGameIServiceAPI.onPlayerRegisterToKakao(flag(a[0]), flag(a[1]));
                break;
            case "QVGameIServiceAPI.onPlayerGetMetaByKakaoId":
                r = () -> QVGameIServiceAPI.onPlayerGetMetaByKakaoId(flag(a[0]), a[1], a[2]);
                break;
            case "QVGameIServiceAPI.onPlayerRegisterToFacebook":
                r = () -> QVGameIServiceAPI.onPlayerRegisterToFacebook(flag(a[0]), flag(a[1]));
                break;
            case "QVGameIServiceAPI.onPlayerGetMetaByFacebookId":
                r = () -> QVGameIServiceAPI.onPlayerGetMetaByFacebookId(flag(a[0]), a[1], a[2]);
                break;
            case "QVGameCoupon.onQVGameCouponRegister":
                r = () -> QVGameCoupon.onQVGameCouponRegister(flag(a[0]), a[1]);
                break;
            case "QVGameCoupon.onQVGameCouponViewClose":
                r = QVGameCoupon::onQVGameCouponViewClose;
                break;
            case "QVGameBoard.onQVGameBoardViewClose":
                r = QVGameBoard::onQVGameBoardViewClose;
                break;
            case "GameActivity.onDidReceiveAd":
                r = () -> GameActivity.onDidReceiveAd(a[0]);
                break;
            case "GameActivity.onDidFailToReceiveAdWithError":
                r = () -> GameActivity.onDidFailToReceiveAdWithError(a[0], a[1]);
                break;
            case "GameActivity.onDidStartAd":
                r = () -> GameActivity.onDidStartAd(a[0]);
                break;
            case "GameActivity.onDidCloseAd":
                r = () -> GameActivity.onDidCloseAd(a[0]);
                break;
            case "GameActivity.onDidRewardedAd":
                r = () -> GameActivity.onDidRewardedAd(a[0], a[1], Double.parseDouble(a[2]));
                break;
            case "GameActivity.onReturnQueryPoint":
                r = () -> GameActivity.onReturnQueryPoint(Integer.parseInt(a[0]));
                break;
            case "GameActivity.onTnkPurchaseItem":
                r = () -> GameActivity.onTnkPurchaseItem(Integer.parseInt(a[0]));
                break;
            case "QVGameMediaPlayer.onQVGameMediaPlayerPlayState":
                r = () -> QVGameMediaPlayer.onQVGameMediaPlayerPlayState(Integer.parseInt(a[0]));
                break;
            case "QVGameImagePicker.onQVGameImagePickerResult":
                r = () -> QVGameImagePicker.onQVGameImagePickerResult(a[0]);
                break;
            default:
                throw new IllegalArgumentException("no such callback: " + name);
        }
        d.queue.post(r);
    }
}
