/*
 * Drives the stage list of a special world through the shared StageListTest fixture and checks
 * what it shows and where it leads. A test that needs certain progress loads a save first and then
 * opens the list, because buttons, stars and badges are compared with that save right after
 * opening. Taps go by screen position rather than by button, so time is advanced first until the
 * grid has come to rest. Scene changes take time too, and they are checked after a further 0.6
 * seconds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameScene.h"
#include "MainMenuScene.h"
#include "NoloUtil.h"
#include "SpecialWorldMenuScene.h"
#include "StageGrid.h"
#include "engine/audio/AudioEngine.h"
#include "engine/textures/SpriteFrameCache.h"
#include "support/TouchInjector.h"
#include "StageListFixture.h"

using namespace engine;
using testsupport::launcherAdvance;
using testsupport::launcherFrame;
using testsupport::StageListTest;

namespace {



// Walks the tree depth first and adds each menu item before the items below it, so the order of
// out follows the order of the children. The skipped node is left out together with its whole
// subtree, which keeps the stage buttons out of the result when the stage menu is passed.
void itemsOutside(Node* node, Node* skip, std::vector<MenuItem*>& out) {
    for (Node* child : node->getChildren()) {
        if (child == skip) continue;
        if (auto* item = dynamic_cast<MenuItem*>(child)) out.push_back(item);
        itemsOutside(child, skip, out);
    }
}

}  // namespace

TEST_F(StageListTest, TheSpecialLayoutBindsEveryMemberAndSelector) {
    SpecialWorldSelectStageLayer* layer = openSpecial(kSixer);
    ASSERT_NE(layer, nullptr);
    EXPECT_NE(layer->getBgImage(), nullptr);
    EXPECT_NE(layer->getBoardButton(), nullptr);
    EXPECT_NE(layer->getClearCountNode(), nullptr);
    EXPECT_NE(layer->getCrownLabel(), nullptr);
    EXPECT_NE(layer->getCrownBg(), nullptr);
    EXPECT_FALSE(log.contains("layout member")) << log.dump();
    // The back item, in the layout's own menu, is bound to "onBack".
    std::vector<MenuItem*> items;
    itemsOutside(layer, layer->getStageMenu(), items);
    // Two items remain outside the stage menu: the back item first and the board button second.
    // The index checks below rely on that order in the layout.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1], layer->getBoardButton());
    EXPECT_NE(items[0]->getSelector(), nullptr);
}

// The vectors are indexed from 0, so entry 3 is sixer_4. In the second case 1 to 3 are cleared and
// 5 is skipped: those four stay enabled, sixer_6 opens as the next one to challenge, and sixer_4
// stays disabled although sixer_3 before it is cleared. A skipped stage is playable but gets no
// star.
TEST_F(StageListTest, SpecialStagesArePlayableInOrderAndTheRestDisabled) {
    struct Case {
        const char* what;
        std::vector<std::string> cleared;
        std::vector<std::string> skipped;
        std::vector<bool> enabled;
        std::vector<bool> starred;
    } cases[] = {
        {"nothing cleared", {}, {}, {true, false, false, false, false, false}, {false, false, false, false, false, false}},
        {"1 to 3 cleared, 5 skipped",
         {"sixer_1", "sixer_2", "sixer_3"},
         {"sixer_5"},
         {true, true, true, false, true, true},
         {true, true, true, false, false, false}},
    };
    for (const Case& c : cases) {
        loadSave(progressSave(c.cleared, c.skipped));
        SpecialWorldSelectStageLayer* layer = openSpecial(kSixer);
        ASSERT_NE(layer, nullptr);
        for (int i = 0; i < 6; ++i) {
            MenuItemSprite* button = layer->stageButton(i);
            ASSERT_NE(button, nullptr) << c.what << " " << i;
            EXPECT_EQ(button->isEnabled(), c.enabled[i]) << c.what << " " << i;
            EXPECT_EQ(frameOpacity(button), c.enabled[i] ? 255 : StageGrid::kDimmedOpacity) << c.what << " " << i;
            EXPECT_EQ(hasFrame(button, "star.png"), c.starred[i]) << c.what << " " << i;
        }
        // Six stages occupy the indexes 0 to 5, so index 6 is the first one past the end and has
        // to give null.
        EXPECT_EQ(layer->stageButton(6), nullptr);
        // The crown count reads 0 of 6 in both cases, even with three stages cleared, so clearing
        // alone does not raise it. Its label and background stay hidden.
        EXPECT_EQ(layer->getCrownLabel()->getString(), "0 / 6");
        EXPECT_FALSE(layer->getCrownLabel()->isVisible());
        EXPECT_FALSE(layer->getCrownBg()->isVisible());
    }
    // The second save is still loaded here. The stage to challenge is the one after the skipped
    // sixer_5, not the gap at sixer_4.
    EXPECT_EQ(dm->getStageToChallangeForSpecialWorld(kSixer), "sixer_6");
}

TEST_F(StageListTest, TheShareBadgeMarksStagesWhoseShareStillPays) {
    // Stage 2's reward was received, 1 and 5 pay nothing; 4 is disabled.
    loadSave(progressSave({"sixer_1", "sixer_2"}, {}, {"sixer_2"}));
    SpecialWorldSelectStageLayer* layer = openSpecial(kSixer);
    ASSERT_NE(layer, nullptr);
    // Entry 3 is true although that stage is disabled, as checked below: the badge depends on the
    // reward alone and not on whether the stage can be played.
    const bool want[] = {false, false, true, true, false, true};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(hasFrame(layer->stageButton(i), "btn_specialstage.png"), want[i]) << i;
    EXPECT_FALSE(layer->stageButton(3)->isEnabled());
}

TEST_F(StageListTest, TheSpecialTitleFollowsTheLanguage) {
    for (const char* language : {"en", "ko"}) {
        // The language is set before the list is opened, and each round opens a new list, so the
        // title is checked as built for that language.
        NoloUtil::setCurrentLanguageCode(language);
        SpecialWorldSelectStageLayer* layer = openSpecial(kSixer);
        ASSERT_NE(layer, nullptr);
        LabelTTF* title = layer->getTitleLabel();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getString(), std::string(language) == "ko" ? "\xec\x97\xac\xec\x84\xaf SIXER" : "SIX OF ONE");
        EXPECT_EQ(title->getColor(), Color3B(255, 255, 255));
        EXPECT_EQ(title->getPosition(), Point(568, 580));
    }
    SpecialWorldSelectStageLayer* layer = specialList();
    ASSERT_NE(layer->getStageMenu(), nullptr);
    EXPECT_EQ(layer->getStageMenu()->getTag(), SpecialWorldSelectStageLayer::kStageMenuTag);
    // The menu's offset of 88 is what the tap points in the touch tests add to a button's own x.
    EXPECT_EQ(layer->getStageMenu()->getPosition(), Point(88, 0));
    EXPECT_EQ(layer->getStageMenu()->getParent(), layer);
}

TEST_F(StageListTest, ASpecialStageTapStartsItAsASpecialStage) {
    loadSave(progressSave({"sixer_1"}, {}));
    SpecialWorldSelectStageLayer* layer = openSpecial(kSixer, 0.5f);
    ASSERT_NE(layer, nullptr);
    launcherAdvance(1.5f);
    // Resting at the grid's places inside the menu.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(layer->stageButton(i)->getPosition(), StageGrid::restPosition(i)) << i;
    // Both flags are set to the opposite of what the tap should leave behind, so the checks below
    // cannot pass on values left from before.
    dm->isEditorTestPlay = true;
    dm->setIsSpecialWorldSelected(false);
    // A touch on the second stage, 88 points right of a world's grid.
    testsupport::TouchInjector().tap(Director::getInstance()->convertToUI(Point(88 + 95 + 127, 450)));
    // The selected stage counts from 0, so 1 means sixer_2, which is open because sixer_1 is
    // cleared.
    EXPECT_EQ(dm->getSelectedSpecialWorldStage(), 1);
    EXPECT_TRUE(dm->getIsSpecialWorldSelected());
    EXPECT_FALSE(dm->isEditorTestPlay);
    EXPECT_EQ(dm->getSelectedSpecialWorldId(), kSixer);
    launcherAdvance(0.6f);
    EXPECT_NE(running<GameScene>(), nullptr);
}

TEST_F(StageListTest, ADisabledSpecialStageIgnoresTouches) {
    SpecialWorldSelectStageLayer* layer = openSpecial(kSixer);
    ASSERT_NE(layer, nullptr);
    launcherAdvance(1.0f);
    // Effects may have been played before this point, so the test compares against a count taken
    // now instead of expecting zero.
    const std::size_t sounds = AudioEngine::getInstance()->calls("playEffect").size();
    // The x is 88 for the menu, 95 for the first column and two steps of 127, 437 in all, which is
    // the third stage. With nothing before it cleared, that one is disabled.
    testsupport::TouchInjector().tap(Director::getInstance()->convertToUI(Point(88 + 95 + 127 * 2, 450)));
    launcherAdvance(0.6f);
    EXPECT_EQ(AudioEngine::getInstance()->calls("playEffect").size(), sounds) << "not even the click";
    // The enabled one beside it does answer.
    testsupport::TouchInjector().tap(Director::getInstance()->convertToUI(Point(88 + 95, 450)));
    EXPECT_EQ(AudioEngine::getInstance()->calls("playEffect").size(), sounds + 1);
    // The disabled stage's tap has had 0.6 seconds to start a game and did not. The enabled one
    // has only just been tapped and no time has passed since, so the list is still the running
    // scene.
    EXPECT_EQ(running<GameScene>(), nullptr);
    EXPECT_EQ(running<SpecialWorldSelectStageScene>(), scene);
}

TEST_F(StageListTest, BackFromASpecialListLeadsToTheSpecialWorldMenu) {
    // The first round calls the button's handler and the second uses the back key. Both must play
    // one sound and reach the same menu.
    for (bool key : {false, true}) {
        SpecialWorldSelectStageLayer* layer = openSpecial(kSixer);
        ASSERT_NE(layer, nullptr);
        const auto before = AudioEngine::getInstance()->calls("playEffect").size();
        if (key)
            back();
        else
            layer->onBack(nullptr);
        EXPECT_EQ(AudioEngine::getInstance()->calls("playEffect").size(), before + 1);
        launcherAdvance(0.6f);
        EXPECT_NE(running<SpecialWorldMenuScene>(), nullptr) << (key ? "key" : "button");
        EXPECT_EQ(running<MainMenuScene>(), nullptr);
        // The test made the list, so its pool holds it until drained.
        pool.drain();
        // After the drain and this frame the list has been destroyed, as the destructor lines in
        // the log show, so layer must not be used any more.
        launcherFrame();
        EXPECT_TRUE(log.contains("~SpecialWorldSelectStageScene"));
        EXPECT_TRUE(log.contains("~SpecialWorldSelectStageLayer()"));
        // Without clearing, the second round would find the destructor lines of the first and pass
        // even if its own list leaked.
        log.clear();
    }
}

// An id without a world must still give a usable screen: the menu exists but has no children, the
// count is 0 of 0, the title is empty, and going back works. The id is logged exactly once.
TEST_F(StageListTest, AnUnknownSpecialWorldShowsAnEmptyGrid) {
    SpecialWorldSelectStageLayer* layer = openSpecial("nowhere", 0.5f);
    ASSERT_NE(layer, nullptr);
    launcherAdvance(1.0f);
    ASSERT_NE(layer->getStageMenu(), nullptr);
    EXPECT_TRUE(layer->getStageMenu()->getChildren().empty());
    EXPECT_EQ(layer->getCrownLabel()->getString(), "0 / 0");
    EXPECT_EQ(layer->getTitleLabel()->getString(), "");
    EXPECT_EQ(log.count("nowhere"), 1u) << log.dump();
    layer->onBack(nullptr);
    launcherAdvance(0.6f);
    EXPECT_NE(running<SpecialWorldMenuScene>(), nullptr);
}
