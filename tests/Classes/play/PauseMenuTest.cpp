/*
 * Tests the pause menu over a running stage and the item row it lists. Most cases open a stage
 * with play(), pause it with pause(), which returns the menu or null, and tap rows by item uid.
 * They then leave through onResume, which charges for the selection, or through the back key,
 * which does not. The outcome is read from the balance in dm, the layer's item bits and the menu's
 * label. Cases that reopen the menu on the same stage first let 0.2 s pass, because pausing works
 * only while the stage is playing.
 */
#include <gtest/gtest.h>

#include "CashItemCell.h"
#include "StageItemsFixture.h"
#include "TNKManager.h"
#include "Tutorial.h"
#include "Utils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/LabelTTF.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Alert.h"
#include "NoloUtil.h"
#include "support/TouchInjector.h"
#include "support/jvm/AdBridgeCalls.h"
#include "engine/platform/Application.h"

using namespace engine;
using testsupport::JavaSide;

namespace {

// World index that play() takes for the hell case; it is also left selected before a special stage
// to show that the hell prices do not follow it.
constexpr int kHell01 = 6;

std::string diamondLabel(PauseMenu* menu) {
    auto* label = dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(menu, TAG_PAUSE_DIAMOND_LABEL));
    return label ? label->getString() : "<none>";
}

// Looks by type through the menu's direct children only; null means no tutorial is up.
Tutorial* tutorialOf(PauseMenu* menu) {
    for (Node* child : menu->getChildren())
        if (auto* t = dynamic_cast<Tutorial*>(child)) return t;
    return nullptr;
}

}  // namespace

class PauseMenuTest : public StageItemsTest {};

TEST_F(PauseMenuTest, PauseStopsTheStageAndOpensTheMenu) {
    GameLayer* game = play(0, 4);
    setDiamonds(123);
    testsupport::AdBridgeCalls ads;
    // Sounds played while the stage opened are dropped, so the count of one below belongs to the
    // pause alone.
    AudioEngine::getInstance()->clearCalls();
    PauseMenu* menu = pause(game);
    EXPECT_EQ(playedFX(FX_BUTTON), 1);
    EXPECT_TRUE(ads.called("hideAd(banner)")) << "the banner goes";
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getParent(), game);
    EXPECT_EQ(menu->getZOrder(), 99);
    EXPECT_EQ(menu->getPosition(), Point(480, 320));
    EXPECT_EQ(GameLayerTestAccess::gameState(game), STATE_PAUSED);
    EXPECT_EQ(diamondLabel(menu), "123");
    // Stage index 4 counts from zero and is uid stage.w1.s5. The number shown is the catalogue's
    // order index, not one cut out of the uid.
    EXPECT_EQ(PauseMenuTestAccess::stage(menu)->getString(),
              dm->getLocalizedString("world01") + "-" + std::to_string(dm->getStageOrderIndex("stage.w1.s5")));
    EXPECT_EQ(PauseMenuTestAccess::title(menu)->getString(), dm->getLocalizedString("title_item_shop"));
    // The world stands still while the menu is up.
    const Point at = GameLayerTestAccess::ball(game)->getPosition();
    frames(30);
    EXPECT_EQ(GameLayerTestAccess::ball(game)->getPosition(), at);

    // A second press while paused changes nothing.
    game->onPause(nullptr);
    EXPECT_EQ(GameLayerTestAccess::pauseMenu(game), menu);

    // The back key resumes with what was taken, charging nothing.
    touchItem(menu, "item1");
    back();
    EXPECT_EQ(GameLayerTestAccess::pauseMenu(game), nullptr);
    EXPECT_EQ(GameLayerTestAccess::itemState(game), 0);
    EXPECT_EQ(dm->getUserDiamond(), 123);
    // The menu pointer is cleared at once, but the state gets 0.2 s to return to playing. A case
    // that pauses again has to wait as well, or its pause would be refused.
    advance(0.2f);
    EXPECT_EQ(GameLayerTestAccess::gameState(game), STATE_PLAYING);
}

