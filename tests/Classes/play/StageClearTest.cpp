/*
 * Checks what happens when a stage ends: the save, counter, chat message and event it produces,
 * and where the game goes next. The tests select a stage and call saveStageClearInfo, then look at
 * the data manager, the recorded Java calls, the web log and the sent chat bodies. A clear moves
 * the selection on, so clearing the same stage twice means selecting it again. Rebuilds and scene
 * changes follow after a delay, and tests that wait for them show the layer first and step frames.
 * With an interstitial due, everything waits until the ad closes or times out.
 */
#include <gtest/gtest.h>

#include <json/json.h>

#include <string>
#include <vector>

#include "AdmobManager.h"
#include "CostumeSetInfo.h"
#include "DataManager.h"
#include "GameActivity.h"
#include "GameBuildSettings.h"
#include "WorldStageIndex.h"
#include "Loading.h"
#include "MainMenuScene.h"
#include "NoloUtil.h"
#include "SpecialWorldMenuScene.h"
#include "PlayFieldFixture.h"
#include "QVChatManager.h"
#include "support/jvm/JavaSide.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"

using namespace engine;
using testsupport::JavaSide;

// The clear of a stage, over a world of 28 stages and one of 3; the first has
// an announcement text.
class StageClearTest : public PlayFieldTest {
protected:
    // The recorded calls are cleared last, so whatever the set-up itself sent to Java isn't
    // counted by a test. The user name is needed for announcements, which are left out when it is
    // empty.
    void SetUp() override {
        PlayFieldTest::SetUp();
        dm->parseGameDataFromJSON(fixture("gamedata/stage_clear.json").c_str());
        dm->setIsSpecialWorldSelected(false);
        select(0);
        QVChatManager::GetUserInfo().name = "Bob";
        addBall(Point(500, 500));
        JavaSide::clearCalls();
    }
    // Takes a zero-based index in the first world: select(2) is the stage whose uid ends in s3.
    void select(int stage) {
        dm->setSelectedWorldIndex(0);
        dm->setSelectedStageIndex(stage);
    }
    static int counterCalls(const std::string& key) {
        int n = 0;
        // Other counters and calls without arguments are passed over, so the result is the number
        // of hits for this key alone.
        for (const auto& call : JavaSide::calls("QVGameIServiceAPI.counter"))
            if (!call.args.empty() && call.args[0] == key) ++n;
        return n;
    }
    static int stageClearEvents() {
        int n = 0;
        // The quotes are part of the search, so a longer name that merely contains these words
        // isn't counted.
        for (const std::string& line : JavaSide::webLog())
            if (line.find("\"stage_clear\"") != std::string::npos) ++n;
        return n;
    }
    static void advance(float seconds) {
        // The cast drops any part of a frame: 0.5 s is 30 frames. Tests therefore check a little
        // before and a little after a deadline, never exactly on it.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            testsupport::FrameDriver::frame();
    }

    // The system messages the chat sent, as "SendSystemMessage(text)".
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const std::string& body : chatScope->sentChatBodies()) {
            Json::Value value;
            Json::Reader reader;
            // parse has to run first, because it fills value. Ordinary chat messages and bodies
            // that aren't JSON are skipped, and a body without metadata reads as an empty type and
            // is skipped too.
            if (!reader.parse(body, value) || value["metadata"]["msgType"].asString() != "system") continue;
            out.push_back("SendSystemMessage(" + value["msg"].asString() + ")");
        }
        return out;
    }

};

// Separates what happens once per save from what happens on each clear: the counter and the
// announcement come only with the first, the event with both. The counter's name is the uid with
// underscores for dots, so stage.w1.s1 ends in stage_w1_s1.
TEST_F(StageClearTest, OnlyTheFirstClearCountsAndIsAnnounced) {
    layer->saveStageClearInfo(true);
    EXPECT_EQ(counterCalls("tumbleroo_counter_stage_w1_s1"), 1);
    EXPECT_EQ(messages(), std::vector<std::string>{"SendSystemMessage(Bob cleared the first stage!)"});
    EXPECT_EQ(stageClearEvents(), 1);
    EXPECT_TRUE(dm->isClearedStageUid("stage.w1.s1"));

    select(0);
    layer->saveStageClearInfo(true);
    EXPECT_EQ(counterCalls("tumbleroo_counter_stage_w1_s1"), 1);
    EXPECT_EQ(messages().size(), 1u) << "no second announcement";
    EXPECT_EQ(stageClearEvents(), 2);
}

