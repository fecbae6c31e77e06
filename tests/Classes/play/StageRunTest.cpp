/*
 * Plays a sample of the catalogue's stages one after another and checks that each opens with a
 * ball and keeps fewer than 100 bullets in flight. stages() picks them, and the sign of a run's
 * world decides whether it is selected as a special or a normal stage. Each of the 1200 frames
 * then takes its touches first, is stepped, and has its bullets counted, so the peak is the
 * highest count seen after any step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Bullet.h"
#include "SpecialWorldInfo.h"
#include "DataManager.h"
#include "GameLayerTestAccess.h"
#include "Utils.h"
#include "support/TouchInjector.h"
#include "support/jvm/PlayDriver.h"

using namespace engine;
using LayerAccess = GameLayerTestAccess;
using testsupport::TouchInjector;

namespace {

// The stages fixed in the content tool; the others are generated.
const std::set<std::string> kFixedStages = {"stage.w1.s1", "stage.w1.s2", "stage.w1.s3", "stage.w1.s8"};
const char* kDenseStage = "stage.w29.s28";
const char* kTileStage = "stage.w1.s8";
constexpr int kSeconds = 20;

struct StageRun {
    std::string uid;
    int world;  // -1: a special world
    // Counted from 0, also in a special world, where the uid's own number counts from 1.
    int stage;
    std::string special;
};

// The sample catalogue's stages played for 20 s each with a scripted
// player: hold right, a double tap, hold left, again and again.
class StageRunTest : public testsupport::PlayTest {
protected:
    // Each world's first and last generated stage, the dense stage, the tile
    // stage, and each special world's first and last stage.
    std::vector<StageRun> stages() {
        std::vector<StageRun> runs;
        std::map<int, std::vector<StageRun>> byWorld;
        for (const std::string& uid : dm->getStageList()) {
            if (kFixedStages.count(uid)) continue;
            const WorldStageIndex at = dm->getWorldStageIdxFromUid(uid);
            byWorld[at.world].push_back({uid, at.world, at.stage, ""});
        }
        // A world whose stages are all fixed has no entry here, so front() and back() always find
        // one. A world with a single generated stage is listed twice.
        for (const auto& world : byWorld) {
            runs.push_back(world.second.front());
            runs.push_back(world.second.back());
        }
        // The tile stage is one of the fixed ones, so the loop above skipped it.
        const WorldStageIndex tiles = dm->getWorldStageIdxFromUid(kTileStage);
        runs.push_back({kTileStage, tiles.world, tiles.stage, ""});
        for (const std::string& uid : dm->getSpecialWorldList()) {
            SpecialWorldInfo* world = dm->getSpecialWorldInfoByUid(uid);
            if (!world || world->type != "normal") continue;
            // With a stage_count of 5 this adds "uid_1" at index 0 and "uid_5" at index 4.
            for (int n : {1, world->stage_count})
                runs.push_back({Utils::stringFormat("%s_%d", uid.c_str(), n), -1, n - 1, uid});
        }
        return runs;
    }

    // The bullets in flight now.
    std::size_t bulletCount() const {
        std::size_t n = 0;
        for (GameObject* o : objects())
            if (dynamic_cast<Bullet*>(o)) ++n;
        return n;
    }

    // One cycle is 120 frames, or 2 s, so a stage gets ten. Right is held for frames 0 to 40 and
    // tapped again from 46 to 52, then left is held from 60 to 110. Each touch ends before the
    // next begins, as they share id 0.
    void script(int f) const {
        const Point right(1000, 320);
        const Point left(100, 320);
        switch (f % 120) {
            case 0:
            case 46:
                touch.began(0, right);
                break;
            case 40:
            case 52:
                touch.ended(0, right);
                break;
            case 60:
                touch.began(0, left);
                break;
            case 110:
                touch.ended(0, left);
                break;
            default:
                break;
        }
    }

    TouchInjector touch;
};

TEST_F(StageRunTest, GeneratedStagesRunWithScriptedTouches) {
    const std::vector<StageRun> runs = stages();
    ASSERT_GE(runs.size(), 70u);
    // stages() does not add the dense stage by name: it is there only as the first or last of its
    // world, so a changed catalogue could drop it unnoticed without this check.
    ASSERT_TRUE(std::any_of(runs.begin(), runs.end(), [](const StageRun& r) { return r.uid == kDenseStage; }));
    std::size_t mostBullets = 0;
    for (const StageRun& run : runs) {
        SCOPED_TRACE(run.uid);
        if (run.world < 0)
            selectSpecialStage(run.special, run.stage);
        else
            selectStage(run.world, run.stage);
        // No tutorial in the way.
        dm->addClearedStage(run.uid);
        GameLayer* game = open();
        ASSERT_NE(game, nullptr);
        ASSERT_NE(LayerAccess::ball(game), nullptr);
        std::size_t most = 0;
        for (int f = 0; f < 60 * kSeconds; ++f) {
            script(f);
            frame();
            most = std::max(most, bulletCount());
        }
        touch.ended(0, Point(1000, 320));
        EXPECT_LT(most, 100u);
        if (run.uid == kTileStage) {
            EXPECT_GE(most, 1u) << "its cannon fires";
        }
        mostBullets = std::max(mostBullets, most);
    }
    RecordProperty("most_bullets", static_cast<int>(mostBullets));
}

}  // namespace