TEST_F(PauseMenuTest, PauseActsOnlyWhilePlaying) {
    GameLayer* game = play(0, 4);
    GameLayerTestAccess::stageChangePending(game) = true;
    EXPECT_EQ(pause(game), nullptr);
    // Lowered again so that the second refusal can only come from the dialog state; the first came
    // from the flag while the state was still playing.
    GameLayerTestAccess::stageChangePending(game) = false;
    GameLayerTestAccess::gameState(game) = STATE_DIALOG;
    EXPECT_EQ(pause(game), nullptr);
}

TEST_F(PauseMenuTest, AMissingMenuFileLeavesTheStageRunning) {
    GameLayer* game = play(0, 4);
    // Overwritten after the stage has opened, so only loading the menu fails. The state has to
    // stay at playing, since a paused stage with no menu would leave nothing to resume from.
    stageFiles.write("ui/ui_pause_menu.ccbi", "not a layout");
    EXPECT_EQ(pause(game), nullptr);
    EXPECT_EQ(GameLayerTestAccess::gameState(game), STATE_PLAYING);
}

TEST_F(PauseMenuTest, SelectingChargesTheSelectionAndAnUnaffordableItemOpensTheShop) {
    GameLayer* game = play(0, 4);
    setDiamonds(100);
    PauseMenu* menu = pause(game);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(uids(menu), (std::vector<std::string>{"item1", "item2", "item3", "item4", "item5"}));
    // item1 costs 30 and item2 costs 50, so the label falls from 100 to 20. It shows what would
    // remain; the stored balance is charged on resume.
    touchItem(menu, "item1");
    touchItem(menu, "item2");
    EXPECT_EQ(diamondLabel(menu), "20");
    EXPECT_TRUE(itemRow(menu, 0)->getCheckImage()->isVisible());
    // item3 costs 40 and only 20 is left. The tap therefore does not join the selection but turns
    // the menu to its shop view, as the title shows.
    touchItem(menu, "item3");
    EXPECT_TRUE(PauseMenuTestAccess::shop(menu));
    EXPECT_EQ(PauseMenuTestAccess::title(menu)->getString(), dm->getLocalizedString("title_diamond_shop"));
    // One button does both jobs: it opens the shop from the item list and leads back to the list
    // from the shop.
    menu->onBuyCloseBtn(nullptr);
    EXPECT_FALSE(PauseMenuTestAccess::shop(menu));
    // Deselecting gives the price back.
    touchItem(menu, "item1");
    EXPECT_EQ(diamondLabel(menu), "50");
    // Selected again, so the resume takes both items: 100 - 30 - 50 = 20, and the item state
    // carries one bit for each of them. The refused item3 leaves no bit.
    touchItem(menu, "item1");
    menu->onResume(nullptr);
    EXPECT_EQ(dm->getUserDiamond(), 20);
    EXPECT_EQ(GameLayerTestAccess::itemState(game), ITEM_SKIP_STAGE | ITEM_INFINITE_DOUBLE_JUMP);
}

TEST_F(PauseMenuTest, FreeItemsComeFirstInReverseCatalogueOrder) {
    struct Case {
        int stage;
        std::vector<std::string> order;
    };
    // On both stages item4 moves to the front and the others keep their order 1, 2, 3, 5. Stage
    // index 4, used by most other cases, lists plain 1 to 5.
    for (const Case& c : {Case{1, {"item4", "item1", "item2", "item3", "item5"}},
                          Case{5, {"item4", "item1", "item2", "item3", "item5"}}}) {
        GameLayer* game = play(0, c.stage);
        PauseMenu* menu = pause(game);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(uids(menu), c.order) << c.stage;
        // Closes this menu before the next round opens a stage of its own.
        back();
    }
}

TEST_F(PauseMenuTest, AFreeItemCostsNothingAndIsStillHandedOver) {
    GameLayer* game = play(0, 1);
    // Too little for item4 at its normal price, so a price left on the row by mistake would keep
    // the item from being taken.
    setDiamonds(5);
    PauseMenu* menu = pause(game);
    ASSERT_NE(menu, nullptr);
    GameItemCell* row = itemRow(menu, 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getItemCostLabel()->getString(), dm->getLocalizedString("free"));
    // The free text is animated. A priced row has no running action on this label, which the row's
    // own test checks.
    EXPECT_GT(row->getItemCostLabel()->numberOfRunningActions(), 0u);
    touchItem(menu, "item4");
    menu->onResume(nullptr);
    EXPECT_EQ(dm->getUserDiamond(), 5);
    // The item bit is set although the balance did not move, so handing over an item must not
    // depend on a charge above zero.
    EXPECT_EQ(GameLayerTestAccess::itemState(game), ITEM_REMOVE_ENEMY);
}

