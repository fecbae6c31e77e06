#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataManager.h"
#include "GameLayer.h"
#include "GameLayerTestAccess.h"
#include "GameActivity.h"
#include "support/jvm/AdBridgeCalls.h"
#include "support/jvm/PlayDriver.h"

// The play screen opened on the small clear-flow catalogue
// (tests/fixtures/gamedata/stage_clear.json: world 1 of 28 stages, in which
// "stage.w1.s8" rewards the room object "sofa1"), for the popups after a
// clear.
class ClearFlowTest : public testsupport::PlayTest {
protected:
    static constexpr int kFrameCap = 60 * 10;

    std::string catalogue() const override { return fixtureText("gamedata/stage_clear.json"); }
    static std::string fixtureText(const std::string& name) {
        return readFile(std::string(TUMBLEROO_FIXTURES_DIR) + "/" + name);
    }

    // Opens world 1's stage at this index and runs until it plays.
    GameLayer* play(int stage) {
        selectStage(0, stage);
        GameLayer* game = open();
        for (int i = 0; i < kFrameCap && !(game && GameLayerTestAccess::gameState(game) == STATE_PLAYING &&
                                           GameLayerTestAccess::ball(game));
             ++i)
            frame();
        EXPECT_EQ(GameLayerTestAccess::gameState(game), STATE_PLAYING);
        ads.clear();
        testsupport::JavaSide::clearCalls();
        return game;
    }
    // Whole frames of 1/60 s for this many seconds.
    static void advance(float seconds) { frames(static_cast<int>(seconds * 60 + 0.5f)); }

    // A new save from a fixture text.
    void useSave(const std::string& fixture) {
        ASSERT_TRUE(dm->loadUserData(fixtureText(fixture).c_str()));
        dm->makeDataNewType();
    }
    // Loads ads of these kinds on the desktop ad stand-in.
    static void loadAds(std::initializer_list<const char*> kinds) {
        testsupport::JavaSide::setAdsOn(true);
        for (const char* kind : kinds)
            AdBridge::sharedManager()->Cache(kind);
        testsupport::JavaSide::pump();
    }
    static int stageClearEvents() {
        int n = 0;
        for (const std::string& line : testsupport::JavaSide::webLog())
            if (line.find("\"stage_clear\"") != std::string::npos) ++n;
        return n;
    }
    // The one direct child of the play layer with this tag, or null.
    engine::Node* tagged(int tag) const {
        const std::vector<engine::Node*> found = childrenTagged(tag);
        EXPECT_LE(found.size(), 1u) << tag;
        return found.empty() ? nullptr : found.front();
    }

    testsupport::AdBridgeCalls ads;
};
