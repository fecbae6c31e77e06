#pragma once

#include <gtest/gtest.h>

#include <json/json.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "DataManager.h"
#include "GameLayerTestAccess.h"
#include "GameObject.h"
#include "SoundManager.h"
#include "StageDialogLine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/ChatTestHost.h"
#include "support/jvm/PlayDriver.h"

// The play screen over the small play catalogue (tests/fixtures/gamedata/
// play.json), edited per test, for what comes before the ball moves and the
// screen's buttons and dialogs.
class StageStartTest : public testsupport::PlayTest {
protected:
    static constexpr int kWorld01 = 0;
    static constexpr int kHell01 = 6;

    std::string catalogue() const override { return playCatalogue(); }

    void TearDown() override {
        QVChatManager::GetUserInfo().chatOn = true;
        PlayTest::TearDown();
    }

    // The play catalogue after an edit, loaded afresh.
    void editCatalogue(const std::function<void(Json::Value&)>& edit) {
        Json::Value root;
        Json::CharReaderBuilder reader;
        std::string errors;
        const std::string text = playCatalogue();
        std::unique_ptr<Json::CharReader> parser(reader.newCharReader());
        ASSERT_TRUE(parser->parse(text.data(), text.data() + text.size(), &root, &errors)) << errors;
        edit(root);
        loadCatalogue(Json::writeString(Json::StreamWriterBuilder(), root));
    }

    // Stage 2 of world 1 ("stage.w1.s2", no lines, no tutorial) with a floor,
    // the ball, a goal and one scutepi.
    void useScutepiStage() {
        std::map<int, std::string> cells;
        for (int column = 0; column < 20; ++column) cells[cellIndex(0, column)] = R"({"type":2})";
        cells[cellIndex(1, 2)] = R"({"type":0})";
        cells[cellIndex(1, 10)] = R"({"type":1})";
        cells[cellIndex(1, 16)] = R"({"type":20})";
        writeStageFile("stage.w1.s2", mapText(cells));
    }

    // Opens the stage through a fade, so that its lines can be set before
    // the start sequence runs at the fade's end.
    GameLayer* openWithLines(int world, int stage, const std::vector<StageDialogLine>& lines) {
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        frame();
        selectStage(world, stage);
        GameLayer* game = open(0.5f);
        GameLayerTestAccess::textBoxLines(game) = lines;
        GameLayerTestAccess::textBoxIndex(game) = 0;
        // Up to the frame that ends the fade, which runs the start.
        for (int i = 0; i < 60 && engine::Director::getInstance()->getRunningScene() != scene; ++i) frame();
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene);
        return game;
    }

    bool objectsPaused() const {
        std::vector<GameObject*> all = objects();
        return !all.empty() &&
               std::all_of(all.begin(), all.end(), [](GameObject* o) { return o->isSchedulingPaused(); });
    }
    bool objectsRunning() const {
        std::vector<GameObject*> all = objects();
        return !all.empty() &&
               std::none_of(all.begin(), all.end(), [](GameObject* o) { return o->isSchedulingPaused(); });
    }

    // How often the effect was played since the last clear.
    static int playedCount(int fx) {
        int n = 0;
        for (const engine::AudioCall& call : engine::AudioEngine::getInstance()->calls("playEffect"))
            if (call.path == SoundManager::getFXFileName(fx)) ++n;
        return n;
    }
    static void clearPlayed() { engine::AudioEngine::getInstance()->clearCalls(); }

};
