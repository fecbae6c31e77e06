package kr.co.quenvale.tumbleroo.desktop;

/**
 * The drawing surface the native side renders on, standing for the phone's GL
 * surface: a window when asked and a display exists, otherwise a headless GL
 * context. All calls come from the rendering thread.
 */
final class Surface {
    static {
        NativeLibrary.ensureLoaded();
    }

    private Surface() {}

    /** False when no GL context can be made at all. */
    static native boolean nativeOpen(int width, int height, boolean window);

    static native boolean nativeIsWindow();

    /** The GL context is lost and a new one made; a start call must follow. */
    static native boolean nativeLoseContext();

    /** Hands window events to the game; false once the window was closed. */
    static native boolean nativePollEvents();

    static native void nativePresent();

    /** The frame drawn last as a PNG. */
    static native boolean nativeScreenshot(String path);

    static native void nativeClose();

    /** The start function then shows the engine's demo in place of the game. */
    static native void nativeSelectDemo();
}
