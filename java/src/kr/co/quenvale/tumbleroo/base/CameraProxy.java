package kr.co.quenvale.tumbleroo.base;

import kr.co.quenvale.tumbleroo.desktop.Desktop;

/** Camera and storage calls; the desktop has no camera and answers the writable directory. */
public final class CameraProxy {
    private CameraProxy() {}

    private static Desktop enter(String method, Object... args) {
        Desktop d = Desktop.get();
        d.calls.enter("CameraProxy." + method, args);
        return d;
    }

    public static String getWritablePath() {
        Desktop d = enter("getWritablePath");
        return d.answer("CameraProxy.getWritablePath", d.writablePath());
    }

    public static void startCamera() {
        enter("startCamera");
    }

    public static void endCamera() {
        enter("endCamera");
    }

    public static void switchFace() {
        enter("switchFace");
    }

    public static void capture(String path) {
        enter("capture", path);
    }

    public static void registerToPhotoAlbum(String path) {
        enter("registerToPhotoAlbum", path);
    }

    public static void initCamera(float a, float b, float c, float d, boolean flag) {
        enter("initCamera", a, b, c, d, flag);
    }
}
