#include <gtest/gtest.h>

#include "StageStartFixture.h"
#include "NoloUtil.h"
#include "SpecialWorldInfo.h"
#include "PauseMenu.h"
#include "SpecialWorldSelectStageScene.h"
#include "Utils.h"
#include "engine/nodes/LayerColor.h"
#include "engine/scene/Transition.h"
#include "engine/text/LabelTTF.h"
#include "engine/textures/SpriteFrameCache.h"
#include "support/jvm/AdBridgeCalls.h"

using namespace engine;
using LayerAccess = GameLayerTestAccess;
using testsupport::JavaSide;

namespace {

class PlayButtonsTest : public StageStartTest {
protected:
    // A stage that plays at once.
    GameLayer* openPlain() {
        selectStage(kWorld01, 1);
        GameLayer* game = open();
        EXPECT_EQ(LayerAccess::gameState(game), STATE_PLAYING);
        chat.clear();
        JavaSide::clearCalls();
        clearPlayed();
        return game;
    }
    std::vector<std::string> expectedChatCalls(const std::string& domain) const {
        // The settings and the grade go to the manager before the window is asked for.
        const QVChatManager::ChatSettings& settings = QVChatManager::GetChatSettings();
        EXPECT_EQ(settings.domain, domain);
        EXPECT_EQ(settings.maxChannel, dm->getMaxChannel());
        EXPECT_EQ(settings.maxUser, dm->getMaxUser());
        EXPECT_DOUBLE_EQ(settings.fadeTime, dm->messageFadeTime());
        return {"ShowChatDialog(960,640,20,110,2)"};
    }
    LabelTTF* creatorLabel() const {
        return dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(layer(), TAG_CREATOR_LABEL));
    }
    // How often the save data was stored since the Java calls were cleared.
    static int userDataStores() {
        int n = 0;
        for (const auto& call : JavaSide::calls("QVGameProperty.setString"))
            n += !call.args.empty() && call.args[0] == std::optional<std::string>("userdata");
        return n;
    }
    Node* creatorPanel() const { return layer() ? layer()->getChildByTag(TAG_CREATOR_PANEL) : nullptr; }
};

TEST_F(PlayButtonsTest, ChatOffTellsThePlayerAndDoesNothingElse) {
    GameLayer* game = openPlain();
    QVChatManager::GetUserInfo().chatOn = false;
    game->onBtnChat(nullptr);
    auto boxes = JavaSide::calls("QVGameMsgBox.showMsgBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].args[0], "Notice");
    EXPECT_EQ(boxes[0].args[1], "Chat is not available right now.");
    EXPECT_EQ(boxes[0].args[3], "0");
    auto buttons = JavaSide::calls("QVGameMsgBox.addBtn");
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0].args[0], "OK");
    EXPECT_TRUE(chat.calls().empty()) << ::testing::PrintToString(chat.calls());
    EXPECT_EQ(playedCount(FX_BUTTON), 0);
    EXPECT_EQ(LayerAccess::gameState(game), STATE_PLAYING);
    EXPECT_TRUE(game->isTouchEnabled());
    // The box's answer has no one to go to.
    JavaSide::pump();
    EXPECT_EQ(LayerAccess::gameState(game), STATE_PLAYING);
}

TEST_F(PlayButtonsTest, ChatOnAsksForTheWindow) {
    for (const char* language : {"en", "ko"}) {
        SCOPED_TRACE(language);
        NoloUtil::setCurrentLanguageCode(language);
        GameLayer* game = openPlain();
        SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("ccbResources/uiChat.plist");
        ASSERT_FALSE(SpriteFrameCache::getInstance()->isSheetLoaded("ccbResources/uiChat.plist"));
        game->onBtnChat(nullptr);
        EXPECT_TRUE(SpriteFrameCache::getInstance()->isSheetLoaded("ccbResources/uiChat.plist"));
        EXPECT_EQ(playedCount(FX_BUTTON), 1);
        EXPECT_EQ(chat.calls(), expectedChatCalls(std::string(language) == "ko" ? "korea" : "others"));
        EXPECT_EQ(chat.chatListener(), static_cast<ChatDialogDelegate*>(game));
        EXPECT_EQ(chat.nickListener(), static_cast<DialogNickNameDelegate*>(game));
        EXPECT_EQ(QVChatManager::GetUserInfo().grade, dm->getUserGrade());
        EXPECT_EQ(QVChatManager::GetUserInfo().avatar, static_cast<std::uint32_t>(dm->getUserSelectedCostume()));
        // Nothing came up: the screen stays playable.
        EXPECT_TRUE(game->isTouchEnabled());
        EXPECT_EQ(LayerAccess::gameState(game), STATE_PLAYING);
        EXPECT_TRUE(JavaSide::calls("QVGameMsgBox.showMsgBox").empty());
    }
}

