#include "CameraProxy.h"

#include "JavaMethodInfo.h"

namespace {

constexpr const char* kClassPath = "kr/co/quenvale/tumbleroo/base/CameraProxy";
constexpr const char* kTag = "CameraProxy";

bool findJavaStaticMethod(JavaMethodInfo& info, const char* methodName, const char* signature) {
    return engine::JniHelper::getStaticMethodInfo(info, kClassPath, methodName, signature, kTag);
}

void voidCall(const char* methodName) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, methodName, "()V")) return;
    engine::JniCall call(t, kTag, methodName);
    call.callVoid(nullptr);
}

void pathCall(const char* methodName, const char* path) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, methodName, "(Ljava/lang/String;)V")) return;
    engine::JniCall call(t, kTag, methodName);
    jvalue args[1] = {call.string(path)};
    call.callVoid(args);
}

}  // namespace

CameraProxy* CameraProxy::sharedInstance() {
    static CameraProxy* instance = new CameraProxy();
    return instance;
}

CameraProxy::~CameraProxy() = default;

std::string CameraProxy::getWritablePath() {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "getWritablePath", "()Ljava/lang/String;")) return "";
    engine::JniCall call(t, kTag, "getWritablePath");
    return call.callString(nullptr);
}

void CameraProxy::startCamera() { voidCall("startCamera"); }
void CameraProxy::endCamera() { voidCall("endCamera"); }
void CameraProxy::switchFace() { voidCall("switchFace"); }
void CameraProxy::capture(const char* path) { pathCall("capture", path ? path : ""); }
void CameraProxy::registerToPhotoAlbum(const char* path) { pathCall("registerToPhotoAlbum", path); }

void CameraProxy::initCamera(const CameraProxyInitParam& param) {
    JavaMethodInfo t;
    if (!findJavaStaticMethod(t, "initCamera", "(FFFFZ)V")) return;
    engine::JniCall call(t, kTag, "initCamera");
    // The array form keeps the floats floats; varargs would widen them to double.
    jvalue args[5] = {engine::JniCall::floatValue(param.a), engine::JniCall::floatValue(param.b),
                      engine::JniCall::floatValue(param.c), engine::JniCall::floatValue(param.d),
                      engine::JniCall::boolean(param.flag)};
    call.callVoid(args);
}

// ---- callbacks from "kr/co/quenvale/gimbalkit/CameraProxy" ----

namespace {
std::string text(JNIEnv* env, jstring s, const char* what) {
    return engine::JniHelper::toStdString(env, s, kTag, what);
}
}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_kr_co_quenvale_gimbalkit_CameraProxy_nativeNotifyOnCameraProxyState(JNIEnv*, jclass,
                                                                                              jint state) {
    if (CameraProxyHandler* h = CameraProxy::sharedInstance()->getHandler()) h->onCameraProxyState(state);
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_gimbalkit_CameraProxy_nativeNotifyOnCameraProxyCaptureComplete(
    JNIEnv* env, jclass, jstring path, jboolean success, jstring message) {
    const std::string p = text(env, path, "nativeNotifyOnCameraProxyCaptureComplete");
    const std::string m = text(env, message, "nativeNotifyOnCameraProxyCaptureComplete");
    if (CameraProxyHandler* h = CameraProxy::sharedInstance()->getHandler())
        h->onCameraProxyCaptureComplete(p.c_str(), success != 0, m.c_str());
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_gimbalkit_CameraProxy_nativeNotifyOnCameraProxyRegisterPhotoAlbumComplete(
    JNIEnv* env, jclass, jstring path, jint value) {
    const std::string p = text(env, path, "nativeNotifyOnCameraProxyRegisterPhotoAlbumComplete");
    if (CameraProxyHandler* h = CameraProxy::sharedInstance()->getHandler())
        h->onCameraProxyRegisterPhotoAlbumComplete(p.c_str(), value);
}

}  // extern "C"
