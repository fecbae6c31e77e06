/*
 * Checks what happens between opening a stage and the ball's first move: the scutepi warning, the
 * story lines, the tutorial and then play, where a step with nothing to show is passed over. A
 * test first prepares the stage file, the catalogue or the lines, then opens the game layer, steps
 * it by frames and reads the layer's state, its nodes, the played effects and the log. Set-up
 * comes before opening, except for lines given by openWithLines(), which go in during the fade.
 * Times are turned into frames at 60 a second: 3 for a typing tick, 150 for the warning.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "StageStartFixture.h"
#include "Ball.h"
#include "CostumeSetInfo.h"
#include "TextBox.h"
#include "Tutorial.h"
#include "Utils.h"
#include "engine/layout/AnimationManager.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/textures/SpriteFrameCache.h"
#include "support/TouchInjector.h"

using namespace engine;
using LayerAccess = GameLayerTestAccess;
using testsupport::TouchInjector;

namespace {

const Point kCentre(568, 320);

// The defaults suit a test that cares only about the text: the left box layout and a picture that
// exists. The speaker becomes part of the layout's file name, so "nobody" asks for
// ui/ui_textbox_nobody.ccbi.
StageDialogLine line(const std::string& text, const std::string& speaker = "left",
                     const std::string& image = "dialog_player01") {
    return StageDialogLine{text, speaker, image};
}

// The state is read straight after open(), with no frame stepped by the test, so a start sequence
// that waited a frame before moving on would fail here.
TEST_F(StageStartTest, WithoutWarningOrLinesTheNextStepFollowsInTheSameFrame) {
    struct Case {
        int stage;
        GameState state;
    } cases[] = {{1, STATE_PLAYING}, {3, STATE_TUTORIAL}};  // stage.w1.s2; stage.w1.s4 with "tutorial_01"
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        selectStage(kWorld01, c.stage);
        GameLayer* game = open();
        EXPECT_EQ(LayerAccess::gameState(game), c.state);
        EXPECT_EQ(LayerAccess::warningNode(game), nullptr);
        EXPECT_EQ(textBox(), nullptr);
    }
}

TEST_F(StageStartTest, ScutepiWarnFirstWhileNothingElseMoves) {
    useScutepiStage();
    // Sets the effect count to zero, so that the single warning sound found below belongs to this
    // opening.
    clearPlayed();
    GameLayer* game = openWithLines(kWorld01, 1, {line("Watch out")});
    Node* warning = LayerAccess::warningNode(game);
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(playedCount(FX_SCUTEPI_WARNING), 1);
    EXPECT_EQ(warning->getParent(), game);
    EXPECT_EQ(warning->getPosition(), Point(480, 320));
    EXPECT_EQ(warning->getZOrder(), 500);
    EXPECT_NE(AnimationManager::fromNode(warning), nullptr);
    EXPECT_EQ(textBox(), nullptr);
    EXPECT_TRUE(objectsPaused());

    // Touches, restart and chat change nothing; the back key stops the count.
    const float left = LayerAccess::warningTimeLeft(game);
    TouchInjector().tap(kCentre);
    game->onRestart(nullptr);
    game->onBtnChat(nullptr);
    EXPECT_EQ(LayerAccess::resetCount(game), 0);
    EXPECT_FALSE(chatUp());
    back();
    frames(300);
    EXPECT_EQ(LayerAccess::warningTimeLeft(game), left);
    EXPECT_EQ(LayerAccess::warningNode(game), warning);
    back();
    EXPECT_TRUE(objectsPaused()) << "the foreground does not start the world";

    // 2.5 s of frames in all, then the story.
    frames(static_cast<int>(left * 60) - 2);
    EXPECT_EQ(LayerAccess::warningNode(game), warning);
    frames(4);
    EXPECT_EQ(LayerAccess::warningNode(game), nullptr);
    EXPECT_EQ(warning->getParent(), nullptr);
    // The count's own callback has to be unscheduled as well, or it would go on running behind the
    // story.
    EXPECT_FALSE(game->isScheduled(selSchedule(&GameLayer::checkWarningCount)));
    ASSERT_NE(textBox(), nullptr);
    EXPECT_EQ(textBox()->getText(), "Watch out");
    EXPECT_EQ(playedCount(FX_SCUTEPI_WARNING), 1);
    passStory();
    EXPECT_EQ(LayerAccess::gameState(game), STATE_PLAYING);
    EXPECT_TRUE(objectsRunning());
}

// The next stage is built inside the running layer, without a new scene. The state stays
// STATE_PLAYING throughout, so it cannot tell whether the warning is holding the world; the test
// looks at paused objects, an unmoved ball and an unchanged reset count.
TEST_F(StageStartTest, AStageLoadedInPlaceWarnsWithTheWorldStill) {
    useScutepiStage();
    selectStage(kWorld01, 0);
    GameLayer* game = open();
    passStory();
    dm->addClearedStage("stage.w1.s1");
    game->goToNextStage(true, true);
    EXPECT_TRUE(LayerAccess::stageChangePending(game));
    // 61 frames are just over 1.0 s and the 13 below just over 0.2 s, so each check falls right
    // after its step. In between, the stage is rebuilt but the warning has not come yet.
    frames(61);  // the rebuild, 1.0 s on
    EXPECT_EQ(LayerAccess::warningNode(game), nullptr);
    frames(13);  // the warning step, 0.2 s later
    ASSERT_NE(LayerAccess::warningNode(game), nullptr);
    EXPECT_FALSE(LayerAccess::stageChangePending(game));
    EXPECT_EQ(LayerAccess::gameState(game), STATE_PLAYING) << "as the in-place change leaves it";
    EXPECT_TRUE(objectsPaused());

    // Holding right for ten frames would roll a ball in play, so an unchanged position shows that
    // the touch was ignored and the physics did not step.
    const Point at = LayerAccess::ball(game)->getPosition();
    TouchInjector touch;
    touch.began(0, Point(1000, 320));
    frames(10);
    touch.ended(0, Point(1000, 320));
    game->onRestart(nullptr);
    game->onBtnChat(nullptr);
    EXPECT_EQ(LayerAccess::ball(game)->getPosition(), at);
    EXPECT_EQ(LayerAccess::resetCount(game), 0);
    EXPECT_FALSE(chatUp());

    // A trip to the background wakes nothing.
    background();
    foreground();
    back();
    EXPECT_TRUE(objectsPaused());
    EXPECT_NE(LayerAccess::warningNode(game), nullptr);

    // 160 frames are about 2.7 s, enough for the 2.5 s warning to run out. No lines were set, so
    // the world must then be moving again.
    frames(160);
    EXPECT_EQ(LayerAccess::warningNode(game), nullptr);
    EXPECT_EQ(LayerAccess::gameState(game), STATE_PLAYING);
    EXPECT_TRUE(objectsRunning());
}

TEST_F(StageStartTest, HellStagesShowNoStory) {
    selectStage(kHell01, 0);  // stage.h1.s1 has a line
    // Guards the test itself: if the catalogue had no line for this stage, a missing text box
    // would prove nothing.
    ASSERT_FALSE(dm->getDialogTextForCurrentStage().empty());
    GameLayer* game = open();
    frames(160);  // past a warning, should the stage hold scutepi
    EXPECT_EQ(textBox(), nullptr);
    EXPECT_EQ(LayerAccess::gameState(game), STATE_PLAYING);
}

TEST_F(StageStartTest, TheCatalogueLinesAreShownInTheirBoxes) {
    selectStage(kWorld01, 0);  // stage.w1.s1: "Hello", on the left
    // A screen change lets go of every frame nothing shows, so the sheet the
    // catalogue loaded at the title may be gone by now: the speaker's picture
    // must come from a sheet the play screen loads itself.
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("ccbResources/ui003.plist");
    GameLayer* game = open();
    TextBox* box = textBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getParent(), game);
    EXPECT_EQ(box->getZOrder(), 1000);
    EXPECT_EQ(box->getPosition(), Point(480, 320));
    EXPECT_EQ(LayerAccess::textBox(game), box);
    EXPECT_EQ(box->getText(), "Hello");
    EXPECT_EQ(box->getImagePath(), "dialog_player01.png");
    ASSERT_NE(box->mTextLabel, nullptr);
    ASSERT_NE(box->mImage, nullptr);
    ASSERT_NE(box->mIronEye, nullptr);
    ASSERT_NE(box->mIronBack, nullptr);
    EXPECT_FALSE(box->mIronEye->isVisible());
    EXPECT_FALSE(box->mIronBack->isVisible());
    EXPECT_EQ(box->mTextLabel->getFontName(), Utils::getFontName());
    // Asked for only after open(): the frame was removed above, so finding it means that the play
    // screen loaded the sheet again.
    SpriteFrame* speaker = SpriteFrameCache::getInstance()->spriteFrameByName("dialog_player01.png");
    ASSERT_NE(speaker, nullptr);
    EXPECT_TRUE(box->mImage->isFrameDisplayed(speaker));
    EXPECT_EQ(LayerAccess::gameState(game), STATE_TEXTBOX);
    EXPECT_TRUE(objectsPaused());
    // The catalogue's line uses only the left box. Reading both layouts directly also shows that
    // the right one is built as a TextBox with its four members bound.
    for (const char* file : {"ui/ui_textbox_left.ccbi", "ui/ui_textbox_right.ccbi"}) {
        auto* read = dynamic_cast<TextBox*>(Utils::readNodeFromLayoutFile(file, 0, 0));
        ASSERT_NE(read, nullptr) << file;
        EXPECT_TRUE(read->mTextLabel && read->mImage && read->mIronEye && read->mIronBack) << file;
    }
    EXPECT_EQ(log.count("LayoutReader"), 0u) << log.dump();
}

// Typing goes by code points, not bytes: "안녕 하세요" is 16 bytes in UTF-8 but takes 6 ticks, and "별"
// is 3 bytes but takes one. A space uses a tick without a sound, so both six-tick texts make 5
// sounds.
TEST_F(StageStartTest, TheTypewriterCountsCodePoints) {
    struct Case {
        std::string text;
        int ticks;
        int sounds;
    } cases[] = {{"ab cde", 6, 5}, {"안녕 하세요", 6, 5}, {"별", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        clearPlayed();
        GameLayer* game = openWithLines(kWorld01, 1, {line(c.text)});
        TextBox* box = textBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->mTextLabel->getString(), "");
        // A tick every 0.05 s from the box's arrival, one code point each.
        for (int tick = 1; tick <= c.ticks; ++tick) {
            // Three frames are one 0.05 s tick. The text is compared after each, so a tick that
            // came early, came late or split a character would show, and the line may count as
            // complete only at the last one.
            frames(3);
            EXPECT_EQ(box->mTextLabel->getString(), Utils::getSubstring(c.text, 0, tick)) << tick;
            EXPECT_EQ(box->isComplete(), tick == c.ticks) << tick;
        }
        // Time for ten more ticks. A typewriter still running would add sounds, and the finished
        // line must stay until it is touched.
        frames(30);
        EXPECT_EQ(box->mTextLabel->getString(), c.text);
        EXPECT_EQ(playedCount(FX_TEXT1), c.sounds);
        EXPECT_EQ(LayerAccess::gameState(game), STATE_TEXTBOX);
        // The chat waits for the story too.
        game->onBtnChat(nullptr);
        EXPECT_FALSE(chatUp());
    }
}

// A touch does one of two things: on a line still being typed it shows the rest, on a complete
// line it closes the box and brings the next. A line cut short therefore needs two taps, and the
// last one hands over to the tutorial.
TEST_F(StageStartTest, TouchesShowTheWholeLineThenTheNextThenTheTutorial) {
    GameLayer* game = openWithLines(kWorld01, 3, {line("first line"), line("second", "right")});
    TextBox* first = textBox();
    ASSERT_NE(first, nullptr);
    // Two ticks, so only "fi" of "first line" is typed when the tap comes.
    frames(6);
    TouchInjector touch;
    touch.tap(kCentre);
    EXPECT_TRUE(first->isComplete());
    EXPECT_EQ(first->mTextLabel->getString(), "first line");
    clearPlayed();
    frames(30);
    EXPECT_EQ(playedCount(FX_TEXT1), 0) << "the ticks stopped";
    EXPECT_EQ(textBox(), first);

    touch.tap(kCentre);
    EXPECT_EQ(first->getParent(), nullptr);
    TextBox* second = textBox();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getText(), "second");
    EXPECT_EQ(LayerAccess::gameState(game), STATE_TEXTBOX);

    // The first tap completes "second", which has had no tick yet; the other closes it, and no
    // line is left.
    touch.tap(kCentre);
    touch.tap(kCentre);
    EXPECT_EQ(textBox(), nullptr);
    EXPECT_EQ(LayerAccess::textBox(game), nullptr);
    EXPECT_EQ(LayerAccess::gameState(game), STATE_TUTORIAL) << "stage.w1.s4's tutorial follows";
}

TEST_F(StageStartTest, BrokenLinesAndMissingFilesDoNotStallTheStart) {
    // The byte 0xE9 opens a three-byte sequence in UTF-8, but a space follows, so the text cannot
    // be split into code points. It is shown whole instead of being typed.
    const std::string notUtf8 = std::string("caf") + static_cast<char>(0xE9) + " au lait";
    GameLayer* game = openWithLines(
        kWorld01, 1, {line("no layout", "nobody"), line("climbs", "../x"), line("nameless", ""), line(notUtf8)});
    // The three lines before this one were passed over without a touch: one has no layout file,
    // and two have speakers that are refused before a file is looked for. The log tells the two
    // reasons apart.
    TextBox* box = textBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getText(), notUtf8);
    EXPECT_TRUE(box->isComplete()) << "shown whole at once";
    EXPECT_EQ(box->mTextLabel->getString(), notUtf8);
    EXPECT_TRUE(log.contains("no text box in ui/ui_textbox_nobody.ccbi"));
    EXPECT_TRUE(log.contains("refused text box speaker \"../x\""));
    EXPECT_TRUE(log.contains("refused text box speaker \"\""));
    // One tap is enough, as the line was complete from the start.
    TouchInjector().tap(kCentre);
    EXPECT_EQ(LayerAccess::gameState(game), STATE_PLAYING);

    // Only unreadable lines: straight on.
    game = openWithLines(kWorld01, 1, {line("gone", "nobody")});
    EXPECT_EQ(textBox(), nullptr);
    EXPECT_EQ(LayerAccess::gameState(game), STATE_PLAYING);

    // Resources without the warning file: the story follows at once.
    namespace fs = std::filesystem;
    // Builds a copy of the content out of links that lacks a single file. The effect directory has
    // to be a real one with its entries linked one by one, since a link to the whole directory
    // would bring the warning file back.
    TempDir mirror;
    for (const fs::directory_entry& entry : fs::directory_iterator(contentDir())) {
        if (entry.path().filename() == "effect") continue;
        fs::create_symlink(entry.path(), fs::path(mirror.path()) / entry.path().filename());
    }
    fs::create_directories(fs::path(mirror.path()) / "effect");
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(contentDir()) / "effect"))
        if (entry.path().filename() != "effect_warning_scutepi.ccbi")
            fs::create_symlink(entry.path(), fs::path(mirror.path()) / "effect" / entry.path().filename());
    // The stage files' directory stays in the search list, so the scutepi stage written next is
    // still found. Declared after the mirror, this scope also ends before it.
    ResourceScope without(mirror.path(), {stageFiles.path(), TUMBLEROO_GENERATED_CONTENT_DIR});
    useScutepiStage();
    game = openWithLines(kWorld01, 1, {line("straight to the story")});
    // The stage does hold a scutepi, so a missing node comes from the missing file, and the start
    // must still reach the story.
    EXPECT_EQ(LayerAccess::warningNode(game), nullptr);
    ASSERT_NE(textBox(), nullptr);
    EXPECT_TRUE(log.contains("no warning in effect/effect_warning_scutepi.ccbi"));
}

// A picture named "dialog_player" and a number takes the costume's prefix in place of that part:
// "dialog_player03" becomes "dialog_cat03" for the cat. Other names, such as "dialog_friend01",
// stay as they are. In world 14 the picture is also turned upside down by a negative vertical
// scale, but only if the costume's prefix contains "player".
TEST_F(StageStartTest, TheSpeakerPictureFollowsTheCostume) {
    editCatalogue([](Json::Value& root) {
        Json::Value& costumes = root["costume_set"];
        // A costume needs its uid in the order list as well as its entry under data, which the
        // loop below fills in.
        for (const char* uid : {"costume.none", "costume.cat"}) costumes["order"].append(uid);
        Json::Value& data = costumes["data"];
        for (const char* uid : {"costume.none", "costume.cat"}) {
            Json::Value c;
            c["dialog_prefix"] = std::string(uid) == "costume.cat" ? "dialog_cat" : "dialog_player";
            c["bounce"] = "normal";
            c["v_bounce"] = "bounce_vertical";
            c["h_bounce"] = "bounce_horizontal";
            c["icon"] = "costume_none.png";
            c["name"] = uid;
            data[uid] = c;
        }
    });
    // The cat's picture comes from a made-up sheet. Registering it only describes its frames; the
    // next call loads them into the cache.
    SpriteFrameCache::getInstance()->addFakeSheet("ccbResources/test_cat.plist", {{"dialog_cat03.png", Size(160, 160)}});
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ccbResources/test_cat.plist");
    struct Case {
        const char* costume;
        int world;
        const char* picture;
        const char* shown;
        float scaleY;
    } cases[] = {
        {"costume.cat", 0, "dialog_player03", "dialog_cat03.png", 2},
        {"costume.cat", 14, "dialog_player03", "dialog_cat03.png", 2},  // the prefix lacks "player"
        {"costume.none", 14, "dialog_player01", "dialog_player01.png", -2},
        {"costume.none", 0, "dialog_player02", "dialog_player02.png", 2},
        {"costume.cat", 0, "dialog_player_naked01", "dialog_player_naked01.png", 2},  // as the file has it
        {"costume.gone", 0, "dialog_player01", "dialog_player01.png", 2},             // falls back to the ball
        {"costume.cat", 0, "dialog_friend01", "dialog_friend01.png", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.costume) + " " + c.picture + " " + std::to_string(c.world));
        // Costume and world are set before costumeCheck(), which is called directly here, so each
        // row is tested without opening a stage.
        dm->setSelectedCostumeUid(c.costume);
        dm->setSelectedWorldIndex(c.world);
        auto* box = dynamic_cast<TextBox*>(Utils::readNodeFromLayoutFile("ui/ui_textbox_left.ccbi", 0, 0));
        ASSERT_NE(box, nullptr);
        box->setImagePath(c.picture);
        box->costumeCheck();
        EXPECT_EQ(box->getImagePath(), c.shown);
        EXPECT_FLOAT_EQ(box->mImage->getScaleY(), c.scaleY);
        // The width keeps its scale of 2 in every row, so the turned picture is flipped vertically
        // and not mirrored.
        EXPECT_FLOAT_EQ(box->mImage->getScaleX(), 2);
    }

    // On screen the costume's frame is shown.
    dm->setSelectedCostumeUid("costume.cat");
    // The same swap through the real start sequence: the line names the player's picture and the
    // box must show the cat's frame.
    openWithLines(kWorld01, 1, {line("meow", "left", "dialog_player03")});
    ASSERT_NE(textBox(), nullptr);
    EXPECT_TRUE(
        textBox()->mImage->isFrameDisplayed(SpriteFrameCache::getInstance()->spriteFrameByName("dialog_cat03.png")));
    // The cache is shared by the whole process, so the made-up frames are taken out before another
    // test can find them.
    SpriteFrameCache::getInstance()->removeFakeSheets();
}

// Looks only at the layer's direct children and gives null when none is a tutorial, which the
// refused-name case below relies on.
Tutorial* tutorialOn(GameLayer* game) {
    for (Node* child : game->getChildren())
        if (auto* tutorial = dynamic_cast<Tutorial*>(child)) return tutorial;
    return nullptr;
}

TEST_F(StageStartTest, TheDoneButtonShowsAfterTheFirstPassAndPulsesOnce) {
    selectStage(kWorld01, 3);  // stage.w1.s4: "tutorial_01", a 2.0 s timeline
    GameLayer* game = open();
    Tutorial* tutorial = tutorialOn(game);
    ASSERT_NE(tutorial, nullptr);
    ASSERT_NE(tutorial->mBtnDone, nullptr);
    AnimationManager* timeline = AnimationManager::fromNode(tutorial);
    ASSERT_NE(timeline, nullptr);
    // The button is shown when the timeline reports its end to its delegate, so the tutorial must
    // be that delegate.
    EXPECT_EQ(timeline->getDelegate(), tutorial);
    EXPECT_FALSE(tutorial->mBtnDone->isVisible());
    // The timeline lasts 2.0 s, or 120 frames. The button is checked at 115, still hidden, and at
    // 125, shown.
    frames(115);
    EXPECT_FALSE(tutorial->mBtnDone->isVisible());
    frames(10);
    EXPECT_TRUE(tutorial->mBtnDone->isVisible());
    EXPECT_EQ(timeline->getRunningSequenceName(), "Default Timeline") << "the timeline starts again";
    frames(60 * 8);  // four more passes
    // The timeline ends once per pass, so the four passes in these 480 frames report four more
    // ends. A pulse started at each would leave several actions scaling the button together;
    // exactly one may run, and it keeps the scale above 1 and at most 1.15.
    EXPECT_EQ(tutorial->mBtnDone->numberOfRunningActions(), 1u);
    EXPECT_NE(tutorial->mBtnDone->getActionByTag(Tutorial::kPulseTag), nullptr);
    EXPECT_GT(tutorial->mBtnDone->getScale(), 1.f);
    EXPECT_LE(tutorial->mBtnDone->getScale(), 1.15f);
    EXPECT_EQ(LayerAccess::gameState(game), STATE_TUTORIAL);

    // Done: the real start, the overlay gone.
    tutorial->mBtnDone->activate();
    EXPECT_EQ(tutorial->getParent(), nullptr);
    EXPECT_EQ(LayerAccess::gameState(game), STATE_PLAYING);
    // The state alone would not show that the game moves, so a few frames are stepped and the play
    // time must have grown.
    frames(3);
    EXPECT_GT(LayerAccess::playTime(game), 0) << "the frame step runs";
}

TEST_F(StageStartTest, ATutorialWithoutATimelineOrWithARefusedNameStillLetsPlayStart) {
    // Put in the stage files' tutorial directory, where the catalogue's name "tutorial_still"
    // leads.
    stageFiles.write("tutorial/tutorial_still.ccbi", readFile(std::string(TUMBLEROO_FIXTURES_DIR) +
                                                              "/layouts/tutorial_still.ccbi"));
    struct Case {
        const char* name;
        // The layout without a timeline is still shown as a tutorial, while the refused name is
        // skipped and play starts at once. That name leads back to the tutorial directory, so it
        // is refused for its form and not because a file is absent.
        GameState state;
    } cases[] = {{"tutorial_still", STATE_TUTORIAL}, {"../tutorial/tutorial_01", STATE_PLAYING}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This stage has no tutorial of its own, so the edit decides what is shown. Each edit
        // starts from the original catalogue text, and one case leaves nothing behind for the
        // next.
        editCatalogue([&](Json::Value& root) { root["stage"]["data"]["stage.w1.s2"]["tutorial"] = c.name; });
        selectStage(kWorld01, 1);
        GameLayer* game = open();
        EXPECT_EQ(LayerAccess::gameState(game), c.state);
        if (c.state == STATE_TUTORIAL) {
            Tutorial* tutorial = tutorialOn(game);
            ASSERT_NE(tutorial, nullptr);
            ASSERT_NE(tutorial->mBtnDone, nullptr);
            // With no timeline there is no end to report, so the button has to be visible from the
            // beginning or the player could not leave the tutorial.
            EXPECT_TRUE(tutorial->mBtnDone->isVisible()) << "nothing would ever show it";
            tutorial->mBtnDone->activate();
            EXPECT_EQ(LayerAccess::gameState(game), STATE_PLAYING);
        } else {
            EXPECT_EQ(tutorialOn(game), nullptr);
            EXPECT_TRUE(log.contains("refused tutorial name \"../tutorial/tutorial_01\""));
        }
    }
}

}  // namespace
