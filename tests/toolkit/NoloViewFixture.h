#pragma once

#include <gtest/gtest.h>

#include "NoloScrollView.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/ClockScope.h"
#include "support/FrameDriver.h"
#include "support/TouchInjector.h"

// A running scene to put views on, a pinned millisecond clock, DPI 160 at
// scale 1, and touches in GL points (as nodes are placed).
class NoloViewTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Device::setDPI(160);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        testsupport::FrameDriver::frame();
    }
    void TearDown() override {
        engine::Device::reset();
        EngineTest::TearDown();
    }

    // Moves the clock on by whole milliseconds.
    void millis(int ms) { clock.advance(ms / 1000.0); }

    ClockScope clock{1'400'000'000};
    testsupport::TouchInjector touch{testsupport::TouchInjector::Coords::GL};
    engine::Scene* scene = nullptr;
};

// An application object that answers the game-mode query as told.
class GameModeApp : public engine::Application {
public:
    explicit GameModeApp(bool on) : game(on) {}
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    bool isGameMode() const override { return game; }
    bool game;
};
