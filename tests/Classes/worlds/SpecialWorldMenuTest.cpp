/*
 * Drives the special-world menu through its own handlers and checks the nodes, scenes and recorded
 * calls that result. A typical test fills the catalogue, save or clock first and opens the screen
 * afterwards, because the buttons, labels and open states are read as they stand once the screen
 * is up. Time moves only through the launcher helpers, so timelines and cross-fades are checked
 * just before and just after their end. Two flags on the layer, mInTransition and mPopupOpen,
 * decide whether taps and the back key are answered, and many checks come down to who sets and
 * clears them. Language, chat state and preferences are shared by the whole process, so tests that
 * change them put them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdmobManager.h"
#include "EnterMineDialog.h"
#include "MainMenuScene.h"
#include "NoloUtil.h"
#include "QVChatManager.h"
#include "SpecialWorldMenuFixture.h"
#include "SpecialWorldSchedule.h"
#include "SpecialWorldSelectStageScene.h"
#include "TNKManager.h"
#include "TouchConsumeLayer.h"
#include "Utils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/layout/AnimationManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/Menu.h"

using namespace engine;
using testsupport::JavaSide;
using testsupport::launcherAdvance;
using testsupport::launcherFrame;
using testsupport::launcherFrames;
using testsupport::SpecialWorldMenuTest;

namespace {

constexpr const char* kButtonSound = "sound/effect_button.mp3";

// Counts the recorded playEffect calls for the button sound, the comparison adding 0 or 1 for each
// call. The record goes on growing until AudioEngine is reset, so a test resets it before the taps
// it wants to count.
std::size_t buttonSounds() {
    std::size_t n = 0;
    for (const auto& call : AudioEngine::getInstance()->calls("playEffect")) n += call.path == kButtonSound;
    return n;
}

// Walks the tree below the node depth first, leaving out the node itself. Items are appended to
// what the vector already holds, so calls for several roots add up.
void collectItems(Node* node, std::vector<MenuItem*>& items) {
    for (Node* child : node->getChildren()) {
        if (auto* item = dynamic_cast<MenuItem*>(child)) items.push_back(item);
        collectItems(child, items);
    }
}

// Looks at direct children only and gives the first whose type is T or derived from it, or null
// when there is none.
template <typename T>
T* childOf(Node* node) {
    for (Node* child : node->getChildren())
        if (auto* typed = dynamic_cast<T*>(child)) return typed;
    return nullptr;
}

// While a cross-fade is under way the running scene is the transition, not the scene it leads to.
// That is why a cast of this result to the target's type stays null until the fade has ended.
Scene* runningScene() { return Director::getInstance()->getRunningScene(); }

}  // namespace

// ---- the layout ----

TEST_F(SpecialWorldMenuTest, TheLayoutBindsItsFiveMembersItsSelectorsAndTheTimeline) {
    SpecialWorldMenuLayer* layer = openSpecialMenu();
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(log.contains(LogLevel::Error, "", "")) << log.dump();
    EXPECT_FALSE(log.contains(LogLevel::Warn, "LayoutReader", "")) << log.dump();
    EXPECT_NE(layer->getLeftNode(), nullptr);
    EXPECT_NE(layer->getRightNode(), nullptr);
    EXPECT_NE(layer->getUserDiamondLabel(), nullptr);
    ASSERT_NE(layer->getCouponBtn(), nullptr);
    EXPECT_TRUE(layer->getCouponBtn()->isVisible());
    EXPECT_NE(layer->getFreeBtn(), nullptr);
    EXPECT_NE(dynamic_cast<Sprite*>(Utils::getChildByTagRecursive(layer, SpecialWorldMenuLayer::kGoOutTag)), nullptr);
    // Both edge groups are collected into one vector, so the count of five is the sum of left and
    // right. An item without a selector would be drawn but do nothing when tapped.
    std::vector<MenuItem*> items;
    collectItems(layer->getLeftNode(), items);
    collectItems(layer->getRightNode(), items);
    EXPECT_EQ(items.size(), 5u);
    for (MenuItem* item : items) EXPECT_NE(item->getSelector(), nullptr);
    AnimationManager* timeline = AnimationManager::fromNode(layer);
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(timeline->hasSequence("onClick"));
    EXPECT_NEAR(timeline->getSequenceDuration("onClick"), 0.5f, 0.01f);
    // The timeline is there but idle after opening: it must wait for the back button and not start
    // by itself.
    EXPECT_EQ(timeline->getRunningSequenceName(), "");

    // A member of the wrong kind, or none, is left null with the assertion line.
    Ref<SpecialWorldMenuLayer> loose(SpecialWorldMenuLayer::create());
    // A plain Node is neither a label nor a menu item. The assignment still returns true, because
    // the member's name was recognised, while the pointer stays null and the error is logged. The
    // log is cleared in each round so that a line from the round before cannot satisfy the check.
    for (const char* member : {"mUserDiamondLabel", "mCouponBtn", "mFreeBtn"}) {
        log.clear();
        EXPECT_TRUE(loose->onAssignMember(loose, member, Node::create())) << member;
        EXPECT_TRUE(log.contains(LogLevel::Error, "assert", "layout member " + std::string(member))) << member;
        EXPECT_TRUE(log.contains(LogLevel::Error, "assert", "Classes/worlds/SpecialWorldMenuLayer.cpp")) << member;
    }
    log.clear();
    EXPECT_TRUE(loose->onAssignMember(loose, "mLeftNode", nullptr));
    EXPECT_TRUE(log.contains(LogLevel::Error, "assert", "Classes/worlds/SpecialWorldMenuLayer.cpp"));
    EXPECT_EQ(loose->getUserDiamondLabel(), nullptr);
    EXPECT_EQ(loose->getLeftNode(), nullptr);
}

// ---- the world list ----

TEST_F(SpecialWorldMenuTest, WorldsWithAMissingStageFileOrAnUnsafeUidAreLeftOutAndTheRestCloseUp) {
    // The fixture writes no stage file for a uid with a slash in it, so this world is dropped for
    // want of its first file, the same way as B.
    World unsafe = stageWorld("../x", 1);
    // B gets files 1 and 3 but not 2. One gap is enough to leave the whole world out, and the
    // check stops at the first gap.
    useWorlds({stageWorld("A"), stageWorld("B"), unsafe, mine("M")}, {"B_2"});
    log.clear();
    SpecialWorldMenuLayer* layer = openSpecialMenu();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(worldButton("A"), nullptr);
    ASSERT_NE(worldButton("M"), nullptr);
    EXPECT_EQ(worldButton("B"), nullptr);
    EXPECT_EQ(worldButton("../x"), nullptr);
    // Places are given out by worlds shown, not by catalogue index. M is fourth in the catalogue
    // but second on screen, so it stands at x 800 and not at 1600.
    EXPECT_EQ(layer->getWorldMenu()->getChildrenCount(), 2u);
    EXPECT_EQ(worldButton("A")->getPosition(), Point(400, 320));
    EXPECT_EQ(worldButton("M")->getPosition(), Point(800, 320));
    EXPECT_EQ(log.count("missing map file : mapdata/B_2.dat"), 1u) << log.dump();
    EXPECT_FALSE(log.contains("mapdata/B_3.dat")) << "the third file is not tried";
    EXPECT_EQ(log.count("missing map file : mapdata/../x_1.dat"), 1u) << log.dump();
    EXPECT_FALSE(FileUtils::getInstance()->isPopupNotify()) << "the notice stays off";
    const float width = worldButton("M")->getContentSize().width;
    EXPECT_FLOAT_EQ(width, 300.f);
    // The content reaches from 0 to the last button's right edge plus 200 points: 800 + 150 + 200
    // = 1150, which is just wider than the 1136 point view.
    EXPECT_FLOAT_EQ(layer->getContentNode()->getContentSize().width, 800 + width / 2 + 200);
    EXPECT_EQ(worldButton("A")->getStringTags(), std::vector<std::string>{"A"});
    EXPECT_TRUE(showsFrame(worldButton("A")->getNormalImage(), "btn_eventworld.png"));
    EXPECT_TRUE(showsFrame(worldButton("M")->getNormalImage(), "btn_mine.png"));

    NoloScrollView* view = layer->getScrollView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getContainer(), layer->getContentNode());
    EXPECT_EQ(view->getViewSize(), Size(1136, 640));
    EXPECT_EQ(view->getPosition(), Point(0, 0));
    EXPECT_EQ(view->getContentOffset(), Point(0, 0));
}

// An empty catalogue must still give a working screen: the menu node exists with no children, and
// neither the shop nor the way back depends on there being a world.
TEST_F(SpecialWorldMenuTest, WithNoSpecialWorldTheViewIsEmptyAndTheShopAndBackStillWork) {
    useWorlds({});
    SpecialWorldMenuLayer* layer = openSpecialMenu();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getWorldMenu()->getChildrenCount(), 0u);
    layer->onBuy(nullptr);
    EXPECT_NE(layer->mShopPanel.get(), nullptr);
    layer->onCloseTableView(nullptr);
    EXPECT_EQ(layer->mShopPanel.get(), nullptr);
    layer->onBack(nullptr);
    // The first step covers the 0.5 s timeline and the second the 1.0 s cross-fade that starts
    // after it.
    launcherAdvance(0.6f);
    launcherAdvance(1.1f);
    EXPECT_NE(dynamic_cast<MainMenuScene*>(runningScene()), nullptr);
}

// ---- the open rule ----

TEST_F(SpecialWorldMenuTest, TheOpenRuleComparesDatesAsTextAndNeedsAListedWeekday) {
    SpecialWorldInfo august;
    august.open_date = "20140801";
    august.close_date = "20140831";
    // Weekdays count from Sunday as 0, so this set is Sunday, Friday and Saturday.
    august.open_day = {0, 5, 6};
    SpecialWorldInfo always = august;
    always.always_open = true;
    // The set holds Monday alone while the case asks about weekday 6, so the answer would be true
    // if always_open had a say.
    always.open_day = {1};
    SpecialWorldInfo none = august;
    none.open_day.clear();
    // The weekday is passed apart from the date and need not match it. For "the day after" it is
    // 6, a listed day, so that the date alone can refuse; for "a weekday outside the set" the date
    // is inside the range, so that the weekday alone can. The short answer "2014080" has seven
    // characters and sorts before "20140801" as text, while the eight characters "20140801" equal
    // the opening date and pass.
    struct Case {
        const char* what;
        const SpecialWorldInfo* info;
        const char* now;
        int weekday;
        bool open;
    } cases[] = {
        {"the first day", &august, "20140801000000", 5, true},
        {"the last day, at any hour", &august, "20140831235959", 0, true},
        {"the day after", &august, "20140901000000", 6, false},
        {"the day before", &august, "20140731120000", 5, false},
        {"a weekday outside the set", &august, "20140804120000", 1, false},
        {"an empty set", &none, "20140801120000", 5, false},
        {"always_open changes nothing", &always, "20140802120000", 6, false},
        {"a short clock answer", &august, "2014080", 5, false},
        {"exactly eight characters", &august, "20140801", 5, true},
    };
    for (const Case& c : cases) EXPECT_EQ(SpecialWorldSchedule::isOpen(*c.info, c.now, c.weekday), c.open) << c.what;

    // On screen, and in the stage check, with the Java clock.
    World weekends = stageWorld("W");
    // W may open on Sunday and Saturday only, while A keeps the default of seven days, so A shows
    // the effect of the dates and W that of dates and weekdays together.
    weekends.days = {0, 6};
    useWorlds({weekends, stageWorld("A")});
    for (const char* now : {kFriday, kSaturday, kSunday, kMonday}) {
        JavaSide::setClock(now, "UTC");
        // The loop variable is a plain character pointer, so one side is made a string to compare
        // the text and not the addresses.
        const bool open = now == std::string(kSaturday) || now == std::string(kSunday);
        SpecialWorldMenuLayer* layer = openSpecialMenu();
        ASSERT_NE(layer, nullptr);
        MenuItemImage* button = worldButton("W");
        ASSERT_NE(button, nullptr) << now << ": a closed world is still listed";
        EXPECT_EQ(layer->isWorldOpen("W"), open) << now;
        EXPECT_EQ(button->isEnabled(), open) << now;
        // A closed world keeps its button but is disabled and half transparent. The three checks
        // on the button and layer and the stage check below must agree, or a world could look open
        // and then refuse its stages.
        EXPECT_EQ(button->getOpacity(), open ? 255 : 127) << now;
        EXPECT_EQ(dm->canEnterStage("W_1", true), open) << now;
        // A is open on the first three dates. On Monday, 1 September, it is past its close date of
        // 31 August, although Monday is one of its days.
        EXPECT_EQ(worldButton("A")->isEnabled(), now != std::string(kMonday)) << now;
    }
}

// ---- the button's labels and marks ----

TEST_F(SpecialWorldMenuTest, NamesDatesAndClearedMarks) {
    World always = stageWorld("Always", 1);
    always.always = true;
    World shortDates = stageWorld("Short", 1);
    // Seven characters and an empty text: neither can be cut into year, month and day, so no date
    // label is expected for this world.
    shortDates.open = "2014081";
    shortDates.close = "";
    useWorlds({stageWorld("A", 1), always, shortDates, mine("M")});
    // A and Always have one stage each, so one cleared stage clears the whole world. Short has one
    // stage too but is left uncleared.
    loadSave(saveText({"A_1", "Always_1"}));
    for (const char* language : {"en", "ko"}) {
        NoloUtil::setCurrentLanguageCode(language);
        const bool korean = std::string(language) == "ko";
        SpecialWorldMenuLayer* layer = openSpecialMenu();
        ASSERT_NE(layer, nullptr);
        MenuItemImage* a = worldButton("A");
        ASSERT_NE(a, nullptr);
        // The name is found by its tag because a button may carry weekday labels as well, which
        // are labels of the same type.
        auto* name = dynamic_cast<LabelTTF*>(a->getChildByTag(SpecialWorldSchedule::kNameLabelTag));
        ASSERT_NE(name, nullptr) << language;
        EXPECT_EQ(name->getString(), korean ? "K A" : "N A");
        EXPECT_FLOAT_EQ(name->getFontSize(), korean ? 46.f : 36.f);
        EXPECT_EQ(name->getPosition(), Point(150, 250));
        EXPECT_EQ(name->getColor(), Color3B(0, 0, 0));

        // Dates are children of the content node, not of the buttons, so they share the buttons'
        // coordinates and can be compared with a button's position directly. Collecting them in
        // child order gives A's label first and the mine's second.
        std::vector<LabelTTF*> dates;
        for (Node* child : layer->getContentNode()->getChildren())
            if (auto* label = dynamic_cast<LabelTTF*>(child)) dates.push_back(label);
        // A and the mine have dates; the always-open world and the short dates none.
        ASSERT_EQ(dates.size(), 2u) << language;
        EXPECT_EQ(dates[0]->getString(), "2014/08/01 ~ 2014/08/31");
        EXPECT_EQ(dates[0]->getPosition(), a->getPosition());
        EXPECT_EQ(dates[0]->getColor(), Color3B(69, 92, 191));
        EXPECT_FLOAT_EQ(dates[0]->getFontSize(), korean ? 35.f : 32.f);
        EXPECT_EQ(dates[1]->getPosition(), worldButton("M")->getPosition());

        const std::vector<Node*> cleared = framed(a, "cleared.png");
        ASSERT_EQ(cleared.size(), 1u);
        EXPECT_EQ(cleared[0]->getPosition(), Point(280, 250));
        EXPECT_EQ(cleared[0]->getZOrder(), 1);
        // This world's one stage is cleared, so the missing mark comes from always_open and not
        // from the save.
        EXPECT_TRUE(framed(worldButton("Always"), "cleared.png").empty()) << "always open: no mark";
        EXPECT_TRUE(framed(worldButton("Short"), "cleared.png").empty()) << "not cleared";
        // The mark asks whether an uncleared stage is left. With no stages the answer is no, so a
        // mine carries the mark from the start.
        EXPECT_EQ(framed(worldButton("M"), "cleared.png").size(), 1u) << "a mine has no stages to clear";
    }
}

// Days are put in order from Monday, so Sunday, number 0, comes last: {0, 6} reads SAT, SUN and
// not SUN, SAT. At most two are shown, which is why {1, 3, 5} loses its Friday. A full week and an
// empty set both give no box.
TEST_F(SpecialWorldMenuTest, WeekdayBoxesShowTheFirstTwoDaysMondayFirst) {
    struct Case {
        const char* what;
        std::vector<int> days;
        bool mine;
        std::vector<std::string> english;
        std::vector<std::string> korean;
        // Two boxes sit 60 points below the middle on a stage world but 10 below on a mine. A
        // single box is at 60 for both kinds, and rows without boxes leave the value unused.
        float boxY;  // below the button's middle
    } cases[] = {
        {"weekends", {0, 6}, false, {"SAT", "SUN"}, {"\xed\x86\xa0", "\xec\x9d\xbc"}, -60},
        {"three days", {1, 3, 5}, false, {"MON", "WED"}, {"\xec\x9b\x94", "\xec\x88\x98"}, -60},
        {"a two-day mine", {0, 6}, true, {"SAT", "SUN"}, {"\xed\x86\xa0", "\xec\x9d\xbc"}, -10},
        {"one day", {2}, false, {"TUE"}, {"\xed\x99\x94"}, -60},
        {"a one-day mine", {2}, true, {"TUE"}, {"\xed\x99\x94"}, -60},
        {"every day", {0, 1, 2, 3, 4, 5, 6}, false, {}, {}, 0},
        {"no day", {}, false, {}, {}, 0},
    };
    for (const Case& c : cases) {
        World w = c.mine ? mine("W") : stageWorld("W", 1);
        w.days = c.days;
        useWorlds({w});
        for (bool korean : {false, true}) {
            NoloUtil::setCurrentLanguageCode(korean ? "ko" : "en");
            // The screen is opened anew for each language, so the labels read here were made with
            // the language just set.
            openSpecialMenu();
            MenuItemImage* button = worldButton("W");
            ASSERT_NE(button, nullptr) << c.what;
            EXPECT_EQ(weekdayTexts(button), korean ? c.korean : c.english) << c.what;
            const std::vector<Node*> boxes = framed(button, "box_weekday.png");
            // The English list serves as the box count for both languages, since the two lists of
            // a row have the same length.
            ASSERT_EQ(boxes.size(), c.english.size()) << c.what;
            const Size& size = button->getContentSize();
            if (boxes.size() == 1) {
                EXPECT_EQ(boxes[0]->getPosition(), Point(size.width / 2, size.height / 2 - 60));
            }
            if (boxes.size() == 2) {
                // The pair stands 30 points to either side of the middle. On a button 300 wide
                // that puts the boxes at x 120 and 180, the earlier day on the left.
                EXPECT_EQ(boxes[0]->getPosition(), Point(size.width / 2 - 30, size.height / 2 + c.boxY)) << c.what;
                EXPECT_EQ(boxes[1]->getPosition(), Point(size.width / 2 + 30, size.height / 2 + c.boxY)) << c.what;
            }
        }
    }
    // The language code is shared by the process, and the tests that follow expect English.
    NoloUtil::setCurrentLanguageCode("en");
}

// ---- entering ----

TEST_F(SpecialWorldMenuTest, NarrowScreensMoveTheEdgeGroupsInAndEnteringSetsUpChatAdsAndKoreanArt) {
    struct Case {
        // The height is scaled to 640 points, and what the width then lacks of 1136 is split
        // between both sides. For 1024 x 768 the visible width is 853.33, so the margin is 282.67
        // / 2 = 141.33. For 2400 x 1080 it is 1422.22, wider than the layout, and the margin is 0
        // rather than negative.
        float width, height, margin;
    } cases[] = {{1024, 768, (1136 - 1024 * 640.f / 768) / 2}, {2400, 1080, 0}, {1136, 640, 0}};
    for (const Case& c : cases) {
        useFrame(c.width, c.height);
        ads.clear();
        SpecialWorldMenuLayer* layer = openSpecialMenu();
        ASSERT_NE(layer, nullptr);
        EXPECT_NEAR(layer->getEdgeMargin(), c.margin, 0.01f) << c.width;
        EXPECT_NEAR(layer->getLeftNode()->getPositionX(), c.margin, 0.01f) << c.width;
        // The right group moves left by the same amount, hence the minus sign.
        EXPECT_NEAR(layer->getRightNode()->getPositionX(), -c.margin, 0.01f) << c.width;
        EXPECT_EQ(layer->getLeftNode()->getZOrder(), 2);
        EXPECT_NEAR(layer->getScrollView()->getPositionX(), c.margin, 0.01f);
        // The ticker, at (60, 640 - 95) from the visible part's left edge.
        ChatFloatingBar* bar = chatBarOf(layer);
        ASSERT_NE(bar, nullptr) << c.width;
        // The ticker's x is cut down to a whole number: 60 + 141.33 = 201.33 gives 201.
        EXPECT_EQ(bar->getPosition(), Point(static_cast<float>(static_cast<int>(60 + c.margin)), 545)) << c.width;
        EXPECT_EQ(AdmobManager::sharedManager()->getDelegate(), static_cast<AdmobDelegate*>(layer));
        // Whether a banner is asked for has to match what the ad manager says is available, so the
        // check holds with or without one.
        EXPECT_EQ(ads.called("showAd(banner)"), AdmobManager::sharedManager()->availableAd("banner"));
    }
    EXPECT_NEAR(SpecialWorldMenuLayer::edgeMarginFor(1024, 768), 141.33f, 0.01f);

    loadSave(saveText({}, {}, 1234));
    for (bool korean : {false, true}) {
        NoloUtil::setCurrentLanguageCode(korean ? "ko" : "en");
        SpecialWorldMenuLayer* layer = openSpecialMenu();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getUserDiamondLabel()->getString(), "1234");
        // Comparing with the flag checks both directions: the Korean picture must be there in
        // Korean and must be absent in English.
        EXPECT_EQ(showsFrame(layer->getFreeBtn()->getNormalImage(), "btn_freediamond.ko.png"), korean);
        EXPECT_EQ(showsFrame(Utils::getChildByTagRecursive(layer, SpecialWorldMenuLayer::kGoOutTag), "goout_ko.png"),
                  korean);
        EXPECT_EQ(layer->getUserDiamondLabel()->getFontName(), Utils::getFontName());
    }
    NoloUtil::setCurrentLanguageCode("en");
}

TEST_F(SpecialWorldMenuTest, TheLastClearedWorldGetsItsMarkOnceTheScreenHasAppeared) {
    // The screen reads this preference, so it has to be set before opening.
    UserDefault::getInstance()->setStringForKey("last_cleared_world", "special02");
    SpecialWorldMenuLayer* layer = openSpecialMenu(0.5f);
    ASSERT_NE(layer, nullptr);
    Node* button = Utils::getChildByStringTagRecursive(layer, "special02");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(layer->mInTransition);
    // Opened through a fade, the screen is still entering, and the mark must wait until that is
    // over.
    EXPECT_TRUE(framed(button, "cleared.png").empty());
    launcherAdvance(0.6f);
    EXPECT_FALSE(layer->mInTransition);
    bool marked = false;
    // This mark has its own place at (100, 100), apart from the ordinary one at (280, 250). The
    // loop looks for the place and not for a count, so another mark on the same button does no
    // harm.
    for (Node* mark : framed(button, "cleared.png")) marked = marked || mark->getPosition() == Point(100, 100);
    EXPECT_TRUE(marked);
    // The preference outlives the screen; left set, it would mark a world in later tests too.
    UserDefault::getInstance()->setStringForKey("last_cleared_world", "");
}

// ---- taps ----

TEST_F(SpecialWorldMenuTest, WorldTapsOpenTheStageListOrTheMineDialogOrSayTheBalanceIsTooHigh) {
    useWorlds({stageWorld("A"), mine("M")});
    SpecialWorldMenuLayer* layer = openSpecialMenu(0.5f);
    ASSERT_NE(layer, nullptr);
    // While entering, nothing.
    AudioEngine::getInstance()->reset();
    layer->onWorldClick(worldButton("M"));
    layer->onBackBtnClicked();
    EXPECT_EQ(layer->enterMineDialog(), nullptr);
    EXPECT_EQ(buttonSounds(), 0u);
    launcherAdvance(0.6f);
    ASSERT_FALSE(layer->mInTransition);

    // A mine below the limit: the entry dialog.
    loadSave(saveText({}, {}, 14999));
    ads.clear();
    layer->onWorldClick(worldButton("M"));
    EnterMineDialog* dialog = layer->enterMineDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getPosition(), Point(568, 320));
    // The dialog's order of 3 puts it above the edge groups, which have 2.
    EXPECT_EQ(dialog->getZOrder(), 3);
    EXPECT_EQ(dialog->mDelegate, static_cast<EnterMineDialogDelegate*>(layer));
    ASSERT_NE(dialog->getInfo(), nullptr);
    EXPECT_EQ(dialog->getInfo()->uid, "M");
    EXPECT_TRUE(layer->mPopupOpen);
    EXPECT_TRUE(ads.called("hideAd(banner)"));
    EXPECT_EQ(layer->mSelectedWorldUid, "M");
    // Up: taps wait; its close gives the screen back.
    layer->onWorldClick(worldButton("A"));
    // The tap on A would have begun a cross-fade, so an unchanged running scene shows that it was
    // ignored while the dialog was up.
    EXPECT_EQ(dynamic_cast<Scene*>(runningScene()), scene);
    dialog->close();
    EXPECT_EQ(layer->enterMineDialog(), nullptr);
    EXPECT_FALSE(layer->mPopupOpen);

    // From the limit on: the notice and no dialog.
    loadSave(saveText({}, {}, 15000));
    // Forgets earlier Java calls so that the counts below cover this one tap.
    JavaSide::clearCalls();
    layer->onWorldClick(worldButton("M"));
    EXPECT_EQ(layer->enterMineDialog(), nullptr);
    // The notice is a Java message box and not a node of this screen. It must leave the popup flag
    // alone, since no dialog of the screen would come back to clear it.
    EXPECT_FALSE(layer->mPopupOpen);
    const auto boxes = JavaSide::calls("QVGameMsgBox.showMsgBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].args[0], dm->getLocalizedString("notice"));
    EXPECT_EQ(boxes[0].args[1], dm->getLocalizedString("msg_cannot_enter_mine_coupon"));
    EXPECT_EQ(boxes[0].args[3], "0");
    const auto buttons = JavaSide::calls("QVGameMsgBox.addBtn");
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0].args[0], dm->getLocalizedString("ok"));

    // A button whose world has left the catalogue: only the click.
    MenuItemImage* stray = MenuItemImage::create();
    // The handler finds its world through the button's string tag, so a tag the catalogue doesn't
    // know is enough to stand for a world that has gone.
    stray->addStringTag("gone");
    layer->onWorldClick(stray);
    EXPECT_EQ(layer->enterMineDialog(), nullptr);

    // A stage world: its list after the 0.5 s cross-fade.
    ads.clear();
    layer->onWorldClick(worldButton("A"));
    // The choice is stored before the fade begins, so the stage list can read it while it is being
    // set up.
    EXPECT_EQ(dm->getSelectedSpecialWorldId(), "A");
    EXPECT_TRUE(ads.called("hideAd(banner)"));
    // 0.45 s is short of the 0.5 s fade; the 0.1 s after it makes 0.55 s and passes the end.
    launcherAdvance(0.45f);
    EXPECT_EQ(dynamic_cast<SpecialWorldSelectStageScene*>(runningScene()), nullptr);
    launcherAdvance(0.1f);
    EXPECT_NE(dynamic_cast<SpecialWorldSelectStageScene*>(runningScene()), nullptr);
}

// ---- back ----

TEST_F(SpecialWorldMenuTest, TheBackButtonPlaysTheTimelineThenTheMainMenuCrossFadesIn) {
    useWorlds({mine("M")});
    SpecialWorldMenuLayer* layer = openSpecialMenu();
    ASSERT_NE(layer, nullptr);
    // The shop and the dialog are tried one after the other, each closed again before the next
    // step, so that each refusal has a single cause.
    layer->onBuy(nullptr);
    layer->onBack(nullptr);
    EXPECT_FALSE(layer->mInTransition) << "ignored with the shop open";
    layer->onCloseTableView(nullptr);
    layer->onWorldClick(worldButton("M"));
    ASSERT_NE(layer->enterMineDialog(), nullptr);
    layer->onBack(nullptr);
    EXPECT_FALSE(layer->mInTransition) << "ignored with the entry dialog up";
    layer->enterMineDialog()->close();

    // Opening the shop and the dialog may have made sounds of their own, so the record starts
    // afresh here.
    AudioEngine::getInstance()->reset();
    layer->onBack(nullptr);
    EXPECT_TRUE(layer->mInTransition);
    auto* blocker = childOf<TouchConsumeLayer>(layer);
    ASSERT_NE(blocker, nullptr);
    // An order of 999 puts the blocker above the buttons and the dialog's 3, so touches cannot
    // reach them while the timeline runs.
    EXPECT_EQ(blocker->getZOrder(), 999);
    EXPECT_EQ(buttonSounds(), 1u);
    EXPECT_EQ(AnimationManager::fromNode(layer)->getRunningSequenceName(), "onClick");
    // A second press finds mInTransition set. Without that check it would restart the timeline and
    // lead to a second scene change.
    layer->onBack(nullptr);
    EXPECT_EQ(buttonSounds(), 1u) << "once";
    // The timeline ends at 0.5 s and the fade begins then, to end at about 1.5 s. The checks fall
    // at 0.55, 1.45 and 1.65 s: after the timeline, shortly before the end of the fade and after
    // it.
    launcherAdvance(0.55f);
    EXPECT_EQ(dynamic_cast<MainMenuScene*>(runningScene()), nullptr);
    launcherAdvance(0.9f);
    EXPECT_EQ(dynamic_cast<MainMenuScene*>(runningScene()), nullptr) << "a 1.0 s cross-fade";
    launcherAdvance(0.2f);
    EXPECT_NE(dynamic_cast<MainMenuScene*>(runningScene()), nullptr);
}

// One press of the back key deals with one thing: it closes what is up and leaves the screen
// alone, and it leaves the screen only when nothing is up. Each case opens a new screen, so
// nothing carries over from the case before.
TEST_F(SpecialWorldMenuTest, TheBackKeyGoesToTheFirstOfTransitionShopDialogChatThenBack) {
    useWorlds({mine("M")});
    enum Up { kTransition, kShop, kDialog, kChat, kNothing };
    struct Case {
        const char* what;
        // These are the states expected after one press. For "entering", leaving is true just
        // because the test set the flag itself; the blocker check at the end of the loop tells it
        // apart from a real departure.
        Up up;
        bool shopAfter, dialogAfter, leaving;
    } cases[] = {
        {"entering", kTransition, false, false, true},
        {"the shop open", kShop, false, false, false},
        {"the entry dialog up", kDialog, false, false, false},
        {"the chat window up", kChat, false, false, false},
        {"nothing up: back", kNothing, false, false, true},
    };
    for (const Case& c : cases) {
        SpecialWorldMenuLayer* layer = openSpecialMenu();
        ASSERT_NE(layer, nullptr);
        // Setting the flag by hand stands in for a fade and keeps the case independent of timing.
        if (c.up == kTransition) layer->mInTransition = true;
        if (c.up == kShop) layer->onBuy(nullptr);
        if (c.up == kDialog) layer->onWorldClick(worldButton("M"));
        if (c.up == kChat) {
            QVChatManager::ChatOn(true);
            QVChatManager::UpdateUserName("Kim");
            layer->onBtnChat(nullptr);
            ASSERT_NE(QVChatManager::GetChatDialog(), nullptr);
            launcherAdvance(0.3f);  // its buttons answer after 0.2 s
        }
        layer->onBackBtnClicked();
        EXPECT_EQ(layer->mShopPanel.get() != nullptr, c.shopAfter) << c.what;
        EXPECT_EQ(layer->enterMineDialog() != nullptr, c.dialogAfter) << c.what;
        EXPECT_EQ(layer->mInTransition, c.leaving) << c.what;
        EXPECT_FALSE(chatUp()) << c.what;
        if (c.up == kChat) {
            // The window's close reached the screen, which is usable again.
            EXPECT_FALSE(layer->mPopupOpen);
            EXPECT_TRUE(layer->isTouchEnabled());
            QVChatManager::ChatOn(false);
        }
        // The blocker is added when the way back really starts. It must therefore be missing in
        // the other four cases, including the one where mInTransition was already true.
        EXPECT_EQ(childOf<TouchConsumeLayer>(layer) != nullptr, c.up == kNothing) << c.what;
    }
}

// ---- chat ----

TEST_F(SpecialWorldMenuTest, TheChatButtonAsksForTheWindowOrSaysTheChatIsOff) {
    SpecialWorldMenuLayer* layer = openSpecialMenu();
    ASSERT_NE(layer, nullptr);
    // With chat off the button must answer with a message box alone and open no dialog.
    QVChatManager::ChatOn(false);
    JavaSide::clearCalls();
    layer->onBtnChat(nullptr);
    auto boxes = JavaSide::calls("QVGameMsgBox.showMsgBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].args[1], dm->getLocalizedString("str.chat.not.availalbe.message"));
    EXPECT_EQ(boxes[0].args[3], "0");

    QVChatManager::ChatOn(true);
    for (bool korean : {false, true}) {
        NoloUtil::setCurrentLanguageCode(korean ? "ko" : "en");
        QVChatManager::GetUserInfo().identifier = 0;
        layer->onBtnChat(nullptr);
        // The settings are filled in from the data manager on the button's path, before a nick
        // name is known, so they can be read here although no chat window has come up.
        const QVChatManager::ChatSettings& settings = QVChatManager::GetChatSettings();
        EXPECT_EQ(settings.maxChannel, dm->getMaxChannel());
        EXPECT_EQ(settings.maxUser, dm->getMaxUser());
        EXPECT_EQ(settings.appName, "tumbleroo");
        // The domain follows the language: "korea" for Korean and "others" for the rest.
        EXPECT_EQ(settings.domain, korean ? "korea" : "others");
        EXPECT_DOUBLE_EQ(settings.fadeTime, dm->messageFadeTime());
        EXPECT_EQ(QVChatManager::GetUserInfo().grade, dm->getUserGrade());
        EXPECT_EQ(QVChatManager::GetUserInfo().avatar, static_cast<unsigned>(dm->getUserSelectedCostume()));
        // Without a nick name the dialog comes up and holds the screen.
        Ref<DialogNickName> nick(QVChatManager::GetNickNameDialog());
        // The Ref keeps the dialog alive after it has been taken off the screen, so that its
        // parent can still be read once it has closed.
        ASSERT_NE(nick.get(), nullptr);
        EXPECT_EQ(layer->getChildByTag(QVChatManager::GetNickNameDialogTag()), nick.get());
        // Touches and the popup flag change together. If a close restored just one of them, the
        // screen would stay deaf to either touches or the buttons' handlers.
        EXPECT_FALSE(layer->isTouchEnabled());
        EXPECT_TRUE(layer->mPopupOpen);
        // Its own close tells the screen, which takes its touches back.
        nick->OnClose(nullptr);
        EXPECT_EQ(QVChatManager::GetNickNameDialog(), nullptr);
        EXPECT_EQ(nick->getParent(), nullptr);
        EXPECT_TRUE(layer->isTouchEnabled());
        EXPECT_FALSE(layer->mPopupOpen);
    }
    NoloUtil::setCurrentLanguageCode("en");

    // The nick-name dialog's answer: saved, then the window comes up for the screen.
    layer->onBtnChat(nullptr);
    Ref<DialogNickName> nick(QVChatManager::GetNickNameDialog());
    ASSERT_NE(nick.get(), nullptr);
    // The name is set first, as the answer passed on below finds it in the user info; without one
    // the chat button would bring the nick-name dialog up again.
    QVChatManager::UpdateUserName("Kim");
    JavaSide::clearCalls();
    // The answer is handed to the screen directly. It has to remove the nick-name dialog and save
    // the name before the chat window takes over the hold on the screen.
    layer->onDialogClicked(nick, 0);
    EXPECT_EQ(nick->getParent(), nullptr);
    EXPECT_EQ(QVChatManager::GetNickNameDialog(), nullptr);
    EXPECT_FALSE(JavaSide::calls("QVGameProperty.setString").empty()) << "saved";
    Ref<ChatDialog> window(QVChatManager::GetChatDialog());
    ASSERT_NE(window.get(), nullptr);
    EXPECT_EQ(layer->getChildByTag(QVChatManager::GetChatDialogTag()), window.get());
    EXPECT_EQ(window->GetHost(), static_cast<ChatDialogDelegate*>(layer));
    EXPECT_FALSE(layer->isTouchEnabled());
    EXPECT_TRUE(layer->mPopupOpen);
    // While it is up the button opens nothing more.
    layer->onBtnChat(nullptr);
    // The same pointer shows that the press neither opened a second window nor replaced the first.
    EXPECT_EQ(QVChatManager::GetChatDialog(), window.get());

    // The window's close hides it and gives the screen back.
    layer->onDialogClose(window);
    EXPECT_EQ(QVChatManager::GetChatDialog(), nullptr);
    EXPECT_EQ(window->getParent(), nullptr);
    EXPECT_TRUE(layer->isTouchEnabled());
    EXPECT_FALSE(layer->mPopupOpen);

    // Any other dialog's close.
    Node* other = Node::create();
    // A plain node of no chat type takes the general branch: it is removed from its parent and the
    // popup flag is cleared, here set by hand beforehand.
    layer->addChild(other);
    layer->mPopupOpen = true;
    layer->onDialogClose(other);
    EXPECT_EQ(other->getParent(), nullptr);
    EXPECT_FALSE(layer->mPopupOpen);
    QVChatManager::ChatOn(false);
}

// ---- leaving ----

TEST_F(SpecialWorldMenuTest, LeavingHidesChatAndAdsAndAGrantAfterwardsReachesNobody) {
    SpecialWorldMenuLayer* layer = openSpecialMenu();
    ASSERT_NE(layer, nullptr);
    // Opening the free diamonds makes this layer the TNK delegate, a plain pointer that would
    // dangle if the layer left without clearing it.
    layer->onFreeDiamond(nullptr);
    ASSERT_EQ(TNKManager::sharedManager()->delegate, static_cast<TNKDelegate*>(layer));
    layer->onTnkPurchaseItem();  // a refresh still pending when the screen goes
    QVChatManager::ChatOn(true);
    QVChatManager::UpdateUserName("Kim");
    layer->onBtnChat(nullptr);
    Ref<ChatDialog> window(QVChatManager::GetChatDialog());
    ASSERT_NE(window.get(), nullptr);
    ASSERT_NE(chatBarOf(layer), nullptr);
    ads.clear();
    Director::getInstance()->replaceScene(TransitionCrossFade::create(0.5f, Scene::create()));
    // One frame is enough to start the transition. Chat, banner and both delegates have to be gone
    // by now, while the layer itself is still alive and being faded out.
    launcherFrame();
    EXPECT_EQ(chatBarOf(layer), nullptr) << "the ticker goes as the fade starts";
    EXPECT_EQ(QVChatManager::GetChatDialog(), nullptr);
    EXPECT_EQ(window->getParent(), nullptr);
    // Chat is switched off after the window has been checked, so that its disappearance is due to
    // leaving and not to the switch.
    QVChatManager::ChatOn(false);
    EXPECT_TRUE(ads.called("hideAd(banner)"));
    EXPECT_EQ(AdmobManager::sharedManager()->getDelegate(), nullptr);
    EXPECT_EQ(TNKManager::sharedManager()->delegate, nullptr);
    launcherAdvance(0.6f);
    launcherFrames(2);
    // The fixture's own reference and the autorelease pool may be the last holders of the old
    // scene. After both let go the destructors run, which their log lines prove, and `layer` must
    // not be used from here on.
    scene = nullptr;
    pool.drain();
    EXPECT_TRUE(log.contains(LogLevel::Debug, "SpecialWorldMenuLayer", "~SpecialWorldMenuLayer()"));
    EXPECT_TRUE(log.contains(LogLevel::Debug, "SpecialWorldMenuScene", "~SpecialWorldMenuScene"));
    // A grant from Java now finds no delegate. The 40 frames that follow give it, and the refresh
    // left pending above, time to run and touch the destroyed layer if something still pointed to
    // it.
    JavaSide::fire("GameActivity.onTnkPurchaseItem", {"5"});
    launcherFrames(40);
    EXPECT_EQ(TNKManager::sharedManager()->delegate, nullptr);
}

// ---- the main menu's door ----

TEST_F(SpecialWorldMenuTest, TheMainMenuDoorPlaysItsTimelineThenCrossFadesToThisScreen) {
    MainMenuLayer* menuLayer = openMenu();
    ASSERT_NE(menuLayer, nullptr);
    // The door is reached by its place in the layout, the first child of the tagged node's second
    // child. Reordering that part of the layout makes the cast fail or finds another item.
    auto* door = dynamic_cast<MenuItem*>(Utils::getChildByTagRecursive(menuLayer, MAINMENU_TAG_SPECIAL_WORLDS)
                                             ->getChildren()[1]
                                             ->getChildren()[0]);
    ASSERT_NE(door, nullptr);
    AudioEngine::getInstance()->reset();
    // The two refusals are tried separately: first a dialog state without leaving, then an idle
    // state with leaving set. Neither may disable the door, play the sound or add a blocker.
    menuLayer->mMenuState = MENU_DIALOG;
    menuLayer->onDarkWorldBtn(door);
    menuLayer->mMenuState = MENU_IDLE;
    menuLayer->mLeaving = true;
    menuLayer->onDarkWorldBtn(door);
    EXPECT_TRUE(door->isEnabled());
    EXPECT_EQ(buttonSounds(), 0u);
    EXPECT_EQ(childOf<TouchConsumeLayer>(menuLayer), nullptr);

    menuLayer->mLeaving = false;
    menuLayer->onDarkWorldBtn(door);
    EXPECT_TRUE(menuLayer->mLeaving);
    // The door is disabled as soon as it is accepted, so a second tap cannot start the way in
    // again.
    EXPECT_FALSE(door->isEnabled());
    EXPECT_EQ(buttonSounds(), 1u);
    ASSERT_NE(childOf<TouchConsumeLayer>(menuLayer), nullptr);
    EXPECT_EQ(childOf<TouchConsumeLayer>(menuLayer)->getZOrder(), 999);
    EXPECT_EQ(AnimationManager::fromNode(menuLayer)->getRunningSequenceName(), "onClick");
    // The timing is that of the way back: 0.5 s of timeline and then a 1.0 s fade, checked at
    // 0.55, 1.45 and 1.65 s.
    launcherAdvance(0.55f);
    EXPECT_EQ(dynamic_cast<SpecialWorldMenuScene*>(runningScene()), nullptr);
    launcherAdvance(0.9f);
    EXPECT_EQ(dynamic_cast<SpecialWorldMenuScene*>(runningScene()), nullptr) << "a 1.0 s cross-fade";
    launcherAdvance(0.2f);
    EXPECT_NE(dynamic_cast<SpecialWorldMenuScene*>(runningScene()), nullptr);
}
