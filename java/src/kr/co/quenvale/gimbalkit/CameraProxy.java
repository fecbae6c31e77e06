package kr.co.quenvale.gimbalkit;

import kr.co.quenvale.tumbleroo.desktop.NativeLibrary;

/** The camera's callbacks to the native side; the calls go to the game's own CameraProxy. */
public final class CameraProxy {
    static {
        NativeLibrary.ensureLoaded();
    }

    private CameraProxy() {}

    public static native void nativeNotifyOnCameraProxyState(int state);

    public static native void nativeNotifyOnCameraProxyCaptureComplete(String path, boolean success, String text);

    public static native void nativeNotifyOnCameraProxyRegisterPhotoAlbumComplete(String path, int value);
}
