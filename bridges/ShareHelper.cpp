/*
 * Asks a Java class to share an image and hands the result back to the listener given with the
 * request. One listener is held at a time, so a new request replaces it, and a result goes to
 * whichever is set when it arrives.
 */
#include "ShareHelper.h"

#include "JavaClass.h"

namespace {

constexpr JavaClass kShare("kr/co/quenvale/tumbleroo/base/ShareHelper", "ShareHelper");

ShareHelper* g_instance = nullptr;

}  // namespace

ShareHelperHandler::~ShareHelperHandler() {
    ShareHelper* helper = ShareHelper::existing();
    // Cleared only if it is still the current one, so a replaced listener can go without
    // disturbing its successor.
    if (helper && helper->mListener == this) helper->mListener = nullptr;
}

ShareHelper* ShareHelper::sharedInstance() {
    // Made once and never freed.
    if (!g_instance) g_instance = new ShareHelper();
    return g_instance;
}

ShareHelper* ShareHelper::existing() { return g_instance; }

ShareHelper::~ShareHelper() = default;

void ShareHelper::shareImage(int target, std::string path, std::string text, ShareHelperHandler* listener) {
    // Set before the Java call, so even a result reported during that call reaches this listener.
    mListener = listener;
    kShare.method("shareImage", "(ILjava/lang/String;Ljava/lang/String;)V")
        .callVoid(target, path.c_str(), text.c_str());
}

bool ShareHelper::checkShareTarget(int target) {
    return kShare.method("checkShareTarget", "(I)Z").callBoolean(target);
}

void ShareHelper::onShareImageResult(int result) {
    if (mListener) mListener->onShareImageResult(result);
}

extern "C" JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_base_ShareHelper_nativeOnShareImageResult(JNIEnv*,
                                                                                                      jclass,
                                                                                                      jint result) {
    ShareHelper::sharedInstance()->onShareImageResult(result);
}
