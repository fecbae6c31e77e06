#include "ShareHelper.h"

#include "JavaMethodInfo.h"

namespace {

constexpr const char* kClassPath = "kr/co/quenvale/tumbleroo/base/ShareHelper";
constexpr const char* kTag = "ShareHelper";

ShareHelper* g_instance = nullptr;

bool findJavaStaticMethod(JavaMethodInfo& info, const char* methodName, const char* signature) {
    return engine::JniHelper::getStaticMethodInfo(info, kClassPath, methodName, signature, kTag);
}

}  // namespace

ShareHelperHandler::~ShareHelperHandler() {
    ShareHelper* helper = ShareHelper::existing();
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
    mListener = listener;
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "shareImage", "(ILjava/lang/String;Ljava/lang/String;)V")) return;
    engine::JniCall call(t, kTag, "shareImage");
    jvalue args[3] = {engine::JniCall::integer(target), call.string(path.c_str()), call.string(text.c_str())};
    call.callVoid(args);
}

bool ShareHelper::checkShareTarget(int target) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "checkShareTarget", "(I)Z")) return false;
    engine::JniCall call(t, kTag, "checkShareTarget");
    jvalue args[1] = {engine::JniCall::integer(target)};
    return call.callBoolean(args);
}

void ShareHelper::onShareImageResult(int result) {
    if (mListener) mListener->onShareImageResult(result);
}

extern "C" JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_base_ShareHelper_nativeOnShareImageResult(JNIEnv*,
                                                                                                      jclass,
                                                                                                      jint result) {
    ShareHelper::sharedInstance()->onShareImageResult(result);
}
