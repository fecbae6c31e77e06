package kr.co.quenvale;

import kr.co.quenvale.tumbleroo.desktop.Desktop;

/** The web log on the desktop: events go to a file in the writable directory (see WebLog). */
public final class QVGameWebLog {
    private QVGameWebLog() {}

    public static void addLogArgs(String key, String value) {
        Desktop d = Desktop.get();
        d.calls.enter("QVGameWebLog.addLogArgs", key, value);
        d.webLog.add(key, value);
    }

    public static void sendLog(String event) {
        Desktop d = Desktop.get();
        d.calls.enter("QVGameWebLog.sendLog", event);
        d.webLog.send(event);
    }
}
