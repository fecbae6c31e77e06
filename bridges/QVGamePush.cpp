/*
 * Forwards push registration and badge changes to a Java class, one call for each request, with no
 * state kept here and no result returned.
 */
#include "QVGamePush.h"

#include "JavaClass.h"

namespace {

constexpr JavaClass kPush("kr/co/quenvale/QVGamePush", "QVGamePush");

void QVGPSetBadgeCnt(int number) { kPush.method("setBadgeCnt", "(I)V").callVoid(number); }
// The text must match the Java method's name, which differs from the names used on the C++ side.
void QVGPRegisterService() { kPush.method("registerPush", "()V").callVoid(); }
void QVGPUnregisterService() { kPush.method("unregisterPush", "()V").callVoid(); }

}  // namespace

QVGamePush* QVGamePush::sharedInstance() {
    // Made once and never freed.
    static QVGamePush* instance = new QVGamePush();
    return instance;
}

QVGamePush::~QVGamePush() = default;

void QVGamePush::setBadgeNumber(int number) { QVGPSetBadgeCnt(number); }
// Clearing has no Java method of its own; it sets the count to 0.
void QVGamePush::clearBadgeNumber() { QVGPSetBadgeCnt(0); }
void QVGamePush::registerService() { QVGPRegisterService(); }
void QVGamePush::unregisterService() { QVGPUnregisterService(); }
void QVGamePush::registerServiceAtFirstTime() {}
