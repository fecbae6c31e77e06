/*
 * Checks the play screen around the ball: layout bindings, HUD, overlays, tutorials, ads, and the
 * game states through start, pause, background, editing and leaving. Each test sets the stage or a
 * test map in dm, opens the screen, drives it with frames, the back key and application events,
 * and reads the result through LayerAccess and node tags. State and object pausing are often
 * checked together: one tells what the screen is doing, the other whether the world moves. A test
 * may open the screen several times, choosing its stage anew before each; the layer of an earlier
 * opening is then no longer used.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AdmobManager.h"
#include "Ball.h"
#include "CreateMapScene.h"
#include "DataManager.h"
#include "GameLayerTestAccess.h"
#include "GameObject.h"
#include "GameScene.h"
#include "JsonTreeConverter.h"
#include "NoloUtil.h"
#include "SoundManager.h"
#include "TextBox.h"
#include "Tutorial.h"
#include "Utils.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/text/LabelTTF.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/Menu.h"
#include "support/jvm/AdBridgeCalls.h"
#include "support/ChatTestHost.h"
#include "support/jvm/PlayDriver.h"

using namespace engine;
using LayerAccess = GameLayerTestAccess;

namespace {

constexpr int kWorld01 = 0;
// Index of a world whose stages show how many players cleared them.
constexpr int kHell01 = 6;

// Adds to the play fixture the lookups and setups shared by these tests, and records the ad calls
// made while a test runs.
class PlayScreenTest : public testsupport::PlayTest {
protected:
    std::string catalogue() const override { return playCatalogue(); }
    // Searches the whole tree under the layer now open, so null means that no node on the play
    // screen has the tag, and after a second open() the search is in the new layer.
    Node* tagged(int tag) const { return Utils::getChildByTagRecursive(layer(), tag); }
    std::vector<std::string> adCalls() const { return adRecorder.calls(); }
    bool adCalled(const std::string& call) const { return adRecorder.called(call); }
    // False for an empty field, as is objectsRunning(), so neither can pass on a stage that built
    // nothing. With some objects paused and others not, both are false.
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
    // A stage that starts play at once: no tutorial, no text, no warning.
    void selectPlainStage() {
        // The assertions after this guard the choice of stage: were the catalogue to give it a
        // text or a tutorial, the tests would start in another state. A failed ASSERT leaves only
        // this helper, but the test is still marked as failed.
        selectStage(kWorld01, 1);
        ASSERT_TRUE(dm->getDialogTextForCurrentStage().empty());
        ASSERT_EQ(dm->getTutorialForStage("stage.w1.s2"), "");
    }
    // A scene running before the play screen, so that it can fade in.
    void runBlankScene() {
        // The extra frame lets the blank scene become the running one before the play screen
        // replaces it.
        Director::getInstance()->runWithScene(Scene::create());
        frame();
    }

    // What the ad and chat managers are asked for during the test.
    testsupport::AdBridgeCalls adRecorder;
};

TEST_F(PlayScreenTest, TheSceneRegistersItsLoadersAndBindsTheLayout) {
    selectPlainStage();
    GameLayer* game = open();
    ASSERT_NE(game, nullptr);
    // These names are how the layout finds its classes; a name without a loader could not be built
    // as its own type.
    for (const char* name : {"GameScene", "PauseMenu", "Tutorial", "GameResultDialog", "ItemRewardDialog"})
        EXPECT_TRUE(NodeLoaderLibrary::getInstance()->hasNodeLoader(name)) << name;
    EXPECT_NE(LayerAccess::editBtn(game), nullptr);
    EXPECT_NE(LayerAccess::bgImage(game), nullptr);
    EXPECT_NE(LayerAccess::timeLabel(game), nullptr);
    EXPECT_NE(LayerAccess::bestRecordLabel(game), nullptr);
    EXPECT_NE(LayerAccess::myRecordLabel(game), nullptr);
    ASSERT_NE(LayerAccess::pauseBtn(game), nullptr);
    EXPECT_EQ(LayerAccess::pauseBtn(game)->getTarget(), game);
    // Target and selector are compared instead of pressing the button, which shows the binding
    // without pausing the game.
    EXPECT_EQ(LayerAccess::pauseBtn(game)->getSelector(), selMenu(&GameLayer::onPause));
    auto* chat = dynamic_cast<Menu*>(tagged(TAG_GAME_HUD_3));
    ASSERT_NE(chat, nullptr);
    auto* chatButton = dynamic_cast<MenuItem*>(chat->getChildren().at(0));
    ASSERT_NE(chatButton, nullptr);
    EXPECT_EQ(chatButton->getSelector(), selMenu(&GameLayer::onBtnChat));
    ASSERT_NE(tagged(TAG_GAME_HUD_2), nullptr);
    EXPECT_EQ(tagged(TAG_RECORD_PANEL)->getParent(), tagged(TAG_GAME_HUD_2));
    EXPECT_EQ(LayerAccess::timeLabel(game)->getParent(), tagged(TAG_GAME_HUD_2));

    // The restart item reaches the layer.
    auto* hud = dynamic_cast<Menu*>(tagged(TAG_GAME_HUD_1));
    ASSERT_NE(hud, nullptr);
    frame();
    // Activates what the menu holds besides the pause button. The reset count of exactly 1 shows
    // that one such item reached the layer and that it restarts.
    for (Node* child : hud->getChildren())
        if (child != LayerAccess::pauseBtn(game)) static_cast<MenuItem*>(child)->activate();
    EXPECT_EQ(LayerAccess::resetCount(game), 1);
    // The layout reader writes to the log when something is wrong, so no entry means that the
    // layout was read without complaint.
    EXPECT_EQ(log.count("LayoutReader"), 0u) << log.dump();
}

TEST_F(PlayScreenTest, EnteringSetsTheScreenUp) {
    // Music is started first, so that the later -1 shows the screen stopping it and not merely
    // silence from the beginning.
    SoundManager::sharedManager()->playBG(BG_LOBBY, true);
    selectPlainStage();
    GameLayer* game = open();
    EXPECT_EQ(BaseLayer::getRunningLayer(), game);
    EXPECT_EQ(AdmobManager::sharedManager()->getDelegate(), game);
    // The middle of the 1136 x 640 design area.
    EXPECT_EQ(game->getPosition(), Point(568, 320));
    EXPECT_FLOAT_EQ(game->getScale(), 1);
    EXPECT_EQ(SoundManager::sharedManager()->getCurrentBG(), -1) << "no music on the play screen";
    EXPECT_TRUE(game->isTouchEnabled());
    EXPECT_EQ(game->getTouchMode(), TouchMode::AllAtOnce);
    // The ticker over the play field, at (-25, 640 - 85).
    ChatFloatingBar* bar = chatBarOf(game);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPosition(), Point(-25, 555));
    EXPECT_EQ(bar->getZOrder(), 99);
    EXPECT_EQ(QVChatManager::GetChatManager()->GetFloatingBarDelegate(), bar);
    int menus = 0;
    // Counts direct children only. The number is checked after the loop, because the z-order check
    // inside it would pass if there were no menu at all.
    for (Node* child : game->getChildren()) {
        if (!dynamic_cast<Menu*>(child)) continue;
        ++menus;
        EXPECT_EQ(child->getZOrder(), 50);
    }
    EXPECT_EQ(menus, 2);
    EXPECT_FALSE(tagged(TAG_RECORD_PANEL)->isVisible()) << "no Facebook session";
    EXPECT_FALSE(LayerAccess::editBtn(game)->isVisible());
    EXPECT_TRUE(tagged(TAG_GAME_HUD_1)->isVisible());
    EXPECT_EQ(LayerAccess::deathCount(game), 0);
    EXPECT_EQ(LayerAccess::itemState(game), 0);

    // Wide: the layer sits in the middle of the window.
    useFrame(2400, 1080);
    selectPlainStage();
    game = open();
    EXPECT_TRUE(app->isWideView());
    // 2400 / 1080 x 640 is 1422.2, rounded to a width of 1422, so the middle is at x = 711.
    EXPECT_EQ(game->getPosition(), Point(std::lround(2400.f / 1080 * 640) / 2.f, 320));
    EXPECT_FLOAT_EQ(game->getScale(), 1);

    // A tablet: scaled down, the HUD moved inward by half of what is hidden.
    useFrame(1024, 768);
    selectPlainStage();
    game = open();
    EXPECT_NEAR(game->getScale(), 0.8889f, 1e-4);
    // At a height of 640 the tablet shows a width of 1024 x 640 / 768 = 853.33; of the 1136
    // designed, 282.67 is hidden, half of it on each side.
    const float shift = (1136 - 1024 * 640.f / 768) / 2;
    EXPECT_NEAR(shift, 141.33f, 0.01f);
    // The first two HUD groups move left and the third moves right, each towards the middle from
    // its own side.
    EXPECT_NEAR(tagged(TAG_GAME_HUD_1)->getPositionX(), -shift, 1e-3);
    EXPECT_NEAR(tagged(TAG_GAME_HUD_2)->getPositionX(), -shift, 1e-3);
    EXPECT_NEAR(tagged(TAG_GAME_HUD_3)->getPositionX(), shift, 1e-3);
}

TEST_F(PlayScreenTest, ObjectsWaitForTheStart) {
    runBlankScene();
    selectPlainStage();
    // Opens with a fade of half a second. While it runs the state stays paused and the objects
    // wait.
    GameLayer* game = open(0.5f);
    EXPECT_EQ(LayerAccess::gameState(game), STATE_PAUSED);
    EXPECT_TRUE(objectsPaused());
    // 40 frames are 0.67 s, enough to outlast the fade.
    frames(40);
    EXPECT_EQ(LayerAccess::gameState(game), STATE_PLAYING);
    EXPECT_TRUE(objectsRunning());
}

TEST_F(PlayScreenTest, TestPlayStartsAtOnce) {
    selectStage(kWorld01, 0);  // a stale selection of the first stage
    // A minimal map given as text: cell 29 holds the ball (type 0) and cell 33 a goal (type 1).
    testPlay(mapText({{0, R"({"type":2})"}, {29, R"({"type":0})"}, {33, R"({"type":1})"}}));
    GameLayer* game = open();
    EXPECT_EQ(LayerAccess::gameState(game), STATE_PLAYING);
    EXPECT_TRUE(objectsRunning());
    EXPECT_TRUE(LayerAccess::editBtn(game)->isVisible());
    EXPECT_EQ(LayerAccess::editBtn(game)->getZOrder(), 9999);
    // The stale selection is the stage with the start tutorial, so its absence shows that a test
    // play does not go by the selected stage.
    EXPECT_EQ(tagged(TAG_START_TUTORIAL), nullptr);
    EXPECT_TRUE(tagged(TAG_GAME_HUD_1)->isVisible()) << "pause and restart stay in a test play";
    EXPECT_TRUE(tagged(TAG_GAME_HUD_2)->isVisible());
    EXPECT_FALSE(adCalled("cacheAd(interstitial)"));
    frame();
    EXPECT_EQ(LayerAccess::playTime(game), 0) << "the first frame is skipped";
    // A frame length of its own instead of the usual 1/60 s, so the time on the clock can only
    // come from this one frame.
    frame(0.015f);
    EXPECT_FLOAT_EQ(LayerAccess::playTime(game), 0.015f);
}

TEST_F(PlayScreenTest, TheFirstStageTeachesTheControlsOnEveryVisit) {
    // The second pass marks the stage as cleared first. Unlike the stage tutorials, this lesson
    // must come back all the same.
    for (bool cleared : {false, true}) {
        SCOPED_TRACE(cleared);
        if (cleared) dm->addClearedStage("stage.w1.s1");
        selectStage(kWorld01, 0);
        GameLayer* game = open();
        passStory();
        Node* overlay = tagged(TAG_START_TUTORIAL);
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->getParent(), game);
        EXPECT_EQ(overlay->getZOrder(), 99);
        EXPECT_EQ(overlay->getPosition(), Point(480, 320));
        // Relies on the tags from the right hand to the third text being consecutive numbers; a
        // tag put between them is checked here too.
        for (int tag = TAG_TUTORIAL_HAND_RIGHT; tag <= TAG_TUTORIAL_TEXT_3; ++tag)
            EXPECT_NE(Utils::getChildByTagRecursive(overlay, tag), nullptr) << tag;
        EXPECT_EQ(LayerAccess::tutorialPhase(game), 0);
        EXPECT_FALSE(tagged(TAG_GAME_HUD_1)->isVisible());
        EXPECT_FALSE(tagged(TAG_GAME_HUD_2)->isVisible());
        EXPECT_TRUE(tagged(TAG_GAME_HUD_3)->isVisible());
        // Without a touch, ten frames must leave the clock at zero and the objects paused.
        frames(10);
        EXPECT_EQ(LayerAccess::playTime(game), 0) << "the first touch starts play";
        EXPECT_TRUE(objectsPaused());
        // The back key and the background do nothing under it.
        back();
        background();
        EXPECT_EQ(tagged(TAG_RESUME_OVERLAY), nullptr);
        // Brings the application back, so that the next pass does not open its screen in the
        // background.
        foreground();
    }
}

TEST_F(PlayScreenTest, KoreanStartTutorialAndNarrowScreen) {
    // Set before the screen opens, since the pictures of the texts are chosen while the overlay is
    // built.
    NoloUtil::setCurrentLanguageCode("ko");
    useFrame(1024, 768);
    selectStage(kWorld01, 0);
    open();
    passStory();
    Node* overlay = tagged(TAG_START_TUTORIAL);
    ASSERT_NE(overlay, nullptr);
    // In the order of the text tags, as the loop adds its index to the first of them.
    const char* frames[] = {"tutorial_text01_ko.png", "tutorial_text02_ko.png", "tutorial_text03_ko.png"};
    for (int i = 0; i < 3; ++i) {
        auto* text = dynamic_cast<Sprite*>(Utils::getChildByTagRecursive(overlay, TAG_TUTORIAL_TEXT_1 + i));
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->isFrameDisplayed(SpriteFrameCache::getInstance()->spriteFrameByName(frames[i])));
    }
    const float shift = (1136 - 1024 * 640.f / 768) / 2;
    // The edges lie at 450 to each side of the overlay's middle and move in by the hidden 141.33,
    // to -308.67 and 308.67.
    EXPECT_NEAR(Utils::getChildByTagRecursive(overlay, TAG_TUTORIAL_LEFT_EDGE)->getPositionX(), -450 + shift, 1e-3);
    EXPECT_NEAR(Utils::getChildByTagRecursive(overlay, TAG_TUTORIAL_RIGHT_EDGE)->getPositionX(), 450 - shift, 1e-3);
}

TEST_F(PlayScreenTest, StageTutorialsOnlyOnStagesNotYetPassed) {
    useFrame(1024, 768);
    // A narrow screen and a stage with a tutorial together: the scaled layer is needed for the
    // check of the background further down.
    selectStage(kWorld01, 3);  // stage.w1.s4: "tutorial_01"
    GameLayer* game = open();
    EXPECT_EQ(LayerAccess::gameState(game), STATE_TUTORIAL);
    Tutorial* tutorial = nullptr;
    for (Node* child : game->getChildren())
        if (auto* t = dynamic_cast<Tutorial*>(child)) tutorial = t;
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->getZOrder(), 100);
    EXPECT_EQ(tutorial->mDelegate, game);
    // The layer is scaled by about 0.889 here; the background is scaled by the inverse, about
    // 1.125, so the two cancel out and it keeps its full size on the screen.
    EXPECT_NEAR(tutorial->getChildByTag(Tutorial::kBackgroundTag)->getScale(), 1 / game->getScale(), 1e-5);
    EXPECT_TRUE(objectsPaused());
    // Done: play starts and the tutorial is gone.
    tutorial->onBtnDone(nullptr);
    // Checked without a frame in between: ending the tutorial takes it off the layer and starts
    // play at once.
    EXPECT_EQ(tutorial->getParent(), nullptr);
    EXPECT_EQ(LayerAccess::gameState(game), STATE_PLAYING);
    EXPECT_TRUE(objectsRunning());

    // Cleared and skipped both count as passed. The two are tried on different stages, each with a
    // tutorial of its own, so one mark cannot hide the lack of the other.
    dm->addClearedStage("stage.w1.s4");
    selectStage(kWorld01, 3);
    EXPECT_EQ(LayerAccess::gameState(open()), STATE_PLAYING) << "cleared";
    dm->addSkippedStage("stage.w1.s6");  // "tutorial_02"
    selectStage(kWorld01, 5);
    EXPECT_EQ(LayerAccess::gameState(open()), STATE_PLAYING) << "skipped";
}

TEST_F(PlayScreenTest, HellStagesShowHowManyClearedThem) {
    selectStage(kHell01, 1);
    GameLayer* game = open();
    // The panel does not hold up the start; play is already running while it shows.
    EXPECT_EQ(LayerAccess::gameState(game), STATE_PLAYING);
    Node* label = tagged(TAG_CLEAR_COUNT_LABEL);
    ASSERT_NE(label, nullptr);
    Node* panel = label->getParent();
    EXPECT_EQ(panel->getParent(), game);
    EXPECT_EQ(panel->getZOrder(), 900);
    EXPECT_EQ(panel->getPosition(), Point(480, 320));
    EXPECT_EQ(static_cast<LabelTTF*>(label)->getString(), "0 players cleared this stage");
    EXPECT_EQ(static_cast<LabelTTF*>(label)->getFontName(), Utils::getFontName());
    // 200 frames are 3.33 s.
    frames(200);  // more than its 3 s
    EXPECT_EQ(tagged(TAG_CLEAR_COUNT_LABEL), nullptr) << "the panel goes by itself";

    // A downloaded text is only a format when it holds one integer conversion.
    Dictionary* edited = JsonTreeConverter::sharedConverter()->dictionaryFrom(playCatalogue().c_str());
    Dictionary* english = Dictionary::create();
    // Holds a conversion, but one for a string. Used as a format with the player count it would
    // read a number as a pointer, so the text must appear exactly as written.
    english->setObject(String::create("%s made it"), "clear_players");
    Dictionary* strings = Dictionary::create();
    strings->setObject(english, "en");
    edited->setObject(strings, "string");
    // Loaded before the stage is selected again, so that the next screen takes its text from the
    // edited catalogue.
    loadCatalogue(JsonTreeConverter::sharedConverter()->strFrom(edited));
    selectStage(kHell01, 1);
    open();
    ASSERT_NE(tagged(TAG_CLEAR_COUNT_LABEL), nullptr);
    EXPECT_EQ(static_cast<LabelTTF*>(tagged(TAG_CLEAR_COUNT_LABEL))->getString(), "%s made it");

    // Normal worlds show none.
    selectPlainStage();
    open();
    EXPECT_EQ(tagged(TAG_CLEAR_COUNT_LABEL), nullptr);
}

TEST_F(PlayScreenTest, InterstitialsAreCachedFromTheTenthStageAndInSpecialWorlds) {
    struct Case {
        int stage;
        bool cached;
    } cases[] = {{8, false}, {9, true}};
    // The two sides of the limit: index 8 is the ninth stage and caches nothing, index 9 is the
    // tenth and does.
    for (const Case& c : cases) {
        // Forgets the calls of the screen before, or one cached ad would count for the following
        // case too.
        adRecorder.clear();
        selectStage(kWorld01, c.stage);
        // Guards the table: the order number is one above the index, so index 9 really is stage
        // 10.
        ASSERT_EQ(dm->getStageOrderIndex(dm->getUidForStage(kWorld01, c.stage)), c.stage + 1);
        GameLayer* game = open();
        EXPECT_EQ(LayerAccess::gameState(game), STATE_PLAYING);
        EXPECT_EQ(adCalled("cacheAd(interstitial)"), c.cached) << c.stage;
        EXPECT_TRUE(LayerAccess::adTimeoutEnabled(game));
    }
    adRecorder.clear();
    // The first stage of a special world: its index is far below ten, so the ad can only be due to
    // the world.
    selectSpecialStage("special01", 0);
    GameLayer* game = open();
    EXPECT_EQ(LayerAccess::gameState(game), STATE_PLAYING);
    EXPECT_TRUE(adCalled("cacheAd(interstitial)"));
    EXPECT_EQ(tagged(TAG_START_TUTORIAL), nullptr);
    EXPECT_EQ(tagged(TAG_CLEAR_COUNT_LABEL), nullptr);
}

TEST_F(PlayScreenTest, FramesAreSteppedInSubSteps) {
    struct Row {
        float dt;
        int steps;
    } rows[] = {{0.015f, 1}, {0.016f, 1}, {0.029f, 1}, {0.05f, 3}, {0.03f, 1}, {0.031f, 2}, {0.5f, 33}, {0, 1}};
    // The counts follow whole parts of 0.015 s: 0.05 holds 3 and 0.5 holds 33. Exactly two parts,
    // 0.03, still make one step, while 0.031 makes two. A frame of no length gives one step and
    // not zero.
    for (const Row& r : rows)
        EXPECT_EQ(GameLayer::subStepCount(r.dt), r.steps) << r.dt;

    selectPlainStage();
    GameLayer* game = open();
    // Uses up the first frame, which adds no time, so that the sums below start from zero.
    frame();
    ASSERT_EQ(LayerAccess::playTime(game), 0);
    float total = 0;
    for (const Row& r : rows) {
        frame(r.dt);
        total += r.dt;
        // The clock must gain the whole frame however it is split: 0.05 s in three steps adds
        // 0.05, not 3 x 0.015 = 0.045.
        EXPECT_NEAR(LayerAccess::playTime(game), total, 1e-5) << r.dt;
    }
    LayerAccess::playTime(game) = 61.257f;
    // A step of zero length writes the label again without adding time. 61.257 s is 1 minute, 1
    // second and 25 hundredths; the rest is cut off, not rounded up to 26.
    game->updateGameObjects(0);
    EXPECT_EQ(LayerAccess::timeLabel(game)->getString(), "01:01:25");
    LayerAccess::playTime(game) = 3725.5f;
    game->updateGameObjects(0);
    // 3725.5 s is 62 x 60 + 5.5, so the minutes run past 59 and no hours are split off.
    EXPECT_EQ(LayerAccess::timeLabel(game)->getString(), "62:05:50") << "minutes are not limited";
}

TEST_F(PlayScreenTest, BackKeyPausesBehindTheResumeOverlay) {
    selectPlainStage();
    GameLayer* game = open();
    frames(5);
    // Drops the calls made while opening, so that the hidden banner found below belongs to the
    // back key.
    adRecorder.clear();
    const float before = LayerAccess::playTime(game);
    back();
    EXPECT_EQ(LayerAccess::gameState(game), STATE_BACKGROUND);
    Node* overlay = tagged(TAG_RESUME_OVERLAY);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getParent(), game);
    EXPECT_EQ(overlay->getZOrder(), 2000);
    EXPECT_EQ(overlay->getPosition(), Point(480, 320));
    EXPECT_EQ(overlay->getContentSize(), Size(1136, 800));
    EXPECT_EQ(overlay->getAnchorPoint(), Point(0.5f, 0.5f));
    Node* play = overlay->getChildByTag(TAG_OVERLAY_PLAY_BUTTON);
    ASSERT_NE(play, nullptr);
    // The middle of the 1136 x 800 overlay, counted from its lower left corner.
    EXPECT_EQ(play->getPosition(), Point(568, 400));
    auto* label = dynamic_cast<LabelTTF*>(play->getChildByTag(TAG_OVERLAY_PLAY_LABEL));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "PLAY");
    EXPECT_EQ(label->getFontSize(), 40);
    Node* stage = overlay->getChildByTag(TAG_OVERLAY_STAGE_BUTTON);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->getPosition(), Point(138, 670));
    EXPECT_FALSE(LayerAccess::pauseBtn(game)->isVisible());
    EXPECT_FALSE(LayerAccess::adTimeoutEnabled(game));
    EXPECT_TRUE(adCalled("hideAd(banner)"));
    // Half a second of frames serves two checks: the game's clock must stand still, while the
    // overlay's own animation must go on.
    frames(30);
    EXPECT_EQ(LayerAccess::playTime(game), before) << "time stands still";
    EXPECT_TRUE(objectsPaused());
    EXPECT_NEAR(play->getScale(), 1.05f, 0.05f) << "the play button pulses";
    // The range above, 1.0 to 1.1, also takes in a button at rest, so the resting scale is ruled
    // out here.
    EXPECT_NE(play->getScale(), 1.f);

    // The application going away and back keeps it paused.
    background();
    foreground();
    EXPECT_EQ(LayerAccess::gameState(game), STATE_BACKGROUND);
    // Going to the background asks for the same pause again; a second overlay would stay behind
    // when the back key takes one away.
    EXPECT_EQ(childrenTagged(TAG_RESUME_OVERLAY).size(), 1u) << "built once";

    // The same key that opened the overlay closes it, and the state before the pause comes back.
    back();
    EXPECT_EQ(tagged(TAG_RESUME_OVERLAY), nullptr);
    EXPECT_EQ(LayerAccess::gameState(game), STATE_PLAYING);
    EXPECT_TRUE(LayerAccess::pauseBtn(game)->isVisible());
    EXPECT_TRUE(objectsRunning());
    frames(2);  // the first frame after the application's return has no time
    EXPECT_GT(LayerAccess::playTime(game), before);
}

TEST_F(PlayScreenTest, BackgroundLeavesPopupsAndLoadingAlone) {
    selectPlainStage();
    GameLayer* game = open();
    // The state is set by hand and the objects are left running, so any pausing found afterwards
    // was done by one of the three events below.
    for (GameState state : {STATE_DIALOG, STATE_TUTORIAL, STATE_WAITING_AD}) {
        LayerAccess::gameState(game) = state;
        background();
        foreground();
        back();
        EXPECT_EQ(LayerAccess::gameState(game), state);
        EXPECT_EQ(tagged(TAG_RESUME_OVERLAY), nullptr) << state;
        EXPECT_TRUE(objectsRunning()) << state;
    }
}

TEST_F(PlayScreenTest, ForegroundPutsBackWhatTheBackgroundInterrupted) {
    // Sent away during the fade-in: the start waits for the player.
    runBlankScene();
    selectPlainStage();
    GameLayer* game = open(0.5f);
    // No frame has run since opening, so the fade is still going on and the start has not come.
    background();
    foreground();
    EXPECT_EQ(LayerAccess::gameState(game), STATE_BACKGROUND);
    frames(40);  // the fade ends behind the overlay
    EXPECT_EQ(LayerAccess::gameState(game), STATE_BACKGROUND);
    EXPECT_TRUE(objectsPaused());
    // Closing the overlay lets the delayed start go ahead, so the state becomes playing and not
    // the paused one that was interrupted.
    back();
    EXPECT_EQ(tagged(TAG_RESUME_OVERLAY), nullptr);
    EXPECT_EQ(LayerAccess::gameState(game), STATE_PLAYING) << "the start ran once the overlay went";
    EXPECT_TRUE(objectsRunning());

    // Items being applied are applied after the break.
    LayerAccess::itemState(game) = 0x08;
    // With an item set, the restart and the handled game over rebuild the stage, and the next
    // frame finds it applying items before play.
    game->onRestart(nullptr);
    game->handleGameover();
    frame();
    ASSERT_EQ(LayerAccess::gameState(game), STATE_APPLYING_ITEMS);
    back();
    // Twice the ten frames that are enough to finish after the overlay closes, so the items would
    // be through by now if their wait went on behind it.
    frames(20);
    EXPECT_EQ(LayerAccess::gameState(game), STATE_BACKGROUND);
    back();
    EXPECT_EQ(LayerAccess::gameState(game), STATE_APPLYING_ITEMS);
    EXPECT_TRUE(objectsRunning());
    frames(10);
    EXPECT_EQ(LayerAccess::gameState(game), STATE_PLAYING);

    // A text box being shown stays shown, and the world stays still.
    LayerAccess::gameState(game) = STATE_TEXTBOX;
    // The state is written directly, so the pause that belongs to a shown text box has to be made
    // by hand for each object.
    for (GameObject* o : objects())
        o->pause();
    LayerAccess::textBox(game) = createAutoreleased<TextBox>();
    back();
    // The first press puts the overlay over the text box, this one takes it away. The objects must
    // stay paused, as running is not what was interrupted.
    back();
    EXPECT_EQ(LayerAccess::gameState(game), STATE_TEXTBOX);
    EXPECT_TRUE(objectsPaused());
}

TEST_F(PlayScreenTest, EditGoesBackToTheEditorOnlyWhilePlaying) {
    selectStage(kWorld01, 1);
    testPlay(mapText({{0, R"({"type":2})"}, {29, R"({"type":0})"}}));
    GameLayer* game = open();
    // A copy of the pointers, taken before anything is pressed. The later comparison is by
    // identity: the editor must get these very cells and not equal ones.
    const std::vector<MapData*> cells(LayerAccess::mapData(game).begin(), LayerAccess::mapData(game).end());
    // Emptied so that the map found after the press can only have come from the edit button.
    dm->setEditingMapData({});
    LayerAccess::gameState(game) = STATE_PAUSED;
    LayerAccess::editBtn(game)->sendActionsForControlEvents(control::kTouchUpInside);
    frame();
    // A press while paused neither changes the scene nor hands the map over.
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene);
    EXPECT_TRUE(dm->getEditingMapData().empty());

    LayerAccess::gameState(game) = STATE_PLAYING;
    LayerAccess::editBtn(game)->sendActionsForControlEvents(control::kTouchUpInside);
    // The map is handed over by the press itself; the scene changes only with the next frame.
    EXPECT_EQ(dm->getEditingMapData(), cells) << "the map being tested, as it was loaded";
    frame();
    auto* fade = dynamic_cast<TransitionCrossFade*>(Director::getInstance()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.25f);
    // The running scene is the fade, so the editor has to be looked for as the scene coming in.
    EXPECT_NE(dynamic_cast<CreateMapScene*>(fade->getInScene()), nullptr);
}

TEST_F(PlayScreenTest, LeavingLetsEverythingGo) {
    selectPlainStage();
    GameLayer* game = open();
    // Keeps the layer alive after its scene is gone, so that its emptied members can still be
    // read.
    game->retain();
    MapData* cell = LayerAccess::mapData(game).at(0);
    cell->retain();
    // Taken with the test's own reference included, so losing the layer's reference must lower it
    // by exactly one.
    const unsigned held = cell->referenceCount();
    adRecorder.clear();
    ASSERT_NE(chatBarOf(game), nullptr);

    Director::getInstance()->replaceScene(TransitionCrossFade::create(0.5f, Scene::create()));
    // One frame into a fade of half a second: the old screen is still visible, but its ticker must
    // already be off the layer and unknown to the chat manager.
    frame();
    EXPECT_EQ(chatBarOf(game), nullptr) << "the ticker goes as the fade starts";
    EXPECT_EQ(QVChatManager::GetChatManager()->GetFloatingBarDelegate(), nullptr);
    frames(40);
    // The list was emptied before leaving, so these three calls, in this order, are all that
    // leaving may ask for.
    EXPECT_EQ(adCalls(), (std::vector<std::string>{"hideAd(banner)", "hideAd(rewarded)", "hideAd(interstitial)"}));
    EXPECT_EQ(AdmobManager::sharedManager()->getDelegate(), nullptr);
    EXPECT_TRUE(LayerAccess::mapData(game).empty());
    EXPECT_EQ(cell->referenceCount(), held - 1) << "the layer's reference on each cell is gone";
    EXPECT_EQ(LayerAccess::bgImage(game), nullptr);
    EXPECT_EQ(LayerAccess::editBtn(game), nullptr);
    EXPECT_NE(BaseLayer::getRunningLayer(), game);
    cell->release();
    game->release();
    // The test's references go first and the pool is drained after them; only when the last
    // reference is dropped do the destructors run and write the log lines checked next.
    pool.drain();
    EXPECT_TRUE(log.contains("~GameLayer()"));
    EXPECT_TRUE(log.contains("~GameScene"));
}

}  // namespace
