#include "LauncherApp.h"

#include <utility>

#include "Host.h"
#include "HostInput.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace host {

namespace {
constexpr const char* kTag = "launcher";

const char* phaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            return "cancelled";
    }
    return "?";
}
}  // namespace

std::unique_ptr<engine::Application> createApplication(const std::string& envJson) {
    return std::make_unique<LauncherApp>(envJson);
}

LauncherApp::LauncherApp(std::string envJson) : envJson_(std::move(envJson)) {}

bool LauncherApp::applicationDidFinishLaunching() {
    auto* director = engine::Director::getInstance();
    director->setDesignResolutionSize(1136, 640, engine::ResolutionPolicy::NoBorder);
    director->setAnimationInterval(1.0 / 60.0);
    engine::log(engine::LogLevel::Debug, kTag, "env:%s", envJson_.c_str());

    InputSink sink;
    sink.touch = [](const TouchRecord& r) {
        engine::log(engine::LogLevel::Debug, kTag, "touch %s id=%d at (%.1f, %.1f)", phaseName(r.phase), r.id, r.x,
                    r.y);
    };
    sink.key = [](KeyCode key) {
        engine::log(engine::LogLevel::Debug, kTag, "key %s", key == KeyCode::Back ? "back" : "menu");
    };
    setInputSink(std::move(sink));

    director->runWithScene(engine::Scene::create());
    engine::log(engine::LogLevel::Debug, kTag, "launched with a frame of %.0fx%.0f pixels",
                director->getFrameSize().width, director->getFrameSize().height);
    return true;
}

void LauncherApp::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    engine::log(engine::LogLevel::Debug, kTag, "entered background");
}

void LauncherApp::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::log(engine::LogLevel::Debug, kTag, "entering foreground");
}

}  // namespace host
