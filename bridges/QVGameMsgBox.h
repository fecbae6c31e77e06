#pragma once

#include <cstdarg>
#include <map>
#include <string>

// Listener of native message and input boxes. Buttons are numbered from 0 in
// the order their labels were given.
class QVGameMsgBoxHandler {
public:
    virtual void onQVGameMsgBoxResult(int tag, int button) = 0;
    virtual void onQVGameMsgInputBoxResult(int /*tag*/, int /*button*/, std::string /*text*/) {}

protected:
    // A listener that goes while its boxes are open drops their entries, so a
    // late answer finds nobody instead of a destroyed screen.
    ~QVGameMsgBoxHandler();
};

// Who asked for one box: its listener (not owned) and the caller's own tag.
struct _QVGameMsgBoxSeqId2Info {
    QVGameMsgBoxHandler* handler = nullptr;
    int tag = -1;
};

// Native message and input boxes of the maker's Java library
// ("kr/co/quenvale/QVGameMsgBox"). Each shown box gets the next sequence
// number, which travels to Java and back and keys its listener and tag.
class QVGameMsgBox {
public:
    enum Type { kTypeMsgBox = 0, kTypeInputBox = 1 };

    static QVGameMsgBox* sharedInstance();
    virtual ~QVGameMsgBox();

    // The button labels follow button1 and end with nullptr; a null button1
    // gives a box without buttons.
    void show(QVGameMsgBoxHandler* handler, int tag, const char* title, const char* message, const char* button1, ...)
        __attribute__((sentinel));
    void showInputBox(QVGameMsgBoxHandler* handler, int tag, const char* title, const char* message,
                      const char* button1, ...) __attribute__((sentinel));
    void showInternal(QVGameMsgBoxHandler* handler, Type type, int tag, const char* title, const char* message,
                      const char* button1, va_list more);

    // Hands out the next sequence number and keeps (handler, tag) under it.
    int registerHandler(QVGameMsgBoxHandler* handler, int tag);
    // The entry of seq, or (null, -1); erased when asked.
    _QVGameMsgBoxSeqId2Info getSeqId2Info(int seq, bool erase);
    // Drops every entry of this listener.
    void unregisterHandler(QVGameMsgBoxHandler* handler);

    // The last sequence number handed out; only grows.
    static int g_iCurrentSeqId;

private:
    friend class QVGameMsgBoxHandler;
    QVGameMsgBox() = default;
    static QVGameMsgBox* existing();

    std::map<int, _QVGameMsgBoxSeqId2Info> mSeqId2Info;
};
