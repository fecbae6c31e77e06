/*
 * Tests the result dialog from the comparison of times to the way back into play.
 * GameResultComparison::compare is checked by table first; the other tests run a GameLayer through
 * ClearFlowTest. Clearing a stage either opens the dialog, with a banner if one is loaded, or goes
 * straight to the next stage. From the open dialog, Retry replays the stage, while Next removes it
 * and waits for an interstitial before moving on. The record is stored when the dialog opens,
 * after its texts are filled, and stage indices start at 0 while record keys start at 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClearFlowFixture.h"
#include "FBManager.h"
#include "GameResultDialog.h"
#include "RZImageSprite.h"
#include "TouchConsumeLayer.h"
#include "Utils.h"
#include "engine/layout/AnimationManager.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "support/TouchInjector.h"

using namespace engine;
using LayerAccess = GameLayerTestAccess;
using testsupport::JavaSide;

// The dialog's members, as the layout bound them.
struct GameResultDialogTestAccess {
    // The order gives the number in the binding test's failure message, counted from 0: "member 8"
    // is mNewImage.
    static std::vector<Node*> members(GameResultDialog* d) {
        return {d->mTitleLabel,      d->mClearRecordTitle, d->mMyBestRecordTitle, d->mClearTimeLabel,
                d->mMyBestRecordLabel, d->mBestRecordLabel,  d->mBestNameLabel,     d->mPhoto,
                d->mNewImage,        d->mBestRecordLabel2, d->mBestNameLabel2,    d->mPhoto2,
                d->mPrevBestLabel,   d->mPrevBestNameLabel, d->mRetryLabel,        d->mNextStageLabel};
    }
    static LabelTTF* clearTime(GameResultDialog* d) { return d->mClearTimeLabel; }
    static LabelTTF* myBest(GameResultDialog* d) { return d->mMyBestRecordLabel; }
    static LabelTTF* best(GameResultDialog* d) { return d->mBestRecordLabel; }
    static LabelTTF* best2(GameResultDialog* d) { return d->mBestRecordLabel2; }
    static LabelTTF* title(GameResultDialog* d) { return d->mTitleLabel; }
    static LabelTTF* retry(GameResultDialog* d) { return d->mRetryLabel; }
    static Sprite* photo(GameResultDialog* d) { return d->mPhoto; }
    static Sprite* photo2(GameResultDialog* d) { return d->mPhoto2; }
    static Sprite* newImage(GameResultDialog* d) { return d->mNewImage; }
    // A reference, so a test can force the beaten-friend animation without a friend's record.
    static bool& beaten(GameResultDialog* d) { return d->mBeaten; }
};
using DialogAccess = GameResultDialogTestAccess;

namespace {

// The picture addresses loaded into a photo member.
std::vector<std::string> photoUrls(Sprite* photo) {
    // A null photo and a photo without pictures both give an empty list, so an empty result does
    // not prove that the member is bound.
    std::vector<std::string> out;
    if (photo)
        for (Node* child : photo->getChildren())
            if (auto* picture = dynamic_cast<RZImageSprite*>(child)) out.push_back(picture->getUrl());
    return out;
}

std::string runningTimeline(Node* node) {
    AnimationManager* manager = AnimationManager::fromNode(node);
    // A node without a manager gives a text that matches no timeline name, so a comparison fails
    // readably instead of crashing.
    return manager ? manager->getRunningSequenceName() : "(none)";
}

}  // namespace

TEST(GameResultComparisonTest, HolderFlagsAndRowTexts) {
    struct Case {
        const char* what;
        // t is the time just played, own and friends the stored bests, all in seconds. Zero or
        // less means there is no record.
        float t, own, friends;
        const char* holder;  // null: none
        // These two are never both true. newOwnBest is set when the player holds the best or
        // nobody does; beaten is set when the time undercuts a friend's best.
        bool newOwnBest, beaten;
        const char* myBest;
        const char* best;
    };
    // The lower stored time holds the best, and a tie goes to the friend. With 36 against own 40
    // and friend 35, the friend holds, so beating 40 is not reported. The two record texts show
    // the stored times, not the new one: 28 against 30 still reads "00:30:00".
    const Case cases[] = {
        {"no records at all", 30, -1, -1, nullptr, true, false, "none", "none"},
        {"0 counts as no record", 30, 0, 0, nullptr, true, false, "none", "none"},
        {"the friend holds and is beaten", 30, 40, 35, "friend", false, true, "00:40:00", "00:35:00"},
        {"the player holds, slower this time", 32, 30, 35, "me", false, false, "00:30:00", "00:30:00"},
        {"the player holds and improves", 28, 30, 35, "me", true, false, "00:30:00", "00:30:00"},
        {"a tie goes to the friend", 30, 35, 35, "friend", false, true, "00:35:00", "00:35:00"},
        {"a friend-held best hides a new own best", 36, 40, 35, "friend", false, false, "00:40:00", "00:35:00"},
        {"only the friend has one", 40, -1, 35, "friend", false, false, "none", "00:35:00"},
        {"only the player has one", 50, 40, -1, "me", false, false, "00:40:00", "00:40:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GameResultComparison r = GameResultComparison::compare(c.t, c.own, c.friends, "friend", "me", "none");
        EXPECT_EQ(r.holder.has_value(), c.holder != nullptr);
        // The second test keeps a missing holder, already reported above, from being dereferenced.
        if (c.holder && r.holder) {
            EXPECT_EQ(*r.holder, c.holder);
        }
        EXPECT_EQ(r.newOwnBest, c.newOwnBest);
        EXPECT_EQ(r.beaten, c.beaten);
        // The extra row with the player's new time appears for either kind of success.
        EXPECT_EQ(r.showPlayerRow(), c.newOwnBest || c.beaten);
        EXPECT_EQ(r.myBest, c.myBest);
        EXPECT_EQ(r.best, c.best);
        EXPECT_EQ(r.clearTime, GameLayer::formatPlayTime(c.t));
    }
    // Hundredths are cut off, not rounded: 75.456 s is 1 min 15 s and 45 hundredths, where
    // rounding would give 46.
    EXPECT_EQ(GameResultComparison::compare(75.456f, -1, -1, "", "", "").clearTime, "01:15:45");
}

using GameResultDialogTest = ClearFlowTest;

// Reads the layout file by itself, without clearing a stage, so a broken binding shows up here
// rather than as a null pointer in the flow tests.
TEST_F(GameResultDialogTest, TheLayoutBindsEveryMemberAndTimeline) {
    open();
    auto* dialog = dynamic_cast<GameResultDialog*>(Utils::readNodeFromLayoutFile("ui/ui_dialog_game_result.ccbi", 0, 0));
    ASSERT_NE(dialog, nullptr);
    const std::vector<Node*> members = DialogAccess::members(dialog);
    for (std::size_t i = 0; i < members.size(); ++i)
        EXPECT_NE(members[i], nullptr) << "member " << i;
    AnimationManager* manager = AnimationManager::fromNode(dialog);
    ASSERT_NE(manager, nullptr);
    // The names must match those the dialog runs by text. Each timeline lasts one second.
    for (const char* name : {"idle", "best", "new"})
        EXPECT_FLOAT_EQ(manager->getSequenceDuration(name), 1.f) << name;
    // The clear time label hangs below a tagged group node, not directly below the dialog.
    Node* group = dialog->getChildByTag(GameResultDialog::kLabelGroupTag);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(DialogAccess::clearTime(dialog)->getParent(), group);
}

// Index 1 is the second stage, hence the record key ending in s2. The stage has no record yet, so
// nobody holds the best and the time counts as a new own best, which leads to the "new" timeline.
TEST_F(GameResultDialogTest, TheSessionFormOpensOverTheStageAndStoresTheTime) {
    GameLayer* game = play(1);
    LayerAccess::playTime(game) = 12.5f;
    game->showGameResultDialog(true);

    auto* blocker = dynamic_cast<TouchConsumeLayer*>(tagged(TAG_RESULT_BLOCKER));
    auto* dialog = dynamic_cast<GameResultDialog*>(tagged(TAG_RESULT_DIALOG));
    ASSERT_NE(blocker, nullptr);
    ASSERT_NE(dialog, nullptr);
    // The dialog sits one step above the blocker; at a lower order the blocker would cover its
    // buttons.
    EXPECT_EQ(blocker->getZOrder(), 999);
    EXPECT_EQ(dialog->getZOrder(), 1000);
    EXPECT_EQ(dialog->getPosition(), Point(480, 320));
    EXPECT_EQ(LayerAccess::gameState(game), STATE_DIALOG);
    // Filled before the record was stored: nothing to compare with.
    EXPECT_EQ(DialogAccess::clearTime(dialog)->getString(), "00:12:50");
    EXPECT_EQ(DialogAccess::myBest(dialog)->getString(), "No record");
    EXPECT_EQ(DialogAccess::best(dialog)->getString(), "No record");
    // The second row carries the new time and the player's picture, while the first row still
    // shows the state before this run.
    EXPECT_EQ(DialogAccess::best2(dialog)->getString(), "00:12:50");
    EXPECT_TRUE(DialogAccess::newImage(dialog)->isVisible()) << "as in the layout";
    EXPECT_TRUE(photoUrls(DialogAccess::photo(dialog)).empty()) << "no holder";
    EXPECT_EQ(photoUrls(DialogAccess::photo2(dialog)),
              std::vector<std::string>{RZImageSprite::photoUrl(FBManager::sharedManager()->getCurrUserID())});
    EXPECT_EQ(DialogAccess::title(dialog)->getString(), "Best Record");
    EXPECT_EQ(DialogAccess::retry(dialog)->getString(), "Retry");
    EXPECT_EQ(DialogAccess::clearTime(dialog)->getFontName(), Utils::getFontName());
    // Stored although the labels above read "No record", which proves the order of filling and
    // storing.
    EXPECT_FLOAT_EQ(dm->getClearRecord("stage.w1.s2"), 12.5f);
    EXPECT_EQ(dm->getSelectedStageIndex(), 1) << "the dialog waits";

    // Scale 0 for 1 s, full at 1.4 s, then "idle"; the new record at 2.5 s.
    EXPECT_EQ(dialog->getScale(), 0.f);
    // The advances add up to 0.95, 1.45, 2.45 and 2.55 s, so the changes at 1.4 and 2.5 s are each
    // bracketed between two checks.
    advance(0.95f);
    EXPECT_EQ(dialog->getScale(), 0.f);
    advance(0.5f);
    EXPECT_FLOAT_EQ(dialog->getScale(), 1.f);
    EXPECT_EQ(runningTimeline(dialog), "idle");
    advance(1.0f);
    EXPECT_EQ(runningTimeline(dialog), "idle");
    advance(0.1f);
    EXPECT_EQ(runningTimeline(dialog), "new");
    // The clear event is sent on leaving for the next stage, not on opening the dialog.
    EXPECT_EQ(stageClearEvents(), 0);
}

TEST_F(GameResultDialogTest, APlayerHeldRecordNotBeatenRunsNoAnimation) {
    GameLayer* game = play(1);
    // Stored before the dialog opens: 30 s against the 32 s played leaves the player as holder and
    // brings neither a new best nor a beaten friend.
    dm->setClearRecord("stage.w1.s2", false, false, 30.f);
    LayerAccess::playTime(game) = 32.f;
    game->showGameResultDialog(true);
    auto* dialog = dynamic_cast<GameResultDialog*>(tagged(TAG_RESULT_DIALOG));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(DialogAccess::best(dialog)->getString(), "00:30:00");
    EXPECT_FALSE(DialogAccess::newImage(dialog)->isVisible());
    EXPECT_EQ(photoUrls(DialogAccess::photo(dialog)),
              std::vector<std::string>{RZImageSprite::photoUrl(FBManager::sharedManager()->getCurrUserID())});
    // Without a success the second row stays blank: no picture, no time and no "new" image.
    EXPECT_TRUE(photoUrls(DialogAccess::photo2(dialog)).empty());
    EXPECT_EQ(DialogAccess::best2(dialog)->getString(), "");
    // Well past the 2.5 s at which "new" or "best" would have started.
    advance(3.f);
    EXPECT_EQ(runningTimeline(dialog), "idle");
    EXPECT_FLOAT_EQ(dm->getClearRecord("stage.w1.s2"), 30.f) << "a slower time is not stored";
}

TEST_F(GameResultDialogTest, ABeatenFriendsBestRunsBestAfterTwoAndAHalfSeconds) {
    GameLayer* game = play(1);
    auto* dialog = dynamic_cast<GameResultDialog*>(Utils::readNodeFromLayoutFile("ui/ui_dialog_game_result.ccbi", 0, 0));
    ASSERT_NE(dialog, nullptr);
    // The dialog must be in the running scene for its timers to advance.
    game->addChild(dialog);
    // Set by hand in place of a friend's record; scheduleAnimation then picks "best", with the
    // same 2.5 s delay that "new" has.
    DialogAccess::beaten(dialog) = true;
    dialog->scheduleAnimation();
    advance(2.45f);
    EXPECT_EQ(runningTimeline(dialog), "idle");
    advance(0.1f);
    EXPECT_EQ(runningTimeline(dialog), "best");
}

// saveStageClearInfo moves on at once, so the record and the stage index change in the same call.
// The time must go under the key of the stage just played; taken after the index moved from 1 to
// 2, the key would end in s3.
TEST_F(GameResultDialogTest, WithoutASessionNoDialogNoBannerAndTheRecordIsStored) {
    GameLayer* game = play(1);
    loadAds({"banner"});
    // Loading ads is logged too; clearing afterwards leaves only the calls of the step under test.
    ads.clear();
    LayerAccess::playTime(game) = 20.f;
    game->saveStageClearInfo(true);
    EXPECT_EQ(tagged(TAG_RESULT_DIALOG), nullptr);
    EXPECT_EQ(tagged(TAG_RESULT_BLOCKER), nullptr);
    EXPECT_FALSE(ads.called("showAd(banner)"));
    EXPECT_EQ(dm->getSelectedStageIndex(), 2);
    EXPECT_FLOAT_EQ(dm->getClearRecord("stage.w1.s2"), 20.f) << "under the stage just played";
    // -1 is what a stage without a record returns.
    EXPECT_FLOAT_EQ(dm->getClearRecord("stage.w1.s3"), -1.f);
}

TEST_F(GameResultDialogTest, AResultDialogFileThatYieldsNothingGoesOnAsWithoutASession) {
    // Written before play() so that the broken file is the one the dialog is read from.
    stageFiles.write("ui/ui_dialog_game_result.ccbi", "not a layout");
    GameLayer* game = play(1);
    LayerAccess::playTime(game) = 20.f;
    game->showGameResultDialog(true);
    EXPECT_EQ(tagged(TAG_RESULT_DIALOG), nullptr);
    // A blocker without its dialog would swallow touches with nothing on screen to close it.
    EXPECT_EQ(tagged(TAG_RESULT_BLOCKER), nullptr) << "no blocker left behind";
    EXPECT_NE(LayerAccess::gameState(game), STATE_DIALOG);
    EXPECT_EQ(dm->getSelectedStageIndex(), 2);
    EXPECT_FLOAT_EQ(dm->getClearRecord("stage.w1.s2"), 20.f);
}

// Unlike an interstitial, a banner does not hold up the game: no overlay, no waiting state and no
// time limit.
TEST_F(GameResultDialogTest, TheBannerShowsWithoutOverlayStateChangeOrTimeOut) {
    GameLayer* game = play(1);
    loadAds({"banner"});
    ads.clear();
    game->showGameResultDialog(true);
    EXPECT_TRUE(ads.called("showAd(banner)"));
    EXPECT_FALSE(LayerAccess::loadingNode(game));
    EXPECT_EQ(LayerAccess::gameState(game), STATE_DIALOG);
    JavaSide::pump();
    // Longer than the roughly 5 s after which a wait for an interstitial gives up; had the banner
    // started such a wait, the stage would change here.
    advance(6.f);
    EXPECT_NE(tagged(TAG_RESULT_DIALOG), nullptr);
    EXPECT_EQ(LayerAccess::gameState(game), STATE_DIALOG);
    EXPECT_EQ(dm->getSelectedStageIndex(), 1) << "no stage loaded under the open dialog";
}

// "Next" on the third stage (order index 3) asks for an interstitial.
class GameResultNextTest : public GameResultDialogTest {
protected:
    // Index 2 is the third stage. The log is cleared after opening, so it begins with what the
    // button causes. Returns null if no dialog opened, which the tests assert on.
    GameResultDialog* openOnThirdStage() {
        GameLayer* game = play(2);
        loadAds({"banner", "interstitial"});
        game->showGameResultDialog(true);
        ads.clear();
        return dynamic_cast<GameResultDialog*>(tagged(TAG_RESULT_DIALOG));
    }
    // Pumps until nothing was handled, since handling one message may queue another.
    static void pumpAll() {
        while (JavaSide::pump() > 0) {
        }
    }
};

// The ad is scripted before the dialog opens, and its start never gets reported, so only the time
// limit can lead to the next stage.
TEST_F(GameResultNextTest, TheBannerGoesFirstAndAnInterstitialThatNeverStartsTimesOut) {
    JavaSide::scriptAd("interstitial", JavaSide::AdScript::NeverStart);
    GameResultDialog* dialog = openOnThirdStage();
    ASSERT_NE(dialog, nullptr);
    dialog->onNextStage(nullptr);
    // The banner must be hidden before the interstitial is asked for; the exact list also rules
    // out further ad calls.
    EXPECT_EQ(ads.calls(), (std::vector<std::string>{"hideAd(banner)", "showAd(interstitial)"}));
    EXPECT_EQ(tagged(TAG_RESULT_DIALOG), nullptr);
    EXPECT_EQ(tagged(TAG_RESULT_BLOCKER), nullptr);
    GameLayer* game = layer();
    // The dialog is gone but the stage has not changed; the overlay covers the wait.
    EXPECT_EQ(LayerAccess::gameState(game), STATE_WAITING_AD);
    EXPECT_TRUE(LayerAccess::loadingNode(game));
    // The banner's start comes late, after the interstitial was asked for.
    pumpAll();
    // Checked at 4.8 s and 5.2 s, which brackets a limit of about 5 s.
    advance(4.8f);
    EXPECT_EQ(dm->getSelectedStageIndex(), 2);
    advance(0.4f);
    EXPECT_EQ(dm->getSelectedStageIndex(), 3);
    EXPECT_FALSE(LayerAccess::loadingNode(game));
    // One event for the whole way, however the wait ended.
    EXPECT_EQ(stageClearEvents(), 1);
}

// Once the ad reports its start, the time limit no longer applies, because a player may watch for
// longer. Only the close message moves the game on.
TEST_F(GameResultNextTest, AnInterstitialThatStartsIsWaitedForUntilItCloses) {
    JavaSide::scriptAd("interstitial", JavaSide::AdScript::StartOnly);
    GameResultDialog* dialog = openOnThirdStage();
    ASSERT_NE(dialog, nullptr);
    dialog->onNextStage(nullptr);
    pumpAll();
    // Beyond the limit that ends the wait for an ad that never starts.
    advance(6.f);
    EXPECT_EQ(dm->getSelectedStageIndex(), 2);
    EXPECT_EQ(LayerAccess::gameState(layer()), STATE_WAITING_AD);
    // fire queues the message as the Java side would send it; it takes effect in the pump that
    // follows.
    JavaSide::fire("GameActivity.onDidCloseAd", {"interstitial"});
    JavaSide::pump();
    EXPECT_EQ(dm->getSelectedStageIndex(), 3);
    EXPECT_EQ(stageClearEvents(), 1);
    // A close that comes again changes nothing.
    JavaSide::fire("GameActivity.onDidCloseAd", {"interstitial"});
    JavaSide::pump();
    EXPECT_EQ(stageClearEvents(), 1);
}

TEST_F(GameResultDialogTest, RetryPlaysTheStageAgainAtOnceWithTheStoredTime) {
    GameLayer* game = play(1);
    LayerAccess::playTime(game) = 20.f;
    // Starts at 2 so that the 3 below shows the count going up, not being set to 1.
    LayerAccess::resetCount(game) = 2;
    game->showGameResultDialog(true);
    auto* dialog = dynamic_cast<GameResultDialog*>(tagged(TAG_RESULT_DIALOG));
    ASSERT_NE(dialog, nullptr);
    ads.clear();
    dialog->onRetry(nullptr);

    EXPECT_EQ(tagged(TAG_RESULT_DIALOG), nullptr);
    EXPECT_EQ(tagged(TAG_RESULT_BLOCKER), nullptr);
    ASSERT_NE(LayerAccess::myRecordLabel(game), nullptr);
    // The record was stored when the dialog opened, so the replayed stage already shows it.
    EXPECT_EQ(LayerAccess::myRecordLabel(game)->getString(), "00:20:00");
    EXPECT_EQ(LayerAccess::resetCount(game), 3);
    EXPECT_EQ(LayerAccess::gameState(game), STATE_PLAYING);
    // The stage's opening text and warning are skipped on a retry, so nothing stands between the
    // button and play.
    EXPECT_FALSE(LayerAccess::textBox(game));
    EXPECT_FALSE(LayerAccess::warningNode(game));
    // Asserted first because back() on an empty list is undefined.
    ASSERT_FALSE(ads.calls().empty());
    EXPECT_EQ(ads.calls().back(), "hideAd(banner)");
    EXPECT_EQ(dm->getSelectedStageIndex(), 1);
    frames(3);
    EXPECT_GT(LayerAccess::playTime(game), 0.f) << "play runs at once";
    // A retry stays on the same stage and does not count as clearing it.
    EXPECT_EQ(stageClearEvents(), 0);
}

// Back takes the same path as the Retry button: the reset count rises from 0 to 1 and the stage
// index stays at 1.
TEST_F(GameResultDialogTest, TheBackKeyRetries) {
    GameLayer* game = play(1);
    game->showGameResultDialog(true);
    ASSERT_NE(tagged(TAG_RESULT_DIALOG), nullptr);
    back();
    frame();
    EXPECT_EQ(tagged(TAG_RESULT_DIALOG), nullptr);
    EXPECT_EQ(LayerAccess::resetCount(game), 1);
    EXPECT_EQ(LayerAccess::gameState(game), STATE_PLAYING);
    EXPECT_EQ(dm->getSelectedStageIndex(), 1);
}

// The first call moves to index 2, whose record of 42 s fills both labels, as no friend has a
// better one. The second moves to index 3, which has no record, and must replace the old texts.
TEST_F(GameResultDialogTest, TheRecordPanelShowsTheNextStageAtOnce) {
    GameLayer* game = play(1);
    dm->setClearRecord("stage.w1.s3", false, false, 42.f);
    game->saveStageClearInfo(true);
    ASSERT_EQ(dm->getSelectedStageIndex(), 2);
    ASSERT_NE(LayerAccess::myRecordLabel(game), nullptr);
    EXPECT_EQ(LayerAccess::myRecordLabel(game)->getString(), "00:42:00");
    EXPECT_EQ(LayerAccess::bestRecordLabel(game)->getString(), "00:42:00");
    // A stage without a record reads the "no record" text.
    game->saveStageClearInfo(true);
    EXPECT_EQ(LayerAccess::myRecordLabel(game)->getString(), "No record");
    EXPECT_EQ(LayerAccess::bestRecordLabel(game)->getString(), "No record");
}

// Sends a real tap through touch handling instead of calling onRetry, so it also covers that the
// dialog gets touches before the blocker below it.
TEST_F(GameResultDialogTest, ItsButtonsAnswerTouchesAboveTheBlocker) {
    GameLayer* game = play(1);
    game->showGameResultDialog(true);
    auto* dialog = dynamic_cast<GameResultDialog*>(tagged(TAG_RESULT_DIALOG));
    ASSERT_NE(dialog, nullptr);
    // The dialog reaches full size at 1.4 s; while its scale is 0 its buttons have no area to hit.
    advance(1.5f);
    Node* retry = nullptr;
    // Takes the first item of the last non-empty menu. The reset count at the end confirms that
    // this is Retry, so reordering the layout's menus can break the test.
    for (Node* child : dialog->getChildren())
        if (dynamic_cast<Menu*>(child) && !child->getChildren().empty()) retry = child->getChildren()[0];
    ASSERT_NE(retry, nullptr);
    // The item's position is relative to its menu, so the menu does the conversion to world space,
    // which the injector expects with its GL coordinates.
    const Point at = retry->getParent()->convertToWorldSpace(retry->getPosition());
    testsupport::TouchInjector(testsupport::TouchInjector::Coords::GL).tap(at);
    frame();
    EXPECT_EQ(tagged(TAG_RESULT_DIALOG), nullptr);
    EXPECT_EQ(LayerAccess::resetCount(game), 1);
}
