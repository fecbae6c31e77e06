// One main-menu frame with all 34 world buttons and the selected world
// animating (its masked picture drawn again into its render texture each
// frame): on the default renderer, which draws nothing (target: under 1 ms),
// and drawn with GL ES 2.0 headless on Mesa's software rasteriser at
// 1136 x 640 (target: 60 frames a second or more). The content pack and its
// generated parts are the resources; there is no Java side.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "AnimatingButton.h"
#include "DataManager.h"
#include "IntroScene.h"
#include "MainMenuLayer.h"
#include "MainMenuScene.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace {

void loadContent() {
    static const bool loaded = [] {
        setLogSink([](LogLevel, const std::string&, const std::string&) {});
        FileUtils::getInstance()->setResourceRoot(std::string(TUMBLEROO_SOURCE_DIR) + "/content");
        FileUtils::getInstance()->setSearchPaths({TUMBLEROO_GENERATED_CONTENT_DIR});
        std::ifstream in(std::string(TUMBLEROO_SOURCE_DIR) + "/content/gamedata.json");
        std::stringstream text;
        text << in.rdbuf();
        DataManager* dm = DataManager::sharedManager();
        dm->parseGameDataFromJSON(text.str().c_str());
        dm->loadUserData(nullptr);
        dm->makeDataNewType();
        IntroScene::registerLoaders();
        return true;
    }();
    (void)loaded;
}

// A fresh menu on a fresh director; true when world01 animates in the middle
// (or, not animating, stands still there).
bool openMenu(bool animating = true) {
    loadContent();
    Director* d = Director::getInstance();
    MainMenuScene* scene = MainMenuScene::create();
    if (!scene) return false;
    d->runWithScene(scene);
    d->runFrame(1.f / 60.f);
    auto* layer = dynamic_cast<MainMenuLayer*>(scene->getBaseNode());
    if (!layer || layer->worldButtons().size() != 34) return false;
    AnimatingButton* selected = layer->worldButtonFor("world01");
    if (!selected || !selected->isAnimating()) return false;
    if (!animating) selected->stopAnimate();
    return true;
}

void BM_MainMenuFrame(benchmark::State& state) {
    Director* d = Director::getInstance();
    d->reset();
    d->setFrameSize(Size(1136, 640));
    d->setDesignResolutionSize(1136, 640, ResolutionPolicy::NoBorder);
    if (!openMenu()) {
        state.SkipWithError("the main menu did not open");
        return;
    }
    for (auto _ : state) {
        ReleasePool pool;
        d->runFrame(1.f / 60.f);
    }
    d->reset();
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

void BM_DrawnMainMenuFrame(benchmark::State& state) {
    setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
    std::unique_ptr<HeadlessGLContext> context = HeadlessGLContext::create(1136, 640);
    if (!context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    Director* d = Director::getInstance();
    d->reset();
    d->setFrameSize(Size(1136, 640));
    d->setDesignResolutionSize(1136, 640, ResolutionPolicy::NoBorder);
    d->setRenderer(std::make_unique<GLRenderer>());
    if (!openMenu(state.range(0) != 0)) {
        state.SkipWithError("the main menu did not open");
        return;
    }
    auto* gl = static_cast<GLRenderer*>(d->getRenderer());
    for (auto _ : state) {
        ReleasePool pool;
        d->runFrame(1.f / 60.f);
        benchmark::DoNotOptimize(gl->readPixel(568, 320));
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    d->reset();
}
// 1: the selected world animating, as the menu runs; 0: the same frame with
// every button still, for comparison.
BENCHMARK(BM_DrawnMainMenuFrame)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
