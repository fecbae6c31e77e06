package kr.co.quenvale;

import kr.co.quenvale.tumbleroo.desktop.Desktop;
import kr.co.quenvale.tumbleroo.desktop.MessageBoxes;
import kr.co.quenvale.tumbleroo.desktop.NativeLibrary;

/**
 * Native message and input boxes on the desktop: nothing is drawn; each box
 * with buttons is answered on a later frame (see MessageBoxes).
 */
public final class QVGameMsgBox {
    static {
        NativeLibrary.ensureLoaded();
    }

    private QVGameMsgBox() {}

    public static native void onQVGameMsgBoxResult(int seq, int button);

    public static native void onQVGameMsgInputBoxResult(int seq, int button, String text);

    public static void reset() {
        Desktop d = Desktop.get();
        d.calls.enter("QVGameMsgBox.reset");
        d.msgBoxes.reset();
    }

    public static void addBtn(String label) {
        Desktop d = Desktop.get();
        d.calls.enter("QVGameMsgBox.addBtn", label);
        d.msgBoxes.addButton(label);
    }

    /** A null title or message means the box has none. */
    public static void showMsgBox(String title, String message, int seq, int tag) {
        Desktop d = Desktop.get();
        d.calls.enter("QVGameMsgBox.showMsgBox", title, message, seq, tag);
        MessageBoxes.Answer a = d.msgBoxes.answerFor(tag);
        if (a != null) d.queue.postAnswer(() -> onQVGameMsgBoxResult(seq, a.button));
    }

    public static void showMsgInputBox(String title, String message, int seq, int tag) {
        Desktop d = Desktop.get();
        d.calls.enter("QVGameMsgBox.showMsgInputBox", title, message, seq, tag);
        MessageBoxes.Answer a = d.msgBoxes.answerFor(tag);
        if (a != null) d.queue.postAnswer(() -> onQVGameMsgInputBoxResult(seq, a.button, a.text));
    }
}