// One condition is missing at a time: the second stage has no text though the name is set, then
// the first stage has its text but no name. The counter depends on neither.
TEST_F(StageClearTest, NoAnnouncementWithoutATextOrAName) {
    select(1);
    layer->saveStageClearInfo(true);
    QVChatManager::GetUserInfo().name = "";
    select(0);
    layer->saveStageClearInfo(true);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(counterCalls("tumbleroo_counter_stage_w1_s2"), 1);
}

TEST_F(StageClearTest, TheEventCarriesTheAttemptInOrder) {
    LayerAccess::playTime(layer) = 12.5f;
    LayerAccess::deathCount(layer) = 2;
    LayerAccess::resetCount(layer) = 1;
    LayerAccess::itemState(layer) = ITEM_SKIP_STAGE | ITEM_RAINBOW;
    layer->saveStageClearInfo(true);
    const std::vector<std::string> log = JavaSide::webLog();
    ASSERT_FALSE(log.empty());
    // The whole line is compared, so the order and spelling of the keys are fixed by this test.
    // World and stage are counted from 1, an item in use is "o" and any other "x". ITEM_RAINBOW is
    // the one reported as item_float. The diamonds are read after the clear, so they match a
    // balance that the clear itself may have changed.
    const std::string expected = "{\"name\":\"stage_clear\",\"pairs\":[[\"world\",\"1\"],[\"stage\",\"1\"],"
                                 "[\"clear_time\",\"12.5\"],[\"count_death\",\"2\"],[\"count_reset\",\"1\"],"
                                 "[\"item_skip\",\"o\"],[\"item_remove_enemy\",\"x\"],"
                                 "[\"item_remove_obstacle\",\"x\"],[\"item_inifinite_doublejump\",\"x\"],"
                                 "[\"item_float\",\"o\"],[\"user_diamond\",\"" +
                                 std::to_string(dm->getUserDiamond()) + "\"]]}";
    EXPECT_EQ(log.back(), expected);
}

// Six significant digits and no trailing zeros. std::to_string would give "12.500000" and
// "123.457001" here, and the event would carry those instead.
TEST_F(StageClearTest, ClearTimesPrintAsAStreamDoes) {
    EXPECT_EQ(GameLayer::formatClearTime(12.5f), "12.5");
    EXPECT_EQ(GameLayer::formatClearTime(61.f), "61");
    EXPECT_EQ(GameLayer::formatClearTime(123.457f), "123.457");
}

// Selection and counters change at once, but the stage is rebuilt only about a second later. In
// between the state already says playing while the old stage is still in place.
TEST_F(StageClearTest, TheNextStageIsBuiltInPlaceAndRestartWaits) {
    showLayer();
    LayerAccess::deathCount(layer) = 3;
    LayerAccess::resetCount(layer) = 2;
    layer->saveStageClearInfo(true);
    EXPECT_EQ(dm->getSelectedStageIndex(), 1);
    EXPECT_EQ(LayerAccess::deathCount(layer), 0);
    EXPECT_EQ(LayerAccess::resetCount(layer), 0);
    EXPECT_EQ(LayerAccess::gameState(layer), STATE_PLAYING);
    // A restart in the gap would build the stage a second time.
    layer->onRestart(nullptr);
    EXPECT_EQ(LayerAccess::resetCount(layer), 0);
    // A marker: the rebuild resets play time to 0, so the 9 shows whether it has happened yet.
    // That it stays exactly 9 also shows that the clock stands still in the gap.
    LayerAccess::playTime(layer) = 9.f;
    advance(0.9f);
    EXPECT_EQ(LayerAccess::playTime(layer), 9.f) << "rebuilt before 1.0 s";
    advance(0.2f);
    EXPECT_EQ(LayerAccess::playTime(layer), 0.f) << "rebuilt by 1.1 s";
}

