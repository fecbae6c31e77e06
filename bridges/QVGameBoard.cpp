/*
 * Shows and hides a notice-board page through Java and tells one listener when it closes. Requests
 * go out through file-local functions; the closing comes back through the exported JNI function,
 * which passes it to the shared instance and so to the handler.
 */
#include "QVGameBoard.h"

#include "JavaClass.h"

namespace {

constexpr JavaClass kBoard("kr/co/quenvale/QVGameBoard", "QVGameBoard");

// Without this a null would reach Java as null. The literal has static lifetime, so nothing needs
// freeing.
const char* orEmpty(const char* text) { return text ? text : ""; }

void QVGBShowBoardPage(const char* boardId, const char* boardKey, const char* title, const char* text4, bool write,
                       const char* text6, const char* userTitle, const char* pictureUrl) {
    kBoard
        .method("showBoardPage",
                "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Z"
                "Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V")
        .callVoid(boardId, boardKey, title, orEmpty(text4), write, orEmpty(text6), orEmpty(userTitle),
                  orEmpty(pictureUrl));
}

void QVGBHideBoardPage() { kBoard.method("hideBoardPage", "()V").callVoid(); }

}  // namespace

QVGameBoard* QVGameBoard::sharedInstance() {
    // Made once and never freed.
    static QVGameBoard* instance = new QVGameBoard();
    return instance;
}

QVGameBoard::~QVGameBoard() = default;

void QVGameBoard::showBoardPage(const char* boardId, const char* boardKey, const char* title, const char* text4,
                                bool write, const char* text6, const char* userTitle, const char* pictureUrl) {
    QVGBShowBoardPage(boardId, boardKey, title, text4, write, text6, userTitle, pictureUrl);
}

// The handler is not called from here; it hears of the closing only when Java reports it.
void QVGameBoard::close() { QVGBHideBoardPage(); }

void QVGameBoard::onBoardViewClose() {
    if (mHandler) mHandler->onBoardViewClose();
}

// Java finds this function by its name, which encodes package, class and method, so both sides
// must be renamed together.
extern "C" JNIEXPORT void JNICALL Java_kr_co_quenvale_QVGameBoard_onQVGameBoardViewClose(JNIEnv*, jclass) {
    QVGameBoard::sharedInstance()->onBoardViewClose();
}
