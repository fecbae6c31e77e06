/*
 * Opens the stage list for different worlds and saves, and checks what its buttons, title, board,
 * counter panel and friends' pictures show and where a click leads. The layer builds itself from
 * the catalogue and the save when it is opened, so a test must install language, catalogue and
 * save first and open the list again after changing them. Clicks are made by calling the handlers,
 * and the recorded sounds, Java calls and selection in the data manager show their effect. Scene
 * changes take half a second, so tests look shortly before and shortly after that moment.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "FBFriendPhoto.h"
#include "FBManager.h"
#include "engine/textures/TextureCache.h"
#include "GameScene.h"
#include "MainMenuScene.h"
#include "NoloUtil.h"
#include "PlayerAPIManager.h"
#include "StageGrid.h"
#include "Utils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Sprite.h"
#include "StageListFixture.h"

using namespace engine;
using testsupport::JavaSide;
using testsupport::launcherAdvance;
using testsupport::launcherFrame;
using testsupport::StageListTest;

namespace {

constexpr const char* kButtonSound = "sound/effect_button.mp3";

// Counts every button sound recorded so far, so tests compare with a count taken beforehand rather
// than with a fixed number.
std::size_t buttonSounds() {
    std::size_t n = 0;
    for (const auto& call : AudioEngine::getInstance()->calls("playEffect")) n += call.path == kButtonSound;
    return n;
}

// Looks at direct children alone and returns the first label, or null if the button has none.
LabelTTF* numberOf(MenuItemSprite* button) {
    for (Node* child : button->getChildren())
        if (auto* label = dynamic_cast<LabelTTF*>(child)) return label;
    return nullptr;
}



// The pictures are direct children of the layer and come back in child order, which is what lets
// the placing test address them by index.
std::vector<FBFriendPhoto*> photosOn(Node* layer) {
    std::vector<FBFriendPhoto*> out;
    for (Node* child : layer->getChildren())
        if (auto* photo = dynamic_cast<FBFriendPhoto*>(child)) out.push_back(photo);
    return out;
}

}  // namespace

TEST_F(StageListTest, TheWorldLayoutBindsEveryMemberAndSelector) {
    SelectStageLayer* layer = openWorld("world01");
    ASSERT_NE(layer, nullptr);
    EXPECT_NE(layer->getBgImage(), nullptr);
    ASSERT_NE(layer->getMenu(), nullptr);
    ASSERT_NE(layer->getBoardButton(), nullptr);
    // A button without a selector would look right and do nothing when pressed, so the handler is
    // checked apart from the button.
    EXPECT_NE(layer->getBoardButton()->getSelector(), nullptr);
    EXPECT_NE(layer->getClearCountNode(), nullptr);
    EXPECT_NE(layer->getCrownLabel(), nullptr);
    EXPECT_NE(layer->getCrownBg(), nullptr);
    auto* back = dynamic_cast<MenuItem*>(layer->getMenu()->getChildByTag(SelectStageLayer::kBackItemTag));
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back->getSelector(), nullptr);
    EXPECT_FALSE(log.contains("layout member")) << log.dump();
    // The world's own picture replaces the layout's.
    EXPECT_EQ(layer->getBgImage()->getTexture(), TextureCache::getInstance()->addImage("ccbResources/bg_world01.png"));
}

TEST_F(StageListTest, ANewPlayerCanPlayOnlyTheFirstStageOfWorld01) {
    SelectStageLayer* layer = openWorld("world01");
    ASSERT_NE(layer, nullptr);
    for (int i = 0; i < 28; ++i) {
        MenuItemSprite* button = layer->stageButton(i);
        ASSERT_NE(button, nullptr) << i;
        ASSERT_NE(numberOf(button), nullptr) << i;
        EXPECT_EQ(numberOf(button)->getString(), std::to_string(i + 1));
        // Button and number are dimmed separately, so both opacities are compared. The first stage
        // needs no earlier clear and stays at 255.
        const std::uint8_t want = i == 0 ? 255 : StageGrid::kDimmedOpacity;
        EXPECT_EQ(frameOpacity(button), want) << i;
        EXPECT_EQ(numberOf(button)->getOpacity(), want) << i;
        EXPECT_FALSE(hasFrame(button, "star.png")) << i;
    }
    // An index past the last stage gives null rather than a neighbouring button.
    EXPECT_EQ(layer->stageButton(28), nullptr);

    // A stage that may not be played answers with the click only.
    const std::size_t before = buttonSounds();
    layer->onStageClick(layer->stageButton(1));
    EXPECT_EQ(buttonSounds(), before + 1);
    // Longer than the half-second change of scene, so a game started by mistake would be running
    // by now.
    launcherAdvance(0.6f);
    EXPECT_EQ(running<GameScene>(), nullptr);
    EXPECT_EQ(dm->getSelectedStageIndex(), 0);

    // Leftovers from another kind of play are put in place on purpose. A click on a stage must
    // overwrite all three, or the game would open the wrong stage or treat it as an editor or
    // special world stage.
    dm->setSelectedStageIndex(5);
    dm->isEditorTestPlay = true;
    dm->setIsSpecialWorldSelected(true);
    layer->onStageClick(layer->stageButton(0));
    EXPECT_EQ(buttonSounds(), before + 2);
    EXPECT_EQ(dm->getSelectedStageIndex(), 0);
    EXPECT_FALSE(dm->isEditorTestPlay);
    EXPECT_FALSE(dm->getIsSpecialWorldSelected());
    EXPECT_EQ(dm->getSelectedWorldIndex(), 0);
    // 0.45 s is still inside the change of scene; 0.55 s is past it.
    launcherAdvance(0.45f);
    EXPECT_EQ(running<GameScene>(), nullptr);
    launcherAdvance(0.1f);
    EXPECT_NE(running<GameScene>(), nullptr);
}

TEST_F(StageListTest, NumbersRunOnAcrossTheWorldsOfAKind) {
    struct Case {
        const char* world;
        int stages;
        int first;
    } cases[] = {{"world02", 28, 29}, {"hell01", 21, 1}, {"hell02", 21, 22}, {"world07", 28, 169}};
    for (const Case& c : cases) {
        SelectStageLayer* layer = openWorld(c.world);
        ASSERT_NE(layer, nullptr) << c.world;
        // find() returning 0 means that the id begins with "hell", not merely that it contains it.
        EXPECT_EQ(layer->isHell(), std::string(c.world).find("hell") == 0) << c.world;
        for (int i = 0; i < c.stages; ++i) {
            ASSERT_NE(layer->stageButton(i), nullptr) << c.world << " " << i;
            EXPECT_EQ(numberOf(layer->stageButton(i))->getString(), std::to_string(c.first + i)) << c.world;
        }
        EXPECT_EQ(layer->stageButton(c.stages), nullptr) << c.world;
    }
}

TEST_F(StageListTest, ClearedSkippedAndFirstOfKindStagesArePlayable) {
    // hell01's first stage is the first of the hell stages: playable with
    // nothing played there.
    SelectStageLayer* hell = openWorld("hell01");
    ASSERT_NE(hell, nullptr);
    EXPECT_EQ(frameOpacity(hell->stageButton(0)), 255);
    EXPECT_EQ(frameOpacity(hell->stageButton(1)), StageGrid::kDimmedOpacity);
    hell->onStageClick(hell->stageButton(0));
    // The selected index is the world's place in the whole catalogue, not its number among the
    // hell worlds.
    EXPECT_EQ(dm->getSelectedWorldIndex(), dm->indexOfWorldID("hell01"));
    launcherAdvance(0.6f);
    EXPECT_NE(running<GameScene>(), nullptr);

    // Stages 1 to 27 cleared: stars on them, 28 the stage to challenge.
    loadSave(progressSave(world01Stages(27), {}));
    SelectStageLayer* world = openWorld("world01");
    ASSERT_NE(world, nullptr);
    // The stage to challenge is the first one after the cleared run. It has no star yet but is
    // shown at full opacity like the cleared ones.
    EXPECT_EQ(world->getStageToChallenge(), "stage.w1.s28");
    for (int i = 0; i < 28; ++i) {
        EXPECT_EQ(frameOpacity(world->stageButton(i)), 255) << i;
        EXPECT_EQ(hasFrame(world->stageButton(i), "star.png"), i < 27) << i;
    }

    // A skipped stage without a clear: no star, not dimmed, playable.
    loadSave(progressSave({"stage.w1.s1", "stage.w1.s2"}, {"stage.w1.s3"}));
    world = openWorld("world01");
    ASSERT_NE(world, nullptr);
    MenuItemSprite* skipped = world->stageButton(2);
    EXPECT_FALSE(hasFrame(skipped, "star.png"));
    EXPECT_EQ(frameOpacity(skipped), 255);
    // The fifth stage lies beyond what the clears and the skip open up, so it stays dimmed.
    EXPECT_EQ(frameOpacity(world->stageButton(4)), StageGrid::kDimmedOpacity);
    world->onStageClick(skipped);
    EXPECT_EQ(dm->getSelectedStageIndex(), 2);
}

TEST_F(StageListTest, WithoutASessionThereAreNoCrownsNoPicturesAndNoTimer) {
    loadSave(progressSave(world01Stages(3), {}));
    // A clear record exists, so missing crowns are due to the missing session and not to an empty
    // save.
    dm->setClearRecord("stage.w1.s1", false, false, 12.3f);
    SelectStageLayer* layer = openWorld("world01", 0.5f);
    ASSERT_NE(layer, nullptr);
    // Covers the half-second fade and the fall of the buttons, after which a timer for the
    // pictures would have been set.
    launcherAdvance(2.0f);
    ASSERT_EQ(running<SelectStageScene>(), scene);
    for (int i = 0; i < 28; ++i) {
        EXPECT_FALSE(hasFrame(layer->stageButton(i), "crown_gold.png"));
        EXPECT_FALSE(hasFrame(layer->stageButton(i), "crown_gray.png"));
    }
    EXPECT_FALSE(layer->getCrownLabel()->isVisible());
    EXPECT_FALSE(layer->getCrownBg()->isVisible());
    // The text is filled in even though the label is hidden.
    EXPECT_EQ(layer->getCrownLabel()->getString(), "0 / 28");
    EXPECT_TRUE(photosOn(layer).empty());
    EXPECT_FALSE(layer->isScheduled(selSchedule(&SelectStageLayer::showFriendPhotoAfterDrop)));
}

TEST_F(StageListTest, TheTitleIsTheWorldsNameInCapitals) {
    struct Case {
        const char* language;
        const char* world;
        std::string title;
        Color3B colour;
    } cases[] = {
        {"en", "world01", "GREEN HILLS", Color3B(0, 0, 0)},
        {"ko", "world01", "\xec\xb4\x88\xeb\xa1\x9d \xec\x96\xb8\xeb\x8d\x95", Color3B(0, 0, 0)},
        {"en", "world07", "CLOUD GARDEN", Color3B(220, 220, 220)},
        {"en", "world08", "", Color3B(0, 0, 0)},
    };
    for (const Case& c : cases) {
        // The language has to be set before the catalogue is loaded, and both before the list is
        // opened, because the title is made once on opening.
        NoloUtil::setCurrentLanguageCode(c.language);
        loadCatalogue(catalogue());
        SelectStageLayer* layer = openWorld(c.world);
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(layer->getTitleLabel(), nullptr);
        // Capitals are made for ASCII letters alone, so the bytes of a title in another script
        // pass through unchanged.
        const std::string want = c.title.empty() ? StageGrid::upperAscii(dm->getLocalizedString(c.world)) : c.title;
        EXPECT_EQ(layer->getTitleLabel()->getString(), want) << c.world;
        EXPECT_EQ(layer->getTitleLabel()->getColor(), c.colour) << c.world;
        EXPECT_EQ(layer->getTitleLabel()->getPosition(), Point(568, 580));
    }
}

TEST_F(StageListTest, TheBoardShowsFromHell02AndOpensTheWorldsPage) {
    // hell01 is the one hell world here that hides its board, so the rule cannot be "hell or not".
    for (const char* world : {"world01", "world07", "hell01"}) {
        SelectStageLayer* layer = openWorld(world);
        ASSERT_NE(layer, nullptr);
        EXPECT_FALSE(layer->getBoardButton()->isVisible()) << world;
    }
    for (const char* world : {"hell02", "hell03", "hell04", "hell05"}) {
        SelectStageLayer* layer = openWorld(world);
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(layer->getBoardButton()->isVisible()) << world;
    }
    SelectStageLayer* layer = openWorld("hell03");
    const std::size_t sounds = buttonSounds();
    JavaSide::clearCalls();
    layer->onBtnBoard(layer->getBoardButton());
    // The language is changed between two presses of the same button, without opening the list
    // again. The page id is therefore made at the press: English adds ".en" to the world's id,
    // Korean uses the id alone.
    NoloUtil::setCurrentLanguageCode("ko");
    layer->onBtnBoard(layer->getBoardButton());
    const auto calls = JavaSide::calls("QVGameBoard.showBoardPage");
    ASSERT_EQ(calls.size(), 2u);
    using Args = decltype(calls[0].args);
    // The catalogue was not loaded again after the change of language, so this is still the text
    // sent with the first call.
    const std::string name = dm->getLocalizedString("hell03");
    EXPECT_EQ(calls[0].args, (Args{"tumbleroo_hell", "hell03.en", name, "", "false", "", "", ""}));
    EXPECT_EQ(calls[1].args[1], "hell03");
    // Unlike the stage and back buttons, the board makes no click sound.
    EXPECT_EQ(buttonSounds(), sounds);
}

TEST_F(StageListTest, AHellWorldShowsHowManyClearedItsLastStage) {
    // Cleared before the list opens, because the requests counted further down are sent while it
    // opens.
    JavaSide::clearCalls();
    SelectStageLayer* layer = openWorld("hell02");
    ASSERT_NE(layer, nullptr);
    // The key names the world by its number among the hell worlds and the stage by its number
    // within the world: h2 for hell02 and s21 for its last stage.
    EXPECT_EQ(layer->getClearCountKey(), "tumbleroo_counter_stage_h2_s21");
    Node* panel = layer->getClearCountPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), layer->getClearCountNode());
    EXPECT_EQ(panel->getPosition(), Point(968, 150));
    auto* label = dynamic_cast<LabelTTF*>(panel->getChildByTag(SelectStageLayer::TAG_ALL_CLEAR_LABEL));
    ASSERT_NE(label, nullptr);
    const std::string format = dm->getLocalizedString("hell_mode_all_clear");
    // Until an answer arrives the panel shows 0.
    EXPECT_EQ(label->getString(), Utils::formatLocalized(format, 0));
    EXPECT_EQ(label->getFontName(), Utils::getFontName());

    layer->counterCallback(5, "tumbleroo_counter_stage_h2_s21");
    EXPECT_EQ(label->getString(), Utils::formatLocalized(format, 5));
    // Answers for other stages come through the same callback. The key must match, so the count
    // for stage 20 leaves the 5 in place.
    layer->counterCallback(9, "tumbleroo_counter_stage_h2_s20");
    EXPECT_EQ(label->getString(), Utils::formatLocalized(format, 5));
    // Every stage's counter is asked for, for the play screen; the last
    // stage's once more for the panel.
    std::map<std::string, int> asked;
    // Tallies the requests by their first argument; a call without one is filed under an empty key
    // and disturbs no stage. Three are expected for stage 21 and one for each of the others.
    for (const auto& call : JavaSide::calls("QVGameIServiceAPI.counter")) ++asked[call.args[0].value_or("")];
    for (int n = 1; n <= 21; ++n)
        EXPECT_EQ(asked["tumbleroo_counter_stage_h2_s" + std::to_string(n)], n == 21 ? 3 : 1) << n;

    // A normal world has no panel and no key.
    SelectStageLayer* normal = openWorld("world02");
    EXPECT_EQ(normal->getClearCountPanel(), nullptr);
    EXPECT_TRUE(normal->getClearCountKey().empty());
    // The empty key equals the layer's own empty key, so comparing keys does not stop this call.
    // The layer has to cope with having no panel.
    normal->counterCallback(5, "");

    // A downloaded text that is no format for one number shows as it stands.
    loadCatalogue(withEnglishText(catalogue(), "hell_mode_all_clear", "%s cleared"));
    layer = openWorld("hell02");
    label = dynamic_cast<LabelTTF*>(layer->getClearCountPanel()->getChildByTag(SelectStageLayer::TAG_ALL_CLEAR_LABEL));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "%s cleared");
    layer->counterCallback(7, layer->getClearCountKey());
    EXPECT_EQ(label->getString(), "%s cleared");
}

TEST_F(StageListTest, ButtonsWaitAboveTheScreenThenDropInOneAfterAnother) {
    SelectStageLayer* layer = openWorld("world01", 0.5f);
    ASSERT_NE(layer, nullptr);
    Node* back = layer->getMenu()->getChildByTag(SelectStageLayer::kBackItemTag);
    // The back item sits in the same menu as the stage buttons, and its place and the board's are
    // kept to show that the fall moves neither.
    const Point backAt = back->getPosition();
    const Point boardAt = layer->getBoardButton()->getPosition();
    for (int i = 0; i < 28; ++i) {
        // The buttons are spread out sideways from the start and wait at one common height.
        EXPECT_FLOAT_EQ(layer->stageButton(i)->getPositionX(), StageGrid::buildPosition(i).x);
        EXPECT_FLOAT_EQ(layer->stageButton(i)->getPositionY(), StageGrid::kWaitingY);
    }
    // Until the cross-fade ends nothing falls.
    int frames = 0;
    // The transition is the running scene until the fade ends. The limit of 60 frames keeps the
    // loop from hanging if the list never takes over.
    while (running<SelectStageScene>() != scene && frames < 60) {
        for (int i = 0; i < 28; ++i) ASSERT_FLOAT_EQ(layer->stageButton(i)->getPositionY(), StageGrid::kWaitingY);
        launcherFrame();
        ++frames;
    }
    ASSERT_EQ(running<SelectStageScene>(), scene);
    // Item n starts at 0.03 × n s: at 0.1 s the fourth has not moved, the
    // first is on its way.
    launcherAdvance(0.1f);
    EXPECT_LT(layer->stageButton(0)->getPositionY(), StageGrid::kWaitingY);
    EXPECT_FLOAT_EQ(layer->stageButton(3)->getPositionY(), StageGrid::kWaitingY);
    // The first rests 0.33 s in, the last 1.14 s in.
    launcherAdvance(0.25f);
    EXPECT_EQ(layer->stageButton(0)->getPosition(), StageGrid::restPosition(0));
    EXPECT_LT(layer->stageButton(27)->getPositionY(), StageGrid::kWaitingY + 1);
    // Brings the total to 1.2 s, past the last button's 1.14 s.
    launcherAdvance(0.85f);
    for (int i = 0; i < 28; ++i) {
        EXPECT_NEAR(layer->stageButton(i)->getPositionX(), StageGrid::restPosition(i).x, 0.01) << i;
        EXPECT_NEAR(layer->stageButton(i)->getPositionY(), StageGrid::restPosition(i).y, 0.01) << i;
    }
    // There are seven buttons to a row, so index 27 = 3 × 7 + 6 lies in the fourth row and seventh
    // column, at (857, 75).
    EXPECT_EQ(StageGrid::restPosition(27), Point(95 + 127 * 6, 450 - 125 * 3));
    EXPECT_EQ(back->getPosition(), backAt);
    EXPECT_EQ(layer->getBoardButton()->getPosition(), boardAt);
}

TEST_F(StageListTest, FriendsPicturesGoWhereTheGroupingPutsThem) {
    // Made-up reached stages: a at (0, 4), b and c at (0, 9), d elsewhere.
    SelectStageLayer::FriendLookup lookup;
    lookup.score = [](const std::string& id) {
        if (id == "a") return WorldStageIndex{0, 4};
        if (id == "b" || id == "c") return WorldStageIndex{0, 9};
        return WorldStageIndex{1, 4};
    };
    lookup.uidAt = [](int stage) { return "stage.w1.s" + std::to_string(stage + 1); };
    lookup.challenge = "stage.w1.s10";
    lookup.ownId = "me";
    // The result has one list for each stage of the world. A list keeps the order of the ids
    // passed in, hence "c" before "b". The player's own id comes last, on the stage to challenge:
    // "stage.w1.s10" is index 9.
    auto groups = SelectStageLayer::friendPhotoGroups(0, {"c", "a", "d", "b"}, lookup);
    ASSERT_EQ(groups.size(), 28u);
    for (int i = 0; i < 28; ++i) {
        if (i == 4)
            EXPECT_EQ(groups[i], (std::vector<std::string>{"a"}));
        else if (i == 9)
            EXPECT_EQ(groups[i], (std::vector<std::string>{"c", "b", "me"}));
        else
            EXPECT_TRUE(groups[i].empty()) << i;
    }
    // The world index must match as well as the stage.
    EXPECT_EQ(SelectStageLayer::friendPhotoGroups(1, {"d"}, lookup)[4], (std::vector<std::string>{"d"}));

    SelectStageLayer* layer = openWorld("world01");
    ASSERT_NE(layer, nullptr);
    // Adds a picture in the third row, since 20 = 2 × 7 + 6, so that all three pictures below lie
    // in different rows.
    groups[20] = {"e"};
    layer->placeFriendPhotos(groups);
    std::vector<FBFriendPhoto*> photos = photosOn(layer);
    // One picture is made for each stage that has anybody on it; the three friends on stage index
    // 9 share one.
    ASSERT_EQ(photos.size(), 3u);
    EXPECT_EQ(photos[0]->getPosition(), Point(125 + 127 * 4, 420));
    EXPECT_EQ(photos[0]->getFBID(), "a");
    // The picture in a photo's holder; a reload puts a new one there.
    auto picture = [](FBFriendPhoto* photo) -> Ref<Node> {
        Node* holder = photo->getHolder();
        return Ref<Node>(holder && holder->getChildrenCount() > 0 ? holder->getChildren().front() : nullptr);
    };
    const Ref<Node> single = picture(photos[0]);
    EXPECT_NE(single.get(), nullptr) << "on the stage before the picture is asked for";
    EXPECT_EQ(photos[1]->getPosition(), Point(125 + 127 * 2, 420 - 125));
    for (const char* id : {"c", "b", "me"}) EXPECT_TRUE(photos[1]->containsFBID(id)) << id;
    // A shared picture starts with the first id of its group and holds the rest for later turns.
    EXPECT_EQ(photos[1]->getCurrentPhotoID(), "c");
    const Ref<Node> cycling = picture(photos[1]);
    EXPECT_NE(cycling.get(), nullptr);
    EXPECT_EQ(photos[2]->getPosition(), Point(125 + 127 * 6, 420 - 250));
    const Ref<Node> third = picture(photos[2]);

    // A new picture reloads the one photo that shows that friend.
    layer->fbFetchedNewPhoto("a");
    const Ref<Node> reloaded = picture(photos[0]);
    EXPECT_NE(reloaded.get(), single.get());
    EXPECT_TRUE(log.contains("count : "));
    // b is in the cycle but not shown: passed over.
    layer->fbFetchedNewPhoto("b");
    EXPECT_EQ(picture(photos[1]).get(), cycling.get());
    EXPECT_EQ(photos[1]->getCurrentPhotoID(), "c");
    layer->fbFetchedNewPhoto("c");
    const Ref<Node> cycled = picture(photos[1]);
    EXPECT_NE(cycled.get(), cycling.get());
    // An id that is on no picture must change nothing, so all three are compared with their last
    // known state.
    layer->fbFetchedNewPhoto("nobody");
    EXPECT_EQ(picture(photos[0]).get(), reloaded.get());
    EXPECT_EQ(picture(photos[1]).get(), cycled.get());
    EXPECT_EQ(picture(photos[2]).get(), third.get());
}

TEST_F(StageListTest, BackButtonAndBackKeyLeadToTheMainMenu) {
    // The button and the key must behave alike, including the click sound, so both run through the
    // same checks.
    for (bool key : {false, true}) {
        SelectStageLayer* layer = openWorld("world01");
        ASSERT_NE(layer, nullptr);
        const std::size_t sounds = buttonSounds();
        if (key)
            back();
        else
            layer->onBack(nullptr);
        EXPECT_EQ(buttonSounds(), sounds + 1);
        launcherAdvance(0.45f);
        EXPECT_EQ(running<MainMenuScene>(), nullptr);
        launcherAdvance(0.1f);
        EXPECT_NE(running<MainMenuScene>(), nullptr) << (key ? "key" : "button");
        // The test made the list, so its pool holds it until drained.
        pool.drain();
        launcherFrame();
        // The destructor lines show that nothing still holds the list after it was left; a
        // listener or timer that kept it would show up here.
        EXPECT_TRUE(log.contains("~SelectStageScene"));
        EXPECT_TRUE(log.contains("~SelectStageLayer()"));
        // Otherwise the lines of the first round would satisfy the checks of the second.
        log.clear();
    }
}

TEST_F(StageListTest, EnteringMakesTheListTheListenerAndLeavingClearsIt) {
    SelectStageLayer* layer = openWorld("hell02");
    ASSERT_NE(layer, nullptr);
    // Both managers report to one listener at a time, so a list that is opened has to put itself
    // in that place.
    EXPECT_EQ(FBManager::sharedManager()->getDelegate(), layer);
    EXPECT_EQ(FBManager::sharedManager()->getParentNode(), layer);
    EXPECT_EQ(PlayerAPIManager::sharedManager()->getDelegate(), layer);
    EXPECT_EQ(BaseLayer::getRunningLayer(), layer);
    layer->onBack(nullptr);
    // No frame has run since onBack(), so the list withdraws at once and does not wait for the
    // fade or its destructor. An answer that arrives during the fade no longer reaches it.
    EXPECT_EQ(FBManager::sharedManager()->getDelegate(), nullptr);
    EXPECT_EQ(PlayerAPIManager::sharedManager()->getDelegate(), nullptr);
}

TEST_F(StageListTest, LeavingAStageLandsOnItsList) {
    loadSave(progressSave(world01Stages(2), {}));
    // World index 0 and stage index 1 select the second stage of world01, which the save counts as
    // cleared.
    selectStage(0, 1);
    ASSERT_NE(open(), nullptr);
    layer()->onExitToStage();
    launcherAdvance(0.6f);
    auto* list = running<SelectStageScene>();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(dynamic_cast<SelectStageLayer*>(list->getBaseNode()), nullptr);
    // With two stages cleared the third is the next to play, so the list opened by the exit has
    // read the current save.
    EXPECT_EQ(frameOpacity(dynamic_cast<SelectStageLayer*>(list->getBaseNode())->stageButton(2)), 255);

    selectSpecialStage(kSixer, 0);
    // Drops the fixture's hold on the earlier scene before open() shows another.
    scene = nullptr;
    ASSERT_NE(open(), nullptr);
    layer()->onExitToStage();
    launcherAdvance(0.6f);
    auto* special = running<SpecialWorldSelectStageScene>();
    ASSERT_NE(special, nullptr);
    auto* specialLayer = dynamic_cast<SpecialWorldSelectStageLayer*>(special->getBaseNode());
    ASSERT_NE(specialLayer, nullptr);
    // Index 5 is the sixth stage, which shows that the list was built for the selected special
    // world.
    EXPECT_NE(specialLayer->stageButton(5), nullptr);
}