TEST_F(PauseMenuTest, AHellStageTriplesPricesAndBlocksTheSkip) {
    GameLayer* game = play(kHell01, 0);
    setDiamonds(1000);
    PauseMenu* menu = pause(game);
    ASSERT_NE(menu, nullptr);
    // The granted "item2" stands first; the mark stays with the skip.
    EXPECT_EQ(uids(menu), (std::vector<std::string>{"item2", "item1", "item3", "item4", "item5"}));
    EXPECT_FALSE(itemRow(menu, 0)->getChildByTag(TAG_HELL_ITEM_MARK)->isVisible());
    EXPECT_TRUE(itemRow(menu, 1)->getChildByTag(TAG_HELL_ITEM_MARK)->isVisible());
    EXPECT_EQ(itemRow(menu, 0)->getItemCostLabel()->getString(), dm->getLocalizedString("free"));
    // Row 2 is item3, which costs 40 on a normal stage: 3 x 40 = 120.
    EXPECT_EQ(itemRow(menu, 2)->getItemCostLabel()->getString(), "120");
    // Earlier alerts are dropped so that the single one expected below comes from this tap.
    Alert::clear();
    touchItem(menu, "item1");
    ASSERT_EQ(Alert::shown().size(), 1u);
    EXPECT_EQ(Alert::shown()[0].message, dm->getLocalizedString("unavailable_hell_mode"));
    EXPECT_EQ(Alert::shown()[0].title, dm->getLocalizedString("notice"));
    // The refused skip must not stay selected, or its price would also be taken off the label.
    // With only item3 chosen, the label reads 1000 - 120 = 880.
    EXPECT_TRUE(PauseMenuTestAccess::selected(menu).empty());
    touchItem(menu, "item3");
    EXPECT_EQ(diamondLabel(menu), "880");
}

TEST_F(PauseMenuTest, ASpecialStageAfterAHellWorldHasNormalPrices) {
    GameLayer* hell = play(kHell01, 0);
    back();
    (void)hell;
    // The file name counts stages from one while the selection counts from zero: index 0 of
    // special01 goes with special01_1, and the menu shows "Special-1".
    writeStageFile("special01_1", stageText());
    selectSpecialStage("special01", 0);
    // The selected world still points at the hell index while a special stage is played. Prices
    // must follow the stage, so item1 costs 30 and not 90, and its row has no hell mark.
    dm->setSelectedWorldIndex(kHell01);
    GameLayer* game = run();
    PauseMenu* menu = pause(game);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(PauseMenuTestAccess::stage(menu)->getString(), "Special-1");
    EXPECT_EQ(itemRow(menu, 0)->getItemCostLabel()->getString(), "30");
    EXPECT_FALSE(itemRow(menu, 0)->getChildByTag(TAG_HELL_ITEM_MARK)->isVisible());
    back();
    advance(0.2f);

    // In Korean the world's Korean name; a missing record shows its uid.
    NoloUtil::setCurrentLanguageCode("ko");
    // Reopening the menu is enough to pick up the new language; the stage itself is not opened
    // again.
    menu = pause(game);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(PauseMenuTestAccess::stage(menu)->getString(), "스페셜-1");
    back();
    advance(0.2f);
    // Only the selected id changes, under a stage that is already loaded. The name lookup then
    // finds no record and the uid takes its place before the stage number.
    dm->setSelectedSpecialWorldId("nowhere");
    menu = pause(game);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(PauseMenuTestAccess::stage(menu)->getString(), "nowhere-1");
}

