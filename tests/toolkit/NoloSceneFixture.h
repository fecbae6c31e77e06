/*
 * Gives tests a NoloScene that runs a real layout and remembers what it reports. RecordingScene
 * replaces the scene's reporting hooks with ones that append to plain vectors, while NoloSceneTest
 * fixes the screen metrics, loads the scene and turns node points into touches. A test first calls
 * open() or sets the scene pointer itself, because tagged() and run() both work on it. It then
 * sends touches or command texts and reads back logs, events and phases.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "NoloScene.h"
#include "NoloUtil.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "support/FrameDriver.h"
#include "support/ResourceScope.h"
#include "support/TouchInjector.h"

// A scene that writes down what it reports: its log and its events.
class RecordingScene : public NoloScene {
public:
    struct Event {
        std::string kind;  // "down", "click", "fling"
        engine::Node* node;
        std::string command;
        std::vector<std::string> params;
    };

    // Null when the layout cannot be read, so the caller must check before use.
    static RecordingScene* create(const std::string& file, int mode) {
        return createWithLayoutFile<RecordingScene>(file, mode);
    }
    // Without a layout.
    static RecordingScene* create() { return engine::createAutoreleased<RecordingScene>(); }

    void showLog(const std::string& text) override { logs.push_back(text); }
    void onTouchEvent(engine::Node*, engine::Touch*, int phase) override { phases.push_back(phase); }
    void onTouchDownEvent(engine::Node* node, NoloCommand* command, engine::Touch*) override {
        // Recorded before the hook runs, so the event is kept even when the hook switches touches
        // off.
        record("down", node, command);
        if (onDown) onDown();
    }
    void onClickEvent(engine::Node* node, NoloCommand* command, engine::Touch*) override {
        record("click", node, command);
    }
    void onFlingEvent(engine::Node* node, NoloCommand* command, engine::Touch*) override {
        record("fling", node, command);
    }

    // "kind:command(params)" for each event, e.g. "click:onClick(1)".
    std::vector<std::string> eventTexts() const {
        std::vector<std::string> out;
        for (const Event& e : events) {
            std::string params;
            for (const std::string& p : e.params)
                params += (params.empty() ? "" : ",") + p;
            out.push_back(e.kind + ":" + e.command + "(" + params + ")");
        }
        return out;
    }

    std::vector<std::string> logs;
    std::vector<Event> events;
    std::vector<int> phases;
    std::function<void()> onDown;

private:
    void record(const char* kind, engine::Node* node, NoloCommand* command) {
        // Name and parameters are copied into the event; the node stays a raw pointer, good only
        // while that node lives.
        events.push_back({kind, node, command->getName(), command->getParams()});
    }
};

// A 1136 x 640 design at DPI 160 (a click may drift 26.7 points), the
// fixtures as resources and touches in GL points, as nodes are placed.
class NoloSceneTest : public testsupport::EngineTest {
protected:
    static constexpr const char* kSceneFile = "layouts/toolkit/nolo_scene_mode2.ccbi";

    void SetUp() override {
        EngineTest::SetUp();
        engine::Device::setDPI(160);
        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(engine::Size(1136, 640));
        director->setDesignResolutionSize(1136, 640, engine::ResolutionPolicy::NoBorder);
    }
    void TearDown() override {
        engine::Device::reset();
        EngineTest::TearDown();
    }

    // The mode-2 scene, running.
    RecordingScene* open() {
        // A failed load leaves the member null too, which is why tests assert on open() before
        // they call the helpers below.
        scene = RecordingScene::create(kSceneFile, 2);
        if (!scene) return nullptr;
        engine::Director::getInstance()->runWithScene(scene);
        testsupport::FrameDriver::frame();
        return scene;
    }
    engine::Node* tagged(const std::string& tag) const { return NoloUtil::findFirstChildByTag(scene, tag, true); }
    // A point of a node's own space, on screen.
    static engine::Point at(const engine::Node* node, float x, float y) {
        // Goes through the scales of the ancestors: in mode 2 the root is drawn at 1136 / 1024, so
        // 20 layout points span about 22 on screen.
        return node->convertToWorldSpace(engine::Point(x, y));
    }
    void run(const std::string& text, engine::Node* node) {
        scene->runNoloCommandSet(NoloCommandSet::createFromNoloCommandText(text, nullptr, node));
    }

    ResourceScope resources{TUMBLEROO_FIXTURES_DIR};
    testsupport::TouchInjector touch{testsupport::TouchInjector::Coords::GL};
    // Not owned: a test that takes the scene off the director and still reads it must hold a Ref.
    RecordingScene* scene = nullptr;
};
