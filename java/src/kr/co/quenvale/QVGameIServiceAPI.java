package kr.co.quenvale;

import kr.co.quenvale.tumbleroo.desktop.Desktop;
import kr.co.quenvale.tumbleroo.desktop.NativeLibrary;
import kr.co.quenvale.tumbleroo.desktop.PlayerServer;

/**
 * The player server on the desktop (see PlayerServer). Every request is
 * answered on a later frame. Nothing here logs its arguments: the Facebook
 * registration carries an access token, which stays in the in-memory call
 * record only.
 */
public final class QVGameIServiceAPI {
    static {
        NativeLibrary.ensureLoaded();
    }

    private QVGameIServiceAPI() {}

    public static native void onPlayerRegisterToRealm(boolean ok, boolean created);

    public static native void onPlayerGetMetaByKey(boolean ok, String json);

    public static native void onPlayerSetMetaByKey(boolean ok);

    public static native void onPlayerSetMetaExtensionByKey(boolean ok, String first, String second);

    public static native void onPlayerClearMetaByKey(boolean ok, String text);

    public static native void onCounter(boolean ok, String key, int value);

    public static native void onEventList(boolean ok, String json);

    public static native void onEventApply(boolean ok, int first, int second);

    public static native void onPlayerRegisterToKakao(boolean ok, boolean created);

    public static native void onPlayerGetMetaByKakaoId(boolean ok, String json, String extra);

    public static native void onPlayerRegisterToFacebook(boolean ok, boolean created);

    public static native void onPlayerGetMetaByFacebookId(boolean ok, String json, String extra);

    private static Desktop enter(String method, Object... args) {
        Desktop d = Desktop.get();
        d.calls.enter("QVGameIServiceAPI." + method, args);
        return d;
    }

    private static void later(Desktop d, Runnable answer) {
        d.queue.postAnswer(answer);
    }

    public static boolean isLoggedIn() {
        return enter("isLoggedIn").playerServer.isLoggedIn();
    }

    public static void playerLogout() {
        enter("playerLogout").playerServer.logout();
    }

    /** The identity's player name while logged in; "" otherwise. */
    public static String getPlayerName() {
        Desktop d = enter("getPlayerName");
        return d.playerServer.isLoggedIn() ? d.identity.get("playerName") : "";
    }

    public static void playerRegisterToRealm(String realm) {
        Desktop d = enter("playerRegisterToRealm", realm);
        boolean created = d.playerServer.register();
        later(d, () -> onPlayerRegisterToRealm(true, created));
    }

    public static void playerRegisterToFacebook(String realm, String facebookId, String accessToken, String appId) {
        Desktop d = enter("playerRegisterToFacebook", realm, facebookId, accessToken, appId);
        boolean created = d.playerServer.register();
        later(d, () -> onPlayerRegisterToFacebook(true, created));
    }

    public static void playerRegisterToKakao(String a, String b, String c, String e, String f) {
        Desktop d = enter("playerRegisterToKakao", a, b, c, e, f);
        boolean created = d.playerServer.register();
        later(d, () -> onPlayerRegisterToKakao(true, created));
    }

    public static void playerGetMetaByKey(String key) {
        Desktop d = enter("playerGetMetaByKey", key);
        String json = d.playerServer.get(key == null ? "" : key);
        later(d, () -> onPlayerGetMetaByKey(true, json));
    }

    /** A null key or value is refused. */
    public static void playerSetMetaByKey(String key, String value) {
        Desktop d = enter("playerSetMetaByKey", key, value);
        boolean ok = key != null && value != null;
        if (ok) d.playerServer.set(key, value);
        later(d, () -> onPlayerSetMetaByKey(ok));
    }

    /** Stores nothing. */
    public static void playerSetMetaExtensionByKey(String key, String a, String b, String key2, String c) {
        Desktop d = enter("playerSetMetaExtensionByKey", key, a, b, key2, c);
        later(d, () -> onPlayerSetMetaExtensionByKey(true, "", ""));
    }

    public static void playerClearMetaByKey(String key, String a) {
        Desktop d = enter("playerClearMetaByKey", key, a);
        if (key != null) d.playerServer.clear(key);
        later(d, () -> onPlayerClearMetaByKey(true, ""));
    }

    public static String playerGetLocalMetaByKey(String key) {
        Desktop d = enter("playerGetLocalMetaByKey", key);
        return key == null ? "" : d.playerServer.value(key);
    }

    public static void clearLocalMeta() {
        enter("clearLocalMeta");
    }

    /** The seeded friends among the ids; the extra comes back as it went. */
    public static void playerGetMetaByFacebookId(String ids, String appId, String key, String extra) {
        Desktop d = enter("playerGetMetaByFacebookId", ids, appId, key, extra);
        String json = d.playerServer.friendsMeta(ids);
        later(d, () -> onPlayerGetMetaByFacebookId(true, json, extra));
    }

    public static void playerGetMetaByKakaoId(String ids, String a, String key, String extra) {
        Desktop d = enter("playerGetMetaByKakaoId", ids, a, key, extra);
        later(d, () -> onPlayerGetMetaByKakaoId(true, "{}", extra));
    }

    /** Shared counters start at 0; a null key is refused. */
    public static void counter(String key, boolean increase) {
        Desktop d = enter("counter", key, increase);
        PlayerServer server = d.playerServer;
        if (key == null) {
            later(d, () -> onCounter(false, "", 0));
            return;
        }
        int value = server.counter(key, increase);
        later(d, () -> onCounter(true, key, value));
    }

    public static void eventList(boolean flag) {
        Desktop d = enter("eventList", flag);
        later(d, () -> onEventList(true, "[]"));
    }

    public static void eventApply(int id) {
        Desktop d = enter("eventApply", id);
        later(d, () -> onEventApply(true, id, 0));
    }
}
