/*
 * Tests what a player can press during play, namely the chat button, the back key, edit and exit,
 * and also the panel that names a map's creator. The chat cases press onBtnChat and then answer
 * through the layer's delegate interfaces, as the dialogs would. They check the layer's state, its
 * touch flag and the dialogs held by QVChatManager. That manager is reached through static calls
 * and keeps its user data outside the layer, so several cases set the name, identifier or chatOn
 * before they press. The creator cases edit the catalogue first, then select a stage and open it.
 */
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
#include "support/ChatTestHost.h"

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
        // Drops the Java calls and sounds made while the stage opened, so the counts in the tests
        // start at the first press.
        JavaSide::clearCalls();
        clearPlayed();
        return game;
    }
    void expectChatSettings(const std::string& domain) const {
        // The settings and the grade go to the manager before the window is asked for.
        const QVChatManager::ChatSettings& settings = QVChatManager::GetChatSettings();
        EXPECT_EQ(settings.domain, domain);
        EXPECT_EQ(settings.maxChannel, dm->getMaxChannel());
        EXPECT_EQ(settings.maxUser, dm->getMaxUser());
        EXPECT_DOUBLE_EQ(settings.fadeTime, dm->messageFadeTime());
    }
    // Searches below the layer recursively, because the label is a child of the creator panel and
    // not of the layer.
    LabelTTF* creatorLabel() const {
        return dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(layer(), TAG_CREATOR_LABEL));
    }
    // How often the save data was stored since the Java calls were cleared.
    static int userDataStores() {
        int n = 0;
        // The same Java call stores other keys too, so only those whose first argument is
        // "userdata" count. The empty check comes first to keep args[0] in range, and the true or
        // false result adds 1 or 0.
        for (const auto& call : JavaSide::calls("QVGameProperty.setString"))
            n += !call.args.empty() && call.args[0] == std::optional<std::string>("userdata");
        return n;
    }
    // Null both when there is no layer and when the layer has no panel; a hidden panel is still
    // returned.
    Node* creatorPanel() const { return layer() ? layer()->getChildByTag(TAG_CREATOR_PANEL) : nullptr; }
};

TEST_F(PlayButtonsTest, ChatOffTellsThePlayerAndDoesNothingElse) {
    GameLayer* game = openPlain();
    QVChatManager::GetUserInfo().chatOn = false;
    game->onBtnChat(nullptr);
    auto boxes = JavaSide::calls("QVGameMsgBox.showMsgBox");
    ASSERT_EQ(boxes.size(), 1u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].args[0], "Notice");
    EXPECT_EQ(boxes[0].args[1], "Chat is not available right now.");
    EXPECT_EQ(boxes[0].args[3], "0");
    auto buttons = JavaSide::calls("QVGameMsgBox.addBtn");
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0].args[0], "OK");
    // The refusal must leave play as it was: no dialog, no sound, no state change and touch still
    // on. Nothing reports back when the box closes, so nothing could restore them.
    EXPECT_FALSE(chatUp());
    EXPECT_EQ(game->getChildByTag(QVChatManager::GetNickNameDialogTag()), nullptr);
    EXPECT_EQ(playedCount(FX_BUTTON), 0);
    EXPECT_EQ(LayerAccess::gameState(game), STATE_PLAYING);
    EXPECT_TRUE(game->isTouchEnabled());
    // The box's answer has no one to go to.
    JavaSide::pump();
    EXPECT_EQ(LayerAccess::gameState(game), STATE_PLAYING);
}

