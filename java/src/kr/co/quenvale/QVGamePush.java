package kr.co.quenvale;

import kr.co.quenvale.tumbleroo.desktop.Desktop;

/** Remote push on the desktop: recorded only. */
public final class QVGamePush {
    private QVGamePush() {}

    public static void setBadgeCnt(int count) {
        Desktop.get().calls.enter("QVGamePush.setBadgeCnt", count);
    }

    public static void registerPush() {
        Desktop.get().calls.enter("QVGamePush.registerPush");
    }

    public static void unregisterPush() {
        Desktop.get().calls.enter("QVGamePush.unregisterPush");
    }
}