TEST_F(PlayButtonsTest, ChatAsksNothingOutsidePlay) {
    GameLayer* game = openPlain();
    for (GameState state : {STATE_PAUSED, STATE_DIALOG, STATE_TUTORIAL, STATE_TEXTBOX, STATE_BACKGROUND}) {
        LayerAccess::gameState(game) = state;
        game->onBtnChat(nullptr);
        EXPECT_TRUE(chat.calls().empty()) << state;
    }
    LayerAccess::gameState(game) = STATE_PLAYING;
    LayerAccess::stageChangePending(game) = true;
    game->onBtnChat(nullptr);
    EXPECT_TRUE(chat.calls().empty()) << "during a stage change";
    EXPECT_TRUE(JavaSide::calls("QVGameMsgBox.showMsgBox").empty());
}

TEST_F(PlayButtonsTest, TheChatsAnswersHandPlayBack) {
    GameLayer* game = openPlain();
    enum Report { Close, Click };
    struct Case {
        Report report;
        int tag;
        std::vector<std::string> calls;
        bool removed;
        GameState state;
        bool touches;
    } cases[] = {
        {Close, 14999, {"HideChatDialog()"}, false, STATE_PLAYING, true},
        {Close, 14998, {"ResetNickDialog()"}, true, STATE_PLAYING, true},
        {Close, 77, {}, true, STATE_PLAYING, false},
        {Click, 14998, {"ResetNickDialog()"}, true, STATE_PLAYING, true},
        {Click, 77, {}, true, STATE_DIALOG, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.report) + " " + std::to_string(c.tag));
        Node* dialog = Node::create();
        game->addChild(dialog, 99, c.tag);
        LayerAccess::gameState(game) = STATE_DIALOG;
        game->setTouchEnabled(false);
        chat.clear();
        JavaSide::clearCalls();
        if (c.report == Close)
            static_cast<ChatDialogDelegate*>(game)->onDialogClose(dialog);
        else
            static_cast<DialogNickNameDelegate*>(game)->onDialogClicked(dialog, 1);
        std::vector<std::string> calls = c.calls;
        if (c.report == Click && c.tag == 14998) {
            const std::vector<std::string> again = expectedChatCalls("others");
            calls.insert(calls.end(), again.begin(), again.end());
        }
        EXPECT_EQ(chat.calls(), calls);
        EXPECT_EQ(dialog->getParent() == nullptr, c.removed);
        EXPECT_EQ(LayerAccess::gameState(game), c.state);
        EXPECT_EQ(game->isTouchEnabled(), c.touches);
        EXPECT_EQ(userDataStores(), c.report == Click && c.tag == 14998 ? 1 : 0) << "saved";
        if (dialog->getParent()) dialog->removeFromParent();
    }
}

TEST_F(PlayButtonsTest, TheBackKeyAsksTheChatFirst) {
    GameLayer* game = openPlain();
    back();
    ASSERT_FALSE(chat.calls().empty());
    EXPECT_EQ(chat.calls().front(), "OnBackBtn()");
    EXPECT_EQ(LayerAccess::gameState(game), STATE_BACKGROUND) << "the interim has nothing up: the layer pauses";
}