// A skipped stage is saved as skipped and not as cleared, yet the selection moves on just the
// same. The rebuild has come by 0.6 s, when an ordinary clear would still be waiting.
TEST_F(StageClearTest, ASkipMovesOnSoonerWithoutPopups) {
    showLayer();
    LayerAccess::playTime(layer) = 9.f;
    LayerAccess::skipStage(layer) = true;
    LayerAccess::itemState(layer) = ITEM_SKIP_STAGE;
    layer->saveStageClearInfo(false);
    EXPECT_TRUE(dm->isSkippedStageUid("stage.w1.s1"));
    EXPECT_FALSE(dm->isClearedStageUid("stage.w1.s1"));
    EXPECT_EQ(dm->getSelectedStageIndex(), 1);
    EXPECT_NE(JavaSide::webLog().back().find("[\"item_skip\",\"o\"]"), std::string::npos);
    advance(0.6f);
    EXPECT_EQ(LayerAccess::playTime(layer), 0.f);
}

TEST_F(StageClearTest, TheLastStageOfAWorldLeavesForTheMenu) {
    // Worlds hold 28 stages.
    select(27);
    ASSERT_EQ(dm->getNextStageUid(0, 27), "stage.w2.s1");
    // Read before the clear, which might itself change the answer. Exactly one of the two flags
    // must follow: unlock pending if the next world was still locked, change pending if it was
    // open.
    const bool unlocked = dm->didUnlockWorld(dm->getWorldID(1));
    layer->saveStageClearInfo(true);
    EXPECT_EQ(dm->mWorldUnlockPending, !unlocked);
    EXPECT_EQ(dm->mWorldChangePending, unlocked);
    // The selection stays that of the stage just played.
    EXPECT_EQ(dm->getSelectedStageIndex(), 27);
    EXPECT_EQ(dm->getSelectedWorldIndex(), 0);
}

TEST_F(StageClearTest, TheWorldStopsWithTheLoop) {
    showLayer();
    TestObject* mover = add(OBJ_GOAL, Point(200, 200));
    // 200 units in 2 s is 100 a second, so an action left running would carry the object another
    // 50 units in the half second after the clear.
    mover->runAction(MoveBy::create(2.f, Point(200, 0)));
    advance(0.1f);
    layer->saveStageClearInfo(true);
    const float x = mover->getPositionX();
    advance(0.5f);
    EXPECT_EQ(mover->getPositionX(), x);
}

// The interstitial every third stage: the screen waits for it alone.
class StageClearAdTest : public StageClearTest {
protected:
    // Ads are on, but no interstitial is loaded yet; a test that needs one calls loadInterstitial
    // first.
    void SetUp() override {
        StageClearTest::SetUp();
        registerBuilderLoader<Loading>("Loading");
        showLayer();
        JavaSide::setAdsOn(true);
    }
    // The Java side answers only when pumped, so the ad isn't available before that. An ASSERT in
    // a helper returns from the helper alone: if it fails, the calling test is marked as failed
    // but runs on.
    static void loadInterstitial() {
        AdBridge::sharedManager()->Cache("interstitial");
        JavaSide::pump();
        ASSERT_TRUE(AdmobManager::sharedManager()->availableAd("interstitial"));
    }
};

// The clear is split in two. While the ad is up nothing is saved or sent; closing it does the rest
// exactly once. The started ad also switches off the time limit, or a long ad would be cut short
// by the next stage.
TEST_F(StageClearAdTest, EveryThirdStageWaitsForTheAdToClose) {
    loadInterstitial();
    // Order index 3.
    select(2);
    layer->saveStageClearInfo(true);
    EXPECT_EQ(LayerAccess::gameState(layer), STATE_WAITING_AD);
    EXPECT_TRUE(LayerAccess::loadingNode(layer));
    EXPECT_EQ(dm->getSelectedStageIndex(), 2) << "nothing else until the ad closes";
    EXPECT_EQ(stageClearEvents(), 0);

    layer->admobCompleteLoadedAd();
    advance(6.f);
    EXPECT_EQ(dm->getSelectedStageIndex(), 2) << "a started ad is waited for past 5 s";
    layer->admobCloseAd();
    EXPECT_EQ(dm->getSelectedStageIndex(), 3);
    EXPECT_FALSE(LayerAccess::loadingNode(layer));
    EXPECT_EQ(stageClearEvents(), 1);
    // A second close, or one from another ad, changes nothing.
    layer->admobCloseAd();
    EXPECT_EQ(dm->getSelectedStageIndex(), 3);
    EXPECT_EQ(stageClearEvents(), 1);
}