TEST_F(PlayButtonsTest, ChatOnOpensTheNickNameDialogThenTheWindow) {
    // The language decides the chat domain: "ko" gives "korea", and "en" gives "others".
    for (const char* language : {"en", "ko"}) {
        SCOPED_TRACE(language);
        NoloUtil::setCurrentLanguageCode(language);
        QVChatManager::UpdateUserName("");
        // With the identifier at zero the button asks for a nick name before it opens the window.
        QVChatManager::GetUserInfo().identifier = 0;
        GameLayer* game = openPlain();
        // The sheet is unloaded first, so finding it loaded after the press shows that the button
        // loads it itself.
        SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("ccbResources/uiChat.plist");
        ASSERT_FALSE(SpriteFrameCache::getInstance()->isSheetLoaded("ccbResources/uiChat.plist"));
        game->onBtnChat(nullptr);
        EXPECT_TRUE(SpriteFrameCache::getInstance()->isSheetLoaded("ccbResources/uiChat.plist"));
        EXPECT_EQ(playedCount(FX_BUTTON), 1);
        expectChatSettings(std::string(language) == "ko" ? "korea" : "others");
        EXPECT_EQ(QVChatManager::GetUserInfo().grade, dm->getUserGrade());
        EXPECT_EQ(QVChatManager::GetUserInfo().avatar, static_cast<std::uint32_t>(dm->getUserSelectedCostume()));
        // No nick name yet: the dialog, in the middle of the 960-point layer.
        Node* nick = game->getChildByTag(QVChatManager::GetNickNameDialogTag());
        ASSERT_NE(nick, nullptr);
        EXPECT_EQ(nick, QVChatManager::GetNickNameDialog());
        EXPECT_EQ(nick->getPosition(), Point(480, 320));
        // While a dialog is up the layer takes no touches and its state leaves playing; both have
        // to come back when it closes.
        EXPECT_FALSE(game->isTouchEnabled());
        EXPECT_EQ(LayerAccess::gameState(game), STATE_DIALOG);
        EXPECT_TRUE(JavaSide::calls("QVGameMsgBox.showMsgBox").empty());
        // Its close hands play back.
        static_cast<DialogNickNameDelegate*>(game)->onDialogClose(nick);
        EXPECT_EQ(QVChatManager::GetNickNameDialog(), nullptr);
        EXPECT_TRUE(game->isTouchEnabled());
        EXPECT_EQ(LayerAccess::gameState(game), STATE_PLAYING);

        // With a name the window comes, 20 points below the top.
        QVChatManager::UpdateUserName("Kim");
        game->onBtnChat(nullptr);
        ChatDialog* window = QVChatManager::GetChatDialog();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(game->getChildByTag(QVChatManager::GetChatDialogTag()), window);
        // The nick-name dialog's centre at 320 is half the layer's height of 640, so 20 points
        // below the top is 620.
        EXPECT_EQ(window->getPosition(), Point(480, 620));
        EXPECT_EQ(window->GetHost(), static_cast<ChatDialogDelegate*>(game));
        EXPECT_FALSE(game->isTouchEnabled());
        // The play screen asks only while no window is up.
        clearPlayed();
        game->onBtnChat(nullptr);
        EXPECT_EQ(QVChatManager::GetChatDialog(), window);
        EXPECT_EQ(playedCount(FX_BUTTON), 0);
    }
}

TEST_F(PlayButtonsTest, ChatAsksNothingOutsidePlay) {
    GameLayer* game = openPlain();
    // In these states the press is dropped silently: no window, no dialog and, as checked at the
    // end, no message box either.
    for (GameState state : {STATE_PAUSED, STATE_DIALOG, STATE_TUTORIAL, STATE_TEXTBOX, STATE_BACKGROUND}) {
        LayerAccess::gameState(game) = state;
        game->onBtnChat(nullptr);
        EXPECT_FALSE(chatUp()) << state;
    }
    // Back to playing, so that only the pending stage change can stop the next press.
    LayerAccess::gameState(game) = STATE_PLAYING;
    LayerAccess::stageChangePending(game) = true;
    game->onBtnChat(nullptr);
    EXPECT_FALSE(chatUp()) << "during a stage change";
    EXPECT_TRUE(JavaSide::calls("QVGameMsgBox.showMsgBox").empty());
}