TEST_F(PlayButtonsTest, UserMadeMapsNameTheirCreator) {
    editCatalogue([](Json::Value& root) {
        root["stage"]["data"]["stage.w1.s2"]["creator"] = "Mia";
        root["stage"]["data"]["stage.w1.s3"]["creator"] = "Maximiliana Longname";
    });
    selectStage(kWorld01, 1);
    GameLayer* game = open();
    LabelTTF* label = creatorLabel();
    ASSERT_NE(label, nullptr);
    Node* panel = creatorPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(label->getParent(), panel);
    EXPECT_EQ(label->getString(), "Map by Mia");
    EXPECT_EQ(label->getFontSize(), 30);
    EXPECT_EQ(label->getFontName(), Utils::getFontName());
    EXPECT_EQ(label->getColor(), Color3B(255, 255, 255));
    auto* colour = dynamic_cast<LayerColor*>(panel);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->getColor(), Color3B(0, 0, 0));
    EXPECT_EQ(colour->getOpacity(), 127);
    EXPECT_EQ(panel->getZOrder(), 80);
    EXPECT_EQ(panel->getPosition(), Point(0, 0));
    EXPECT_EQ(panel->getAnchorPoint(), Point(0, 0));
    const Size size = panel->getContentSize();
    EXPECT_EQ(size, Size(label->getContentSize().width + 20, label->getContentSize().height + 20));
    EXPECT_EQ(label->getPosition(), Point(size.width / 2, size.height / 2));
    EXPECT_TRUE(panel->isVisible());

    // The next stage's longer name keeps the panel; a stage without one hides it.
    selectStage(kWorld01, 2);
    game->checkMapCreator();
    EXPECT_EQ(creatorPanel(), panel);
    EXPECT_EQ(label->getString(), "Map by Maximiliana Longname");
    EXPECT_EQ(panel->getContentSize(), size);
    EXPECT_EQ(label->getPosition(), Point(size.width / 2, size.height / 2));
    selectStage(kWorld01, 3);
    game->checkMapCreator();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(childrenTagged(TAG_CREATOR_PANEL).size(), 1u);

    // A test play shows none.
    selectStage(kWorld01, 1);
    testPlay(mapText({{0, R"({"type":2})"}, {29, R"({"type":0})"}}));
    open();
    EXPECT_EQ(creatorPanel(), nullptr);
}

TEST_F(PlayButtonsTest, SpecialWorldCreatorsComeFromTheWorldsList) {
    // special01 given a third stage, past its creators "a" and "b".
    editCatalogue([](Json::Value& root) {
        Json::Value& world = root["special_world.v2"]["data"]["special01"];
        world["reward_clear"].append(3);
        world["reward_share"].append(1);
    });
    ASSERT_EQ(dm->getSpecialWorldInfoByUid("special01")->stage_count, 3);
    ASSERT_EQ(dm->getSpecialWorldInfoByUid("special01")->creator.size(), 2u);
    struct Case {
        int stage;
        const char* shown;
    } cases[] = {{0, "Map by a"}, {1, "Map by b"}, {2, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        selectSpecialStage("special01", c.stage);
        open();
        if (c.shown) {
            ASSERT_NE(creatorLabel(), nullptr);
            EXPECT_EQ(creatorLabel()->getString(), c.shown);
            EXPECT_TRUE(creatorPanel()->isVisible());
        } else {
            EXPECT_TRUE(!creatorPanel() || !creatorPanel()->isVisible());
        }
    }
    selectSpecialStage("special09", 0);  // no such world
    open();
    EXPECT_EQ(creatorPanel(), nullptr);

    // A downloaded text with two conversions is shown as it stands.
    editCatalogue([](Json::Value& root) { root["string"]["en"]["format_map_creator"] = "%s%s"; });
    ASSERT_EQ(dm->getLocalizedString("format_map_creator"), "%s%s");
    selectSpecialStage("special01", 0);
    open();
    ASSERT_NE(creatorLabel(), nullptr);
    EXPECT_EQ(creatorLabel()->getString(), "%s%s");
}

TEST_F(PlayButtonsTest, EditAndExitWaitForTheStageChange) {
    selectStage(kWorld01, 1);
    testPlay(mapText({{0, R"({"type":2})"}, {29, R"({"type":0})"}}));
    GameLayer* game = open();
    dm->setEditingMapData({});
    LayerAccess::stageChangePending(game) = true;
    game->onEdit(nullptr, control::kTouchUpInside);
    frame();
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene);
    EXPECT_TRUE(dm->getEditingMapData().empty());

    // Back to a special world's stage list.
    testsupport::AdBridgeCalls ads;
    selectSpecialStage("special01", 0);
    game = open();
    PauseMenu* pause = PauseMenu::create();
    game->addChild(pause, 100);
    LayerAccess::pauseMenu(game) = pause;
    game->onExitToStage();
    EXPECT_TRUE(ads.called("hideAd(banner)"));
    EXPECT_EQ(pause->getParent(), nullptr);
    EXPECT_EQ(LayerAccess::pauseMenu(game), nullptr);
    frame();
    auto* fade = dynamic_cast<TransitionCrossFade*>(Director::getInstance()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    EXPECT_NE(dynamic_cast<SpecialWorldSelectStageScene*>(fade->getInScene()), nullptr);
}

}  // namespace