TEST_F(StageClearAdTest, AnAdThatNeverStartsTimesOutAfterFiveSeconds) {
    loadInterstitial();
    // Index 5 is the sixth stage, again a multiple of three.
    select(5);
    // Switched off beforehand to show that the wait turns the time limit on by itself, whatever an
    // earlier ad left behind.
    LayerAccess::adTimeoutEnabled(layer) = false;
    layer->saveStageClearInfo(true);
    ASSERT_EQ(LayerAccess::gameState(layer), STATE_WAITING_AD);
    advance(4.8f);
    EXPECT_EQ(dm->getSelectedStageIndex(), 5);
    // 4.8 s and 0.4 s make 5.2 s, just past the limit. The close that arrives afterwards must not
    // clear the next stage as well.
    advance(0.4f);
    EXPECT_EQ(dm->getSelectedStageIndex(), 6);
    layer->admobCloseAd();
    EXPECT_EQ(dm->getSelectedStageIndex(), 6);
    EXPECT_EQ(stageClearEvents(), 1);
}

TEST_F(StageClearAdTest, OtherStagesAndMissingAdsGoOnAtOnce) {
    loadInterstitial();
    // These are stages 1, 2, 4 and 5, none a multiple of three, so the loaded ad stays unused.
    // Each clear has already moved the selection, hence the select in every round.
    for (int stage : {0, 1, 3, 4}) {
        select(stage);
        layer->saveStageClearInfo(true);
        EXPECT_EQ(dm->getSelectedStageIndex(), stage + 1) << stage;
        EXPECT_NE(LayerAccess::gameState(layer), STATE_WAITING_AD) << stage;
    }
    JavaSide::setAdsOn(false);
    select(2);
    layer->saveStageClearInfo(true);
    EXPECT_EQ(dm->getSelectedStageIndex(), 3) << "no ad at the third stage: on at once";
}

TEST_F(StageClearAdTest, OtherAdsLeaveTheScreenAlone) {
    // As the result dialog's banner would: no overlay, no state change.
    const GameState before = LayerAccess::gameState(layer);
    // A banner goes through the same manager as the interstitial, so the waiting state must come
    // from the clear and not from the showing of an ad.
    AdmobManager::sharedManager()->showAd("banner");
    EXPECT_EQ(LayerAccess::gameState(layer), before);
    EXPECT_FALSE(LayerAccess::loadingNode(layer));
}

// Stage 21 closes each hell world, but only the second world's opens the board. The first is
// cleared beforehand to show that it doesn't.
TEST_F(StageClearTest, TheLastHellStageOpensTheBoardOnItsFirstClear) {
    const auto worldOf = [this](const std::string& uid) { return dm->getWorldStageIdxFromUid(uid); };
    const WorldStageIndex h1 = worldOf("stage.h1.s21"), h2 = worldOf("stage.h2.s21");
    ASSERT_EQ(dm->getWorldID(h2.world), "hell02");
    dm->setSelectedWorldIndex(h1.world);
    dm->setSelectedStageIndex(h1.stage);
    layer->saveStageClearInfo(true);
    EXPECT_TRUE(JavaSide::calls("QVGameBoard.showBoardPage").empty());

    dm->setSelectedWorldIndex(h2.world);
    dm->setSelectedStageIndex(h2.stage);
    layer->saveStageClearInfo(true);
    const auto calls = JavaSide::calls("QVGameBoard.showBoardPage");
    ASSERT_EQ(calls.size(), 1u);
    const std::vector<std::optional<std::string>> args = calls[0].args;
    ASSERT_EQ(args.size(), 8u);
    EXPECT_EQ(args[0], "tumbleroo_hell");
    // The world's id with the language appended after a dot.
    EXPECT_EQ(args[1], "hell02.en");
    EXPECT_EQ(args[2], "Hell Two");
    EXPECT_EQ(args[3], "");
    EXPECT_EQ(args[4], "true");
    EXPECT_EQ(args[5], "");
    EXPECT_EQ(args[6], dm->getLocalizedString("user_title_hellmaster"));
    const std::string path = std::string(GameBuildSettings::kShareContentHost) + "/appdata/tumbleroo/resources/costume/";
    ASSERT_TRUE(args[7].has_value());
    // rfind from position 0 can match only at the start, so this tests a prefix; the picture's
    // file name depends on the selected costume. The ASSERT above protects the dereference of the
    // optional.
    EXPECT_EQ(args[7]->rfind(path, 0), 0u) << *args[7];

    // Cleared before: no board.
    dm->setSelectedWorldIndex(h2.world);
    dm->setSelectedStageIndex(h2.stage);
    layer->saveStageClearInfo(true);
    EXPECT_EQ(JavaSide::calls("QVGameBoard.showBoardPage").size(), 1u);
}

