package kr.co.quenvale;

import kr.co.quenvale.tumbleroo.desktop.Desktop;

/** Local notifications on the desktop: kept in a schedule by id, never shown. */
public final class QVGameLocalPush {
    private QVGameLocalPush() {}

    public static void addLocalPush(String id, String fireDate, String message, int option, String param4) {
        Desktop d = Desktop.get();
        d.calls.enter("QVGameLocalPush.addLocalPush", id, fireDate, message, option, param4);
        d.localPushes.add(id, fireDate, message, option, param4);
    }

    public static void removeLocalPush(String id) {
        Desktop d = Desktop.get();
        d.calls.enter("QVGameLocalPush.removeLocalPush", id);
        d.localPushes.remove(id);
    }

    public static void removeAllLocalPushes() {
        Desktop d = Desktop.get();
        d.calls.enter("QVGameLocalPush.removeAllLocalPushes");
        d.localPushes.clear();
    }
}
