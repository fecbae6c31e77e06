// The desktop's drawing surface: an SDL2 window, or a headless EGL context.
#include <jni.h>

#include <memory>

#include "DemoScene.h"
#include "Surface.h"
#include "Window.h"
#include "engine/base/Log.h"
#include "engine/platform/Jni.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/textures/Image.h"

namespace host {

namespace {
constexpr const char* kTag = "host";

// Rendering thread only.
struct SurfaceState {
    // At most one of the two is set: openSurface() returns early while either exists, and tries
    // the headless one only after no window was made.
    std::unique_ptr<WindowGLContext> window;
    std::unique_ptr<engine::HeadlessGLContext> headless;
};

SurfaceState& surface() {
    static SurfaceState s;
    return s;
}
}  // namespace

bool openSurface(int width, int height, bool window) {
    SurfaceState& s = surface();
    // A repeated call keeps the surface there is, whatever size or kind is asked for now;
    // closeSurface() has to come first to change it.
    if (s.window || s.headless) return true;
    if (window) {
        s.window = WindowGLContext::create(width, height, "Tumbleroo");
        if (s.window) return true;
        engine::log(engine::LogLevel::Info, kTag, "no window: running headless");
    }
    s.headless = engine::HeadlessGLContext::create(width, height);
    return s.headless != nullptr;
}

bool surfaceIsWindow() {
    return surface().window != nullptr;
}

bool recreateSurfaceContext() {
    SurfaceState& s = surface();
    engine::log(engine::LogLevel::Info, kTag, "GL context lost; making a new one");
    // The surface object itself stays and only its context is replaced, so a window remains a
    // window and surfaceIsWindow() gives the same answer afterwards.
    if (s.window) return s.window->recreate();
    if (s.headless) return s.headless->recreate();
    return false;
}

bool pollSurfaceEvents() {
    // A headless surface has no events and cannot be closed by the user, so it always reports true
    // and a loop that waits for false needs another way to end.
    return surface().window ? surface().window->pollEvents() : true;
}

void presentSurface() {
    // Goes through the current context rather than surface(), so window and headless take the same
    // path; with no current context it does nothing.
    if (engine::GLContext* c = engine::GLContext::current()) c->present();
}

bool saveScreenshot(const std::string& path) {
    engine::GLContext* c = engine::GLContext::current();
    engine::Image image;
    // The order matters: pixels are read only when a context is current, and the file is written
    // only after a successful read. The three failures share one warning.
    if (!c || !c->readPixels(image) || !image.saveToPNG(path, false)) {
        engine::log(engine::LogLevel::Warn, kTag, "cannot write screenshot %s", path.c_str());
        return false;
    }
    engine::log(engine::LogLevel::Info, kTag, "screenshot %s", path.c_str());
    return true;
}

void closeSurface() {
    // The renderer lets its GL objects go while their context still exists.
    engine::Director::getInstance()->setRenderer(nullptr);
    // One of these is already empty, and resetting it does nothing. With both empty, openSurface()
    // can make a new surface.
    surface().window.reset();
    surface().headless.reset();
}

}  // namespace host

extern "C" {

// JNI finds these functions by their names, which spell out the Java package, class and method.
// Renaming either side alone breaks the link at the first call, and extern "C" keeps C++ from
// altering the names.
JNIEXPORT jboolean JNICALL Java_kr_co_quenvale_tumbleroo_desktop_Surface_nativeOpen(JNIEnv*, jclass, jint width,
                                                                                    jint height, jboolean window) {
    return host::openSurface(width, height, window == JNI_TRUE) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_kr_co_quenvale_tumbleroo_desktop_Surface_nativeIsWindow(JNIEnv*, jclass) {
    return host::surfaceIsWindow() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_kr_co_quenvale_tumbleroo_desktop_Surface_nativeLoseContext(JNIEnv*, jclass) {
    return host::recreateSurfaceContext() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_kr_co_quenvale_tumbleroo_desktop_Surface_nativePollEvents(JNIEnv*, jclass) {
    return host::pollSurfaceEvents() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_desktop_Surface_nativePresent(JNIEnv*, jclass) {
    host::presentSurface();
}

JNIEXPORT jboolean JNICALL Java_kr_co_quenvale_tumbleroo_desktop_Surface_nativeScreenshot(JNIEnv* env, jclass,
                                                                                          jstring path) {
    return host::saveScreenshot(engine::JniHelper::toStdString(env, path, "host", "nativeScreenshot")) ? JNI_TRUE
                                                                                                       : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_desktop_Surface_nativeClose(JNIEnv*, jclass) {
    host::closeSurface();
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_desktop_Surface_nativeSelectDemo(JNIEnv*, jclass) {
    // Only sets the flag, so it has to come before the first start call to have an effect.
    host::selectDemo();
}

}  // extern "C"
