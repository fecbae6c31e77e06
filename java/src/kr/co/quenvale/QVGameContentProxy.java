package kr.co.quenvale;

import kr.co.quenvale.tumbleroo.desktop.Desktop;
import kr.co.quenvale.tumbleroo.desktop.Downloads;
import kr.co.quenvale.tumbleroo.desktop.NativeLibrary;

/** Downloads on the desktop, served from a table that tests fill (see Downloads). */
public final class QVGameContentProxy {
    static {
        NativeLibrary.ensureLoaded();
    }

    private static final Downloads.Reporter REPORTER = QVGameContentProxy::onQVGameContentProxyDownloadState;

    private QVGameContentProxy() {}

    public static native void onQVGameContentProxyDownloadState(String url, long first, long second, int state);

    private static Desktop enter(String method, Object... args) {
        Desktop d = Desktop.get();
        d.calls.enter("QVGameContentProxy." + method, args);
        return d;
    }

    public static boolean download(String url, String path, boolean flag) {
        return enter("download", url, path, flag).downloads.start(url, REPORTER);
    }

    public static boolean cancelDownload(String url) {
        return enter("cancelDownload", url).downloads.cancel(url, REPORTER);
    }

    public static boolean cancelAllDownloads() {
        return enter("cancelAllDownloads").downloads.cancelAll(REPORTER);
    }

    /** Recorded; nothing is deleted. */
    public static boolean deleteFile(String name) {
        enter("deleteFile", name);
        return false;
    }

    public static String getFilePathFromUrl(String url) {
        return enter("getFilePathFromUrl", url).downloads.filePath(url);
    }

    public static int getContentSize(String url) {
        return enter("getContentSize", url).downloads.contentSize(url);
    }

    /** Spelled so in the library. */
    public static int getDonwloadedSize(String url) {
        return enter("getDonwloadedSize", url).downloads.downloadedSize(url);
    }

    public static void setHandlerCallbackFrequency(int value) {
        enter("setHandlerCallbackFrequency", value);
    }

    public static long getFreeSpace() {
        return enter("getFreeSpace").writableDir.getUsableSpace();
    }

    public static boolean checkFreeSpace(long size) {
        Desktop d = enter("checkFreeSpace", size);
        return size >= 0 && d.writableDir.getUsableSpace() >= size;
    }
}
