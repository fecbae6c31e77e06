/*
 * Plays the mine screen as a player would, from entering a mine to leaving it, and checks the
 * layer, the wallet, the web log and the recorded Java calls after each stretch of time. The
 * fixture supplies two worlds: "M" with three playable steps and "U" with none, and openMine()
 * selects one before it builds the scene. Taps go in through the touch injector, while button
 * handlers are called directly. Nothing moves between frames, so a test must advance the launcher
 * before it looks at an effect that takes time. The random generator is shared by the whole
 * process, which is why it is seeded in SetUp and reset in TearDown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdmobManager.h"
#include "MainMenuScene.h"
#include "MineScene.h"
#include "SpecialWorldMenuFixture.h"
#include "QVChatManager.h"
#include "Utils.h"
#include "engine/base/Random.h"
#include "engine/layout/AnimationManager.h"
#include "engine/textures/TextureCache.h"
#include "support/TouchInjector.h"

using namespace engine;
using testsupport::JavaSide;
using testsupport::launcherAdvance;
using testsupport::launcherFrame;
using testsupport::launcherFrames;
using testsupport::SpecialWorldMenuTest;
using testsupport::TouchInjector;

namespace {

// The three steps are equal, so a difference in wall or rock between them can come from the step's
// index alone. The reward bounds of 1 to 50 are those handed to the draw when a rock breaks.
constexpr const char* kSteps =
    "[{\"hit_count\":2,\"time_limit\":10,\"reward_min\":1,\"reward_max\":50},"
    "{\"hit_count\":2,\"time_limit\":10,\"reward_min\":1,\"reward_max\":50},"
    "{\"hit_count\":2,\"time_limit\":10,\"reward_min\":1,\"reward_max\":50}]";

// The mine screen on its real layout, entered for a mine of three steps of
// two hits and ten seconds each.
class MineLayerTest : public SpecialWorldMenuTest {
protected:
    // The worlds are installed before a test opens the mine, since openMine() selects by id. "U"
    // has an empty step list, which is valid JSON but leaves nothing to play. The fixed seed makes
    // the draws of a test repeatable.
    void SetUp() override {
        SpecialWorldMenuTest::SetUp();
        World m = mine("M");
        m.mineData = kSteps;
        World unplayable = mine("U");
        unplayable.mineData = "[]";
        useWorlds({m, unplayable});
        Random::seed(7);
    }
    // The generator is reset before the base fixture is taken down, so that neither the seed nor
    // numbers left over from Random::script() reach the next test.
    void TearDown() override {
        Random::reset();
        SpecialWorldMenuTest::TearDown();
    }
    // The selected world and the origin flag have to be set before the scene is created, because
    // the mine takes no argument and finds both in the data manager. The flag decides where
    // leaving leads: false to the special world menu, true to the main menu. The result is null if
    // the shown scene has no MineLayer, so callers assert on it first.
    MineLayer* openMine(const std::string& uid = "M", bool fromMainMenu = false) {
        dm->setSelectedSpecialWorldId(uid);
        dm->setDidEnterMineFromMainMenu(fromMainMenu);
        show(MineScene::create(), 0);
        return layerOf<MineLayer>();
    }
    // Sends a real touch through the dispatcher at a point on the rock and then runs one frame. A
    // tap is therefore subject to everything that can block touches, and it also moves the step's
    // clock on by that frame.
    void tapRock() {
        TouchInjector(TouchInjector::Coords::GL).tap(Point(568, 300));
        launcherFrame();
    }
    // The name is searched with its quotes, so an event whose name merely contains it is not
    // counted. A line adds one however often the name occurs in it, and the count covers the whole
    // log rather than the time since the last call.
    std::size_t events(const std::string& name) const {
        std::size_t n = 0;
        for (const std::string& line : JavaSide::webLog()) n += line.find("\"" + name + "\"") != std::string::npos;
        return n;
    }
    // Compares texture pointers instead of file names. This works because the cache hands out the
    // same texture for the same path, so asking for the picture again gives the object the wall
    // already uses.
    bool wallIs(MineLayer* layer, const char* picture) const {
        return layer->getBgImage()->getTexture() == TextureCache::getInstance()->addImage(picture);
    }
};

}  // namespace

TEST_F(MineLayerTest, TheLayoutBindsEveryMemberAndStartsTheFirstStep) {
    MineLayer* layer = openMine();
    ASSERT_NE(layer, nullptr);
    // Checked before anything else touches the layer, so an error found here comes from opening
    // the screen.
    EXPECT_FALSE(log.contains(LogLevel::Error, "", "")) << log.dump();
    // The members have different types; the casts bring them to Node* so that one loop can test
    // them all.
    for (Node* member : {static_cast<Node*>(layer->getBgImage()), static_cast<Node*>(layer->getRockImage()),
                         static_cast<Node*>(layer->getDigit(0)), static_cast<Node*>(layer->getDigit(1)),
                         static_cast<Node*>(layer->getDigit(2)), layer->getLeftNode(), layer->getRightNode(),
                         layer->getPauseNode(), layer->getRewardNode(), layer->getTimeUpNode(),
                         static_cast<Node*>(layer->getTimeLabel()), static_cast<Node*>(layer->getMentionLabel()),
                         layer->getDiaEffectNode(), layer->getTouchEffectNode(),
                         static_cast<Node*>(layer->getDiaEffectLabel()),
                         static_cast<Node*>(layer->getTouchEffectLabel())})
        EXPECT_NE(member, nullptr);
    AnimationManager* timeline = AnimationManager::fromNode(layer);
    ASSERT_NE(timeline, nullptr);
    // Sequences are started by name, so a layout that lacks one of these would fail only when the
    // game reaches that moment.
    for (const char* name : {"animation01", "animation02", "animation03", "animation04", "timeup", "reward",
                             "Default Timeline"})
        EXPECT_TRUE(timeline->hasSequence(name)) << name;
    ASSERT_NE(layer->getVisit(), nullptr);
    EXPECT_TRUE(layer->isRunning());
    EXPECT_EQ(layer->getVisit()->hitCount(), 2);
    EXPECT_NE(layer->getTimerGauge(), nullptr);
    EXPECT_EQ(layer->getTimerGauge()->getParent(), layer->getRightNode());
    EXPECT_FALSE(layer->getPauseNode()->isVisible());
    EXPECT_FALSE(layer->getDiaEffectNode()->isVisible()) << "weight 1";
    EXPECT_FALSE(layer->getTouchEffectNode()->isVisible());
    // The ticker, at (60, 640 - 95).
    ChatFloatingBar* bar = chatBarOf(layer);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPosition(), Point(60, 545));
    // The caption is a child of the button with tag 2004, not of the layer, so the button is found
    // first by a search through the tree.
    auto* continueLabel = dynamic_cast<LabelTTF*>(
        Utils::getChildByTagRecursive(layer, 2004)->getChildByTag(MineLayer::kContinueLabelTag));
    ASSERT_NE(continueLabel, nullptr);
    EXPECT_EQ(continueLabel->getString(), dm->getLocalizedString("btn_continue"));

    // A layer made without its layout gets a plain Node where a label is expected. The call still
    // returns true, meaning the name was recognised, but it logs an assertion and leaves the
    // member null instead of storing a node of the wrong type. The log is cleared first so that
    // the error can only come from this call.
    Ref<MineLayer> loose(MineLayer::create());
    log.clear();
    EXPECT_TRUE(loose->onAssignMember(loose, "mTimeLabel", Node::create()));
    EXPECT_TRUE(log.contains(LogLevel::Error, "assert", "Classes/worlds/MineLayer.cpp"));
    EXPECT_EQ(loose->getTimeLabel(), nullptr);
}

TEST_F(MineLayerTest, AThreeStepVisitBreaksEachRockAndLeavesToItsOrigin) {
    MineLayer* layer = openMine();
    ASSERT_NE(layer, nullptr);
    // Read before the first tap, because each broken rock pays at once and the sum is compared
    // only after the third.
    const int before = dm->getUserDiamond();
    for (int s = 0; s < 3; ++s) {
        // Two taps meet the hit count of 2, and the step stops with the second, before the reward
        // is shown.
        tapRock();
        tapRock();
        EXPECT_FALSE(layer->isRunning()) << s << ": broken";
        launcherAdvance(0.9f);
        EXPECT_FALSE(layer->getRewardNode()->isVisible()) << s << ": the reward comes 1.0 s later";
        // 0.9 + 0.2 = 1.1 s, just past the 1.0 s delay.
        launcherAdvance(0.2f);
        ASSERT_TRUE(layer->getRewardNode()->isVisible()) << s;
        EXPECT_EQ(AnimationManager::fromNode(layer)->getRunningSequenceName(), "reward");
        EXPECT_EQ(events("clear_dia_mine"), static_cast<std::size_t>(s + 1));
        // The third step has no successor, so its panel is left standing and examined below the
        // loop.
        if (s == 2) break;
        layer->onContinue(nullptr);
        EXPECT_FALSE(layer->getRewardNode()->isVisible());
        // Continuing from step 0 brings the second wall and an ordinary rock. Continuing from step
        // 1 brings the third wall and the "final" rock, because step 2 is the last.
        EXPECT_TRUE(wallIs(layer, s == 0 ? "ccbResources/bg_mine02.png" : "ccbResources/bg_mine03.png"));
        EXPECT_TRUE(showsFrame(layer->getRockImage(), s == 0 ? "diamond01.png" : "finaldiamond01.png"));
        // The children at z-order 100 exist only for the change of step; finding one shows that
        // the fall has begun.
        bool falling = false;
        for (Node* child : layer->getChildren()) falling = falling || child->getZOrder() == 100;
        EXPECT_TRUE(falling);
        // The next step does not start with the button but after the change has played. By 1.8 s
        // the step index has moved on and the clock runs again.
        launcherAdvance(1.8f);
        EXPECT_EQ(layer->getVisit()->step(), s + 1);
        EXPECT_TRUE(layer->isRunning());
    }
    // The last reward: the exit button, and the total 50 points below the line.
    auto* button = dynamic_cast<MenuItemSprite*>(Utils::getChildByTagRecursive(layer, 2004));
    EXPECT_TRUE(showsFrame(button->getNormalImage(), "btn_exit.png"));
    EXPECT_EQ(dynamic_cast<LabelTTF*>(button->getChildByTag(MineLayer::kContinueLabelTag))->getString(),
              dm->getLocalizedString("btn_exit"));
    Node* line = Utils::getChildByTagRecursive(layer, 2005);
    // The total carries the same tag as the button's caption. It must be looked up as a direct
    // child of the reward node; a search through the tree could return the caption instead.
    auto* total = dynamic_cast<LabelTTF*>(layer->getRewardNode()->getChildByTag(MineLayer::kContinueLabelTag));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->getPosition(), line->getPosition() - Point(0, 50));
    EXPECT_EQ(dm->getUserDiamond(), before + layer->getVisit()->totalReward());
    // The first reward ever is worked out differently from later ones, so the flag has to be gone
    // once a reward has been paid.
    EXPECT_FALSE(dm->isFirstMineReward());
    // After the last step the same handler leaves the mine instead of starting another step.
    layer->onContinue(nullptr);
    launcherAdvance(0.6f);
    EXPECT_NE(dynamic_cast<SpecialWorldMenuScene*>(Director::getInstance()->getRunningScene()), nullptr);
}

TEST_F(MineLayerTest, TheClockRunsOutIntoTheTimeUpPanelWithoutPay) {
    MineLayer* layer = openMine();
    ASSERT_NE(layer, nullptr);
    const int before = dm->getUserDiamond();
    // The frame that showed the mine ran 1/60 s already.
    launcherFrames(19, 0.25f);
    EXPECT_EQ(layer->getTimeLabel()->getString(), "6");
    EXPECT_EQ(layer->getTimeLabel()->getActionByTag(MineLayer::kTimeBlinkTag), nullptr);
    launcherFrame(0.25f);
    EXPECT_EQ(layer->getTimeLabel()->getString(), "5");
    EXPECT_NE(layer->getTimeLabel()->getActionByTag(MineLayer::kTimeBlinkTag), nullptr);
    // 39 quarter seconds and the first frame make about 9.77 s, still inside the limit of 10; the
    // fortieth passes it.
    launcherFrames(19, 0.25f);
    EXPECT_FALSE(layer->getTimeUpNode()->isVisible());
    launcherFrame(0.25f);
    EXPECT_TRUE(layer->getTimeUpNode()->isVisible());
    EXPECT_EQ(events("dia_mine_timeout"), 1u);
    bool stepOne = false;
    // The log counts steps from one, so the step with index 0 is reported as "1".
    for (const std::string& e : JavaSide::webLog()) stepOne = stepOne || e.find("[\"step\",\"1\"]") != std::string::npos;
    EXPECT_TRUE(stepOne);
    EXPECT_FALSE(layer->isRunning());
    // The tap goes through the usual touch path. It leaves the hits at 0 because the visit no
    // longer accepts touches once its clock has run out.
    tapRock();
    EXPECT_EQ(layer->getVisit()->hits(), 0) << "taps no longer count";
    EXPECT_EQ(dm->getUserDiamond(), before);
    layer->onQuitTimeUp(nullptr);
    launcherAdvance(0.6f);
    EXPECT_NE(dynamic_cast<SpecialWorldMenuScene*>(Director::getInstance()->getRunningScene()), nullptr);
}

TEST_F(MineLayerTest, PauseResumeAndTheQuitQuestion) {
    // Entered from the main menu, so the way out at the end must lead there and not to the special
    // world menu.
    MineLayer* layer = openMine("M", true);
    ASSERT_NE(layer, nullptr);
    layer->onPause(nullptr);
    EXPECT_TRUE(layer->isPaused());
    EXPECT_TRUE(layer->getPauseNode()->isVisible());
    const float at = layer->getVisit()->elapsed();
    launcherAdvance(1.f);
    EXPECT_FLOAT_EQ(layer->getVisit()->elapsed(), at) << "the clock stands";
    // The back key works as a switch: on a paused mine it resumes, on a running one it pauses.
    layer->onBackBtnClicked();
    EXPECT_FALSE(layer->isPaused());
    EXPECT_TRUE(layer->isRunning());
    layer->onBackBtnClicked();
    EXPECT_TRUE(layer->isPaused()) << "the back key pauses";
    layer->onResume(nullptr);
    background();
    EXPECT_TRUE(layer->isPaused()) << "the background pauses a running step";
    foreground();
    layer->onResume(nullptr);

    // The question does not stop the clock; "cancel" does nothing, "ok" leaves.
    JavaSide::clearCalls();
    // The answer has to be scripted before the box is opened. Index 1 is "cancel" and index 0 is
    // "ok", in the order the buttons are added; 1001 is the tag that the mine gives this question.
    JavaSide::scriptMsgBoxAnswer(1, "", 1001);
    layer->onQuit(nullptr);
    const auto boxes = JavaSide::calls("QVGameMsgBox.showMsgBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].args[1], dm->getLocalizedString("msg_exit_mine"));
    EXPECT_EQ(boxes[0].args[3], "1001");
    EXPECT_EQ(JavaSide::calls("QVGameMsgBox.addBtn").size(), 2u);
    const float asked = layer->getVisit()->elapsed();
    launcherAdvance(0.3f);
    EXPECT_GT(layer->getVisit()->elapsed(), asked);
    EXPECT_EQ(dynamic_cast<MainMenuScene*>(Director::getInstance()->getRunningScene()), nullptr) << "cancel";
    JavaSide::scriptMsgBoxAnswer(0, "", 1001);
    layer->onQuit(nullptr);
    // A few frames let the answer arrive and the way out begin, so that the extra goOut() below
    // meets a mine that is already leaving.
    for (int i = 0; i < 5; ++i) launcherFrame();
    layer->goOut();  // a late second answer starts nothing more
    launcherAdvance(0.6f);
    EXPECT_NE(dynamic_cast<MainMenuScene*>(Director::getInstance()->getRunningScene()), nullptr);
}

TEST_F(MineLayerTest, AMineWithoutStepsLeavesAtOnce) {
    // "[]" yields no steps, so no visit is created and getVisit() stays null. The layer itself
    // still exists and finds its own way out, which means code that runs on this screen must allow
    // for a null visit.
    MineLayer* layer = openMine("U");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getVisit(), nullptr);
    launcherAdvance(0.7f);
    EXPECT_NE(dynamic_cast<SpecialWorldMenuScene*>(Director::getInstance()->getRunningScene()), nullptr);
}

TEST_F(MineLayerTest, ChatHintsAndLeaving) {
    MineLayer* layer = openMine();
    ASSERT_NE(layer, nullptr);
    // With chat off the button must end in a message box and bring up no chat window.
    QVChatManager::ChatOn(false);
    JavaSide::clearCalls();
    layer->onBtnChat(nullptr);
    const auto boxes = JavaSide::calls("QVGameMsgBox.showMsgBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].args[1], dm->getLocalizedString("str.chat.not.availalbe.message"));
    EXPECT_FALSE(chatUp());
    QVChatManager::ChatOn(true);

    // Without a nick name the dialog comes up; its close gives the mine back.
    QVChatManager::GetUserInfo().identifier = 0;
    layer->onBtnChat(nullptr);
    EXPECT_EQ(QVChatManager::GetChatSettings().appName, "tumbleroo");
    // The reference keeps the dialog alive after it closes, so its parent can still be examined.
    Ref<DialogNickName> nick(QVChatManager::GetNickNameDialog());
    ASSERT_NE(nick.get(), nullptr);
    EXPECT_EQ(layer->getChildByTag(QVChatManager::GetNickNameDialogTag()), nick.get());
    // The mine's own touches are off while a dialog lies over it, or taps on the dialog would hit
    // the rock too. Whoever closes the dialog has to turn them on again.
    EXPECT_FALSE(layer->isTouchEnabled());
    nick->OnClose(nullptr);
    EXPECT_EQ(QVChatManager::GetNickNameDialog(), nullptr);
    EXPECT_EQ(nick->getParent(), nullptr);
    EXPECT_TRUE(layer->isTouchEnabled());

    // Its OK with a name: saved, and the window comes up while the clock runs on.
    layer->onBtnChat(nullptr);
    nick = QVChatManager::GetNickNameDialog();
    ASSERT_NE(nick.get(), nullptr);
    // The name must be in place before the click is delivered, because the handler for button 0
    // saves the user and goes straight on to the chat window.
    QVChatManager::UpdateUserName("Kim");
    JavaSide::clearCalls();
    const float before = layer->getVisit()->elapsed();
    layer->onDialogClicked(nick, 0);
    EXPECT_EQ(nick->getParent(), nullptr);
    EXPECT_FALSE(JavaSide::calls("QVGameProperty.setString").empty()) << "saved";
    Ref<ChatDialog> window(QVChatManager::GetChatDialog());
    ASSERT_NE(window.get(), nullptr);
    EXPECT_EQ(layer->getChildByTag(QVChatManager::GetChatDialogTag()), window.get());
    // The layer has several base classes, so a pointer to its delegate part may differ from the
    // layer's own address. The cast makes both sides the same type of pointer.
    EXPECT_EQ(window->GetHost(), static_cast<ChatDialogDelegate*>(layer));
    EXPECT_FALSE(layer->isTouchEnabled());
    launcherAdvance(0.5f);
    EXPECT_GT(layer->getVisit()->elapsed(), before) << "the clock runs on";
    // The back key closes the window and gives the mine back.
    layer->onBackBtnClicked();
    EXPECT_EQ(QVChatManager::GetChatDialog(), nullptr);
    EXPECT_EQ(window->getParent(), nullptr);
    EXPECT_TRUE(layer->isTouchEnabled());
    QVChatManager::ChatOn(false);

    // The hint changes every 5 s by a draw mod 3.
    Random::script({4, 5, 3});
    launcherAdvance(5.0f);
    EXPECT_EQ(layer->getMentionLabel()->getString(), dm->getLocalizedString("msg_mine_text2"));
    launcherAdvance(5.0f);
    EXPECT_EQ(layer->getMentionLabel()->getString(), dm->getLocalizedString("msg_mine_text3"));

    ASSERT_NE(chatBarOf(layer), nullptr);
    // Cleared so that the hidden banner found below belongs to the departure.
    ads.clear();
    Director::getInstance()->replaceScene(TransitionCrossFade::create(0.5f, Scene::create()));
    // One frame is far less than the 0.5 s fade. The ticker, the banner and the ad delegate must
    // all be gone by then, not when the old scene is finally destroyed.
    launcherFrame();
    EXPECT_EQ(chatBarOf(layer), nullptr) << "the ticker goes as the fade starts";
    EXPECT_TRUE(ads.called("hideAd(banner)"));
    EXPECT_EQ(AdmobManager::sharedManager()->getDelegate(), nullptr);
}

TEST_F(MineLayerTest, AMineGoneBeforeTheQuitAnswerHearsNothing) {
    MineLayer* layer = openMine();
    ASSERT_NE(layer, nullptr);
    JavaSide::clearCalls();
    // Unscripted, the box answers "cancel", which does nothing.
    layer->onQuit(nullptr);
    const auto boxes = JavaSide::calls("QVGameMsgBox.showMsgBox");
    ASSERT_EQ(boxes.size(), 1u);
    // The third argument is the number by which Java names the box when it sends an answer. It is
    // kept so that an answer can be sent again after the mine has gone.
    const std::string seq = boxes[0].args[2].value_or("");
    Director::getInstance()->replaceScene(TransitionCrossFade::create(0.5f, Scene::create()));
    launcherAdvance(0.6f);
    launcherFrames(2);
    // The fixture's own reference and the pool both keep the scene alive. Both must let go before
    // the layer is destroyed, and the destructor's log line proves that it was; otherwise the
    // answer below would reach a living mine.
    scene = nullptr;
    pool.drain();
    ASSERT_TRUE(log.contains(LogLevel::Debug, "MineLayer", "~MineLayer()"));
    // An "ok" that comes after the screen has gone reaches nobody.
    JavaSide::fire("QVGameMsgBox.onQVGameMsgBoxResult", {seq.c_str(), "0"});
    // Long enough for a way out to get going if the answer had started one.
    launcherFrames(40);
    Scene* now = Director::getInstance()->getRunningScene();
    EXPECT_EQ(dynamic_cast<BaseScene*>(now), nullptr) << "no way out started";
}
