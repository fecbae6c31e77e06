/*
 * Follows the main menu's daily reward from a prepared save through to the idle menu. A test
 * writes the save first and then opens the menu, because the opening itself decides whether a
 * reward is due, pays it and records the day. The board then stands in mPopup, its close puts a
 * notice in mDialog, and the notice's button leads back to the idle state, so these two members
 * and mMenuState tell how far the chain has come. Saves with other dates, balances or a fired
 * notification leave this path early or enter it later. Rounds that share one test end with a
 * Director reset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DailyRewardDialog.h"
#include "DataManager.h"
#include "DialogBase.h"
#include "MainMenuLayer.h"
#include "Utils.h"
#include "engine/textures/SpriteFrameCache.h"
#include "support/jvm/MenuDriver.h"

using namespace engine;
using testsupport::JavaSide;
using testsupport::launcherAdvance;
using testsupport::launcherFrame;
using testsupport::MenuTest;

namespace {

// Read as year, month, day, hour, minute and second. The saves are judged against this day: a last
// reward from the day before makes one due, while the same day or a later one does not.
constexpr const char* kNow = "20260301120000";

// Adds the comparison itself, 1 for a match and 0 otherwise. The tests reset the AudioEngine
// before the step they measure, so that earlier sounds do not count.
std::size_t goalSounds() {
    std::size_t n = 0;
    for (const auto& call : AudioEngine::getInstance()->calls("playEffect")) n += call.path == "sound/effect_goal.mp3";
    return n;
}

// The board's direct sprites showing the frame, in order.
std::vector<Sprite*> spritesShowing(Node* board, const std::string& frame) {
    std::vector<Sprite*> out;
    // An unknown name gives null here, and the test of f in the loop then leaves the list empty,
    // so a wrong frame name shows up as a wrong size.
    SpriteFrame* f = SpriteFrameCache::getInstance()->spriteFrameByName(frame);
    for (Node* child : board->getChildren())
        if (auto* sprite = dynamic_cast<Sprite*>(child))
            if (f && sprite->isFrameDisplayed(f)) out.push_back(sprite);
    return out;
}

}  // namespace

// Fixes the clock, builds saves and finds the board. The order in a test is save, openMenu, board,
// since the menu acts on whatever save it finds while opening.
class DailyRewardTest : public MenuTest {
protected:
    void SetUp() override {
        // The base runs first, so nothing in its set-up can replace the clock set after it.
        MenuTest::SetUp();
        JavaSide::setClock(kNow, "UTC");
    }
    // A save with these diamonds, board index and rewarded dates, and more
    // members when given.
    void save(int diamonds, int dayCount, const std::string& dates = "", const std::string& more = "") {
        // The dates go into the array as they stand, so callers pass them with their JSON quotes,
        // and no text means no reward was ever taken. The extra members follow the last one
        // directly and must bring their own leading comma.
        loadSave("{\"diamond\":" + std::to_string(diamonds) + ",\"day_count\":" + std::to_string(dayCount) +
                 ",\"date_reward\":[" + dates + "],\"costume_list\":[\"costume.none\"]," +
                 "\"select_costume\":\"costume.none\",\"unlocked_world\":[\"world01\"],\"is_new_user\":false" + more +
                 "}");
    }
    static DailyRewardDialog* board(MainMenuLayer* layer) {
        // Null both for an empty popup and for a popup of another class, so one check tells
        // whether the board is up.
        return dynamic_cast<DailyRewardDialog*>(layer->mPopup.get());
    }
};

TEST_F(DailyRewardTest, ANewSavePaysDayOneAndTheNoticeShowsTheSameAmount) {
    save(0, 0);
    MainMenuLayer* layer = openMenu();
    DailyRewardDialog* b = board(layer);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getTag(), MAINMENU_DIALOG_DAILY_BOARD);
    EXPECT_EQ(b->getParent(), layer);
    EXPECT_EQ(b->getZOrder(), 50);
    EXPECT_EQ(b->getPosition(), Point(568, 320));
    EXPECT_EQ(layer->mMenuState, MENU_DIALOG);
    // Box 1 is today's.
    EXPECT_EQ(spritesShowing(b, "box_active.png").size(), 1u);
    // There are ten boxes in all: with index 0 one is active and nine remain.
    EXPECT_EQ(spritesShowing(b, "box_inactive.png").size(), 9u);
    Node* today = b->getChildByTag(DailyRewardDialog::kTodayTag);
    ASSERT_NE(today, nullptr);
    // The mark is a child of the board, so its place is compared in the board's own coordinates.
    EXPECT_EQ(today->getPosition(), DailyRewardDialog::boxCentre(0) + Point(0, -64));
    EXPECT_EQ(today->getZOrder(), 100);
    // The diamonds are there while the board is still open; the payment does not wait for the
    // close.
    EXPECT_EQ(dm->getUserDiamond(), dm->getDailyRewardAmount(1));
    EXPECT_EQ(dm->getDayCount(), 1);
    EXPECT_FALSE(dm->isDailyRewardAvailable()) << "today is recorded";

    // Cleared here so that the single goal sound expected below belongs to the close.
    AudioEngine::getInstance()->reset();
    b->onClose(nullptr);
    EXPECT_EQ(layer->mPopup, nullptr);
    Dialog* notice = layer->mDialog;
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getTag(), MAINMENU_DIALOG_DAILY_REWARD_RESULT);
    EXPECT_EQ(notice->getZOrder(), 50);
    // The stored index is already 1 at this point and stands for day 2, yet the notice must name
    // the amount of day 1, the one just paid.
    EXPECT_EQ(notice->mMsgStr,
              Utils::formatLocalized(dm->getLocalizedString("msg_daily_reward"), dm->getDailyRewardAmount(1)));
    EXPECT_EQ(goalSounds(), 1u);
    EXPECT_EQ(layer->mMenuState, MENU_DIALOG);
    layer->onDialogClicked(notice, 0);
    EXPECT_EQ(layer->mDialog, nullptr);
    EXPECT_EQ(layer->mMenuState, MENU_IDLE);
    EXPECT_EQ(notice->getParent(), nullptr);
}

// The stored index counts from 0. With 9 the tenth box is today's, day 10 is paid and the index
// wraps to 0. Both 15 and -3 lie outside 0 to 9 and are taken as 0: the first box, day 1 paid,
// next index 1.
TEST_F(DailyRewardTest, TheBoardWrapsAfterDayTenAndADamagedCountStartsAgain) {
    struct Case {
        int stored;
        int todayBox;
        int paidDay;
        int nextCount;
    } cases[] = {{9, 9, 10, 0}, {15, 0, 1, 1}, {-3, 0, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        save(0, c.stored, "\"20260228\"");
        MainMenuLayer* layer = openMenu();
        DailyRewardDialog* b = board(layer);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getChildByTag(DailyRewardDialog::kTodayTag)->getPosition(),
                  DailyRewardDialog::boxCentre(c.todayBox) + Point(0, -64));
        // The boxes up to and including today's are active, hence 10 of them for index 9 and 1 for
        // the damaged counts.
        EXPECT_EQ(spritesShowing(b, "box_active.png").size(), static_cast<std::size_t>(c.todayBox + 1));
        EXPECT_EQ(dm->getUserDiamond(), dm->getDailyRewardAmount(c.paidDay));
        EXPECT_EQ(dm->getDayCount(), c.nextCount);
        b->onClose(nullptr);
        ASSERT_NE(layer->mDialog, nullptr);
        EXPECT_EQ(layer->mDialog->mMsgStr, Utils::formatLocalized(dm->getLocalizedString("msg_daily_reward"),
                                                                  dm->getDailyRewardAmount(c.paidDay)));
        Director::getInstance()->reset();
    }
}

// The second date lies four days ahead of the clock. In both rounds the save must stay as it was,
// with index 3 and no diamonds, so a refused day is neither paid nor used up.
TEST_F(DailyRewardTest, NoBoardTwiceADayNorAfterTheClockWentBack) {
    for (const char* dates : {"\"20260301\"", "\"20260305\""}) {
        SCOPED_TRACE(dates);
        save(0, 3, dates);
        MainMenuLayer* layer = openMenu();
        EXPECT_EQ(layer->mPopup, nullptr);
        EXPECT_EQ(layer->mDialog, nullptr);
        EXPECT_EQ(layer->mMenuState, MENU_IDLE);
        EXPECT_EQ(dm->getDayCount(), 3);
        EXPECT_EQ(dm->getUserDiamond(), 0);
        Director::getInstance()->reset();
    }
}

// The balance stays at 15000, but the index still moves from 4 to 5 and today is recorded. The
// player sees one message box in place of the board and the notice.
TEST_F(DailyRewardTest, AtTheLimitTheDayIsConsumedUnpaid) {
    save(15000, 4, "\"20260228\"");
    JavaSide::clearCalls();
    MainMenuLayer* layer = openMenu();
    auto boxes = JavaSide::calls("QVGameMsgBox.showMsgBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].args[1], dm->getLocalizedString("msg_cannot_earn_daily_reward"));
    EXPECT_EQ(layer->mPopup, nullptr);
    EXPECT_EQ(layer->mMenuState, MENU_IDLE);
    EXPECT_EQ(dm->getUserDiamond(), 15000);
    EXPECT_EQ(dm->getDayCount(), 5);
    EXPECT_FALSE(dm->isDailyRewardAvailable());
}

// The notice has two ways out. Its button goes on to the board, which adds day 1's amount to the 5
// already paid; the back key only closes it, and the daily reward stays due.
TEST_F(DailyRewardTest, TheReturningPlayerRewardComesFirstAndItsOkOpensTheBoard) {
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey);
        // The first notification fired an hour ago; it pays 5.
        save(0, 0, "", ",\"push.day1\":\"20260301110000\"");
        AudioEngine::getInstance()->reset();
        MainMenuLayer* layer = openMenu();
        Dialog* notice = layer->mDialog;
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->getTag(), MAINMENU_DIALOG_LOCALPUSH_REWARD);
        EXPECT_EQ(notice->mMsgStr, Utils::formatLocalized(dm->getLocalizedString("msg_special_reward"), 5));
        EXPECT_EQ(dm->getUserDiamond(), 5) << "paid at once";
        EXPECT_EQ(goalSounds(), 1u);
        EXPECT_EQ(layer->mPopup, nullptr) << "no board yet";
        if (backKey) {
            layer->onBackBtnClicked();
            EXPECT_EQ(layer->mDialog, nullptr);
            EXPECT_EQ(layer->mPopup, nullptr) << "the board waits for the next appearance";
            EXPECT_EQ(layer->mMenuState, MENU_IDLE);
            EXPECT_TRUE(dm->isDailyRewardAvailable());
        } else {
            layer->onDialogClicked(notice, 0);
            EXPECT_EQ(notice->getParent(), nullptr);
            EXPECT_NE(board(layer), nullptr);
            EXPECT_EQ(dm->getUserDiamond(), 5 + dm->getDailyRewardAmount(1));
        }
        Director::getInstance()->reset();
    }
}

// The cases stand on both sides of the range edges: 3 has the first picture and 4 the second, 7
// the third and 8 the fourth, 15 the fifth and 16 the sixth.
TEST_F(DailyRewardTest, EachAmountHasItsDiamondPicture) {
    struct Case {
        int amount;
        const char* frame;
    } cases[] = {{0, ""}, {1, "daily_diamond01.png"}, {3, "daily_diamond01.png"}, {4, "daily_diamond02.png"},
                 {5, "daily_diamond02.png"}, {7, "daily_diamond03.png"}, {8, "daily_diamond04.png"},
                 {10, "daily_diamond04.png"}, {15, "daily_diamond05.png"}, {16, "daily_diamond06.png"}};
    for (const Case& c : cases) EXPECT_EQ(DailyRewardDialog::diamondFrameFor(c.amount), c.frame) << c.amount;
    // Two rows of five, 175 apart across and 240 down. Box 7 gives 2 * 175 - 350 = 0 and 100 - 1 *
    // 240 = -140; i / 5 has to be an integer division, or the boxes of a row would step downwards.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(DailyRewardDialog::boxCentre(i), Point((i % 5) * 175.f - 350.f, 100.f - (i / 5) * 240.f)) << i;

    save(0, 0);
    MainMenuLayer* layer = openMenu();
    DailyRewardDialog* b = board(layer);
    ASSERT_NE(b, nullptr);
    for (int day = 1; day <= 10; ++day) {
        SCOPED_TRACE(day);
        const Point p = DailyRewardDialog::boxCentre(day - 1);
        const std::vector<Sprite*> numbers = spritesShowing(b, Utils::stringFormat("day%02d.png", day));
        ASSERT_EQ(numbers.size(), 1u);
        EXPECT_EQ(numbers[0]->getPosition(), p + Point(0, 73));
        bool labelled = false;
        const std::string text =
            Utils::formatLocalized(dm->getLocalizedString("format_unit_diamond"), dm->getDailyRewardAmount(day));
        // The label is recognised by text, place, size and colour together. Two days with equal
        // amounts have equal texts, and then only the position tells them apart.
        for (Node* child : b->getChildren())
            if (auto* label = dynamic_cast<LabelTTF*>(child))
                labelled |= label->getString() == text && label->getPosition() == p + Point(0, -118) &&
                            label->getFontSize() == 22.f && label->getColor() == Color3B(0, 0, 0);
        EXPECT_TRUE(labelled);
    }
    // The sample days reach every picture once or more.
    for (int n = 1; n <= 6; ++n)
        EXPECT_FALSE(spritesShowing(b, Utils::stringFormat("daily_diamond%02d.png", n)).empty()) << n;
}

TEST_F(DailyRewardTest, TheBoardBouncesInMarksTodayAndClosesToTheNotice) {
    for (bool tablet : {false, true}) {
        SCOPED_TRACE(tablet);
        if (tablet) useFrame(1024, 768);
        save(0, 2, "\"20260228\"");
        MainMenuLayer* layer = openMenu();
        DailyRewardDialog* b = board(layer);
        ASSERT_NE(b, nullptr);
        // Looked at before any time is advanced here, while the board is still small at the start
        // of its entrance.
        EXPECT_LT(b->getScale(), 0.5f);
        Node* today = b->getChildByTag(DailyRewardDialog::kTodayTag);
        ASSERT_NE(today, nullptr);
        EXPECT_FALSE(today->isVisible());
        // The first step of 0.55 seconds brings the board to its full scale and lets today's mark
        // appear large; the second, further down, lets the mark shrink to 1.
        launcherAdvance(0.55f);
        const float scale = tablet ? 0.7f : 1.f;
        EXPECT_FLOAT_EQ(b->getScale(), scale);
        if (tablet) {
            // The board is drawn at 0.7 here, so the two children that cover the screen carry the
            // inverse, 1 / 0.7 = 1.4285715, and keep their full size.
            EXPECT_FLOAT_EQ(b->getBlockLayer()->getScale(), 1.4285715f);
            EXPECT_FLOAT_EQ(b->getChildByTag(TAG_DIALOG_DIM_AREA)->getScale(), 1.4285715f);
        }
        EXPECT_TRUE(today->isVisible());
        EXPECT_GT(today->getScale(), 1.5f) << "it starts large";
        launcherAdvance(0.55f);
        EXPECT_FLOAT_EQ(today->getScale(), 1.f);
        Node* glow = b->getChildByTag(DailyRewardDialog::kGlowTag);
        ASSERT_NE(glow, nullptr);
        const float before = glow->getRotation();
        launcherAdvance(0.25f);
        // A quarter of a second at 360 degrees a second makes 90; the tolerance of 3 degrees is
        // about 8 ms of turning.
        EXPECT_NEAR(glow->getRotation() - before, 90.f, 3.f) << "a turn a second";

        // The back key takes the same way as the close button.
        layer->onBackBtnClicked();
        EXPECT_EQ(layer->mPopup, nullptr);
        ASSERT_NE(layer->mDialog, nullptr);
        EXPECT_EQ(layer->mDialog->getTag(), MAINMENU_DIALOG_DAILY_REWARD_RESULT);
        EXPECT_TRUE(log.contains(LogLevel::Debug, "DailyRewardDialog", "DailyRewardDialog onexit"));
        // Leaving the menu logs the exit, but the destructor runs only once the pool lets go of
        // the board, hence the drain between the two checks. The pointer b must not be used after
        // it.
        pool.drain();
        EXPECT_TRUE(log.contains(LogLevel::Debug, "DailyRewardDialog", "~DailyRewardDialog()"));
        // Closing the notice counts as its button.
        layer->onBackBtnClicked();
        EXPECT_EQ(layer->mDialog, nullptr);
        EXPECT_EQ(layer->mMenuState, MENU_IDLE);
        Director::getInstance()->reset();
    }
}

TEST_F(DailyRewardTest, AReturnToTheForegroundRunsTheChainOnlyOnAnIdleMenu) {
    save(0, 0, "\"20260301\"");
    MainMenuLayer* layer = openMenu();
    ASSERT_EQ(layer->mPopup, nullptr);
    // Today's reward is already taken, so the menu opened idle. Moving the clock to the next day
    // makes a reward due while the same menu stays open.
    JavaSide::setClock("20260302090000", "UTC");
    layer->onBuy(nullptr);
    ASSERT_EQ(layer->mMenuState, MENU_CASH_LIST);
    background();
    foreground();
    EXPECT_EQ(layer->mPopup, nullptr) << "not over the open list";
    EXPECT_TRUE(dm->isDailyRewardAvailable());
    layer->onCloseTableView(nullptr);
    background();
    foreground();
    EXPECT_NE(board(layer), nullptr);
    // The return over the open list used nothing up: the index has moved once, from 0 to 1.
    EXPECT_EQ(dm->getDayCount(), 1);
}
