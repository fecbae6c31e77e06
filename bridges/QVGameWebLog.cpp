#include "QVGameWebLog.h"

#include <cstdarg>

#include "JavaMethodInfo.h"

namespace {

constexpr const char* kClassPath = "kr/co/quenvale/QVGameWebLog";
constexpr const char* kTag = "QVGameWebLog";

bool findJavaStaticMethod(JavaMethodInfo& info, const char* methodName, const char* signature) {
    return engine::JniHelper::getStaticMethodInfo(info, kClassPath, methodName, signature, kTag);
}

void QVGWLAddLog(const char* key, const char* value) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "addLogArgs", "(Ljava/lang/String;Ljava/lang/String;)V")) return;
    engine::JniCall call(t, kTag, "addLogArgs");
    jvalue args[2] = {call.string(key), call.string(value)};
    call.callVoid(args);
}

void QVGWLSendLog(const char* event) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "sendLog", "(Ljava/lang/String;)V")) return;
    engine::JniCall call(t, kTag, "sendLog");
    jvalue args[1] = {call.string(event)};
    call.callVoid(args);
}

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
        if (!value) break;
        QVGWLAddLog(key, value);
    }
    va_end(pairs);
    QVGWLSendLog(event);
}
