package kr.co.quenvale.tumbleroo.desktop;

/**
 * The native side's entry points, called on the rendering thread as a phone's
 * GL renderer calls them: start, one frame, pause and resume, touches in
 * surface pixels and key presses (Android key codes).
 */
public final class GameRenderer {
    public static final int KEYCODE_BACK = 4;
    public static final int KEYCODE_MENU = 82;

    static {
        NativeLibrary.ensureLoaded();
    }

    public native void nativeSetPaths(String resourceRoot, String writablePath);

    /** Starts the engine's clock at this instant, the desktop clock's fixed "now"; it runs on from there. */
    public native void nativeSetClock(long epochSeconds);

    /** Every frame from now on advances the game by this many seconds (0: real time). */
    public native void nativeSetFixedStep(float seconds);

    public native void nativeInit(int width, int height, String envJson);

    public native void nativeRender();

    public native void nativeOnPause();

    public native void nativeOnResume();

    public native void nativeTouchesBegin(int id, float x, float y);

    public native void nativeTouchesMove(int id, float x, float y);

    public native void nativeTouchesEnd(int id, float x, float y);

    public native void nativeTouchesCancel(int id, float x, float y);

    public native void nativeKeyDown(int keyCode);
    /** Types into the focused edit box, then the return key and the end of editing. */
    public native void nativeTypeText(String text);
}