TEST_F(PauseMenuTest, TakenItemsStaySelectedAndFloatReplacesDoubleJumps) {
    GameLayer* game = play(0, 4);
    setDiamonds(200);
    PauseMenu* menu = pause(game);
    touchItem(menu, "item2");
    menu->onResume(nullptr);
    ASSERT_EQ(dm->getUserDiamond(), 150);
    advance(0.2f);

    menu = pause(game);
    ASSERT_NE(menu, nullptr);
    // item2 was paid for on the first resume (200 - 50 = 150). It comes back selected, but its
    // price is not taken off the label a second time.
    EXPECT_EQ(PauseMenuTestAccess::selected(menu), (std::set<std::string>{"item2"}));
    EXPECT_EQ(diamondLabel(menu), "150");
    touchItem(menu, "item2");
    EXPECT_EQ(PauseMenuTestAccess::selected(menu), (std::set<std::string>{"item2"})) << "taken: not deselected";
    // item3 and item2 exclude each other. Choosing item3 pushes out even the taken item2, and
    // deselecting item3 brings item2 back, because it has already been paid for.
    touchItem(menu, "item3");
    EXPECT_EQ(PauseMenuTestAccess::selected(menu), (std::set<std::string>{"item3"}));
    touchItem(menu, "item3");
    EXPECT_EQ(PauseMenuTestAccess::selected(menu), (std::set<std::string>{"item2"}));
    // Chosen once more for the resume, which charges item3 alone: 150 - 40 = 110. Nothing is
    // refunded for item2, and its bit is gone from the item state.
    touchItem(menu, "item3");
    menu->onResume(nullptr);
    EXPECT_EQ(dm->getUserDiamond(), 110);
    EXPECT_EQ(GameLayerTestAccess::itemState(game), ITEM_RAINBOW);
    advance(0.2f);
    // The ball has to follow the item bits: it gains floating and loses the endless double jump it
    // had from the first resume.
    EXPECT_TRUE(GameLayerTestAccess::ball(game)->isFloating());
    EXPECT_FALSE(GameLayerTestAccess::ball(game)->hasInfiniteDoubleJump());
}

TEST_F(PauseMenuTest, TestPlayMakesEveryItemFree) {
    testPlay(stageText());
    GameLayer* game = run();
    PauseMenu* menu = pause(game);
    ASSERT_NE(menu, nullptr);
    // Checks all five rows by position, so the result does not depend on how free items are
    // sorted.
    for (unsigned i = 0; i < 5; ++i)
        EXPECT_EQ(itemRow(menu, i)->getItemCostLabel()->getString(), dm->getLocalizedString("free")) << i;
}

TEST_F(PauseMenuTest, TheShopButtonRefusesAboveTheLimit) {
    struct Case {
        int diamonds;
        bool opens;
    };
    // The limit is inclusive: 15000 still opens the shop and 15001 is the first balance refused.
    for (const Case& c : {Case{15000, true}, Case{15001, false}}) {
        GameLayer* game = play(0, 4);
        setDiamonds(c.diamonds);
        PauseMenu* menu = pause(game);
        ASSERT_NE(menu, nullptr);
        JavaSide::clearCalls();
        menu->onBuyCloseBtn(nullptr);
        EXPECT_EQ(PauseMenuTestAccess::shop(menu), c.opens) << c.diamonds;
        // This refusal goes out through the Java message box, unlike the hell notice, which is an
        // Alert. The calls were cleared just before the press, so the count covers this press
        // only.
        const auto boxes = JavaSide::calls("QVGameMsgBox.showMsgBox");
        // Has to stop the test on a mismatch, because boxes[0] is read below.
        ASSERT_EQ(boxes.size(), c.opens ? 0u : 1u) << c.diamonds;
        if (!c.opens) {
            EXPECT_EQ(boxes[0].args[0].value_or(""), dm->getLocalizedString("notice"));
            EXPECT_EQ(boxes[0].args[1].value_or(""), dm->getLocalizedString("msg_cannot_enter_shop"));
        }
        back();
    }
}

