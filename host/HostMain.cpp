/*
 * Connects the Java launcher to the engine: the exported functions convert their JNI arguments and
 * call the host functions, which set up paths and clock, start the application and advance it
 * frame by frame. The single application pointer decides what happens: start creates the
 * application only while it is null, and pause and resume do nothing until it exists. Touches and
 * keys take another way, being queued through HostInput for delivery inside a frame. Paths and
 * clock should be set before start, since the application runs from there.
 */
#include <jni.h>

#include <chrono>

#include "AppDelegate.h"
#include "DemoScene.h"
#include "Host.h"
#include "HostInput.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Jni.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/scene/Director.h"
#include "engine/ui/EditBox.h"

namespace host {

namespace {
// Made once and never destroyed while the process runs.
engine::Application*& app() {
    static engine::Application* a = nullptr;
    return a;
}

// The game's application object, with the environment text.
std::unique_ptr<engine::Application> createApplication(const std::string& envJson) {
    // setEnvJson comes before the object is handed out, so the text is in place when start calls
    // run().
    auto a = std::make_unique<AppDelegate>();
    a->setEnvJson(envJson);
    return a;
}
}  // namespace

void setClock(long long epochSeconds) {
    // From that instant on the clock runs as the system's does, so frames
    // still get their real deltas.
    const auto base = std::chrono::steady_clock::now();
    // The closure outlives this call, so it captures the start values by copy. Elapsed time comes
    // from the steady clock, which does not jump when the system time is changed.
    engine::Clock::setSource([epochSeconds, base] {
        const auto us =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - base).count();
        engine::WallTime t;
        // Whole seconds are added to the epoch and the rest stays as microseconds: 2.5 seconds
        // after a start at 1000 the elapsed 2500000 gives sec 1002 and usec 500000.
        t.sec = static_cast<std::int64_t>(epochSeconds) + us / 1000000;
        t.usec = static_cast<std::int32_t>(us % 1000000);
        return t;
    });
}

void setPaths(const std::string& resourceRoot, const std::string& writablePath) {
    auto* files = engine::FileUtils::getInstance();
    // Without a writable path from the launcher: $TUMBLEROO_WRITABLE_PATH,
    // else ~/.tumbleroo/.
    files->setWritablePathDefault("TUMBLEROO_WRITABLE_PATH", ".tumbleroo");
    files->setResourceRoot(resourceRoot);
#ifdef TUMBLEROO_GENERATED_CONTENT_DIR
    // The build makes the pack's sheets and fonts; they are found beside it.
    files->setSearchPaths({TUMBLEROO_GENERATED_CONTENT_DIR});
#endif
    files->setWritablePath(writablePath);
}

void start(int width, int height, const std::string& envJson) {
    // The application pointer also marks the first call. Later calls ignore the size and the
    // environment text and only tell the director that the GL context is new.
    if (!app()) {
        engine::log(engine::LogLevel::Debug, "main", "nativeInit : first..");
        engine::Director* director = engine::Director::getInstance();
        // Frame size and renderer are set before the application is created and run, so its launch
        // code already finds them.
        director->setFrameSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
        // With a surface the game draws; without one it runs on the default renderer.
        if (engine::GLContext::current()) director->setRenderer(std::make_unique<engine::GLRenderer>());
        // release() gives up the unique_ptr's ownership to the static pointer, which keeps the
        // object for the life of the process.
        app() = (demoSelected() ? createDemoApplication() : createApplication(envJson)).release();
        if (app()) app()->run();
    } else {
        engine::log(engine::LogLevel::Debug, "main", "nativeInit : second..");
        engine::Director::getInstance()->onGLContextRecreated();
    }
}

namespace {
float& fixedStep() {
    static float step = 0.f;
    return step;
}
}  // namespace

// Zero, negative values and NaN all fail the comparison and become 0, which frame() takes as real
// deltas.
void setFixedStep(float seconds) { fixedStep() = seconds > 0.f ? seconds : 0.f; }

void frame() {
    engine::Director* director = engine::Director::getInstance();
    // Without a fixed step the director measures the time itself; with one, runFrame gets the
    // delta directly and the clock plays no part in it.
    if (fixedStep() <= 0.f) {
        director->mainLoop();
        return;
    }
    // The first frame gets no time, as with real deltas.
    director->runFrame(director->getTotalFrames() == 0 ? 0.f : fixedStep());
}

