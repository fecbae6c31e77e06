#include "QVGameBoard.h"

#include "JavaMethodInfo.h"

namespace {

constexpr const char* kClassPath = "kr/co/quenvale/QVGameBoard";
constexpr const char* kTag = "QVGameBoard";

bool findJavaStaticMethod(JavaMethodInfo& info, const char* methodName, const char* signature) {
    return engine::JniHelper::getStaticMethodInfo(info, kClassPath, methodName, signature, kTag);
}

const char* orEmpty(const char* text) { return text ? text : ""; }

void QVGBShowBoardPage(const char* boardId, const char* boardKey, const char* title, const char* text4, bool write,
                       const char* text6, const char* userTitle, const char* pictureUrl) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "showBoardPage",
                              "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Z"
                              "Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"))
        return;
    engine::JniCall call(t, kTag, "showBoardPage");
    jvalue args[8] = {call.string(boardId),
                      call.string(boardKey),
                      call.string(title),
                      call.string(orEmpty(text4)),
                      engine::JniCall::boolean(write),
                      call.string(orEmpty(text6)),
                      call.string(orEmpty(userTitle)),
                      call.string(orEmpty(pictureUrl))};
    call.callVoid(args);
}

void QVGBHideBoardPage() {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "hideBoardPage", "()V")) return;
    engine::JniCall call(t, kTag, "hideBoardPage");
    call.callVoid(nullptr);
}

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

void QVGameBoard::close() { QVGBHideBoardPage(); }

void QVGameBoard::onBoardViewClose() {
    if (mHandler) mHandler->onBoardViewClose();
}

extern "C" JNIEXPORT void JNICALL Java_kr_co_quenvale_QVGameBoard_onQVGameBoardViewClose(JNIEnv*, jclass) {
    QVGameBoard::sharedInstance()->onBoardViewClose();
}