TEST_F(PauseMenuTest, TheShopViewUsesTheSharedRowsAndOpensTheOfferWall) {
    GameLayer* game = play(0, 4);
    setDiamonds(100);
    PauseMenu* menu = pause(game);
    // Both items stay selected through the shop visit: 30 + 50 = 80 is reserved, which leaves 20
    // on the label.
    touchItem(menu, "item1");
    touchItem(menu, "item2");
    menu->onBuyCloseBtn(nullptr);
    ASSERT_TRUE(PauseMenuTestAccess::shop(menu));
    TableCell* first = PauseMenuTestAccess::table(menu)->cellAtIndex(0);
    ASSERT_NE(first, nullptr);
    // The shared row sits inside the table cell and is found by its tag; the cell itself is only a
    // container.
    auto* row = dynamic_cast<CashItemCell*>(first->getChildByTag(TAG_CASH_ITEM_CELL));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getPosition(), Point(92, 205));
    EXPECT_FALSE(row->getItemQuantityLabel()->isVisible()) << "the free-diamond row has no number";

    JavaSide::clearCalls();
    // Tapping the free row makes the menu the manager's delegate, then asks for the points and
    // shows the list. The loop below keeps just these two calls, so other Java calls may come
    // between them but their order is fixed.
    touchRow(menu, 0);
    EXPECT_EQ(TNKManager::sharedManager()->delegate, static_cast<TNKDelegate*>(menu));
    std::vector<std::string> names;
    for (const auto& call : JavaSide::calls())
        if (call.name == "GameActivity.queryPoints" || call.name == "GameActivity.showAdList")
            names.push_back(call.name);
    EXPECT_EQ(names, (std::vector<std::string>{"GameActivity.queryPoints", "GameActivity.showAdList"}));
    EXPECT_TRUE(PauseMenuTestAccess::shop(menu));

    // Diamonds granted in the shop view show 0.5 s later and are not charged.
    TNKManager::sharedManager()->onTnkPurchaseItem(50);
    // At 0.3 s the delayed refresh has not run and the label still reads 20. At 0.6 s it has: 100
    // + 50 granted - 80 selected = 70.
    advance(0.3f);
    EXPECT_EQ(diamondLabel(menu), "20");
    advance(0.3f);
    EXPECT_EQ(diamondLabel(menu), "70");
    menu->onBuyCloseBtn(nullptr);
    menu->onResume(nullptr);
    // The resume charges the 80 for the two items against the raised balance of 150, so the grant
    // is neither lost nor counted twice.
    EXPECT_EQ(dm->getUserDiamond(), 70);

    // A grant after the menu has gone reaches nothing.
    EXPECT_EQ(TNKManager::sharedManager()->delegate, nullptr);
    TNKManager::sharedManager()->onTnkPurchaseItem(10);
    advance(0.6f);
}

TEST_F(PauseMenuTest, ACostAboveTheBalanceKeepsTheTakenItems) {
    GameLayer* game = play(0, 4);
    setDiamonds(100);
    PauseMenu* menu = pause(game);
    touchItem(menu, "item2");
    menu->onResume(nullptr);
    advance(0.2f);
    menu = pause(game);
    touchItem(menu, "item4");
    // Spends diamonds behind the open menu. item4 was affordable at 50 when it was tapped, but
    // only 10 is left at the resume. The new item is then dropped without a charge, while item2,
    // paid for earlier, stays in the item state.
    dm->useDiamond(40);
    menu->onResume(nullptr);
    EXPECT_EQ(dm->getUserDiamond(), 10);
    EXPECT_EQ(GameLayerTestAccess::itemState(game), ITEM_INFINITE_DOUBLE_JUMP);
}

TEST_F(PauseMenuTest, TheFirstChargingResumeSendsFirstUseOnce) {
    // Loaded before play(), so the stage starts from a save in which the first charging resume
    // still has the event to send.
    ASSERT_TRUE(dm->loadUserData(readFile(std::string(TUMBLEROO_FIXTURES_DIR) + "/savedata/items_first_use.json").c_str()));
    dm->makeDataNewType();
    GameLayer* game = play(0, 4);
    // Two resumes with different items: the second one charges too but must not send the event
    // again.
    for (const char* uid : {"item5", "item4"}) {
        PauseMenu* menu = pause(game);
        touchItem(menu, uid);
        menu->onResume(nullptr);
        advance(0.2f);
    }
    const auto sent = events("FIRST_USE");
    ASSERT_EQ(sent.size(), 1u);
    // Compares only this fragment, so the event's other fields can change without breaking the
    // test.
    EXPECT_NE(sent[0].find("[\"itemname\",\"useitem\"]"), std::string::npos) << sent[0];
}

