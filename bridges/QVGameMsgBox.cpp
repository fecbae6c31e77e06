/*
 * Shows native message and input boxes and routes the answers back to whoever asked. A box is
 * built by a run of Java calls, then shown under a fresh sequence number that is also stored in a
 * map with the listener and tag. Java returns that number with the answer, and the exported
 * functions use it to take the entry out of the map and call the listener.
 */
#include "QVGameMsgBox.h"

#include "JavaClass.h"

namespace {

constexpr JavaClass kMsgBox("kr/co/quenvale/QVGameMsgBox", "QVGameMsgBox");

// Held outside sharedInstance() so that existing() can look at it without creating the object.
QVGameMsgBox* g_instance = nullptr;

void QVGMBReset() { kMsgBox.method("reset", "()V").callVoid(); }
void QVGMBAddBtn(const char* label) { kMsgBox.method("addBtn", "(Ljava/lang/String;)V").callVoid(label); }

void showBox(const char* methodName, int seq, int tag, const char* title, const char* message) {
    // Java takes the two texts first and the two numbers last, the reverse of this helper's own
    // order.
    kMsgBox.method(methodName, "(Ljava/lang/String;Ljava/lang/String;II)V").callVoid(title, message, seq, tag);
}

void QVGMBShow(int seq, int tag, const char* title, const char* message) {
    showBox("showMsgBox", seq, tag, title, message);
}

void QVGMBShowInput(int seq, int tag, const char* title, const char* message) {
    showBox("showMsgInputBox", seq, tag, title, message);
}

}  // namespace

int QVGameMsgBox::g_iCurrentSeqId = 0;

QVGameMsgBoxHandler::~QVGameMsgBoxHandler() {
    // Going through existing() keeps a listener that dies before any box was used from creating
    // the singleton.
    if (QVGameMsgBox* box = QVGameMsgBox::existing()) box->unregisterHandler(this);
}

QVGameMsgBox* QVGameMsgBox::sharedInstance() {
    // Made once and never freed.
    if (!g_instance) g_instance = new QVGameMsgBox();
    return g_instance;
}

QVGameMsgBox* QVGameMsgBox::existing() { return g_instance; }

QVGameMsgBox::~QVGameMsgBox() = default;

void QVGameMsgBox::show(QVGameMsgBoxHandler* handler, int tag, const char* title, const char* message,
                        const char* button1, ...) {
    va_list more;
    va_start(more, button1);
    showInternal(handler, kTypeMsgBox, tag, title, message, button1, more);
    va_end(more);
}

void QVGameMsgBox::showInputBox(QVGameMsgBoxHandler* handler, int tag, const char* title, const char* message,
                                const char* button1, ...) {
    va_list more;
    va_start(more, button1);
    showInternal(handler, kTypeInputBox, tag, title, message, button1, more);
    va_end(more);
}

void QVGameMsgBox::showInternal(QVGameMsgBoxHandler* handler, Type type, int tag, const char* title,
                                const char* message, const char* button1, va_list more) {
    QVGMBReset();
    // With "Yes", "No", nullptr this adds "Yes" as button 0 and "No" as button 1. When button1 is
    // null the variable arguments are not read at all.
    for (const char* label = button1; label; label = va_arg(more, const char*)) QVGMBAddBtn(label);
    // The entry is stored before the box is shown, so an answer finds its listener however early
    // it comes.
    const int seq = registerHandler(handler, tag);
    if (type == kTypeInputBox) {
        QVGMBShowInput(seq, tag, title, message);
    } else {
        QVGMBShow(seq, tag, title, message);
    }
}

int QVGameMsgBox::registerHandler(QVGameMsgBoxHandler* handler, int tag) {
    // Incremented before use, so the first box gets 1.
    const int seq = ++g_iCurrentSeqId;
    _QVGameMsgBoxSeqId2Info& info = mSeqId2Info[seq];
    info.handler = handler;
    info.tag = tag;
    return seq;
}

_QVGameMsgBoxSeqId2Info QVGameMsgBox::getSeqId2Info(int seq, bool erase) {
    auto it = mSeqId2Info.find(seq);
    if (it == mSeqId2Info.end()) return _QVGameMsgBoxSeqId2Info();
    // Copied before the erase, which would leave a reference into the map dangling.
    _QVGameMsgBoxSeqId2Info info = it->second;
    if (erase) mSeqId2Info.erase(it);
    return info;
}

void QVGameMsgBox::unregisterHandler(QVGameMsgBoxHandler* handler) {
    for (auto it = mSeqId2Info.begin(); it != mSeqId2Info.end();) {
        if (it->second.handler == handler) {
            // erase() returns the next entry, since the erased iterator can't be advanced. The
            // loop runs on to the end because one listener may have several boxes open.
            it = mSeqId2Info.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- callbacks from Java ----

extern "C" {

JNIEXPORT void JNICALL Java_kr_co_quenvale_QVGameMsgBox_onQVGameMsgBoxResult(JNIEnv*, jclass, jint seq, jint button) {
    // Taking the entry out before the call lets the listener open another box or be destroyed
    // inside it; a second answer with the same number finds a null listener.
    const _QVGameMsgBoxSeqId2Info info = QVGameMsgBox::sharedInstance()->getSeqId2Info(seq, true);
    if (info.handler) info.handler->onQVGameMsgBoxResult(info.tag, button);
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_QVGameMsgBox_onQVGameMsgInputBoxResult(JNIEnv* env, jclass, jint seq,
                                                                                  jint button, jstring text) {
    const _QVGameMsgBoxSeqId2Info info = QVGameMsgBox::sharedInstance()->getSeqId2Info(seq, true);
    if (!info.handler) return;
    info.handler->onQVGameMsgInputBoxResult(
        info.tag, button, kMsgBox.toStdString(env, text, "onQVGameMsgInputBoxResult"));
}

}  // extern "C"
