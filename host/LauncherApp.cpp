/*
 * Runs the launcher's demo: an application that sets up the director, shows the demo scene and
 * logs incoming touches and keys. Once launched, the director drives the scene, and going to the
 * background or returning only stops or restarts its animation.
 */
#include "LauncherApp.h"

#include <utility>

#include "DemoScene.h"
#include "Host.h"
#include "HostInput.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace host {

namespace {
constexpr const char* kTag = "launcher";

// Logs what the engine's dispatchers deliver, so a run shows the input
// arrived: touches (one by one, claimed) and the back and menu keys.
class InputEcho : public engine::Layer {
public:
    // Two-step creation: the helper builds the object and init() then switches on touch and key
    // delivery.
    static InputEcho* create() { return engine::createAutoreleased<InputEcho>(); }
    bool init() override {
        if (!Layer::init()) return false;
        // Chosen to fit the single-touch callbacks overridden below.
        setTouchMode(engine::TouchMode::OneByOne);
        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }
    bool touchBegan(engine::Touch* t) override {
        say("began", t);
        // Claims the touch; a one-by-one delegate that returned false would not get the moves and
        // the end of that touch.
        return true;
    }
    void touchMoved(engine::Touch* t) override { say("moved", t); }
    void touchEnded(engine::Touch* t) override { say("ended", t); }
    void touchCancelled(engine::Touch* t) override { say("cancelled", t); }
    void keyBackClicked(const engine::KeyEvent&) override { engine::log(engine::LogLevel::Debug, kTag, "key back"); }
    void keyMenuClicked(const engine::KeyEvent&) override { engine::log(engine::LogLevel::Debug, kTag, "key menu"); }

private:
    static void say(const char* phase, engine::Touch* t) {
        // Logs the position in view coordinates, not in the scene's design coordinates.
        engine::Point p = t->getLocationInView();
        engine::log(engine::LogLevel::Debug, kTag, "touch %s id=%d at (%.1f, %.1f)", phase, t->getID(), p.x, p.y);
    }
};

}  // namespace

std::unique_ptr<engine::Application> createApplication(const std::string& envJson) {
    return std::make_unique<LauncherApp>(envJson);
}

LauncherApp::LauncherApp(std::string envJson) : envJson_(std::move(envJson)) {}

bool LauncherApp::applicationDidFinishLaunching() {
    auto* director = engine::Director::getInstance();
    // Set before the scene is built, so the scene can be laid out in a space of 1136 by 640
    // whatever the frame's pixel size.
    director->setDesignResolutionSize(1136, 640, engine::ResolutionPolicy::NoBorder);
    director->setAnimationInterval(1.0 / 60.0);
    engine::log(engine::LogLevel::Debug, kTag, "env:%s", envJson_.c_str());


    engine::Scene* scene = createDemoScene();
    // The echo layer joins the scene before it runs, so it enters the stage together with the
    // rest.
    scene->addChild(InputEcho::create());
    director->runWithScene(scene);
    engine::log(engine::LogLevel::Debug, kTag, "launched with a frame of %.0fx%.0f pixels",
                director->getFrameSize().width, director->getFrameSize().height);
    return true;
}

void LauncherApp::applicationDidEnterBackground() {
    // Pairs with startAnimation in applicationWillEnterForeground; the scene itself is kept
    // meanwhile.
    engine::Director::getInstance()->stopAnimation();
    engine::log(engine::LogLevel::Debug, kTag, "entered background");
}

void LauncherApp::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::log(engine::LogLevel::Debug, kTag, "entering foreground");
}

}  // namespace host