TEST_F(PlayButtonsTest, TheChatsAnswersHandPlayBack) {
    GameLayer* game = openPlain();
    // The window's close: it goes and play comes back.
    QVChatManager::UpdateUserName("Kim");
    game->onBtnChat(nullptr);
    // Holds a reference of its own, so the window outlives its removal and its parent can still be
    // checked afterwards.
    Ref<ChatDialog> window(QVChatManager::GetChatDialog());
    ASSERT_NE(window.get(), nullptr);
    // The layer answers both chat dialogs, and the cast names the interface this close comes
    // through.
    static_cast<ChatDialogDelegate*>(game)->onDialogClose(window);
    EXPECT_EQ(QVChatManager::GetChatDialog(), nullptr);
    EXPECT_EQ(window->getParent(), nullptr);
    EXPECT_EQ(LayerAccess::gameState(game), STATE_PLAYING);
    EXPECT_TRUE(game->isTouchEnabled());

    // The nick-name dialog's OK: saved, forgotten, removed, and the button
    // again, which now opens the window.
    QVChatManager::GetUserInfo().identifier = 0;
    // The name is still "Kim" here; the zeroed identifier alone brings the nick-name dialog back.
    game->onBtnChat(nullptr);
    Ref<DialogNickName> nick(QVChatManager::GetNickNameDialog());
    ASSERT_NE(nick.get(), nullptr);
    // The name is set before the OK arrives. The OK presses the chat button again, and with the
    // user named that second press opens the window instead of the same dialog.
    QVChatManager::UpdateUserName("Kim");
    // Cleared here so that the one store counted below is the one made by the OK.
    JavaSide::clearCalls();
    static_cast<DialogNickNameDelegate*>(game)->onDialogClicked(nick, 0);
    EXPECT_EQ(nick->getParent(), nullptr);
    EXPECT_EQ(QVChatManager::GetNickNameDialog(), nullptr);
    EXPECT_EQ(userDataStores(), 1) << "saved";
    ASSERT_NE(QVChatManager::GetChatDialog(), nullptr);
    // The state is dialog again, not playing, because the window has already replaced the
    // nick-name dialog.
    EXPECT_EQ(LayerAccess::gameState(game), STATE_DIALOG);
    EXPECT_FALSE(game->isTouchEnabled());
    // Takes the window down, so the chatUp() checks in the loop below are not met by this one.
    QVChatManager::HideChatDialog();

    // Anything else is only removed.
    for (bool click : {false, true}) {
        // A plain node that the chat manager does not know, put up with state and touch set by
        // hand as if a dialog were open.
        Node* dialog = Node::create();
        game->addChild(dialog, 99, 77);
        LayerAccess::gameState(game) = STATE_DIALOG;
        game->setTouchEnabled(false);
        JavaSide::clearCalls();
        if (click)
            static_cast<DialogNickNameDelegate*>(game)->onDialogClicked(dialog, 1);
        else
            static_cast<ChatDialogDelegate*>(game)->onDialogClose(dialog);
        EXPECT_EQ(dialog->getParent(), nullptr);
        // A close sets the state back to playing, while a click with button 1 leaves it alone.
        // Neither turns touch back on, saves anything or opens the chat.
        EXPECT_EQ(LayerAccess::gameState(game), click ? STATE_DIALOG : STATE_PLAYING);
        EXPECT_FALSE(game->isTouchEnabled());
        EXPECT_EQ(userDataStores(), 0);
        EXPECT_FALSE(chatUp());
    }
}

TEST_F(PlayButtonsTest, TheBackKeyAsksTheChatFirst) {
    GameLayer* game = openPlain();
    // Nothing up: the layer pauses.
    back();
    // With no dialog up, one press of back leaves play and a second one returns to it.
    EXPECT_EQ(LayerAccess::gameState(game), STATE_BACKGROUND);
    back();
    ASSERT_EQ(LayerAccess::gameState(game), STATE_PLAYING);

    // The nick-name dialog takes the key and closes.
    game->onBtnChat(nullptr);
    ASSERT_NE(QVChatManager::GetNickNameDialog(), nullptr);
    // The dialog uses up the key. If the layer handled it as well, the state would end at
    // background instead of playing.
    back();
    EXPECT_EQ(QVChatManager::GetNickNameDialog(), nullptr);
    EXPECT_EQ(game->getChildByTag(QVChatManager::GetNickNameDialogTag()), nullptr);
    EXPECT_EQ(LayerAccess::gameState(game), STATE_PLAYING);
    EXPECT_TRUE(game->isTouchEnabled());
}

