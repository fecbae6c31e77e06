/*
 * Passes requests to add or remove local notifications on to a Java class. The public methods turn
 * their arguments into plain C strings, and the helpers above them pair a Java method name with
 * its JNI descriptor. No list of notifications is kept here and no result comes back.
 */
#include "QVGameLocalPush.h"

#include "JavaClass.h"

namespace {

constexpr JavaClass kLocalPush("kr/co/quenvale/QVGameLocalPush", "QVGameLocalPush");

void QVGLAddLocalPush(const char* id, const char* fireDate, const char* message, int option, const char* param4) {
    // The descriptor names three texts, an int and a text, so the arguments must keep this order.
    kLocalPush.method("addLocalPush", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;)V")
        .callVoid(id, fireDate, message, option, param4);
}

void QVGLPRemoveLocalPush(const char* id) {
    kLocalPush.method("removeLocalPush", "(Ljava/lang/String;)V").callVoid(id);
}

void QVGLPRemoveAllLocalPushes() { kLocalPush.method("removeAllLocalPushes", "()V").callVoid(); }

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
