// The room tutorial's overlay on the room screen of a first visit: its
// layout, the typing of its comments, the "next" mark and the finger, which
// taps it takes and which it lets through, the free gifts, the closing
// animation and the end, and the target rectangles on other screens.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "AgitTutorial.h"
#include "BoxedNumber.h"
#include "DataManager.h"
#include "Effect.h"
#include "MyRoomGiftDetail.h"
#include "MyRoomShop.h"
#include "MyRoomVisitorDetail.h"
#include "RoomTexts.h"
#include "TakePhotoMenu.h"
#include "Utils.h"
#include "engine/layout/AnimationManager.h"
#include "engine/scene/Director.h"
#include "engine/text/Utf8.h"
#include "support/TouchInjector.h"
#include "support/jvm/LauncherFrames.h"
#include "support/jvm/RoomDriver.h"

using namespace engine;
using testsupport::launcherFrame;
using testsupport::launcherFrames;

namespace {

// A tap here is over no control of the room.
const Point kAnywhere(568, 420);

// Reads the whole sample table in binary mode, so that its bytes and line ends come back
// unchanged. A file that cannot be opened gives an empty string, which the caller notices when its
// first key is not found.
std::string contentStringTable() {
    std::ifstream in(TUMBLEROO_SOURCE_DIR "/content/game-flingdrop-string.tsv", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Drives the overlay only through frames and taps, as a player would. The overlay is looked up
// anew on each use because the end of the tutorial removes it from the room. Before each tap that
// should count, a test calls waitForPrompt(), since the overlay swallows taps while a comment is
// still being typed.
class AgitTutorialTest : public testsupport::RoomTest {
protected:
    // A new player's first visit to the room.
    AgitTutorial* openTutorial() {
        // The save holds no room at all and no diamonds, so every food, sofa or visitor found
        // later came from the tutorial, and a balance still at 0 shows that nothing was charged.
        loadSave(R"({"diamond":0,"costume_list":["costume.none"],"select_costume":"costume.none"})");
        if (!openRoom()) return nullptr;
        return overlay();
    }
    // Gives nullptr without a room, once the tutorial has ended, and on an ordinary visit, so
    // callers use it to ask whether the tutorial is still there.
    AgitTutorial* overlay() const {
        return room() ? dynamic_cast<AgitTutorial*>(room()->getChildByTag(ROOM_TUTORIAL_TAG)) : nullptr;
    }
    // Without an overlay the answer is -1, which equals no phase, so a comparison fails instead of
    // crashing.
    int phase() const { return overlay() ? overlay()->getPhase() : -1; }
    // Frames until the phase's comment is out and the overlay waits for a
    // tap; false when that takes more than 10 s.
    bool waitForPrompt() {
        // At 60 frames a second, 600 frames are the 10 s. The state is tested before each frame
        // runs, so an overlay that already waits costs no time and leaves the finger and the blink
        // where they were.
        for (int i = 0; i < 600; ++i) {
            AgitTutorial* t = overlay();
            if (!t) return false;
            // The two flags stand for the two kinds of prompt: a phase with a target waits for a
            // touch inside it, a phase without one waits for "next".
            if (t->isWaitingForTouch() || t->isWaitingForNext()) return true;
            launcherFrame();
        }
        return false;
    }
    // The extra frame lets whatever the tap started take effect before the checks. It also runs
    // 1/60 s of the next phase's first delay, which matters to tests that count frames.
    static void tapAt(const Point& p) {
        testsupport::TouchInjector(testsupport::TouchInjector::Coords::GL).tap(p);
        launcherFrame();
    }
    // Uses touchRect(), the rectangle that taps are tested against, and not the phase's own
    // rectangle, which lacks the shift of the wide view. Phase 0 on 1136 x 640 gives (1011 + 50,
    // 599 + 20) = (1061, 619). The overlay must exist.
    Point targetCentre() const {
        const Rect r = overlay()->touchRect(overlay()->getPhase());
        return Point(r.getMidX(), r.getMidY());
    }
    // The answer the phase waits for: its target's centre, or anywhere.
    void answer() { tapAt(overlay()->isWaitingForNext() ? kAnywhere : targetCentre()); }
    // Answers every phase before this one.
    void walkTo(int target) {
        // An ASSERT in a helper leaves only the helper, not the test that called it, so a test
        // that depends on the phase reached checks it again or fails at its next step.
        while (overlay() && phase() < target) {
            ASSERT_TRUE(waitForPrompt()) << "phase " << phase();
            answer();
        }
        // Catches a tutorial that ended on the way, where phase() is -1, and a target that already
        // lay behind.
        ASSERT_EQ(phase(), target);
    }
    // A null node counts as hidden. A check that something is not shown therefore also passes when
    // the node does not exist, which is why the layout test asserts the pictures separately.
    bool shown(Node* node) const { return node && node->isVisible(); }
    // True only when picture, bubble and comment are all visible. It is not the opposite of
    // speakerHidden(): with just one of the three visible both are false, so a caller that checks
    // both also catches a half-hidden speaker.
    bool speakerShown() const {
        AgitTutorial* t = overlay();
        return shown(t->getImage()) && shown(t->getBubbleImage()) && shown(t->getCommentLabel());
    }
    bool speakerHidden() const {
        AgitTutorial* t = overlay();
        return !shown(t->getImage()) && !shown(t->getBubbleImage()) && !shown(t->getCommentLabel());
    }
    // Null both when no popup is open and when the open one is something other than the shop.
    MyRoomShop* shop() const { return room() ? dynamic_cast<MyRoomShop*>(room()->getCurrentPopup()) : nullptr; }
    // Gives -1 when no popup is open.
    int popupTag() const {
        Node* popup = room() ? room()->getCurrentPopup() : nullptr;
        return popup ? popup->getTag() : -1;
    }
    bool visible(int tag) const { return shown(tagged(tag)); }
    // The photo's name is made of the visitor's uid and the time of the test, so each walk in a
    // run writes to the same path.
    std::string photoPath() const { return writable.path() + "Tumbleroo/bora_" + kNow + ".png"; }
    // Walks the whole tutorial on the sample pack as a player would, from
    // a save without a room: each phase's target tapped at its centre once
    // its finger shows, or anywhere once "next" blinks; what every tap does
    // is checked on the way. Ends the tutorial.
    void walkThrough();
    // The finger's x while phase 1 waits (over the shop button).
    float shopFingerX = 0;
};

void AgitTutorialTest::walkThrough() {
    // A photo left by an earlier walk would have the same name and would break the check in phase
    // 18 that choosing a visitor saves nothing yet.
    std::remove(photoPath().c_str());
    ASSERT_NE(openTutorial(), nullptr);
    // Phase 23 is left out because it has no successor: its tap leads to the closing animation,
    // which is handled after the loop.
    for (int p = 0; p < 23; ++p) {
        SCOPED_TRACE(testing::Message() << "phase " << p);
        ASSERT_EQ(phase(), p);
        ASSERT_TRUE(waitForPrompt());
        // In these phases the target lies inside a popup that the speaker would cover: the shop's
        // cell in 3 and 5, the photo menu in 18 and 19, the receive button of the gift box in 22.
        const bool hidesSpeaker = p == 3 || p == 5 || p == 18 || p == 19 || p == 22;
        EXPECT_EQ(speakerHidden(), hidesSpeaker);
        EXPECT_EQ(speakerShown(), !hidesSpeaker);
        // An empty design rectangle is what makes a phase wait for "next" instead of a touch on a
        // target. In this loop that holds for phases 2, 6 and 10.
        EXPECT_EQ(overlay()->isWaitingForNext(), AgitTutorial::designRect(p) == Rect());
        // Kept in a member because the overlay is gone by the time the caller can compare it.
        if (p == 1) shopFingerX = overlay()->getFingerImage()->getPositionX();
        // The menu, the log count and the badge are noted before the tap, since the checks below
        // are about what changes and not about fixed values.
        const bool expanded = room()->isMenuExpanded();
        const std::size_t toggles = log.count("onBtnExpend");
        const bool badge = visible(ROOM_NEW_VISITOR_BADGE_TAG);
        answer();
        // Each answer moves on by exactly one phase. The checks below then see the room after the
        // button under the tap has fired and the next phase has begun.
        ASSERT_EQ(phase(), p + 1);
        switch (p) {
            case 0:
            case 7:
                EXPECT_NE(room()->isMenuExpanded(), expanded) << "the side-menu button took the tap";
                break;
            // The button in the opened side menu leads to the shop, which must know that it is
            // part of the tutorial and start on the food tab, where the cell of phase 3 lies.
            case 1:
                ASSERT_NE(shop(), nullptr);
                EXPECT_TRUE(shop()->isTutorialMode());
                EXPECT_EQ(shop()->getCurrentTab(), ROOM_SHOP_TAB_FOOD);
                break;
            // The cookie has to be in the saved status as well as drawn in the room; either one
            // alone would not last or not show.
            case 3: {
                EXPECT_EQ(dm->getUserGold(), 0);
                Dictionary* food = roomStatus("food");
                ASSERT_NE(food, nullptr);
                EXPECT_EQ(dynamic_cast<String*>(food->objectForKey("id"))->str(), "food1");
                EXPECT_NE(tagged(ROOM_OBJECT_TAG_BASE + LOCATION_FOOD), nullptr);
                break;
            }
            case 4:
                ASSERT_NE(shop(), nullptr);
                EXPECT_EQ(shop()->getCurrentTab(), ROOM_SHOP_TAB_CATEGORY_2);
                break;
            // One tap does it all: the sofa goes to slot 10, bora is found and seated there, one
            // visit is counted, her gift is marked as received and the shop closes.
            case 5:
                EXPECT_EQ(dm->getRoomItemLocation("sofa3"), LOCATION_SLOT_10);
                EXPECT_TRUE(dm->didFoundVisitor("bora"));
                EXPECT_EQ(dm->getVisitCount("bora"), 1);
                EXPECT_TRUE(dm->didReceiveGift("bora"));
                EXPECT_NE(tagged(ROOM_VISITOR_TAG_BASE + 10), nullptr);
                EXPECT_EQ(room()->getCurrentPopup(), nullptr);
                break;
            // Two ways lead to the collection: phase 8 opens it from the side menu, and phase 11
            // closes bora's detail, which goes back to the collection and not to the room.
            case 8:
            case 11:
                EXPECT_EQ(popupTag(), ROOM_POPUP_VISITOR_COLLECTION);
                break;
            case 9: {
                auto* detail = dynamic_cast<MyRoomVisitorDetail*>(room()->getCurrentPopup());
                ASSERT_NE(detail, nullptr) << "bora's card took the tap";
                EXPECT_EQ(detail->getUid(), "bora");
                break;
            }
            // Two things happen here: the tap closes the collection, and then the phase that
            // begins opens the side menu by itself, so that its next button can be reached. The
            // log count of exactly one more shows that the menu did not toggle twice and end where
            // it was.
            case 12:
            case 16:
                EXPECT_EQ(room()->getCurrentPopup(), nullptr) << "the close button took the tap";
                EXPECT_EQ(log.count("onBtnExpend"), toggles + 1) << "the next phase toggled the side menu";
                EXPECT_NE(room()->isMenuExpanded(), expanded);
                break;
            // As with the visitors, phase 13 opens the collection from the side menu and phase 15
            // returns to it from the gift's detail.
            case 13:
            case 15:
                EXPECT_EQ(popupTag(), ROOM_POPUP_GIFT_COLLECTION);
                break;
            case 14: {
                auto* detail = dynamic_cast<MyRoomGiftDetail*>(room()->getCurrentPopup());
                ASSERT_NE(detail, nullptr) << "bora's gift took the tap";
                EXPECT_EQ(detail->getUid(), "bora");
                break;
            }
            case 17:
                EXPECT_EQ(popupTag(), ROOM_POPUP_TAKE_PHOTO);
                break;
            // Choosing and taking are two steps: this tap only fixes bora as the target, and the
            // tap of phase 19 saves the picture.
            case 18: {
                auto* menu = dynamic_cast<TakePhotoMenu*>(room()->getCurrentPopup());
                ASSERT_NE(menu, nullptr);
                EXPECT_TRUE(menu->isTargetChosen());
                EXPECT_EQ(menu->getTargetUid(), "bora");
                EXPECT_FALSE(Utils::fileExists(photoPath())) << "choosing takes no photo";
                break;
            }
            // Taking the photo closes the menu by itself. The new-visitor badge keeps the state it
            // had before the tap, whatever that was.
            case 19:
                EXPECT_TRUE(Utils::fileExists(photoPath()));
                EXPECT_EQ(room()->getCurrentPopup(), nullptr);
                EXPECT_EQ(visible(ROOM_NEW_VISITOR_BADGE_TAG), badge) << "no badge refreshed";
                break;
            // Both the tap and the start of phase 21 act here, so the box is filled before the
            // player can open it.
            case 20: {
                EXPECT_NE(room()->isMenuExpanded(), expanded) << "the side-menu button took the tap";
                // Phase 21 began: the tutorial's gift is in the box.
                Array* box = dm->getRemainingGiftInBox();
                ASSERT_NE(box, nullptr);
                EXPECT_EQ(box->count(), 1u);
                break;
            }
            case 21:
                EXPECT_EQ(popupTag(), ROOM_POPUP_GIFT_BOX);
                break;
            // Receiving pays the tutorial's 100 gold. The save began with none, so the balance is
            // exactly the gift. An emptied box may be a missing array or one without entries, and
            // both are accepted.
            case 22: {
                EXPECT_EQ(dm->getUserGold(), 100);
                Array* box = dm->getRemainingGiftInBox();
                EXPECT_TRUE(!box || box->count() == 0);
                EXPECT_EQ(tagged(AGIT_SHARE_DIALOG_TAG), nullptr) << "a gold gift offers no share";
                break;
            }
            // Phases 2, 6 and 10 come here. They only wait for "next", so the step to the
            // following phase, checked above, is all that their tap does.
            default:
                break;
        }
    }
    // The last phase takes two taps. The first answers "next" and hides it, and the second counts
    // only once the overlay reports that it is ready to end, for which 300 frames leave 5 s.
    ASSERT_TRUE(waitForPrompt());
    answer();
    for (int i = 0; i < 300 && overlay() && !overlay()->isEndReady(); ++i) launcherFrame();
    ASSERT_TRUE(overlay() && overlay()->isEndReady());
    tapAt(kAnywhere);
    EXPECT_EQ(overlay(), nullptr);
    // The end must do more than remove the overlay: it clears the flag that would start the
    // tutorial again and brings up the countdown of the ordinary room.
    EXPECT_FALSE(dm->getShowTutorial());
    EXPECT_TRUE(visible(ROOM_COUNTDOWN_TAG));
}

// ---- the layout ----

TEST_F(AgitTutorialTest, TheOverlayBindsItsPicturesAndCommentAndHoldsItsTimelines) {
    AgitTutorial* t = openTutorial();
    ASSERT_NE(t, nullptr) << log.dump();
    EXPECT_NE(t->getImage(), nullptr);
    EXPECT_NE(t->getBubbleImage(), nullptr);
    EXPECT_NE(t->getCommentLabel(), nullptr);
    EXPECT_NE(t->getNextImage(), nullptr);
    EXPECT_NE(t->getFingerImage(), nullptr);
    EXPECT_EQ(t->getPosition(), Point(0, 0));
    // A picture or label that failed to bind would leave only a trace in the log, so the log is
    // searched for layout warnings, unbound members and missing frames.
    for (const LogLine& line : log.lines()) {
        EXPECT_FALSE(line.tag == "LayoutReader" && line.level >= LogLevel::Warn) << line;
        EXPECT_EQ(line.text.find("layout member"), std::string::npos) << line;
        EXPECT_EQ(line.text.find("no frame"), std::string::npos) << line;
    }
    AnimationManager* timeline = AnimationManager::fromNode(t);
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(timeline->hasSequence("finish"));
    EXPECT_TRUE(timeline->hasSequence("repeat"));
    // The closing animation needs a real length, because its end is what adds the effect and
    // starts "repeat".
    EXPECT_GT(timeline->getSequenceDuration("finish"), 0.5f);
    EXPECT_EQ(timeline->getAutoPlaySequenceName(), "") << "the closing animation waits for the last phase";
    // Neither prompt may show before the first comment has been typed.
    EXPECT_FALSE(shown(t->getNextImage()));
    EXPECT_FALSE(shown(t->getFingerImage()));

    // The effect is loaded by itself here, since the overlay adds it only when "finish" has run. A
    // layout that no longer gave an Effect with a timeline of some length would otherwise show up
    // only at the very end of the tutorial.
    Node* effect = Utils::readNodeFromLayoutFile("effect/effect_tutorial_end.ccbi", 0, 0);
    ASSERT_NE(dynamic_cast<Effect*>(effect), nullptr);
    EXPECT_GT(AnimationManager::fromNode(effect)->getSequenceDuration(Effect::kDefaultTimeline), 0.f);
}

// Pins the table of phases: a phase added, dropped or moved shifts every later text and rectangle,
// and all of these checks have to follow.
TEST_F(AgitTutorialTest, EveryPhaseHasItsOwnTextAndTheTargetsOfTheRoom) {
    AgitTutorial* t = openTutorial();
    ASSERT_NE(t, nullptr);
    const std::vector<AgitTutorial::Phase>& phases = t->getPhases();
    ASSERT_EQ(phases.size(), 24u);
    for (int i = 0; i < 24; ++i) {
        // The keys count from one and the phases from zero, so phase 0 takes agit_tutorial_text1
        // and phase 23 takes agit_tutorial_text24.
        const std::string key = Utils::stringFormat("agit_tutorial_text%d", i + 1);
        EXPECT_EQ(phases[i].text, dm->getLocalizedString(key)) << i;
        // A missing key comes back as the key itself, so this comparison tells a missing row from
        // a real text.
        EXPECT_NE(phases[i].text, key) << "the sample table holds every phase's text";
        EXPECT_EQ(phases[i].rect, AgitTutorial::designRect(i)) << "no shift on 1136 x 640";
        // Each text is compared with all the earlier ones, which catches a key used twice.
        for (int j = 0; j < i; ++j) EXPECT_NE(phases[i].text, phases[j].text) << i << " " << j;
    }
    const Rect none;
    EXPECT_EQ(phases[0].rect, Rect(1011, 599, 100, 40));
    // The side menu's buttons stand in a column at x 1033, 100 apart: 556 for the shop, then 456,
    // 356, 256 and 156 for phases 8, 13, 17 and 21.
    EXPECT_EQ(phases[1].rect, Rect(1033, 556, 60, 60));
    EXPECT_EQ(phases[2].rect, none);
    EXPECT_EQ(phases[3].rect, Rect(128, 122, 180, 90));
    EXPECT_EQ(phases[4].rect, Rect(509, 504, 120, 50));
    // The same cell of the shop serves both purchases; what differs is the tab that phase 4
    // switched to in between.
    EXPECT_EQ(phases[5].rect, phases[3].rect);
    EXPECT_EQ(phases[6].rect, none);
    EXPECT_EQ(phases[8].rect, Rect(1033, 456, 60, 60));
    // The first card of the collection, for the visitors here and for the gifts in phase 14.
    EXPECT_EQ(phases[9].rect, Rect(128, 334, 190, 220));
    EXPECT_EQ(phases[10].rect, none);
    EXPECT_EQ(phases[13].rect, Rect(1033, 356, 60, 60));
    EXPECT_EQ(phases[14].rect, phases[9].rect);
    EXPECT_EQ(phases[17].rect, Rect(1033, 256, 60, 60));
    EXPECT_EQ(phases[18].rect, Rect(673, 273, 70, 70));
    EXPECT_EQ(phases[19].rect, Rect(605, 195, 220, 220));
    EXPECT_EQ(phases[21].rect, Rect(1033, 156, 60, 60));
    EXPECT_EQ(phases[22].rect, Rect(407, 124, 320, 100));
    EXPECT_EQ(phases[23].rect, none);
    // The corner is shared by the side-menu button and the close button of the popups: phases 7
    // and 20 tap the former, phases 11, 12, 15 and 16 the latter.
    for (int i : {7, 11, 12, 15, 16, 20}) EXPECT_EQ(phases[i].rect, phases[0].rect) << i;
}

// ---- typing ----

TEST_F(AgitTutorialTest, TheCommentTypesAfterHalfASecondALetterEvery30MsThenWaits) {
    AgitTutorial* t = openTutorial();
    ASSERT_NE(t, nullptr);
    // The texts in the table mark a line break with "|", which the overlay turns into a newline
    // before it types.
    const std::string text = t->getPhases()[0].text;
    ASSERT_NE(text.find('|'), std::string::npos) << "the sample's first text breaks its line";
    std::string comment = text;
    Utils::replaceAll(comment, "|", "\n");
    EXPECT_EQ(t->getComment(), comment);
    // Counted in decoded characters and not in bytes, because the typing advances a letter at a
    // time and a letter can take several bytes in UTF-8.
    const int letters = static_cast<int>(Utf8::decode(comment).size());

    // The frame that showed the room ran 1/60 s of the first delay.
    launcherFrames(27);  // 0.467 s
    EXPECT_EQ(t->getCommentLabel()->getString(), "");
    launcherFrames(4 + 18);  // 0.5 s, then 18 frames: 0.3 s, ten letters
    const int typed = static_cast<int>(Utf8::decode(t->getCommentLabel()->getString()).size());
    // At 0.03 s a letter, 0.3 s give ten. One letter either way allows for delays that end between
    // two frames.
    EXPECT_GE(typed, 9);
    EXPECT_LE(typed, 11);
    EXPECT_TRUE(speakerShown());
    // What shows must be the start of the comment, cut between letters and never inside one.
    EXPECT_EQ(t->getCommentLabel()->getString(), Utils::getSubstring(comment, 0, typed));

    // Whole at about 0.5 + 0.03 n s, waiting 0.5 s later.
    testsupport::launcherAdvance(0.03f * static_cast<float>(letters - typed) + 0.05f);
    // The wait above depends on how many letters were still to come: with 40 letters and 10 typed
    // it is 0.03 * 30 + 0.05 = 0.95 s.
    EXPECT_EQ(t->getCommentLabel()->getString(), comment);
    EXPECT_FALSE(t->isWaitingForTouch());
    // About 0.05 + 0.4 = 0.45 s after the last letter the pause of 0.5 s is still running; the
    // next 0.15 s brings it to about 0.6 s, and only then is a tap accepted.
    testsupport::launcherAdvance(0.4f);
    EXPECT_FALSE(t->isWaitingForTouch());
    testsupport::launcherAdvance(0.15f);
    EXPECT_TRUE(t->isWaitingForTouch());
    EXPECT_TRUE(speakerShown()) << "phase 0 keeps its speaker";
}

TEST_F(AgitTutorialTest, AMissingKeyShowsTheKeyAndABrokenTextStillEnds) {
    // The sample table, with text 1 holding a lone 0xFF byte and text 2
    // missing.
    std::string table = contentStringTable();
    // The newline before and the tab after the key make the match exact: without the tab, text1
    // would also match the rows of text10 to text19.
    const std::size_t first = table.find("\nagit_tutorial_text1\t");
    ASSERT_NE(first, std::string::npos);
    // The search starts one past the newline that was matched, or it would find that one again.
    const std::size_t firstEnd = table.find('\n', first + 1);
    // Both text columns are replaced, so the broken byte is read whichever column the language
    // picks. The space after \xFF also ends the hex escape.
    table.replace(first, firstEnd - first, "\nagit_tutorial_text1\tBroken \xFF text\tBroken \xFF text");
    const std::size_t second = table.find("\nagit_tutorial_text2\t");
    ASSERT_NE(second, std::string::npos);
    // Erases from the newline before the row up to the one after it, so the neighbouring rows
    // still meet at a single newline and no blank row is left.
    table.erase(second, table.find('\n', second + 1) - second);
    // Found before the content pack's.
    stageFiles.write("game-flingdrop-string.tsv", table);
    // The table has to be loaded before the room opens, because the overlay already holds all its
    // texts when openTutorial() returns.
    loadCatalogue(catalogue());

    AgitTutorial* t = openTutorial();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPhases()[0].text, "Broken \xFF text");
    EXPECT_EQ(t->getPhases()[1].text, "agit_tutorial_text2");
    // 13 bytes: done once the count passes them, then 0.5 s.
    testsupport::launcherAdvance(0.5f + 0.03f * 14 + 0.45f);
    // A byte that decodes to no letter must neither stall the typing nor cut it short: after 0.5 +
    // 0.42 + 0.45 = 1.37 s the closing pause is still running.
    EXPECT_FALSE(t->isWaitingForTouch());
    ASSERT_TRUE(waitForPrompt());
    EXPECT_TRUE(t->isWaitingForTouch()) << "the broken text ends like any other";
    answer();
    ASSERT_EQ(phase(), 1);
    ASSERT_TRUE(waitForPrompt());
    // The key is typed like any text, so a missing row leaves the tutorial playable.
    EXPECT_EQ(t->getCommentLabel()->getString(), "agit_tutorial_text2");
}

// ---- the finger and the "next" mark ----

TEST_F(AgitTutorialTest, TheFingerBobsBelowTheTargetAndNextBlinks) {
    AgitTutorial* t = openTutorial();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(waitForPrompt());
    Sprite* finger = t->getFingerImage();
    ASSERT_TRUE(shown(finger));
    EXPECT_FALSE(shown(t->getNextImage()));
    // The finger stands 40 right of the target's middle and 55 below its lower edge: for phase 0,
    // (1101, 544).
    const Point place(1061 + 40, 599 - 55);
    EXPECT_NEAR(finger->getPositionX(), place.x, 0.01f);
    // The finger may already have moved for a frame or so. Going 20 down in 30 frames is about 0.7
    // a frame, which the tolerance covers.
    EXPECT_NEAR(finger->getPositionY(), place.y, 1.f);
    testsupport::launcherAdvance(0.5f);
    // One bob lasts a second: 20 down in the first half and back up in the second. The quarter
    // second further on then finds the finger half way down.
    EXPECT_NEAR(finger->getPositionY(), place.y - 20, 1.5f);
    testsupport::launcherAdvance(0.5f);
    EXPECT_NEAR(finger->getPositionY(), place.y, 1.5f);
    testsupport::launcherAdvance(0.25f);
    EXPECT_NEAR(finger->getPositionY(), place.y - 10, 1.5f);

    // Phase 2 is the first without a target, so here the finger must give way to the "next" mark.
    walkTo(2);
    ASSERT_TRUE(waitForPrompt());
    EXPECT_TRUE(t->isWaitingForNext());
    EXPECT_FALSE(shown(finger));
    Sprite* next = t->getNextImage();
    ASSERT_TRUE(shown(next));
    // The mark fades out and in again, half a second each way. A frame changes the opacity by
    // about 255 / 30 = 8.5, so the bounds of 230 and 25 allow for about three frames.
    EXPECT_GT(next->getOpacity(), 230);
    testsupport::launcherAdvance(0.5f);
    EXPECT_LT(next->getOpacity(), 25);
    testsupport::launcherAdvance(0.5f);
    EXPECT_GT(next->getOpacity(), 230);
    tapAt(kAnywhere);
    EXPECT_FALSE(shown(next));
    EXPECT_EQ(phase(), 3);
    // The flag has to fall with the tap; left standing, it would let a second tap skip phase 3
    // while its comment is still typed.
    EXPECT_FALSE(t->isWaitingForNext());
}

// ---- touches ----

TEST_F(AgitTutorialTest, TapsWhileTypingOrOutsideTheTargetAreSwallowed) {
    AgitTutorial* t = openTutorial();
    ASSERT_NE(t, nullptr);
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    // The overlay can hold back a tap only if it is asked before the room's own buttons, so its
    // registration and its priority are both part of what this test relies on.
    EXPECT_TRUE(touches->isRegistered(static_cast<TouchDelegate*>(t)));
    EXPECT_EQ(touches->getPriority(static_cast<TouchDelegate*>(t)), -750);

    // Typing: the corner button under the tap does not fire.
    tapAt(Point(1061, 619));
    EXPECT_EQ(phase(), 0);
    EXPECT_FALSE(room()->isMenuExpanded());
    ASSERT_TRUE(waitForPrompt());
    // Waiting, but beside the target: the home button does not fire.
    tapAt(Point(60, 586));
    EXPECT_EQ(phase(), 0);
    EXPECT_FALSE(room()->isLeaving());
    // On the target: the next phase, and the side-menu button fires too.
    tapAt(Point(1061, 619));
    EXPECT_EQ(phase(), 1);
    EXPECT_TRUE(room()->isMenuExpanded());
    EXPECT_TRUE(log.contains("AgitTutorial> ======= next =========="));

    // The shop button while phase 1 types opens nothing.
    launcherFrames(30);
    // Half a second after the tap the comment is still being typed; without this check the
    // swallowed tap below would prove nothing.
    ASSERT_FALSE(t->isWaitingForTouch());
    tapAt(Point(1063, 586));
    EXPECT_EQ(room()->getCurrentPopup(), nullptr);
    EXPECT_EQ(phase(), 1);
    ASSERT_TRUE(waitForPrompt());
    // The same point as before, the middle of Rect(1033, 556, 60, 60). Only the state of the
    // overlay has changed, and now the tap both moves the phase on and opens the shop.
    tapAt(Point(1063, 586));
    EXPECT_EQ(phase(), 2);
    ASSERT_NE(shop(), nullptr) << "the tap reached the shop button";
    EXPECT_TRUE(shop()->isTutorialMode());

    EXPECT_TRUE(log.contains("AgitTutorial> device rect.1136.000000 640.000000")) << log.dump();
    // The figure after the flag's name is the flag itself: 0 for the tap made while typing, 1 for
    // the one beside the target.
    EXPECT_TRUE(log.contains("AgitTutorial> mIsWaitingForTouch.0 / point.1061.000000 619.000000"));
    EXPECT_TRUE(log.contains("AgitTutorial> mIsWaitingForTouch.1 / point.60.000000 586.000000"));
    // The rectangle is logged by its two corners and not by its size: 1011 + 100 = 1111 and 599 +
    // 40 = 639.
    EXPECT_TRUE(log.contains("AgitTutorial> Rect 1011.000000 599.000000 1111.000000 639.000000"));
}

// ---- the free gifts ----

TEST_F(AgitTutorialTest, TheShopPhasesServeTheCookieAndSeatBoraOnTheSofaForFree) {
    ASSERT_NE(openTutorial(), nullptr);
    // Phases 0 to 2 open the side menu and the shop and pass one "next", so the shop is open when
    // phase 3 begins.
    walkTo(3);
    ASSERT_TRUE(waitForPrompt());
    EXPECT_TRUE(speakerHidden()) << "the shop's cell is free to see";
    ASSERT_NE(shop(), nullptr);
    tapAt(targetCentre());
    EXPECT_EQ(phase(), 4);
    EXPECT_EQ(dm->getUserGold(), 0) << "the cookie is free";
    // The saved status and the drawn object are set separately, so both are checked.
    Dictionary* food = roomStatus("food");
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(dynamic_cast<String*>(food->objectForKey("id"))->str(), "food1");
    EXPECT_NE(tagged(ROOM_OBJECT_TAG_BASE + LOCATION_FOOD), nullptr) << "the cookie is drawn";
    EXPECT_NE(shop(), nullptr) << "the shop stays open";

    // Each new phase types its comment first, and a tap made before the prompt would be swallowed
    // instead of reaching the tab.
    ASSERT_TRUE(waitForPrompt());
    EXPECT_TRUE(speakerShown());
    tapAt(targetCentre());
    EXPECT_EQ(phase(), 5);
    ASSERT_NE(shop(), nullptr);
    EXPECT_EQ(shop()->getCurrentTab(), ROOM_SHOP_TAB_CATEGORY_2) << "the tap reached the tab";

    ASSERT_TRUE(waitForPrompt());
    EXPECT_TRUE(speakerHidden());
    tapAt(targetCentre());
    EXPECT_EQ(phase(), 6);
    // Owned and placed are two facts: the sofa has to be bought and also stand in slot 10.
    EXPECT_TRUE(dm->didBuyRoomItem("sofa3"));
    EXPECT_EQ(dm->getRoomItemLocation("sofa3"), LOCATION_SLOT_10);
    EXPECT_EQ(dm->getUserDiamond(), 0) << "the sofa is free";
    EXPECT_TRUE(dm->didFoundVisitor("bora"));
    EXPECT_EQ(dm->getVisitCount("bora"), 1);
    EXPECT_TRUE(dm->didReceiveGift("bora"));
    // Objects and visitors are tagged by a base plus their location, so the sofa and its guest
    // share the number 10 under different bases.
    EXPECT_NE(tagged(ROOM_OBJECT_TAG_BASE + 10), nullptr);
    Node* bora = tagged(ROOM_VISITOR_TAG_BASE + 10);
    ASSERT_NE(bora, nullptr);
    EXPECT_NEAR(bora->getPositionX(), 708, 1);
    EXPECT_NEAR(bora->getPositionY(), 308, 1);
    EXPECT_EQ(room()->getCurrentPopup(), nullptr) << "the shop closed";
}

// ---- the gift box's tutorial gift ----

TEST_F(AgitTutorialTest, Phase21PutsOneGoldGiftFromBoraIntoAnEmptyBoxOnly) {
    // Two rounds that differ only in whether the box already holds something when phase 21 begins.
    for (bool prefilled : {false, true}) {
        SCOPED_TRACE(prefilled ? "pre-filled box" : "empty box");
        ASSERT_NE(openTutorial(), nullptr);
        walkTo(20);
        Array* box = dm->getRemainingGiftInBox();
        EXPECT_TRUE(!box || box->count() == 0) << "nothing in the box before";
        // Filled in after phase 20 has begun and before it is answered, since the start of phase
        // 21 is the moment when the box is looked at. The entry differs from the tutorial's gift
        // in visitor, object, type and amount, so the two cannot be confused.
        if (prefilled) {
            Array* entries = Array::create();
            RoomGiftEntry* diamonds = RoomGiftEntry::create();
            diamonds->setObject(String::create("bo"), "uid");
            diamonds->setObject(String::create("table1"), "itemId");
            diamonds->setObject(BoxedNumber::create(static_cast<int>(ROOM_GIFT_DIAMOND)), "type");
            diamonds->setObject(BoxedNumber::create(2), "amount");
            diamonds->setObject(Bool::create(false), "missed");
            entries->addObject(diamonds);
            dm->addRemaningGiftInBox(entries);
        }
        walkTo(21);
        box = dm->getRemainingGiftInBox();
        ASSERT_NE(box, nullptr);
        // One entry in both rounds: the empty box gains the tutorial's gift, and the filled one
        // keeps its own with nothing added. Which of the two it is follows below.
        ASSERT_EQ(box->count(), 1u);
        auto* gift = dynamic_cast<Dictionary*>(box->objectAtIndex(0));
        ASSERT_NE(gift, nullptr);
        // A missing or wrongly typed field gives "?", and -1 in the lambda for numbers, so the
        // check fails with a readable value instead of crashing.
        auto text = [gift](const char* key) {
            auto* s = dynamic_cast<String*>(gift->objectForKey(key));
            return s ? s->str() : "?";
        };
        auto number = [gift](const char* key) {
            auto* n = dynamic_cast<BoxedNumber*>(gift->objectForKey(key));
            return n ? n->getIntValue() : -1;
        };
        if (prefilled) {
            EXPECT_EQ(text("uid"), "bo");
            EXPECT_EQ(number("type"), ROOM_GIFT_DIAMOND);
        } else {
            EXPECT_EQ(text("uid"), "bora");
            EXPECT_EQ(text("itemId"), "sofa1");
            EXPECT_EQ(number("type"), ROOM_GIFT_GOLD);
            EXPECT_EQ(number("amount"), 100);
            // The field must be there and hold false. The gift box takes an entry without "missed"
            // as a missed visitor, so leaving it out would change the row's text.
            auto* missed = dynamic_cast<Bool*>(gift->objectForKey("missed"));
            ASSERT_NE(missed, nullptr);
            EXPECT_FALSE(missed->getValue());
        }
        // Takes down the scene so that the second round opens its room from a new save and not on
        // top of the first.
        Director::getInstance()->reset();
    }
}

// ---- the end ----

TEST_F(AgitTutorialTest, TheClosingAnimationThenTheFirstTapEndsTheTutorialAndLetsTheTapThrough) {
    ASSERT_NE(openTutorial(), nullptr);
    walkTo(23);
    // Holds a reference of its own, because the ending tap takes the overlay out of the room and
    // the checks after it still read the object.
    Ref<AgitTutorial> t(overlay());
    AnimationManager* timeline = AnimationManager::fromNode(t);
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getRunningSequenceName(), "finish");
    // Looks for the effect by its type among the direct children, and gives nullptr until the
    // overlay has added it.
    auto effect = [&t]() -> Node* {
        for (Node* child : t->getChildren())
            if (dynamic_cast<Effect*>(child)) return child;
        return nullptr;
    };
    EXPECT_EQ(effect(), nullptr);
    // Leaves "finish" up to 120 frames, 2 s, and stops as soon as another timeline runs.
    for (int i = 0; i < 120 && timeline->getRunningSequenceName() == "finish"; ++i) launcherFrame();
    EXPECT_EQ(timeline->getRunningSequenceName(), "repeat");
    Node* end = effect();
    ASSERT_NE(end, nullptr) << "the end of \"finish\" adds the effect";
    EXPECT_EQ(end->getPosition(), Point(510, 390));
    EXPECT_EQ(end->getZOrder(), 10);

    // "next" shows before "repeat" has completed once: its tap only hides it.
    ASSERT_TRUE(waitForPrompt());
    ASSERT_TRUE(t->isWaitingForNext());
    ASSERT_FALSE(t->isEndReady());
    tapAt(kAnywhere);
    EXPECT_FALSE(shown(t->getNextImage()));
    EXPECT_EQ(overlay(), t.get());
    // Hiding "next" is not the end: the room still counts the tutorial as running.
    EXPECT_TRUE(room()->isTutorialRunning());
    tapAt(kAnywhere);
    EXPECT_EQ(overlay(), t.get()) << "nothing more until \"repeat\" has completed";
    // Up to 5 s for "repeat" to complete its first round, which is what makes the overlay ready to
    // end.
    for (int i = 0; i < 300 && !t->isEndReady(); ++i) launcherFrame();
    ASSERT_TRUE(t->isEndReady());
    EXPECT_TRUE(room()->isTutorialRunning());

    // The ending tap goes on to the button beneath it.
    Node* popup = room()->getCurrentPopup();
    // Noted before the ending tap, as what this tap does in the room depends on whether a popup is
    // open.
    const bool expanded = room()->isMenuExpanded();
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    tapAt(Point(1061, 619));
    EXPECT_EQ(overlay(), nullptr);
    // The overlay has to leave both the scene and the touch dispatcher; if it stayed registered,
    // it would go on testing taps without being seen.
    EXPECT_EQ(t->getParent(), nullptr);
    EXPECT_FALSE(touches->isRegistered(static_cast<TouchDelegate*>(t.get())));
    EXPECT_FALSE(room()->isTutorialRunning());
    EXPECT_FALSE(dm->getShowTutorial());
    // The flag is saved as a number, 0 for done, and not as a boolean.
    EXPECT_EQ(dynamic_cast<BoxedNumber*>(roomData()->objectForKey("show_tutorial"))->getIntValue(), 0);
    // The corner holds the close button while a popup is open. Without one, the menu toggles
    // twice: an open menu is closed by the end of the tutorial and opened again by the tap, so it
    // ends as it began.
    if (popup)
        EXPECT_EQ(room()->getCurrentPopup(), nullptr) << "the close button took the tap";
    else
        EXPECT_EQ(room()->isMenuExpanded(), expanded) << "the room toggled its menu and the toggle took the tap";
    Node* countdown = tagged(ROOM_COUNTDOWN_TAG);
    ASSERT_NE(countdown, nullptr);
    EXPECT_TRUE(countdown->isVisible());
    testsupport::launcherAdvance(1.05f);
    // The first tick shows the full half hour, and the count goes down from the second one on.
    EXPECT_EQ(room()->getTimeLabel()->getString(), "00:30:00");
    testsupport::launcherAdvance(1.f);
    EXPECT_EQ(room()->getTimeLabel()->getString(), "00:29:59");

    // Gone for good: no touch reaches it.
    const std::size_t tested = log.count("AgitTutorial> mIsWaitingForTouch");
    // The overlay logs each touch that it tests, so an unchanged count shows that this tap never
    // reached it.
    tapAt(kAnywhere);
    EXPECT_EQ(log.count("AgitTutorial> mIsWaitingForTouch"), tested);

    // The next entry is an ordinary visit.
    MyRoomLayer* again = openRoom();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isTutorialRunning());
    EXPECT_EQ(again->getChildByTag(ROOM_TUTORIAL_TAG), nullptr);
    // Ending the tutorial keeps what it gave.
    EXPECT_TRUE(dm->didBuyRoomItem("sofa3"));
}