void pause() {
    // The platform may pause before start has made an application; there is nothing to tell then.
    if (app()) app()->applicationDidEnterBackground();
}

void resume() {
    if (app()) app()->applicationWillEnterForeground();
}

engine::Application* application() { return app(); }

}  // namespace host

namespace {
constexpr const char* kTag = "main";

// Packs the loose JNI values into a record and queues it; the position stays in surface pixels.
// Argument-dependent lookup also finds host::postTouch for calls with a host phase, and the
// different parameter count keeps the two apart.
void postTouch(host::TouchPhase phase, jint id, jfloat x, jfloat y) {
    host::TouchRecord r;
    r.phase = phase;
    r.id = id;
    r.x = x;
    r.y = y;
    host::postTouch(r);
}
}  // namespace

extern "C" {

// JNI binds these functions by name: package, class and method are spelled out in the symbol, and
// extern "C" keeps it unmangled. Renaming or moving the Java class or method means renaming the
// function here too.
JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_desktop_GameRenderer_nativeSetPaths(JNIEnv* env, jobject,
                                                                                       jstring root,
                                                                                       jstring writable) {
    host::setPaths(engine::JniHelper::toStdString(env, root, kTag, "nativeSetPaths"),
                   engine::JniHelper::toStdString(env, writable, kTag, "nativeSetPaths"));
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_desktop_GameRenderer_nativeSetClock(JNIEnv*, jobject,
                                                                                       jlong epochSeconds) {
    host::setClock(static_cast<long long>(epochSeconds));
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_desktop_GameRenderer_nativeSetFixedStep(JNIEnv*, jobject,
                                                                                           jfloat seconds) {
    host::setFixedStep(static_cast<float>(seconds));
}

// May be called again whenever the surface is re-created; start tells the first call from later
// ones.
JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_desktop_GameRenderer_nativeInit(JNIEnv* env, jobject, jint w,
                                                                                   jint h, jstring envJson) {
    host::start(w, h, engine::JniHelper::toStdString(env, envJson, kTag, "nativeInit"));
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_desktop_GameRenderer_nativeRender(JNIEnv*, jobject) {
    host::frame();
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_desktop_GameRenderer_nativeOnPause(JNIEnv*, jobject) {
    host::pause();
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_desktop_GameRenderer_nativeOnResume(JNIEnv*, jobject) {
    host::resume();
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_desktop_GameRenderer_nativeTouchesBegin(JNIEnv*, jobject,
                                                                                           jint id, jfloat x,
                                                                                           jfloat y) {
    postTouch(host::TouchPhase::Began, id, x, y);
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_desktop_GameRenderer_nativeTouchesMove(JNIEnv*, jobject,
                                                                                          jint id, jfloat x,
                                                                                          jfloat y) {
    postTouch(host::TouchPhase::Moved, id, x, y);
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_desktop_GameRenderer_nativeTouchesEnd(JNIEnv*, jobject, jint id,
                                                                                         jfloat x, jfloat y) {
    postTouch(host::TouchPhase::Ended, id, x, y);
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_desktop_GameRenderer_nativeTouchesCancel(JNIEnv*, jobject,
                                                                                            jint id, jfloat x,
                                                                                            jfloat y) {
    postTouch(host::TouchPhase::Cancelled, id, x, y);
}

JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_desktop_GameRenderer_nativeKeyDown(JNIEnv*, jobject,
                                                                                      jint keyCode) {
    // Key code 4 becomes Back and 82 becomes Menu; other codes are ignored, and Java is not told
    // whether a key was used.
    if (keyCode == host::kKeycodeBack) {
        host::postKey(host::KeyCode::Back);
    } else if (keyCode == host::kKeycodeMenu) {
        host::postKey(host::KeyCode::Menu);
    }
}

// The keyboard of the edit box that has the focus: the text typed, the
// return key, and the end of editing (confirmed), each in a later frame.
JNIEXPORT void JNICALL Java_kr_co_quenvale_tumbleroo_desktop_GameRenderer_nativeTypeText(JNIEnv* env, jobject,
                                                                                       jstring text) {
    // The order matters: the text goes in first, so that the return key and the confirmed end of
    // editing apply to the complete text.
    engine::EditBoxHost::typeText(engine::JniHelper::toStdString(env, text, kTag, "nativeTypeText"));
    engine::EditBoxHost::pressReturn();
    engine::EditBoxHost::endEditing(true);
}

}  // extern "C"
