/*
 * Sends a named usage event with text pairs to a Java class. The pairs go over first, one call
 * each, and the event name follows in a last call that sends them, so that order must be kept.
 */
#include "QVGameWebLog.h"

#include <cstdarg>

#include "JavaClass.h"

namespace {

constexpr JavaClass kWebLog("kr/co/quenvale/QVGameWebLog", "QVGameWebLog");

void QVGWLAddLog(const char* key, const char* value) {
    kWebLog.method("addLogArgs", "(Ljava/lang/String;Ljava/lang/String;)V").callVoid(key, value);
}

void QVGWLSendLog(const char* event) { kWebLog.method("sendLog", "(Ljava/lang/String;)V").callVoid(event); }

}  // namespace

QVGameWebLog* QVGameWebLog::sharedInstance() {
    // Made once and never freed.
    static QVGameWebLog* instance = new QVGameWebLog();
    return instance;
}

QVGameWebLog::~QVGameWebLog() = default;

void QVGameWebLog::log(const char* event, ...) {
    va_list pairs;
    va_start(pairs, event);
    for (;;) {
        const char* key = va_arg(pairs, const char*);
        if (!key) break;
        const char* value = va_arg(pairs, const char*);
        // Stopping here keeps va_arg from reading past the terminator: "item", "sword", "count",
        // nullptr adds the first pair and drops "count".
        if (!value) break;
        QVGWLAddLog(key, value);
    }
    va_end(pairs);
    QVGWLSendLog(event);
}
