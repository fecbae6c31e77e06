package kr.co.quenvale;

import java.io.File;
import java.math.BigInteger;
import java.nio.charset.StandardCharsets;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.util.ArrayList;
import java.util.List;
import kr.co.quenvale.tumbleroo.desktop.Desktop;
import kr.co.quenvale.tumbleroo.desktop.NativeLibrary;

/** The content patcher on the desktop: the content pack is the patch, complete at once. */
public final class QVGamePatcher {
    static {
        NativeLibrary.ensureLoaded();
    }

    private QVGamePatcher() {}

    public static native String onCheckToBeUpdatedFile(String text);

    public static native void onEventPopupClosed(boolean closed);

    public static native void onPatchComplete();

    public static native void onNotiDownloadStatus(int done, int total);

    public static native void onFirstTimeAppInstall();

    /** Starts the patch flow: one step per frame, each on the rendering thread. */
    public static void initPatcher(String cmsId, String appId) {
        Desktop d = Desktop.get();
        d.calls.enter("QVGamePatcher.initPatcher", cmsId, appId);
        final String text = d.listConfig();
        List<Runnable> steps = new ArrayList<>();
        steps.add(() -> d.calls.record("QVGamePatcher.answer.onCheckToBeUpdatedFile", onCheckToBeUpdatedFile(text)));
        steps.add(() -> onNotiDownloadStatus(1, 1));
        if (d.firstStart) steps.add(QVGamePatcher::onFirstTimeAppInstall);
        steps.add(QVGamePatcher::onPatchComplete);
        runStep(d, steps, 0);
    }

    private static void runStep(Desktop d, List<Runnable> steps, int index) {
        if (index >= steps.size()) return;
        d.queue.post(() -> {
            steps.get(index).run();
            runStep(d, steps, index + 1);
        });
    }

    public static boolean isPatchFileExist(String name) {
        Desktop d = Desktop.get();
        d.calls.enter("QVGamePatcher.isPatchFileExist", name);
        return d.patchFile(name) != null;
    }

    public static String getPatchFilePath(String name) {
        Desktop d = Desktop.get();
        d.calls.enter("QVGamePatcher.getPatchFilePath", name);
        File f = d.patchFile(name);
        return d.answer("QVGamePatcher.getPatchFilePath", f == null ? "" : f.getPath());
    }

    public static String getListConfig() {
        Desktop d = Desktop.get();
        d.calls.enter("QVGamePatcher.getListConfig");
        return d.answer("QVGamePatcher.getListConfig", d.listConfig());
    }

    public static void showEvents() {
        Desktop.get().calls.enter("QVGamePatcher.showEvents");
    }

    public static String getTextDataFromUrl(String url) {
        Desktop d = Desktop.get();
        d.calls.enter("QVGamePatcher.getTextDataFromUrl", url);
        return d.answer("QVGamePatcher.getTextDataFromUrl", "");
    }

    public static String calcMD5(String text) {
        Desktop d = Desktop.get();
        d.calls.enter("QVGamePatcher.calcMD5", text);
        if (text == null) return "";
        try {
            byte[] digest = MessageDigest.getInstance("MD5").digest(text.getBytes(StandardCharsets.UTF_8));
            return String.format("%032x", new BigInteger(1, digest));
        } catch (NoSuchAlgorithmException e) {
            return "";
        }
    }

    public static void setStartWithoutVersionInfo(boolean flag) {
        Desktop.get().calls.enter("QVGamePatcher.setStartWithoutVersionInfo", flag);
    }
}
