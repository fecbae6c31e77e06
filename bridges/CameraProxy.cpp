/*
 * Carries camera and storage requests to Java over JNI and brings the answers back. Requests go
 * out through one Java class description, with small helpers for the common signatures. The
 * exported functions at the end are called by Java; they turn its values into C++ ones and pass
 * them to the handler of the shared instance, or drop them when it has none.
 */
#include "CameraProxy.h"

#include "JavaClass.h"

namespace {

constexpr JavaClass kCamera("kr/co/quenvale/tumbleroo/base/CameraProxy", "CameraProxy");

void voidCall(const char* methodName) { kCamera.method(methodName, "()V").callVoid(); }

void pathCall(const char* methodName, const char* path) {
    kCamera.method(methodName, "(Ljava/lang/String;)V").callVoid(path);
}

}  // namespace

CameraProxy* CameraProxy::sharedInstance() {
    // Created on first use and never deleted, so the pointer stays good until the process ends.
    static CameraProxy* instance = new CameraProxy();
    return instance;
}

CameraProxy::~CameraProxy() = default;

std::string CameraProxy::getWritablePath() {
    return kCamera.method("getWritablePath", "()Ljava/lang/String;").callString();
}

void CameraProxy::startCamera() { voidCall("startCamera"); }
void CameraProxy::endCamera() { voidCall("endCamera"); }
void CameraProxy::switchFace() { voidCall("switchFace"); }
void CameraProxy::capture(const char* path) { pathCall("capture", path ? path : ""); }
void CameraProxy::registerToPhotoAlbum(const char* path) { pathCall("registerToPhotoAlbum", path); }

void CameraProxy::initCamera(const CameraProxyInitParam& param) {
    // The descriptor stands for four floats and a boolean, so the arguments must keep this order
    // and these types.
    kCamera.method("initCamera", "(FFFFZ)V").callVoid(param.a, param.b, param.c, param.d, param.flag);
}

// ---- callbacks from "kr/co/quenvale/gimbalkit/CameraProxy" ----

namespace {
std::string text(JNIEnv* env, jstring s, const char* what) { return kCamera.toStdString(env, s, what); }
}  // namespace

extern "C" {

// Java finds this function by its exported name, which spells out package, class and method;
// renaming any of them on one side breaks the link.
JNIEXPORT void JNICALL Java_kr_co_quenvale_gimbalkit_CameraProxy_nativeNotifyOnCameraProxyState(JNIEnv*, jclass,
                                                                                              jint state) {
    if (CameraProxyHandler* h = CameraProxy::sharedInstance()->getHandler()) h->onCameraProxyState(state);
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_gimbalkit_CameraProxy_nativeNotifyOnCameraProxyCaptureComplete(
    JNIEnv* env, jclass, jstring path, jboolean success, jstring message) {
    // These copies live until the function returns, so a handler must copy any text it wants to
    // keep.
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
