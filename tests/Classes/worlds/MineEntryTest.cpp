/*
 * Checks the dialog that asks for a fee before a mine is entered, from both the special world menu
 * and the main menu. Cases set up worlds and a save, open a menu, click a mine's button, and read
 * the dialog's labels, priorities and scale. They then enter or close it and look at the balance,
 * the web log, the menu's state and the running scene. Time is advanced by hand, so a check made
 * before the bounce or the scene change has finished sees the state in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdmobManager.h"
#include "DialogTouchPriority.h"
#include "EnterMineDialog.h"
#include "MainMenuScene.h"
#include "MineScene.h"
#include "SpecialWorldMenuFixture.h"
#include "Utils.h"
#include "engine/ui/Menu.h"

using namespace engine;
using testsupport::JavaSide;
using testsupport::launcherAdvance;
using testsupport::launcherFrame;
using testsupport::launcherFrames;
using testsupport::SpecialWorldMenuTest;

namespace {

// The rewards add up to 5 + 10 + 20 = 35 at the low end and 10 + 20 + 40 = 70 at the high end,
// which is the 35~70 expected for a weight of 1.
constexpr const char* kThreeSteps =
    "[{\"hit_count\":5,\"time_limit\":10,\"reward_min\":5,\"reward_max\":10},"
    "{\"hit_count\":5,\"time_limit\":10,\"reward_min\":10,\"reward_max\":20},"
    "{\"hit_count\":5,\"time_limit\":10,\"reward_min\":20,\"reward_max\":40}]";

// The mine entry dialog over both menus, for a mine of three steps with a fee
// of 100 and the worn costume's weights of the test's choosing.
class MineEntryTest : public SpecialWorldMenuTest {
protected:
    World threeSteps(const std::string& uid = "M") const {
        World w = mine(uid);
        w.mineData = kThreeSteps;
        return w;
    }
    // Changes the catalogue entry of the selected costume in place, so the weights last until the
    // next call and must be set before the dialog is opened. A failed ASSERT leaves only this
    // helper, not the calling test.
    void wear(float weightDia, float weightHit) {
        CostumeSetInfo* worn = dm->getCostumeSetInfo(dm->getSelectedCostumeUid());
        ASSERT_NE(worn, nullptr);
        worn->weight_dia = weightDia;
        worn->weight_hit = weightHit;
    }
    // Goes through the menu's own click handler and runs one frame before asking for the dialog.
    // The result is null when none was opened, so callers assert on it.
    EnterMineDialog* openDialog(SpecialWorldMenuLayer* layer, const std::string& uid = "M") {
        layer->onWorldClick(worldButton(uid));
        launcherFrame();
        return layer->enterMineDialog();
    }
    static std::string textOf(EnterMineDialog* dialog, int tag) {
        auto* label = dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(dialog, tag));
        return label ? label->getString() : "<none>";
    }
    // Searches depth first: a child's whole subtree is looked through before its next sibling, and
    // null means there is no menu below the node.
    static Menu* firstMenu(Node* node) {
        for (Node* child : node->getChildren()) {
            if (auto* menu = dynamic_cast<Menu*>(child)) return menu;
            if (Menu* inner = firstMenu(child)) return inner;
        }
        return nullptr;
    }
    // Only items of menus placed directly in the world container are looked at. Null stands both
    // for no item with this uid and for an item that is not a MenuItemImage.
    MenuItemImage* mainMenuMine(MainMenuLayer* layer, const std::string& uid) const {
        for (Node* child : layer->mWorldContainer->getChildren())
            if (auto* menu = dynamic_cast<Menu*>(child))
                for (Node* item : menu->getChildren())
                    if (item->getStringTag() == uid) return dynamic_cast<MenuItemImage*>(item);
        return nullptr;
    }
    // Returns all matching lines logged so far, so a caller wanting only new ones has to compare
    // counts.
    std::vector<std::string> webEvents() const {
        std::vector<std::string> out;
        for (const std::string& line : JavaSide::webLog())
            if (line.find("enter_dia_mine") != std::string::npos) out.push_back(line);
        return out;
    }
};

}  // namespace

// Opens the dialog under different costume weights and compares its texts, colours and bonus
// lines.
TEST_F(MineEntryTest, TheDialogShowsTheFeeTheRangeAndTheCostumesBonuses) {
    useWorlds({threeSteps()});
    loadSave(saveText({}, {}, 500));
    struct Case {
        float dia, hit;
        const char* range;
        bool red, diaLine, hitLine;
        const char* suffix;
    } cases[] = {
        {1.0f, 1.0f, "35~70", false, false, false, ""},
        {1.5f, 1.0f, "70~140", true, true, false, "(x1.5)"},
        {1.0f, 2.0f, "35~70", false, false, true, ""},
        {0.5f, 1.5f, "35~70", true, true, true, "(x0.5)"},
    };
    // The range grows by the diamond weight rounded up to a whole number: 1.5 counts as 2 and
    // gives 70~140, while 0.5 counts as 1 and leaves 35~70. The suffix still shows the unrounded
    // weight, and red marks a weight other than 1 even if the numbers are unchanged. The hit
    // weight has no effect on the range.
    for (const Case& c : cases) {
        wear(c.dia, c.hit);
        SpecialWorldMenuLayer* layer = openSpecialMenu();
        ASSERT_NE(layer, nullptr);
        EnterMineDialog* dialog = openDialog(layer);
        ASSERT_NE(dialog, nullptr) << c.dia;
        EXPECT_EQ(textOf(dialog, 666), dm->getLocalizedString("msg_dialog_mine"));
        EXPECT_EQ(textOf(dialog, 1000), dm->getLocalizedString("msg_enter_mine"));
        EXPECT_EQ(textOf(dialog, 1001), dm->getLocalizedString("price_enter"));
        EXPECT_EQ(textOf(dialog, 1002), "100");
        EXPECT_EQ(textOf(dialog, 1003), dm->getLocalizedString("reward") + c.suffix) << c.dia;
        EXPECT_EQ(textOf(dialog, 1004), c.range) << c.dia;
        EXPECT_EQ(textOf(dialog, 1005), dm->getLocalizedString("btn_enter"));
        auto* range = dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(dialog, 1004));
        EXPECT_EQ(range->getColor() == Color3B(255, 0, 0), c.red) << c.dia;
        // Both bonus labels exist in every case; one whose weight is 1 is hidden, not left out.
        ASSERT_NE(dialog->getDiaEffectLabel(), nullptr);
        ASSERT_NE(dialog->getTouchEffectLabel(), nullptr);
        EXPECT_EQ(dialog->getDiaEffectLabel()->isVisible(), c.diaLine) << c.dia;
        EXPECT_EQ(dialog->getTouchEffectLabel()->isVisible(), c.hitLine) << c.hit;
        if (c.diaLine) {
            EXPECT_EQ(dialog->getDiaEffectLabel()->getString(),
                      Utils::formatLocalized(dm->getLocalizedString("format_dia_weight_dialog"),
                                             static_cast<double>(c.dia)));
        }
        if (c.hitLine) {
            EXPECT_EQ(dialog->getTouchEffectLabel()->getString(),
                      Utils::formatLocalized(dm->getLocalizedString("format_hit_weight_dialog"),
                                             static_cast<double>(c.hit)));
        }
    }
    // Products past the int range stop at its end.
    EXPECT_EQ(EnterMineDialog::timesCeil(2000000000LL, 2.5f), 2147483647);
    // The product of -4000000000 is held at the lowest int. It is written as a subtraction because
    // 2147483648 does not fit an int literal.
    EXPECT_EQ(EnterMineDialog::timesCeil(-2000000000LL, 2.f), -2147483647 - 1);
    // An empty mine still shows its sums.
    SpecialWorldInfo empty;
    // With no steps the sums are 0, and a weight can't change that.
    EXPECT_EQ(EnterMineDialog::rewardRange(empty, 1.5f).high, 0);
}

// Covers the dialog's touch priorities, its destruction after closing, and its final scale on two
// screen shapes.
TEST_F(MineEntryTest, EachDialogTakesAPriorityTenBelowTheLastAndBouncesIn) {
    useWorlds({threeSteps()});
    SpecialWorldMenuLayer* layer = openSpecialMenu();
    ASSERT_NE(layer, nullptr);
    // The counter is shared by all dialogs of this type, so the test measures from its current
    // value instead of assuming a fixed one.
    const int start = DialogTouchPriority::of<EnterMineDialog>().value();
    EnterMineDialog* dialog = nullptr;
    // Three dialogs are opened and the first two closed, yet the third still lands at start - 30:
    // closing one does not give its priority back.
    for (int i = 0; i < 3; ++i) {
        dialog = openDialog(layer);
        ASSERT_NE(dialog, nullptr);
        if (i < 2) dialog->close();
    }
    EXPECT_EQ(dialog->getTouchPriority(), start - 30);
    Menu* menu = firstMenu(dialog);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getTouchPriority(), start - 30);
    Node* panel = dialog->getChildByTag(EnterMineDialog::TAG_PANEL);
    ASSERT_NE(panel, nullptr);
    // The dimmed layer has to be the panel's first child. Its priority is one above the dialog's
    // own, hence start - 29.
    auto* dimmed = dynamic_cast<EnterMineDialogDimmedLayer*>(panel->getChildren().at(0));
    ASSERT_NE(dimmed, nullptr);
    EXPECT_EQ(dimmed->getTouchPriority(), start - 29);
    EXPECT_EQ(dimmed->getContentSize(), panel->getContentSize());
    ASSERT_NE(dialog->getBlockLayer(), nullptr);
    EXPECT_GT(dialog->getBlockLayer()->getChildrenCount(), 0u) << "the blocker";
    // Lets the bounce run out, because the scale is still changing before that.
    launcherAdvance(0.55f);
    EXPECT_FLOAT_EQ(dialog->getScale(), 1.f);

    // The two dialogs closed earlier may have left the same lines, so the log is emptied to make
    // the checks speak for this one.
    log.clear();
    dialog->close();
    EXPECT_TRUE(log.contains("EnterMineDialog onexit"));
    launcherFrames(2);
    pool.drain();  // the test's own pool holds the dialog's first reference
    EXPECT_TRUE(log.contains(LogLevel::Debug, "EnterMineDialog", "~EnterMineDialog()"));

    // On a tablet's 4:3 screen the dialog stops at 0.7, its backdrop and panel at full size.
    useFrame(1024, 768);
    layer = openSpecialMenu();
    dialog = openDialog(layer);
    ASSERT_NE(dialog, nullptr);
    launcherAdvance(0.55f);
    EXPECT_FLOAT_EQ(dialog->getScale(), 0.7f);
    // Children inherit the dialog's scale, so 1 / 0.7 cancels it out: 0.7 times 1 / 0.7 is 1.
    EXPECT_FLOAT_EQ(dialog->getBlockLayer()->getScale(), 1.f / 0.7f);
    EXPECT_FLOAT_EQ(dialog->getChildByTag(EnterMineDialog::TAG_PANEL)->getScale(), 1.f / 0.7f);
}

// Runs the enter button through success, too small a balance and mines that can't be played, from
// both menus. Only a success may take the fee, log an event and change the scene.
TEST_F(MineEntryTest, EnteringPaysTheFeeAndOpensTheMineFromEitherMenu) {
    // A step that needs no hits, and below it a mine without steps: both still open the dialog but
    // refuse entry, with neither fee nor shop.
    World unplayable = mine("U");
    unplayable.mineData = "[{\"hit_count\":0,\"time_limit\":10,\"reward_min\":1,\"reward_max\":2}]";
    World empty = mine("E");
    empty.mineData = "[]";
    useWorlds({stageWorld("A", 1), threeSteps(), unplayable, empty});
    struct Case {
        const char* what;
        bool fromMainMenu;
        const char* uid;
        int balance;
        bool enters, shop;
    } cases[] = {
        {"special menu, 14999", false, "M", 14999, true, false},
        {"main menu, 14999", true, "M", 14999, true, false},
        {"special menu, 50", false, "M", 50, false, true},
        {"main menu, 50", true, "M", 50, false, true},
        {"special menu, a step of no hits", false, "U", 500, false, false},
        {"main menu, no steps", true, "E", 500, false, false},
    };
    for (const Case& c : cases) {
        // The cleared stage is needed because the main menu shows mine buttons only after one is
        // cleared. 14999 is one below the 15000 at which a mine is refused in the last test.
        loadSave(saveText({"stage.w1.s1"}, {}, c.balance));
        JavaSide::clearCalls();
        const std::size_t eventsBefore = webEvents().size();
        EnterMineDialog* dialog = nullptr;
        SpecialWorldMenuLayer* special = nullptr;
        MainMenuLayer* main = nullptr;
        if (c.fromMainMenu) {
            main = openMenu();
            ASSERT_NE(main, nullptr);
            MenuItemImage* button = mainMenuMine(main, c.uid);
            ASSERT_NE(button, nullptr) << c.what;
            main->onDiaMineBtn(button);
            dialog = dynamic_cast<EnterMineDialog*>(main->mPopup.get());
            EXPECT_EQ(main->mMenuState, MENU_DIALOG);
        } else {
            special = openSpecialMenu();
            ASSERT_NE(special, nullptr);
            dialog = openDialog(special, c.uid);
        }
        ASSERT_NE(dialog, nullptr) << c.what;
        EXPECT_EQ(dialog->getPosition(), Point(568, 320));
        EXPECT_EQ(dialog->getZOrder(), 3);
        // Set to the opposite of the expected value, so the later check passes only if entering
        // really writes it.
        dm->setDidEnterMineFromMainMenu(!c.fromMainMenu);
        dialog->onEnterMineDialogClicked(nullptr);
        EXPECT_EQ(dialog->getParent(), nullptr) << c.what;
        if (main) {
            EXPECT_EQ(main->mPopup.get(), nullptr);
            // A balance of 50 can't cover the fee of 100 and leads to the shop; the other outcomes
            // return the menu to idle.
            EXPECT_EQ(main->mMenuState, c.shop ? MENU_CASH_LIST : MENU_IDLE) << c.what;
        } else {
            EXPECT_FALSE(special->mPopupOpen);
            EXPECT_EQ(special->mShopPanel.get() != nullptr, c.shop) << c.what;
        }
        // 14999 becomes 14899 on entry, and a refusal leaves the balance untouched.
        EXPECT_EQ(dm->getUserDiamond(), c.enters ? c.balance - 100 : c.balance) << c.what;
        const std::vector<std::string> events = webEvents();
        ASSERT_EQ(events.size() - eventsBefore, c.enters ? 1u : 0u) << c.what;
        if (c.enters) {
            // The event carries the balance from before the fee, so 14999 and not 14899.
            EXPECT_NE(events.back().find("[\"diamond\",\"14999\"]"), std::string::npos) << events.back();
            EXPECT_EQ(dm->getSelectedSpecialWorldId(), "M");
            EXPECT_EQ(dm->getDidEnterMineFromMainMenu(), c.fromMainMenu) << c.what;
        }
        // Brackets the scene change: after 0.45 seconds the mine must not be running yet, and
        // after 0.55 it must be, provided the entry was allowed.
        launcherAdvance(0.45f);
        EXPECT_EQ(dynamic_cast<MineScene*>(Director::getInstance()->getRunningScene()), nullptr) << c.what;
        launcherAdvance(0.1f);
        EXPECT_EQ(dynamic_cast<MineScene*>(Director::getInstance()->getRunningScene()) != nullptr, c.enters)
            << c.what;
    }
}

// Leaving without entering must cost nothing and make the menu usable again, whether by the
// dialog's own close or by the back key.
TEST_F(MineEntryTest, ClosingTheDialogGivesEitherMenuBackWithTheBanner) {
    useWorlds({threeSteps()});
    loadSave(saveText({"stage.w1.s1"}, {}, 500));
    MainMenuLayer* main = openMenu();
    ASSERT_NE(main, nullptr);
    main->onDiaMineBtn(mainMenuMine(main, "M"));
    auto* dialog = dynamic_cast<EnterMineDialog*>(main->mPopup.get());
    ASSERT_NE(dialog, nullptr);
    ads.clear();
    dialog->close();
    EXPECT_EQ(main->mPopup.get(), nullptr);
    EXPECT_EQ(main->mMenuState, MENU_IDLE);
    // Compared with the ad manager's answer instead of true, so the banner is expected exactly
    // when one is available.
    EXPECT_EQ(ads.called("showAd(banner)"), AdmobManager::sharedManager()->availableAd("banner"));
    EXPECT_EQ(dm->getUserDiamond(), 500);

    SpecialWorldMenuLayer* special = openSpecialMenu();
    dialog = openDialog(special);
    ASSERT_NE(dialog, nullptr);
    // With the dialog open, the back key is used up by closing it and does not also leave the
    // menu.
    special->onBackBtnClicked();
    EXPECT_EQ(special->enterMineDialog(), nullptr) << "the back key closes it";
    EXPECT_FALSE(special->mPopupOpen);
    EXPECT_FALSE(special->mInTransition) << "the screen stays";
    EXPECT_EQ(dm->getUserDiamond(), 500);
}

// Looks at which mines get a button on the main menu, how open and closed ones are drawn, and when
// a click is turned down.
TEST_F(MineEntryTest, TheMainMenuPutsMineButtonsBeforeTheWorldsOnceAStageIsCleared) {
    World always = threeSteps("Always");
    always.always = true;
    World closed = threeSteps("Closed");
    // Two days are listed, which is why two weekday boxes are expected on this button further
    // down.
    closed.days = {0, 6};
    useWorlds({stageWorld("A", 1), threeSteps(), always, closed});
    MainMenuLayer* main = openMenu();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(mainMenuMine(main, "M"), nullptr) << "no stage cleared yet";

    loadSave(saveText({"stage.w1.s1"}, {}, 15000));
    main = openMenu();
    MenuItemImage* m = mainMenuMine(main, "M");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(mainMenuMine(main, "A"), nullptr) << "only mines";
    EXPECT_EQ(m->getPosition(), Point(770, 320)) << "its place in the whole list";
    EXPECT_TRUE(showsFrame(m->getNormalImage(), "btn_mine.png"));
    auto* name = dynamic_cast<LabelTTF*>(m->getChildByTag(SpecialWorldSchedule::kNameLabelTag));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "N M");
    // Date labels sit in the container itself, not inside the buttons, so they are gathered there.
    // They follow the world order, which makes the first one M's.
    std::vector<LabelTTF*> dates;
    for (Node* child : main->mWorldContainer->getChildren())
        if (auto* label = dynamic_cast<LabelTTF*>(child)) dates.push_back(label);
    ASSERT_EQ(dates.size(), 2u) << "M and Closed; the always-open mine has none";
    EXPECT_EQ(dates[0]->getString(), "08/01 ~ 08/31");
    EXPECT_EQ(dates[0]->getPosition(), m->getPosition());
    EXPECT_EQ(dates[0]->getZOrder(), 3);
    EXPECT_EQ(framed(m, "cleared.png").size(), 1u);
    EXPECT_TRUE(framed(mainMenuMine(main, "Always"), "cleared.png").empty());
    MenuItemImage* shut = mainMenuMine(main, "Closed");
    EXPECT_FALSE(shut->isEnabled());
    // 127 of 255 is about half opacity, which sets the closed mine apart besides being disabled.
    EXPECT_EQ(shut->getOpacity(), 127);
    EXPECT_EQ(framed(shut, "box_weekday.png").size(), 2u);
    EXPECT_EQ(framed(shut, "box_weekday.png")[0]->getPositionY(), shut->getContentSize().height / 2 - 10);
    EXPECT_TRUE(m->isEnabled());
    EXPECT_EQ(main->worldButtons().front()->getPositionX(), 768.f);

    // At the limit, the refusal; outside the idle state, nothing.
    JavaSide::clearCalls();
    // The save holds 15000, so the click brings up a message box in place of the dialog.
    main->onDiaMineBtn(m);
    EXPECT_EQ(main->mPopup.get(), nullptr);
    const auto boxes = JavaSide::calls("QVGameMsgBox.showMsgBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].args[1], dm->getLocalizedString("msg_cannot_enter_mine_coupon"));
    // The new balance applies to the menu already open. 10 is less than the fee, but the dialog
    // may still open, since the fee is only checked on entering.
    loadSave(saveText({"stage.w1.s1"}, {}, 10));
    JavaSide::clearCalls();
    // While the shop list is up, the click must do nothing at all: no dialog and no message.
    main->mMenuState = MENU_CASH_LIST;
    main->onDiaMineBtn(m);
    EXPECT_EQ(main->mPopup.get(), nullptr);
    EXPECT_TRUE(JavaSide::calls("QVGameMsgBox.showMsgBox").empty());
    // The same click now works, which shows that the menu state alone had held it back.
    main->mMenuState = MENU_IDLE;
    main->onDiaMineBtn(m);
    EXPECT_NE(dynamic_cast<EnterMineDialog*>(main->mPopup.get()), nullptr);
    EXPECT_EQ(main->mSelectedMineUid, "M");
}
