#pragma once

#include <map>
#include <string>
#include <vector>

#include "Ball.h"
#include "BallTestAccess.h"
#include "Bullet.h"
#include "GameLayer.h"
#include "GameLayerTestAccess.h"
#include "MapTile.h"
#include "SoundManager.h"
#include "Utils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/layout/AnimationManager.h"
#include "support/jvm/PlayDriver.h"

// Test plays of the tiles from their generated layouts, with their real
// timelines, one frame of 1/60 s at a time, and a clock of the play time
// since the stage opened.
class TilePlayTest : public testsupport::PlayTest {
protected:
    static constexpr float kFrame = testsupport::FrameDriver::kFrame;

    std::string catalogue() const override { return playCatalogue(); }

    // A test play of the cells (in world01 unless a stage was selected), by
    // default with the ball bouncing on a block in the bottom right corner,
    // out of the way.
    GameLayer* play(std::map<int, std::string> cells, bool cornerBall = true) {
        if (cornerBall) {
            cells.emplace(cellIndex(1, 19), R"({"type":0})");
            cells.emplace(cellIndex(0, 19), R"({"type":2})");
        }
        testPlay(mapText(cells));
        GameLayer* game = open();
        // The objects entered during the frame that opened it; their timers
        // count from the next one.
        clock = 0;
        return game;
    }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            frame();
            clock += kFrame;
        }
    }
    // Frames until the condition holds or the clock reaches the limit.
    template <typename Condition>
    bool tickUntil(Condition done, float limit) {
        while (!done() && clock < limit)
            tick();
        return done();
    }

    MapTile* tileAt(int row, int column, int type) const {
        const engine::Point centre = Utils::getOriginForGrid(row, column, false);
        for (GameObject* o : objects())
            if (o->getType() == type && o->getPosition() == centre) return dynamic_cast<MapTile*>(o);
        return nullptr;
    }
    Ball* ball() const { return GameLayerTestAccess::ball(layer()); }
    std::vector<Bullet*> bullets() const {
        std::vector<Bullet*> out;
        for (GameObject* o : objects())
            if (auto* bullet = dynamic_cast<Bullet*>(o)) out.push_back(bullet);
        return out;
    }
    // The timeline an object runs now, "" for none.
    static std::string running(GameObject* object) {
        engine::AnimationManager* manager = engine::AnimationManager::fromNode(object);
        return manager ? manager->getRunningSequenceName() : std::string();
    }

    // An effect read from `file` from now on carries the tag, so a test can
    // tell which file was read.
    void markEffect(const std::string& file, int tag) {
        stageFiles.write(file, R"({"root": {"class": "Effect", "tag": )" + std::to_string(tag) +
                                   R"(}, "sequences": [{"name": "Default Timeline", "length": 0.5, "autoPlay": true}]})");
    }
    engine::Node* child(int tag) const { return layer() ? layer()->getChildByTag(tag) : nullptr; }

    static bool playedFX(int fx) {
        const std::string file = SoundManager::getFXFileName(fx);
        for (const engine::AudioCall& call : engine::AudioEngine::getInstance()->calls("playEffect"))
            if (call.path == file) return true;
        return false;
    }

    float clock = 0;
};
