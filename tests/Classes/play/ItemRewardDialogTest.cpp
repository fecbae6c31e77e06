/*
 * Plays the stage that rewards a room object, clears it and checks the popup that hands the object
 * over. The clear opens the popup and holds back the result step, which stores the time, sends the
 * clear event and moves on to the next stage. Closing the popup runs that step, while its room
 * button leaves for the room without it. Where no popup appears, because the object is owned or
 * the layout cannot be read, the result step follows at once. The save chosen before a clear
 * decides whether the object can be recorded as owned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BlockLayer.h"
#include "ClearFlowFixture.h"
#include "DialogDimmedLayer.h"
#include "DialogTouchPriority.h"
#include "GameObject.h"
#include "ItemRewardDialog.h"
#include "MyRoomScene.h"
#include "NoloUtil.h"
#include "QVGameIServiceAPI.h"
#include "SoundManager.h"
#include "Utils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Menu.h"

using namespace engine;
using LayerAccess = GameLayerTestAccess;
using testsupport::JavaSide;

namespace {

// "stage.w1.s8" rewards "sofa1" ("Sofa", shop picture "agit_shop_sofa1.png").
constexpr int kRewardStage = 7;

// Collects the menus below a node, depth first. A menu found is not searched further, so one
// nested in another menu would not be listed. The node must not be null.
std::vector<Menu*> menusIn(Node* node) {
    std::vector<Menu*> out;
    for (Node* child : node->getChildren()) {
        if (auto* menu = dynamic_cast<Menu*>(child))
            out.push_back(menu);
        else
            for (Menu* inner : menusIn(child)) out.push_back(inner);
    }
    return out;
}

}  // namespace

// The reward popup of "stage.w1.s8", with a save that holds room state.
class ItemRewardDialogTest : public ClearFlowTest {
protected:
    // The save is chosen after the base set-up and before a stage is played; a test that needs
    // another save calls useSave again.
    void SetUp() override {
        ClearFlowTest::SetUp();
        useSave("savedata/stage_clear_room.json");
    }
    // Clears the reward stage; the popup, or null.
    ItemRewardDialog* clearRewardStage() {
        // Starts a new attempt each time, so a test can clear the stage twice. The play time is
        // set by hand to give the stored record a known value, 15 seconds.
        GameLayer* game = play(kRewardStage);
        LayerAccess::playTime(game) = 15.f;
        game->saveStageClearInfo(true);
        return dynamic_cast<ItemRewardDialog*>(tagged(TAG_ITEM_REWARD_DIALOG));
    }
    // Searches every playEffect call still on record, so a hit does not tell when the sound was
    // played unless the record was cleared just before.
    static bool playedButton() {
        const std::string file = SoundManager::getFXFileName(FX_BUTTON);
        for (const AudioCall& call : AudioEngine::getInstance()->calls("playEffect"))
            if (call.path == file) return true;
        return false;
    }
};

TEST_F(ItemRewardDialogTest, AnUnownedObjectIsHandedOverInItsPopup) {
    // The upload checked below needs a logged-in player, and the login is only seen after the Java
    // side has been pumped, so both come before the clear.
    QVGameIServiceAPI::sharedInstance()->playerRegisterToRealm("facebook_tumbleroo");
    JavaSide::pump();
    ASSERT_TRUE(QVGameIServiceAPI::sharedInstance()->isLoggedIn());

    ItemRewardDialog* dialog = clearRewardStage();
    ASSERT_NE(dialog, nullptr);
    GameLayer* game = layer();
    EXPECT_EQ(dialog->getZOrder(), 9999);
    EXPECT_EQ(dialog->getPosition(), Point(480, 320));
    EXPECT_EQ(LayerAccess::gameState(game), STATE_DIALOG);
    // Owned at once, and uploaded.
    EXPECT_TRUE(dm->didBuyRoomItem("sofa1"));
    // The key is not checked, only that the value sent names the object. An argument can be
    // absent, so it is tested before it is read.
    bool uploaded = false;
    for (const auto& call : JavaSide::calls("QVGameIServiceAPI.playerSetMetaByKey"))
        if (call.args.size() == 2 && call.args[1] && call.args[1]->find("sofa1") != std::string::npos) uploaded = true;
    EXPECT_TRUE(uploaded);
    // The result step waits for the popup.
    EXPECT_EQ(dm->getSelectedStageIndex(), kRewardStage);
    EXPECT_EQ(stageClearEvents(), 0);

    ASSERT_NE(dialog->mCommentLabel1, nullptr);
    EXPECT_EQ(dialog->mCommentLabel1->getString(), "You got Sofa!");
    EXPECT_EQ(dialog->mTitleLabel->getString(), "New Item");
    EXPECT_EQ(dialog->mBtnTitleLabel->getString(), "My Room");
    SpriteFrame* english = SpriteFrameCache::getInstance()->spriteFrameByName("btn_agit_en.png");
    EXPECT_TRUE(dialog->mAgitIcon->isFrameDisplayed(english)) << "the layout's picture outside Korean";
    SpriteFrame* shop = SpriteFrameCache::getInstance()->spriteFrameByName("agit_shop_sofa1.png");
    ASSERT_NE(shop, nullptr) << "the room sheets are loaded";
    // The object's picture is a direct child of the popup at z-order 2. Counting, rather than
    // stopping at the first match, also catches a picture added twice.
    int pictures = 0;
    for (Node* child : dialog->getChildren())
        if (auto* sprite = dynamic_cast<Sprite*>(child))
            if (sprite->isFrameDisplayed(shop) && child->getZOrder() == 2) ++pictures;
    EXPECT_EQ(pictures, 1);

    // The blocker, the class's priority on every menu, the dimmed area below it.
    ASSERT_NE(dialog->mBlockLayer, nullptr);
    ASSERT_EQ(dialog->mBlockLayer->getChildren().size(), 1u);
    EXPECT_NE(dynamic_cast<BlockLayer*>(dialog->mBlockLayer->getChildren()[0]), nullptr);
    // Read after the popup was made, because making it lowers the counter; the value now is the
    // one its menus should carry.
    const int priority = DialogTouchPriority::of<ItemRewardDialog>().value();
    const std::vector<Menu*> menus = menusIn(dialog);
    ASSERT_FALSE(menus.empty());
    for (Menu* menu : menus)
        EXPECT_EQ(menu->getTouchPriority(), priority);
    Node* area = dialog->getChildByTag(TAG_DIALOG_DIM_AREA);
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->getChildren().size(), 1u);
    auto* dimmed = dynamic_cast<DialogDimmedLayer*>(area->getChildren()[0]);
    ASSERT_NE(dimmed, nullptr);
    // The dimmed area sits one step from the menus' priority, and is sized to the area node that
    // holds it.
    EXPECT_EQ(dimmed->getTouchPriority(), priority + 1);
    EXPECT_EQ(dimmed->getContentSize(), area->getContentSize());

    // A 0.5 s bounce from 0.
    EXPECT_EQ(dialog->getScale(), 0.f);
    // The extra 0.05 s carries the clock past the end of the bounce, so the scale has settled at
    // exactly 1.
    advance(0.55f);
    EXPECT_FLOAT_EQ(dialog->getScale(), 1.f);

    // The background leaves the popup alone.
    background();
    // A popup counts as its own pause: going to the background neither changes the game state nor
    // lays the resume overlay over it.
    frame();
    EXPECT_EQ(LayerAccess::gameState(game), STATE_DIALOG);
    EXPECT_EQ(tagged(TAG_RESUME_OVERLAY), nullptr);
    foreground();

    // Closing it runs the result step: on to the next stage, the time stored.
    AudioEngine::getInstance()->clearCalls();
    // The calls were cleared just above, so the button sound can only come from closing. The popup
    // leaves the scene here, so the dialog pointer is not used after this line.
    dialog->onClose(nullptr);
    EXPECT_TRUE(playedButton());
    EXPECT_EQ(tagged(TAG_ITEM_REWARD_DIALOG), nullptr);
    EXPECT_EQ(dm->getSelectedStageIndex(), kRewardStage + 1);
    EXPECT_EQ(stageClearEvents(), 1);
    EXPECT_FLOAT_EQ(dm->getClearRecord("stage.w1.s8"), 15.f);
}

TEST_F(ItemRewardDialogTest, EachPopupLowersItsClassCounter) {
    // The starting value is read first and compared as a difference, since the counter belongs to
    // the class and need not start at a fixed number.
    const int before = DialogTouchPriority::of<ItemRewardDialog>().value();
    ASSERT_NE(clearRewardStage(), nullptr);
    EXPECT_EQ(DialogTouchPriority::of<ItemRewardDialog>().value(), before - DialogTouchPriority::kStep);
}

TEST_F(ItemRewardDialogTest, InKoreanTheRoomButtonShowsItsIcon) {
    // The language has to be set before the clear, because the icon is checked as soon as the
    // popup is built.
    NoloUtil::setCurrentLanguageCode("ko");
    ItemRewardDialog* dialog = clearRewardStage();
    ASSERT_NE(dialog, nullptr);
    SpriteFrame* korean = SpriteFrameCache::getInstance()->spriteFrameByName("btn_agit.png");
    ASSERT_NE(korean, nullptr);
    EXPECT_TRUE(dialog->mAgitIcon->isFrameDisplayed(korean));
}

TEST_F(ItemRewardDialogTest, TheRoomButtonEndsTheClearFlow) {
    ItemRewardDialog* dialog = clearRewardStage();
    ASSERT_NE(dialog, nullptr);
    dialog->onClick(nullptr);
    EXPECT_TRUE(playedButton());
    // Ownership is checked before time advances, as the room's tutorial then starts from the
    // default room and the object may no longer be there.
    EXPECT_TRUE(dm->didBuyRoomItem("sofa1"));
    // The change of scene takes some time, so the room is only looked for after 0.6 s. The clear
    // itself is kept, but what the result step adds is missing: a record of -1 means no time, no
    // event was sent and the index has not moved.
    advance(0.6f);
    // A first visit to the room is its tutorial, which starts from the
    // default room again.
    EXPECT_NE(dynamic_cast<MyRoomScene*>(Director::getInstance()->getRunningScene()), nullptr);
    EXPECT_TRUE(dm->isClearedStageUid("stage.w1.s8"));
    EXPECT_FLOAT_EQ(dm->getClearRecord("stage.w1.s8"), -1.f) << "no time stored";
    EXPECT_EQ(stageClearEvents(), 0);
    EXPECT_EQ(dm->getSelectedStageIndex(), kRewardStage);
}

TEST_F(ItemRewardDialogTest, TheBackKeyClosesIt) {
    ASSERT_NE(clearRewardStage(), nullptr);
    back();
    // The popup is looked for one frame after the key, and the moved index shows that the key
    // takes the same path as closing.
    frame();
    EXPECT_EQ(tagged(TAG_ITEM_REWARD_DIALOG), nullptr);
    EXPECT_EQ(dm->getSelectedStageIndex(), kRewardStage + 1);
}

TEST_F(ItemRewardDialogTest, AnOwnedObjectOrASkipShowsNoPopup) {
    // Owning the object before the clear is what suppresses the popup, so the index has already
    // moved when the helper returns.
    dm->buyRoomItem("sofa1", false);
    EXPECT_EQ(clearRewardStage(), nullptr);
    EXPECT_EQ(dm->getSelectedStageIndex(), kRewardStage + 1) << "the result step follows";

    // Loads the save afresh so that the object is unowned again. Otherwise the missing popup below
    // would be explained by ownership and not by the skip.
    useSave("savedata/stage_clear_room.json");
    GameLayer* game = play(kRewardStage);
    LayerAccess::skipStage(game) = true;
    game->saveStageClearInfo(false);
    EXPECT_EQ(tagged(TAG_ITEM_REWARD_DIALOG), nullptr);
    EXPECT_FALSE(dm->didBuyRoomItem("sofa1"));
    EXPECT_TRUE(dm->isSkippedStageUid("stage.w1.s8"));
}

TEST_F(ItemRewardDialogTest, WithoutRoomStateTheObjectIsOfferedAgain) {
    // Without room state the purchase leaves no trace, so the popup still opens but the object
    // stays unowned. The second clear therefore offers it again.
    useSave("savedata/stage_clear_no_room.json");
    ItemRewardDialog* dialog = clearRewardStage();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dm->didBuyRoomItem("sofa1"));
    dialog->onClose(nullptr);
    EXPECT_EQ(dm->getSelectedStageIndex(), kRewardStage + 1);
    EXPECT_NE(clearRewardStage(), nullptr);
}

TEST_F(ItemRewardDialogTest, ARewardDialogFileThatYieldsNothingLeadsToTheResultStep) {
    // Puts unreadable content in place of the popup's layout before the clear. The game must then
    // go straight to the result step, since no popup exists whose closing could start it.
    stageFiles.write("ui/ui_dialog_item_reward.ccbi", "not a layout");
    EXPECT_EQ(clearRewardStage(), nullptr);
    EXPECT_EQ(dm->getSelectedStageIndex(), kRewardStage + 1) << "the stage is not frozen";
    EXPECT_FALSE(dm->didBuyRoomItem("sofa1")) << "offered again at the next clear";
    EXPECT_FLOAT_EQ(dm->getClearRecord("stage.w1.s8"), 15.f);
}

TEST_F(ItemRewardDialogTest, TheWorldStaysStillUnderThePopup) {
    // The tile stage: its cannon fires every few seconds.
    GameLayer* game = play(kRewardStage);
    // Lets the stage run first, so that objects are in play when the clear stops them.
    advance(3.f);
    game->saveStageClearInfo(true);
    ASSERT_NE(tagged(TAG_ITEM_REWARD_DIALOG), nullptr);
    std::vector<Point> before;
    for (GameObject* o : objects()) before.push_back(o->getPosition());
    advance(5.f);
    std::vector<Point> after;
    for (GameObject* o : objects()) after.push_back(o->getPosition());
    // Comparing the whole lists covers both cases: a moved object changes a point, and a new
    // bullet changes the length.
    EXPECT_EQ(after, before) << "no object moved and no bullet was added";
}

TEST_F(ItemRewardDialogTest, TheLayoutBindsEveryMember) {
    // Reads the layout directly, without a clear, so a member left unbound is reported by itself
    // and not as a failure of the clear flow.
    open();
    auto* dialog = dynamic_cast<ItemRewardDialog*>(Utils::readNodeFromLayoutFile("ui/ui_dialog_item_reward.ccbi", 0, 0));
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->mBlockLayer, nullptr);
    EXPECT_NE(dialog->mTitleLabel, nullptr);
    EXPECT_NE(dialog->mCommentLabel1, nullptr);
    EXPECT_NE(dialog->mBtnTitleLabel, nullptr);
    EXPECT_NE(dialog->mAgitIcon, nullptr);
    Node* area = dialog->getChildByTag(TAG_DIALOG_DIM_AREA);
    ASSERT_NE(area, nullptr);
    // The dimmed layer takes its size from this area, so a width of 0 would leave nothing dimmed.
    EXPECT_GT(area->getContentSize().width, 0.f);
}
