package kr.co.quenvale.tumbleroo.base;

import kr.co.quenvale.tumbleroo.desktop.Desktop;
import kr.co.quenvale.tumbleroo.desktop.NativeLibrary;

/** Sharing to other apps: the desktop has a settable set of installed targets and shares nothing. */
public final class ShareHelper {
    static {
        NativeLibrary.ensureLoaded();
    }

    private ShareHelper() {}

    public static native void nativeOnShareImageResult(int result);

    public static boolean checkShareTarget(int target) {
        Desktop d = Desktop.get();
        d.calls.enter("ShareHelper.checkShareTarget", target);
        return d.hasShareTarget(target);
    }

    /** Recorded only; a result comes when a test scripts one. */
    public static void shareImage(int target, String path, String text) {
        Desktop.get().calls.enter("ShareHelper.shareImage", target, path, text);
    }
}
