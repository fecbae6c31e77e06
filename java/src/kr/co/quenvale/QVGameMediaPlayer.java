package kr.co.quenvale;

import kr.co.quenvale.tumbleroo.desktop.Desktop;
import kr.co.quenvale.tumbleroo.desktop.NativeLibrary;

/** The movie player on the desktop: nothing is shown; calls are recorded and no play state is reported. */
public final class QVGameMediaPlayer {
    static {
        NativeLibrary.ensureLoaded();
    }

    private QVGameMediaPlayer() {}

    public static native void onQVGameMediaPlayerPlayState(int state);

    public static void initPlayer(boolean flag) {
        Desktop.get().calls.enter("QVGameMediaPlayer.initPlayer", flag);
    }

    public static void releasePlayer() {
        Desktop.get().calls.enter("QVGameMediaPlayer.releasePlayer");
    }

    public static void playMovie(String path, boolean flag) {
        Desktop.get().calls.enter("QVGameMediaPlayer.playMovie", path, flag);
    }
}