// Index 2 and 11 give world 3, stage 12, so this would catch a counter named after the zero-based
// indexes, or one that always uses the first world.
TEST_F(StageClearTest, TheCounterIsNamedAfterTheStage) {
    loadSampleCatalogue();
    dm->setSelectedWorldIndex(2);
    dm->setSelectedStageIndex(11);
    ASSERT_EQ(dm->getUidForStage(2, 11), "stage.w3.s12");
    layer->saveStageClearInfo(true);
    dm->setSelectedWorldIndex(2);
    dm->setSelectedStageIndex(11);
    layer->saveStageClearInfo(true);
    EXPECT_EQ(counterCalls("tumbleroo_counter_stage_w3_s12"), 1);
    EXPECT_EQ(stageClearEvents(), 2);
}

// Both texts would go wrong as printf formats: the first asks for two strings where there is only
// the user's name, and %n expects a pointer to write to. They must be sent unchanged, without the
// name.
TEST_F(StageClearTest, AnnouncementTextsThatAreNoFormatGoAsTheyStand) {
    dm->parseGameDataFromJSON(R"({"string": {"en": {"str.chat.anncounce.clear.stage.w1.s2": "%s%s",
                                                     "str.chat.anncounce.clear.stage.w1.s3": "100%n"}}})");
    select(1);
    layer->saveStageClearInfo(true);
    select(2);
    layer->saveStageClearInfo(true);
    EXPECT_EQ(messages(), (std::vector<std::string>{"SendSystemMessage(%s%s)", "SendSystemMessage(100%n)"}));
}

TEST_F(StageClearTest, TheStringTableAnnouncesTheLastStageOfWorldOne) {
    select(27);
    layer->saveStageClearInfo(true);
    EXPECT_EQ(messages(), (std::vector<std::string>{"SendSystemMessage(Bob has cleared all of Green Hills!)"}));
}

// The picture's address is built from the selected costume's icon, and the board key from the
// language. Only a first clear opens the board, so each case begins with an empty save.
TEST_F(StageClearTest, TheHellBoardGetsTheCostumesEncodedIconOrAFallback) {
    const WorldStageIndex h2 = dm->getWorldStageIdxFromUid("stage.h2.s21");
    const std::string path = std::string(GameBuildSettings::kShareContentHost) + "/appdata/tumbleroo/resources/costume/";
    // Each case a first clear on a new save; in Korean the key has no suffix.
    struct Case {
        const char* what;
        const char* icon;  // given to the selected costume, or null
        const char* selected;
        const char* language;
        const char* key;
        std::string picture;
    };
    const Case cases[] = {
        {"a missing costume falls back to costume.none", nullptr, "costume.missing", "en", "hell02.en",
         path + "costume_none.png"},
        {"in Korean", nullptr, "costume.captain", "ko", "hell02", path + "costume_captain.png"},
        {"the icon is encoded, as it is downloaded", "a b?/c.png", "costume.rabbit", "en", "hell02.en",
         path + "a%20b%3F%2Fc.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.icon) {
            CostumeSetInfo* costume = dm->getCostumeSetInfo(c.selected);
            ASSERT_NE(costume, nullptr);
            // Changes the costume held by the data manager, and the change stays for the rest of
            // the test. The cases each select a different costume, so none sees another's icon.
            costume->icon = c.icon;
        }
        // Costume and stage are selected after this, because loading a save could replace the
        // selection.
        ASSERT_TRUE(dm->loadUserData("{}"));
        dm->makeDataNewType();
        JavaSide::clearCalls();
        NoloUtil::setCurrentLanguageCode(c.language);
        dm->setSelectedCostumeUid(c.selected);
        dm->setSelectedWorldIndex(h2.world);
        dm->setSelectedStageIndex(h2.stage);
        layer->saveStageClearInfo(true);
        const auto calls = JavaSide::calls("QVGameBoard.showBoardPage");
        ASSERT_EQ(calls.size(), 1u);
        ASSERT_EQ(calls[0].args.size(), 8u);
        EXPECT_EQ(calls[0].args[1], c.key);
        EXPECT_EQ(calls[0].args[7], c.picture);
    }
    // The language is static state, so the last case's choice would otherwise carry over into the
    // next test.
    NoloUtil::setCurrentLanguageCode("");
}