TEST_F(PauseMenuTest, AnItemTutorialShowsOnceAndHoldsTheMenu) {
    // The tutorial shows while this flag is false, so the case clears it first.
    UserDefault::getInstance()->setBoolForKey("did_show_tutorialitem2", false);
    GameLayer* game = play(0, 4);
    setDiamonds(100);
    PauseMenu* menu = pause(game);
    touchItem(menu, "item2");
    Tutorial* tutorial = tutorialOf(menu);
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->getZOrder(), 10);
    // The flag is stored when the tutorial appears, not when it is closed, so one that is cut
    // short does not come back.
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("did_show_tutorialitem2", false));
    // While it is up the menu does nothing.
    touchItem(menu, "item1");
    // Each of these calls would otherwise change something checked below: the shop view, the
    // balance and menu on resume, or the scene on exit.
    menu->onBuyCloseBtn(nullptr);
    menu->onResume(nullptr);
    menu->onExitToStage(nullptr);
    EXPECT_EQ(PauseMenuTestAccess::selected(menu), (std::set<std::string>{"item2"}));
    EXPECT_FALSE(PauseMenuTestAccess::shop(menu));
    EXPECT_EQ(GameLayerTestAccess::pauseMenu(game), menu);
    tutorial->onBtnDone(nullptr);
    EXPECT_FALSE(PauseMenuTestAccess::tutorialShown(menu));
    // The first tap deselects item2 and the second selects it again, which is the act that brought
    // up the tutorial before.
    touchItem(menu, "item2");
    touchItem(menu, "item2");
    EXPECT_EQ(tutorialOf(menu), nullptr);
    back();
    advance(0.2f);
    // A restarted stage and a new menu must not bring the tutorial back either, so the memory
    // cannot live in the menu object; it is the stored flag that counts.
    game->onRestart(nullptr);
    menu = pause(game);
    touchItem(menu, "item2");
    EXPECT_EQ(tutorialOf(menu), nullptr);
}

TEST_F(PauseMenuTest, ExitGoesBackToTheStageList) {
    GameLayer* game = play(0, 4);
    PauseMenu* menu = pause(game);
    menu->onExitToStage(nullptr);
    EXPECT_EQ(GameLayerTestAccess::pauseMenu(game), nullptr);
    // The menu goes at once, but the scene is compared only after 0.7 s, which leaves time for the
    // replacement to take over.
    advance(0.7f);
    EXPECT_NE(Director::getInstance()->getRunningScene(), scene);
}

// ---- the item row ----

class GameItemCellTest : public StageItemsTest {};

// Loads the row on its own from its layout, with no menu around it, and drives it through its
// setters. A row can be given new values at any time, so each change has to undo what the previous
// one left visible.
TEST_F(GameItemCellTest, TheRowShowsNamePriceAndSelection) {
    auto* row = dynamic_cast<GameItemCell*>(Utils::readNodeFromLayoutFile(GameItemCell::kLayoutFile, 0, 0));
    ASSERT_NE(row, nullptr);
    // The casts give the braced list one element type, since the getters return different node
    // classes.
    for (Node* member : {static_cast<Node*>(row->getIconImage()), static_cast<Node*>(row->getItemNameLabel()),
                         static_cast<Node*>(row->getItemCostLabel()), static_cast<Node*>(row->getDiamondImage()),
                         static_cast<Node*>(row->getCheckImage()), static_cast<Node*>(row->getBtnImage())})
        EXPECT_NE(member, nullptr);
    ASSERT_NE(row->getChildByTag(TAG_HELL_ITEM_MARK), nullptr);
    EXPECT_FALSE(row->getChildByTag(TAG_HELL_ITEM_MARK)->isVisible());

    // A bar in an item name marks a line break, so a name can be split over two lines of the
    // label.
    row->setItemName("a|b");
    EXPECT_EQ(row->getItemNameLabel()->getString(), "a\nb");

    // This local hides the frames() helper for the rest of the test.
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    row->setItemCost(0);
    EXPECT_EQ(row->getItemCostLabel()->getString(), dm->getLocalizedString("free"));
    EXPECT_FALSE(row->getDiamondImage()->isVisible());
    EXPECT_TRUE(row->getBtnImage()->isFrameDisplayed(frames->spriteFrameByName("btn_free.png")));
    EXPECT_GT(row->getItemCostLabel()->numberOfRunningActions(), 0u);
    // Switching the check off normally brings the diamond back; at cost 0 it must stay hidden.
    row->toggleButtonImage(false);
    EXPECT_FALSE(row->getDiamondImage()->isVisible()) << "a free item shows no diamond";

    // Going from free to priced has to reverse all of it: text, diamond, button frame and the
    // label's running action.
    row->setItemCost(30);
    EXPECT_EQ(row->getItemCostLabel()->getString(), "30");
    EXPECT_TRUE(row->getDiamondImage()->isVisible());
    EXPECT_TRUE(row->getBtnImage()->isFrameDisplayed(frames->spriteFrameByName("btn_diamond.png")));
    EXPECT_EQ(row->getItemCostLabel()->numberOfRunningActions(), 0u);

    // Selected, the check mark takes the place of both price and diamond; switching back restores
    // the diamond.
    row->toggleButtonImage(true);
    EXPECT_TRUE(row->getCheckImage()->isVisible());
    EXPECT_FALSE(row->getItemCostLabel()->isVisible());
    EXPECT_FALSE(row->getDiamondImage()->isVisible());
    row->toggleButtonImage(false);
    EXPECT_FALSE(row->getCheckImage()->isVisible());
    EXPECT_TRUE(row->getDiamondImage()->isVisible());
}

