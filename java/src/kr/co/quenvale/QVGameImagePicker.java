package kr.co.quenvale;

import kr.co.quenvale.tumbleroo.desktop.Desktop;
import kr.co.quenvale.tumbleroo.desktop.NativeLibrary;

/**
 * The image picker on the desktop: nothing is shown and no file is written;
 * a pick answers the scripted path ("QVGameImagePicker.pickImageToFile", a
 * Java null allowed) on a later frame, and without a script nothing.
 */
public final class QVGameImagePicker {
    static {
        NativeLibrary.ensureLoaded();
    }

    private QVGameImagePicker() {}

    public static native void onQVGameImagePickerResult(String path);

    public static void pickImageToFile(String path, int option) {
        Desktop d = Desktop.get();
        d.calls.enter("QVGameImagePicker.pickImageToFile", path, option);
        String key = "QVGameImagePicker.pickImageToFile";
        if (d.hasAnswer(key)) {
            String chosen = d.answer(key, null);
            d.queue.postAnswer(() -> onQVGameImagePickerResult(chosen));
        }
    }
}
