#include "QVGameLocalPush.h"

#include "JavaMethodInfo.h"

namespace {

constexpr const char* kClassPath = "kr/co/quenvale/QVGameLocalPush";
constexpr const char* kTag = "QVGameLocalPush";

bool findJavaStaticMethod(JavaMethodInfo& info, const char* methodName, const char* signature) {
    return engine::JniHelper::getStaticMethodInfo(info, kClassPath, methodName, signature, kTag);
}

void QVGLAddLocalPush(const char* id, const char* fireDate, const char* message, int option, const char* param4) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "addLocalPush",
                              "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;)V"))
        return;
    engine::JniCall call(t, kTag, "addLocalPush");
    jvalue args[5] = {call.string(id), call.string(fireDate), call.string(message), engine::JniCall::integer(option),
                      call.string(param4)};
    call.callVoid(args);
}

void QVGLPRemoveLocalPush(const char* id) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "removeLocalPush", "(Ljava/lang/String;)V")) return;
    engine::JniCall call(t, kTag, "removeLocalPush");
    jvalue args[1] = {call.string(id)};
    call.callVoid(args);
}

void QVGLPRemoveAllLocalPushes() {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "removeAllLocalPushes", "()V")) return;
    engine::JniCall call(t, kTag, "removeAllLocalPushes");
    call.callVoid(nullptr);
}

}  // namespace

QVGameLocalPush* QVGameLocalPush::sharedInstance() {
    // Made once and never freed.
    static QVGameLocalPush* instance = new QVGameLocalPush();
    return instance;
}

QVGameLocalPush::~QVGameLocalPush() = default;

void QVGameLocalPush::addLocalPush(QVGameLocalPushItem& item) {
    QVGLAddLocalPush(item.id.c_str(), item.fireDate.c_str(), item.message.c_str(), item.option, item.param4.c_str());
}

void QVGameLocalPush::removeLocalPush(const char* id) { QVGLPRemoveLocalPush(id); }
void QVGameLocalPush::removeAllLocalPushes() { QVGLPRemoveAllLocalPushes(); }