TEST_F(GameItemCellTest, HighlightAndKoreanSizes) {
    Device::setLanguageCode("ko");
    // A precondition: if the Korean font were not active, the sizes below would say nothing about
    // the Korean case.
    ASSERT_NE(std::string(Utils::getFontName()).find("NanumPen"), std::string::npos);
    auto* row = dynamic_cast<GameItemCell*>(Utils::readNodeFromLayoutFile(GameItemCell::kLayoutFile, 0, 0));
    ASSERT_NE(row, nullptr);
    Scene* holder = Scene::create();
    // The row goes into a running scene so that the frames stepped below reach it.
    Director::getInstance()->runWithScene(holder);
    holder->addChild(row);
    frame();
    EXPECT_FLOAT_EQ(row->getItemCostLabel()->getFontSize(), 45.f);
    EXPECT_FLOAT_EQ(row->getItemNameLabel()->getFontSize(), 35.f);
    EXPECT_EQ(row->getItemCostLabel()->getFontName(), Utils::getFontName());
    Device::setLanguageCode("en");
    row->onHighlight();
    // Ten frames are enough for the icon to grow to 1.2, and ten more bring it back to 1.
    frames(10);
    EXPECT_FLOAT_EQ(row->getIconImage()->getScale(), 1.2f);
    row->onUnHighlight();
    frames(10);
    EXPECT_FLOAT_EQ(row->getIconImage()->getScale(), 1.f);
}

// Reads the layouts directly. A null here means that a layout and its class no longer agree on a
// name or tag, which would otherwise show only when that member is used.
TEST_F(GameItemCellTest, TheMenuLayoutBindsEveryMember) {
    auto* menu = dynamic_cast<PauseMenu*>(Utils::readNodeFromLayoutFile("ui/ui_pause_menu.ccbi", 0, 0));
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(Utils::getChildByTagRecursive(menu, TAG_PAUSE_DIAMOND_LABEL), nullptr);
    EXPECT_NE(menu->getChildByTag(TAG_PAUSE_SHOP_TEXT), nullptr);
    EXPECT_NE(PauseMenuTestAccess::title(menu), nullptr);
    EXPECT_NE(PauseMenuTestAccess::stage(menu), nullptr);
    for (const char* name : {"tutorial/tutorial_04.ccbi", "tutorial/tutorial_05.ccbi"}) {
        auto* tutorial = dynamic_cast<Tutorial*>(Utils::readNodeFromLayoutFile(name, 0, 0));
        ASSERT_NE(tutorial, nullptr) << name;
        EXPECT_NE(tutorial->mBtnDone, nullptr) << name;
        EXPECT_NE(tutorial->getChildByTag(Tutorial::kBackgroundTag), nullptr) << name;
    }
}