// ---- other screens ----

// The targets follow the room's own buttons: on a narrow screen the room's
// right column moves in, in the wide view the whole layout is centred.
TEST_F(AgitTutorialTest, TheTargetsFollowTheRoomsButtonsOnEveryScreen) {
    // The two shifts are separate: sideShift moves only the right column, while touchShift moves
    // the tested rectangles and leaves the stored ones. On 1280 x 640 the latter is (1280 - 1136)
    // / 2 = 72; on 1650 x 1000 the height of 640 gives a width of 1056 and so (1136 - 1056) / 2 =
    // 40.
    struct Case {
        float width, height;
        float sideShift;   // S0 to S5 move left by it
        float touchShift;  // every rectangle is tested this far right
    } cases[] = {
        {1136, 640, 0, 0},
        {1024, 768, (1136.f - 1024.f * 640.f / 768.f) / 2.f, 0},  // 141.33
        {1280, 640, 0, 72},
        {2316, 1200, 0, 0},  // 1.93: no wide view, nothing centred
        {1650, 1000, 40, 0},  // 1.65: the room moves its column 40 in
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // The frame has to be set before the room opens, because the overlay has its shifts and
        // rectangles ready as soon as it exists.
        useFrame(c.width, c.height);
        AgitTutorial* t = openTutorial();
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(Director::getInstance()->getFrameSize(), Size(c.width, c.height));
        EXPECT_EQ(t->isNarrowScreen(), c.sideShift > 0);
        EXPECT_NEAR(t->getScreenOffset(), c.sideShift, 0.01f);
        EXPECT_NEAR(t->getTouchOffset(), c.touchShift, 0.01f);
        EXPECT_NEAR(room()->getOffset().x, c.touchShift, 0.01f);
        ASSERT_NE(room()->getRightNode(), nullptr);
        // The overlay and the room hold this shift separately. Were they to differ, the finger
        // would point beside the button and the tap would miss it.
        EXPECT_NEAR(room()->getRightNode()->getPositionX(), -c.sideShift, 0.01f) << "the room's own shift";
        for (int i = 0; i < AgitTutorial::kPhaseCount; ++i) {
            const Rect design = AgitTutorial::designRect(i);
            // Only the right column moves. Its rectangles begin at x 1011 or 1033, while those in
            // the middle and on the left, such as 128, 509 or 673, begin well below that.
            const bool side = design.origin.x >= 1011;
            Rect moved = design;
            if (side) moved.origin.x -= c.sideShift;
            EXPECT_NEAR(t->getPhases()[i].rect.origin.x, moved.origin.x, 0.01f) << i;
            EXPECT_EQ(t->getPhases()[i].rect.origin.y, design.origin.y) << i;
            // On 1280 x 640 the shop button of phase 1 is stored at x 1033 and tested at 1033 + 72
            // = 1105.
            EXPECT_NEAR(t->touchRect(i).origin.x, moved.origin.x + c.touchShift, 0.01f) << i;
        }
        if (c.width == 1024) {
            // The value written out, 1033 - 141.33, so that a mistake in the table's formula
            // cannot hide in the comparison above.
            EXPECT_NEAR(t->getPhases()[1].rect.origin.x, 891.67f, 0.01f);
        }
        EXPECT_TRUE(log.contains(Utils::stringFormat("AgitTutorial> device rect.%f %f", c.width, c.height)));
        // The scene and the log go before the walk, which opens a room of its own and counts lines
        // in the log.
        Director::getInstance()->reset();
        log.clear();

        // The whole walk, its taps at the centres of the tested rectangles.
        useFrame(c.width, c.height);
        loadCatalogue(catalogue());
        walkThrough();
        EXPECT_NEAR(room()->getRightNode()->getPositionX(), -c.sideShift, 0.01f);
        // The finger at the overlay's own place, over the shop button.
        EXPECT_NEAR(shopFingerX, 1033 - c.sideShift + 30 + 40, 0.01f);
        if (c.width == 1024) {
            // Here 1033 - 141.33 + 30 + 40, with 30 for half the button and 40 for the finger's
            // distance from its middle.
            EXPECT_NEAR(shopFingerX, 961.67f, 0.01f);
        }
        Director::getInstance()->reset();
        log.clear();
        loadCatalogue(catalogue());
    }
}

// ---- the walk ----

TEST_F(AgitTutorialTest, AScriptedWalkTakesThePlayerThroughAllPhasesOnTheSamplePack) {
    walkThrough();
    // What lasts: the free gifts and the ordinary room.
    EXPECT_TRUE(dm->didBuyRoomItem("sofa3"));
    EXPECT_TRUE(dm->didReceiveGift("bora"));
    // The gold from the gift box is all there is, so neither the cookie nor the sofa left a
    // charge.
    EXPECT_EQ(dm->getUserGold(), 100);
    MyRoomLayer* again = openRoom();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isTutorialRunning());
}
