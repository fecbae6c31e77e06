package kr.co.quenvale;

import kr.co.quenvale.tumbleroo.desktop.Desktop;
import kr.co.quenvale.tumbleroo.desktop.NativeLibrary;

/** The notice board on the desktop: nothing is shown; the page closes on a later frame. */
public final class QVGameBoard {
    static {
        NativeLibrary.ensureLoaded();
    }

    private QVGameBoard() {}

    public static native void onQVGameBoardViewClose();

    public static void showBoardPage(String boardId, String boardKey, String title, String text4, boolean write,
            String text6, String userTitle, String pictureUrl) {
        Desktop d = Desktop.get();
        d.calls.enter("QVGameBoard.showBoardPage", boardId, boardKey, title, text4, write, text6, userTitle,
                pictureUrl);
        d.queue.postAnswer(QVGameBoard::onQVGameBoardViewClose);
    }

    public static void hideBoardPage() {
        Desktop.get().calls.enter("QVGameBoard.hideBoardPage");
    }
}
