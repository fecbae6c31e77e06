package kr.co.quenvale;

import kr.co.quenvale.tumbleroo.desktop.Desktop;

/**
 * The audio player on the desktop: nothing plays; every call is recorded and
 * the play times answer what a test scripts (0.0 without a script).
 */
public final class QVGameAudioPlayer {
    private QVGameAudioPlayer() {}

    private static Desktop enter(String method, Object... args) {
        Desktop d = Desktop.get();
        d.calls.enter("QVGameAudioPlayer." + method, args);
        return d;
    }

    private static double time(String method) {
        return Double.parseDouble(enter(method).answer("QVGameAudioPlayer." + method, "0.0"));
    }

    public static void playAudio(String path, boolean flag) {
        enter("playAudio", path, flag);
    }

    public static void release() {
        enter("release");
    }

    public static void pause() {
        enter("pause");
    }

    public static void resume() {
        enter("resume");
    }

    public static double getTotalPlayTime() {
        return time("getTotalPlayTime");
    }

    public static double getCurrentPlayTime() {
        return time("getCurrentPlayTime");
    }

    public static void setVolume(double volume) {
        enter("setVolume", volume);
    }
}