TEST_F(PlayButtonsTest, UserMadeMapsNameTheirCreator) {
    // The uids count from one and the indexes from zero: s2 is index 1 and s3 is index 2. Index 3
    // gets no creator here, which the hiding check further down relies on.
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
    // The label lives inside the panel, so hiding the panel hides the name with it.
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
    // The panel is the label plus 20 points in each direction. With the label centred, that leaves
    // a margin of 10 on every side.
    EXPECT_EQ(size, Size(label->getContentSize().width + 20, label->getContentSize().height + 20));
    EXPECT_EQ(label->getPosition(), Point(size.width / 2, size.height / 2));
    EXPECT_TRUE(panel->isVisible());

    // The next stage's longer name keeps the panel; a stage without one hides it.
    selectStage(kWorld01, 2);
    // Called directly on the open layer, not by opening the stage anew, so the panel already there
    // has to be reused.
    game->checkMapCreator();
    EXPECT_EQ(creatorPanel(), panel);
    EXPECT_EQ(label->getString(), "Map by Maximiliana Longname");
    EXPECT_EQ(panel->getContentSize(), size);
    EXPECT_EQ(label->getPosition(), Point(size.width / 2, size.height / 2));
    selectStage(kWorld01, 3);
    game->checkMapCreator();
    EXPECT_FALSE(panel->isVisible());
    // The panel was hidden, not removed, and the repeated calls added no second one.
    EXPECT_EQ(childrenTagged(TAG_CREATOR_PANEL).size(), 1u);

    // A test play shows none.
    selectStage(kWorld01, 1);
    // The selected stage does have a creator, "Mia", so the missing panel can only come from the
    // test play.
    testPlay(mapText({{0, R"({"type":2})"}, {29, R"({"type":0})"}}));
    open();
    EXPECT_EQ(creatorPanel(), nullptr);
}

TEST_F(PlayButtonsTest, SpecialWorldCreatorsComeFromTheWorldsList) {
    // special01 given a third stage, past its creators "a" and "b".
    editCatalogue([](Json::Value& root) {
        // One more entry in each reward list raises the stage count to 3, while the creator list
        // keeps two names. The two checks below confirm this before the cases rely on it.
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
    // Stage indexes 0 and 1 have a name in the list. Index 2 lies past its end and must show
    // nothing instead of reading beyond it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        selectSpecialStage("special01", c.stage);
        open();
        if (c.shown) {
            ASSERT_NE(creatorLabel(), nullptr);
            EXPECT_EQ(creatorLabel()->getString(), c.shown);
            EXPECT_TRUE(creatorPanel()->isVisible());
        } else {
            // No panel at all and a hidden one both count as showing nothing.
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
    // Formatting this text with a single name would make the second %s read an argument that was
    // never passed, so the text has to stay as it is.
    EXPECT_EQ(creatorLabel()->getString(), "%s%s");
}

TEST_F(PlayButtonsTest, EditAndExitWaitForTheStageChange) {
    selectStage(kWorld01, 1);
    testPlay(mapText({{0, R"({"type":2})"}, {29, R"({"type":0})"}}));
    GameLayer* game = open();
    // Emptied first, so that anything onEdit stored despite the pending change would show.
    dm->setEditingMapData({});
    LayerAccess::stageChangePending(game) = true;
    game->onEdit(nullptr, control::kTouchUpInside);
    // One frame is stepped so that a scene change, had one been asked for, would have taken effect
    // before the check.
    frame();
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene);
    EXPECT_TRUE(dm->getEditingMapData().empty());

    // Back to a special world's stage list.
    testsupport::AdBridgeCalls ads;
    selectSpecialStage("special01", 0);
    game = open();
    // The menu is built and attached by hand instead of through a pause, so the exit has one to
    // remove and a pointer to clear.
    PauseMenu* pause = PauseMenu::create();
    game->addChild(pause, 100);
    LayerAccess::pauseMenu(game) = pause;
    game->onExitToStage();
    EXPECT_TRUE(ads.called("hideAd(banner)"));
    EXPECT_EQ(pause->getParent(), nullptr);
    EXPECT_EQ(LayerAccess::pauseMenu(game), nullptr);
    // The new scene takes over on the next frame, so the running scene is read only after it.
    frame();
    auto* fade = dynamic_cast<TransitionCrossFade*>(Director::getInstance()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    // During the fade the running scene is the transition itself; the stage list is the scene it
    // brings in.
    EXPECT_NE(dynamic_cast<SpecialWorldSelectStageScene*>(fade->getInScene()), nullptr);
}

}  // namespace
