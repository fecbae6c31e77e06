package kr.co.quenvale.tumbleroo.desktop;

/** Loads libtumbleroo once, so the native methods of every class bind by name as on a phone. */
public final class NativeLibrary {
    private static boolean loaded;

    private NativeLibrary() {}

    public static synchronized void ensureLoaded() {
        if (!loaded) {
            System.loadLibrary("tumbleroo");
            loaded = true;
        }
    }
}