// The scene changes between 0.2 s and 0.3 s after the clear. The flag is set before that, so the
// menu can find it when it opens.
TEST_F(StageClearTest, LeavingAWorldShowsTheMainMenuWithItsFlag) {
    showLayer();
    select(27);
    layer->saveStageClearInfo(true);
    ASSERT_TRUE(dm->mWorldUnlockPending || dm->mWorldChangePending);
    advance(0.2f);
    EXPECT_EQ(dynamic_cast<MainMenuScene*>(Director::getInstance()->getRunningScene()), nullptr);
    advance(0.1f);
    EXPECT_NE(dynamic_cast<MainMenuScene*>(Director::getInstance()->getRunningScene()), nullptr);
}

TEST_F(StageClearTest, AfterTheLastReleasedStageNoFlagIsSet) {
    // The last stage of the last world shown.
    WorldStageIndex last{-1, 0};
    for (int world = 0; world < 34 && last.world < 0; ++world) {
        // Hell worlds have 21 stages and the others 28, so the last index is 20 or 27. A stage
        // whose next uid is its own has nothing after it.
        const int stage = dm->getWorldID(world).find("hell") != std::string::npos ? 20 : 27;
        if (dm->getNextStageUid(world, stage) == dm->getUidForStage(world, stage)) last = WorldStageIndex{world, stage};
    }
    ASSERT_GE(last.world, 0);
    dm->setSelectedWorldIndex(last.world);
    dm->setSelectedStageIndex(last.stage);
    layer->saveStageClearInfo(true);
    EXPECT_FALSE(dm->mWorldUnlockPending);
    EXPECT_FALSE(dm->mWorldChangePending);
    EXPECT_EQ(dm->getSelectedStageIndex(), last.stage);
}

// A special world of three stages: the third waits for the interstitial and
// is its last.
TEST_F(StageClearAdTest, SpecialStageNumbersCountAlikeAndTheLastReturnsToItsMenu) {
    // From here on the selection is kept in the special world's own fields; the indexes used by
    // select() don't apply.
    dm->setIsSpecialWorldSelected(true);
    dm->setSelectedSpecialWorldId("special01");
    dm->setSelectedSpecialWorldStage(0);
    loadInterstitial();
    layer->saveStageClearInfo(true);
    EXPECT_EQ(dm->getSelectedSpecialWorldStage(), 1) << "the next stage in place";
    EXPECT_NE(LayerAccess::gameState(layer), STATE_WAITING_AD);

    // Jumps over the second stage: the number of the stage decides about the ad, not how many have
    // been cleared in this run.
    dm->setSelectedSpecialWorldStage(2);
    layer->saveStageClearInfo(true);
    EXPECT_EQ(LayerAccess::gameState(layer), STATE_WAITING_AD) << "stage number 3";
    EXPECT_EQ(stageClearEvents(), 1);
    layer->admobCloseAd();
    EXPECT_EQ(stageClearEvents(), 2);
    // A special world is reported by its id instead of a number, while the stage still counts from
    // 1.
    EXPECT_NE(JavaSide::webLog().back().find("[\"world\",\"special01\"],[\"stage\",\"3\"]"), std::string::npos);
    advance(0.3f);
    EXPECT_NE(dynamic_cast<SpecialWorldMenuScene*>(Director::getInstance()->getRunningScene()), nullptr);
    // Both flags concern the next world on the main menu, and the way back leads to the special
    // menu instead.
    EXPECT_FALSE(dm->mWorldUnlockPending);
    EXPECT_FALSE(dm->mWorldChangePending);
}
