/*
 * Opens the main menu under a GoogleTest fixture and checks its layout, world buttons, touches,
 * back key, chat and departure. A test first sets up the state the menu reads (save, catalogue,
 * selected world, pending flags, store, language or screen size), then calls openMenu, then moves
 * time on by hand with the launcher helpers. Results are read from the layer, from the recorded
 * Java calls, from the log, or from the counts of the recording menu, which has to be requested
 * before openMenu. Game data, chat, audio and the Java side are shared objects, so state left in
 * them carries over to the next step unless it is cleared or set again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AnimatingButton.h"
#include "CreateMapScene.h"
#include "Dialog.h"
#include "JsonTreeConverter.h"
#include "MainMenuLayer.h"
#include "MainMenuScene.h"
#include "MaskSprite.h"
#include "MsgBoxId.h"
#include "MyRoomScene.h"
#include "NoloTransition_CrossFade.h"
#include "NoloUtil.h"
#include "QVChatManager.h"
#include "SelectStageScene.h"
#include "Utils.h"
#include "engine/layout/AnimationManager.h"
#include "engine/platform/UserDefault.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "support/ChatScope.h"
#include "support/PlayerAPIManagerTestAccess.h"
#include "support/TouchInjector.h"
#include "AdmobManager.h"
#include "FBManager.h"
#include "PlayerAPIManager.h"
#include <functional>
#include "support/jvm/MenuDriver.h"

using namespace engine;
using testsupport::JavaSide;
using testsupport::launcherAdvance;
using testsupport::launcherFrame;
using testsupport::launcherFrames;
using testsupport::MenuTest;
using testsupport::TouchInjector;

namespace {

constexpr const char* kButtonSound = "sound/effect_button.mp3";

// Each comparison adds 0 or 1, so the result is the number of plays of exactly this path among the
// calls the engine holds. A caller that wants the sounds of one gesture has to reset the engine
// before it.
std::size_t soundsOf(const std::string& path) {
    std::size_t n = 0;
    for (const auto& call : AudioEngine::getInstance()->calls("playEffect")) n += call.path == path;
    return n;
}

// Looks at direct children only and returns the first label whose whole text matches, or null. A
// null result therefore also says that the text is not shown on this node itself, which several
// tests rely on.
LabelTTF* labelWithText(Node* node, const std::string& text) {
    for (Node* child : node->getChildren())
        if (auto* label = dynamic_cast<LabelTTF*>(child))
            if (label->getString() == text) return label;
    return nullptr;
}

// Counts direct children only; labels nested deeper are not seen.
std::size_t labelCount(Node* node) {
    std::size_t n = 0;
    for (Node* child : node->getChildren()) n += dynamic_cast<LabelTTF*>(child) != nullptr;
    return n;
}

// A null sprite or a frame missing from the cache gives false, so callers can pass the result of a
// failed dynamic_cast straight in. A false result does not tell which of the causes it was.
bool showsFrame(Sprite* sprite, const char* frame) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->spriteFrameByName(frame);
    return sprite && f && sprite->isFrameDisplayed(f);
}

// Every menu item below the node.
void collectItems(Node* node, std::vector<MenuItem*>& items) {
    // Walks depth first and also descends into the items themselves. It appends without clearing,
    // so the caller has to start with an empty vector for the count to mean anything.
    for (Node* child : node->getChildren()) {
        if (auto* item = dynamic_cast<MenuItem*>(child)) items.push_back(item);
        collectItems(child, items);
    }
}

// Takes the menu's place as the buttons' delegate and notes the tag of each touch-up in order. A
// test can thus count taps without a world being selected or a scene being replaced. The buttons
// hold a plain pointer to it, so it has to live as long as they may report.
struct Taps : AnimatingButtonDelegate {
    void onBtnTouchUp(int tag) override { tags.push_back(tag); }
    std::vector<int> tags;
};

// The sample catalogue without its special worlds.
std::string withoutSpecialWorlds(const std::string& text) {
    // Parses the catalogue, drops one key and writes the tree back to text, so everything else in
    // the sample stays the same for the comparison.
    JsonTreeConverter* converter = JsonTreeConverter::sharedConverter();
    Ref<Dictionary> root(converter->dictionaryFrom(text.c_str(), nullptr));
    EXPECT_NE(root.get(), nullptr);
    // The function returns a value, so it cannot use ASSERT, which needs a void function. The
    // EXPECT above records the failure, and returning the input unchanged keeps the null tree from
    // being used below.
    if (!root) return text;
    root->removeObjectForKey("special_world.v2");
    return converter->strFrom(root);
}

}  // namespace

// ---- the layout and the world buttons ----

TEST_F(MenuTest, TheLayoutBindsEveryMemberHandlerTagAndTimeline) {
    // Pointers that are used further down are checked with ASSERT, which ends the test, while the
    // rest use EXPECT so that one run reports every missing binding.
    MainMenuLayer* layer = openMenu();
    ASSERT_NE(layer, nullptr);
    // Checked right after opening, because a name the layout cannot resolve may leave only a log
    // line behind while the menu still comes up.
    EXPECT_FALSE(log.contains(LogLevel::Warn, "LayoutReader", "")) << log.dump();
    EXPECT_FALSE(log.contains(LogLevel::Error, "", "")) << log.dump();
    EXPECT_FALSE(log.contains("no frame")) << log.dump();
    EXPECT_NE(layer->getUserDiamondLabel(), nullptr);
    EXPECT_NE(layer->getIconNew(), nullptr);
    EXPECT_NE(layer->getBtnMapEdit(), nullptr);
    EXPECT_NE(layer->getBtnCostume(), nullptr);
    EXPECT_NE(layer->getLeftNode(), nullptr);
    EXPECT_NE(layer->getRightNode(), nullptr);
    EXPECT_NE(layer->getBtnCoupon(), nullptr);
    EXPECT_NE(layer->getCafeBtn(), nullptr);
    EXPECT_NE(layer->getFreeBtn(), nullptr);
    // Positions are relative to the parent. The store and language test compares the positions of
    // these two buttons directly, which is only meaningful while they share one.
    EXPECT_EQ(layer->getFreeBtn()->getParent(), layer->getCafeBtn()->getParent());

    std::vector<MenuItem*> items;
    collectItems(layer, items);
    // The layout's twelve and the sample's two cross-promotion icons.
    EXPECT_EQ(items.size(), 14u);
    for (MenuItem* item : items) EXPECT_NE(item->getSelector(), nullptr) << "an item without its handler";

    // getChildByTag does not descend, unlike the recursive helper used on the next lines, so
    // moving this node deeper in the layout breaks the lookup.
    ASSERT_NE(layer->getLeftNode()->getChildByTag(MAINMENU_TAG_GOOGLE_ONLY), nullptr) << "a direct child";
    EXPECT_NE(dynamic_cast<Sprite*>(Utils::getChildByTagRecursive(layer, MAINMENU_TAG_DARK_WORLD_SPRITE)), nullptr);
    Node* specials = Utils::getChildByTagRecursive(layer, MAINMENU_TAG_SPECIAL_WORLDS);
    ASSERT_NE(specials, nullptr);
    ASSERT_GT(specials->getChildrenCount(), 0u);
    EXPECT_TRUE(specials->getChildren()[0]->isVisible());
    EXPECT_NE(dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(layer, MAINMENU_TAG_CPC_CAPTION)), nullptr);
    EXPECT_NE(dynamic_cast<MenuItemImage*>(Utils::getChildByTagRecursive(layer, MAINMENU_TAG_ROOM_BUTTON)), nullptr);
    EXPECT_NE(Utils::getChildByTagRecursive(layer, MAINMENU_TAG_EVENT_MARK), nullptr);
    auto* cpc = dynamic_cast<Menu*>(Utils::getChildByTagRecursive(layer, MAINMENU_TAG_CPC_BAR));
    ASSERT_NE(cpc, nullptr);
    EXPECT_EQ(cpc->getChildrenCount(), 2u);

    AnimationManager* timeline = AnimationManager::fromNode(layer);
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(timeline->hasSequence("onClick"));
    // An empty name means that no sequence is running: the timeline must exist but wait for its
    // trigger.
    EXPECT_EQ(timeline->getRunningSequenceName(), "") << "not auto-played";
    EXPECT_FALSE(layer->getIconNew()->isVisible());
    EXPECT_FALSE(layer->getBtnMapEdit()->isVisible());
    EXPECT_EQ(layer->getIconNew()->getZOrder(), 6);
    EXPECT_EQ(layer->getLeftNode()->getZOrder(), 2);
    // The ticker, at (60, 640 - 95) on a 16:9 screen.
    ChatFloatingBar* bar = chatBarOf(layer);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPosition(), Point(60, 545));
    EXPECT_EQ(bar->getZOrder(), 99);
}

TEST_F(MenuTest, TheButtonModelFollowsTheShowOrder) {
    // The model asks all its questions about worlds through these functions, so the rules can be
    // checked with invented answers and without a save or a catalogue behind them.
    MainMenuLayer::WorldLookup lookup;
    // The play order differs on purpose from the show order passed below, so a tag taken from the
    // wrong list would show. world07 is second on screen but third here, which gives it tag 2. An
    // unknown id gives -1.
    lookup.playIndex = [](const std::string& id) {
        const std::vector<std::string> play = {"world01", "hell01", "world07", "hell02", "world08"};
        for (std::size_t i = 0; i < play.size(); ++i)
            if (play[i] == id) return static_cast<int>(i);
        return -1;
    };
    lookup.unlocked = [](const std::string& id) { return id == "world01" || id == "world07" || id == "hell02"; };
    lookup.open = [](const std::string& id) { return id != "hell01" && id != "world08"; };
    // Completion is asked by stage uid and not by world id, so the cleared flag also proves that
    // the right last stage was worked out.
    lookup.completeByLastStage = [](const std::string& uid) { return uid == "stage.w2.s28" || uid == "stage.h1.s21"; };
    const auto infos =
        MainMenuLayer::worldButtonInfos({"world01", "world07", "world08", "hell01", "hell02"}, false, lookup);
    // One expected button per shown world. x grows by 400 from 568, giving 968, 1368 and so on.
    // The number in an ordinary world's uid follows its place in the list and not its id: world08
    // is the third ordinary world, so its last stage is stage.w3.s28.
    struct Row {
        const char* id;
        float x;
        int tag;
        const char* uid;
        bool unlocked, open, cleared, hell;
        Color3B colour;
    } rows[] = {
        {"world01", 568, 0, "stage.w1.s28", true, true, false, false, Color3B(0, 0, 0)},
        {"world07", 968, 2, "stage.w2.s28", true, true, true, false, Color3B(220, 220, 220)},
        {"world08", 1368, 4, "stage.w3.s28", false, false, false, false, Color3B(0, 0, 0)},
        // hell01 is not open, so hell02 is still the first open hell world.
        {"hell01", 1768, 1, "stage.h1.s21", false, false, true, true, Color3B(0, 0, 0)},
        {"hell02", 2168, 3, "stage.h1.s21", true, true, true, true, Color3B(0, 0, 0)},
    };
    // Has to be an ASSERT: the loop indexes rows by the size of infos, so a longer result would
    // read past the end of the table.
    ASSERT_EQ(infos.size(), 5u);
    for (std::size_t i = 0; i < infos.size(); ++i) {
        const Row& r = rows[i];
        const auto& info = infos[i];
        EXPECT_EQ(info.id, r.id);
        EXPECT_FLOAT_EQ(info.x, r.x) << r.id;
        EXPECT_EQ(info.tag, r.tag) << r.id;
        EXPECT_EQ(info.lastStageUid, r.uid) << r.id;
        EXPECT_EQ(info.unlocked, r.unlocked) << r.id;
        EXPECT_EQ(info.open, r.open) << r.id;
        EXPECT_EQ(info.cleared, r.cleared) << r.id;
        EXPECT_EQ(info.hell, r.hell) << r.id;
        EXPECT_EQ(info.nameColor, r.colour) << r.id;
    }
    // With the second argument true the row starts 200 points further right, 568 + 200 = 768. The
    // test of the first clear finds the same start on the real menu once the mine buttons are
    // there.
    EXPECT_FLOAT_EQ(MainMenuLayer::worldButtonInfos({"world01"}, true, lookup)[0].x, 768.f);
}

TEST_F(MenuTest, ANewPlayerSeesEveryWorldInShowOrder) {
    // Judging by the uses here, the first list names cleared stages and the second unlocked
    // worlds. world07 is unlocked because a locked world shows no name, and the grey name colour
    // is checked on it below.
    loadSave(saveText({}, {"world07"}));
    useRecordingMenu();
    MainMenuLayer* layer = openMenu();
    ASSERT_NE(layer, nullptr);
    const std::vector<AnimatingButton*> buttons = layer->worldButtons();
    const std::vector<std::string>& show = dm->getWorldIDListOrderByShow();
    ASSERT_EQ(buttons.size(), 34u);
    // Position and tag come from different orders: x follows the place in the show list, while the
    // tag is the world's index in the play order, the number that later becomes the selected world
    // index.
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        EXPECT_EQ(buttons[k]->getWorldId(), show[k]);
        EXPECT_EQ(buttons[k]->getStringTag(), show[k]);
        EXPECT_FLOAT_EQ(buttons[k]->getPositionX(), 568.f + 400.f * static_cast<float>(k));
        EXPECT_FLOAT_EQ(buttons[k]->getPositionY(), 320.f);
        EXPECT_EQ(buttons[k]->getTag(), dm->indexOfWorldID(show[k]));
        EXPECT_EQ(buttons[k]->getChildByTag(WORLD_BUTTON_TAG_CLEARED), nullptr);
    }
    // Shows that the two orders really differ: hell01 comes just before world07 in play order,
    // although the screen does not place it there.
    EXPECT_EQ(layer->worldButtonFor("hell01")->getTag(), 6);
    EXPECT_EQ(layer->worldButtonFor("world07")->getTag(), 7);
    // The last of the 34 buttons stands at 568 + 33 * 400 = 13768, so the container is 14168 wide.
    // The extra 400 gives the last button room to be scrolled to the middle.
    EXPECT_FLOAT_EQ(layer->mWorldContainer->getContentSize().width, buttons.back()->getPositionX() + 400.f);
    EXPECT_EQ(recordingMenu()->count("addDiaMineBtn(0)"), 0u) << "no mine buttons before the first clear";
    EXPECT_EQ(recordingMenu()->count("costumeCheck()"), 1u);
    EXPECT_EQ(recordingMenu()->count("checkCpcData()"), 1u);

    AnimatingButton* world01 = button("world01");
    LabelTTF* name = labelWithText(world01, dm->getLocalizedString("world01"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getColor(), Color3B(0, 0, 0));
    EXPECT_FLOAT_EQ(name->getFontSize(), 48.f);
    EXPECT_EQ(name->getDimensions(), Size(960, 100));
    EXPECT_EQ(world01->getChildByTag(WORLD_BUTTON_TAG_LOCK), nullptr);
    LabelTTF* grey = labelWithText(button("world07"), dm->getLocalizedString("world07"));
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->getColor(), Color3B(220, 220, 220));

    AnimatingButton* world04 = button("world04");
    ASSERT_NE(world04->getChildByTag(WORLD_BUTTON_TAG_LOCK), nullptr);
    EXPECT_EQ(labelCount(world04), 0u) << "a locked world shows no name";
    ASSERT_NE(world04->getMaskedPicture(), nullptr);
    EXPECT_EQ(world04->getMaskedPicture()->getOpacity(), 255) << "released worlds keep their picture";
    EXPECT_TRUE(showsFrame(world04->getFrameSprite(), "world_border.png"));

    AnimatingButton* hell01 = button("hell01");
    ASSERT_NE(hell01->getChildByTag(WORLD_BUTTON_TAG_LOCK), nullptr);
    EXPECT_TRUE(showsFrame(hell01->getFrameSprite(), "hell_border.png"));
    // The skull is looked for by its frame because it has no tag used here. Children that are not
    // sprites cast to null, which showsFrame answers with false, so labels do no harm to the loop.
    bool skull = false;
    for (Node* child : hell01->getChildren()) skull |= showsFrame(dynamic_cast<Sprite*>(child), "skull.png");
    EXPECT_TRUE(skull);
    EXPECT_NE(labelWithText(hell01, dm->getLocalizedString("challenger")), nullptr);
    LabelTTF* count = labelWithText(hell01, "Loading");
    ASSERT_NE(count, nullptr) << "the hell counters start at their base";
    EXPECT_FLOAT_EQ(count->getPositionY(), -65.f);
    // The size is checked before the lookup because operator[] on a map inserts an empty entry for
    // a missing key and would change the count.
    ASSERT_EQ(layer->mHellCounterLabels.size(), 5u);
    EXPECT_EQ(layer->mHellCounterLabels["flingdrop_count_hell01"], count);
}

TEST_F(MenuTest, AfterTheFirstClearTheMineButtonsComeFirstAndFinishedWorldsWearTheBadge) {
    // Two separate facts in one save: one cleared stage is enough to bring the mine buttons, while
    // the badge depends on a world's own last stage. stage.w2.s28 is named but stage.w1.s28 is
    // not, so only world02 wears it.
    loadSave(saveText({"stage.w1.s1", "stage.w2.s28"}));
    useRecordingMenu();
    MainMenuLayer* layer = openMenu();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(recordingMenu()->count("addDiaMineBtn(0)"), 1u) << "before any world button";
    EXPECT_FLOAT_EQ(layer->worldButtons().front()->getPositionX(), 768.f);
    EXPECT_EQ(button("world01")->getChildByTag(WORLD_BUTTON_TAG_CLEARED), nullptr);
    Node* badge = button("world02")->getChildByTag(WORLD_BUTTON_TAG_CLEARED);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getPosition(), Point(100, 100));
    EXPECT_TRUE(button("world02")->isVisible());
}

TEST_F(MenuTest, AnUnlockedHellWorldShowsItsNameAndAnsweredCountersShowTheirNumber) {
    loadSave(saveText({}, {"hell01"}));
    // The player manager is shared, so counts from an earlier test could turn a "Loading" text
    // into a number. It is reset before the menu is built and again at the end, so that this
    // test's answer does not leak either.
    PlayerAPIManager* players = PlayerAPIManagerTestAccess::reset();
    // The server has answered for hell02 only: its count is past the base.
    players->onQVGameIServiceAPI_Counter(true, "flingdrop_count_hell02", 5);
    // Opened after the answer has arrived, so the label gets its number when it is built and not
    // through a later update.
    MainMenuLayer* layer = openMenu();
    ASSERT_NE(layer, nullptr);

    AnimatingButton* hell01 = button("hell01");
    EXPECT_EQ(hell01->getChildByTag(WORLD_BUTTON_TAG_LOCK), nullptr);
    EXPECT_NE(labelWithText(hell01, dm->getLocalizedString("hell01")), nullptr) << "unlocked: its name";
    EXPECT_NE(labelWithText(hell01, dm->getLocalizedString("challenger")), nullptr);
    EXPECT_EQ(layer->mHellCounterLabels["flingdrop_count_hell01"], labelWithText(hell01, "Loading"));

    AnimatingButton* hell02 = button("hell02");
    EXPECT_NE(hell02->getChildByTag(WORLD_BUTTON_TAG_LOCK), nullptr);
    // The server sent 5 and the label shows 197, so the base added to it is 192. A counter that
    // still stands at its base is shown as "Loading", as for hell01 above.
    LabelTTF* count = labelWithText(hell02, "197");
    ASSERT_NE(count, nullptr) << "the base and the server's five";
    EXPECT_EQ(labelWithText(hell02, "Loading"), nullptr);
    EXPECT_EQ(layer->mHellCounterLabels["flingdrop_count_hell02"], count);
    PlayerAPIManagerTestAccess::reset();
}

TEST_F(MenuTest, TheSelectedWorldStandsInTheMiddleAndOnlyTheNearestButtonMoves) {
    // The selection is an index in play order. Index 8 is world08, which is eighth on screen
    // because hell01 does not come before it there: x = 568 + 7 * 400 = 3368.
    dm->setSelectedWorldIndex(8);
    MainMenuLayer* layer = openMenu();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(dm->getWorldID(8), "world08");
    // The offset that centres a button is half the layout width of 1136 minus the button's x, here
    // 568 - 3368 = -2800. The scrolling tests below use the same formula.
    EXPECT_FLOAT_EQ(layer->mWorldScroller->getContentOffset().x, 568.f - 3368.f);
    // Comparing both sides for each button checks at once that the nearest one moves and that all
    // the others stand still.
    for (AnimatingButton* b : layer->worldButtons())
        EXPECT_EQ(b->isAnimating(), b->getWorldId() == "world08") << b->getWorldId();
    const float x0 = button("world08")->getPicture()->getPositionX();
    launcherFrames(2);
    EXPECT_NE(button("world08")->getPicture()->getPositionX(), x0) << "it sways";

    // Halfway between world10 and world11: the first of the two wins.
    layer->mWorldScroller->setContentOffset(Point(568.f - (button("world10")->getPositionX() + 200.f), 0));
    // The stop is reported by hand, since the offset was set directly and no finger or scroll
    // animation ended. Both neighbours are 200 points away here, so only the tie rule decides.
    layer->onScrollViewXScrollFinished(layer->mWorldScroller);
    for (AnimatingButton* b : layer->worldButtons())
        EXPECT_EQ(b->isAnimating(), b->getWorldId() == "world10") << b->getWorldId();
    // Another scroller's stop is not the menu's.
    Ref<NoloScrollView> other(NoloScrollView::create(Size(10, 10), nullptr));
    // The callback has to compare the sender with its own scroller. Otherwise this small one, at
    // another offset, could move the animation to a different button.
    layer->onScrollViewXScrollFinished(other);
    EXPECT_TRUE(button("world10")->isAnimating());
}

// ---- touches ----

TEST_F(MenuTest, WorldTouchesTellATapFromADragAndActOnlyWhenIdle) {
    MainMenuLayer* layer = openMenu();
    ASSERT_NE(layer, nullptr);
    ASSERT_FLOAT_EQ(layer->mWorldScroller->getContentOffset().x, 0.f) << "world01 in the middle";
    Taps taps;
    // With the delegate replaced a tap does not lead to a scene change, so one menu can serve all
    // the cases. The touches themselves still go through the layer, whose filtering is what is
    // tested.
    for (AnimatingButton* b : layer->worldButtons()) b->mDelegate = &taps;
    AnimatingButton* world01 = button("world01");
    const TouchInjector touch;
    const Point middle(568, 320);

    // The prepare step puts the menu into the state to be tested and the gesture then touches it.
    // The lambdas capture by reference, so they act on the same layer in each round.
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::function<void()> gesture;
        bool tapped;
    } cases[] = {
        {"a tap", [] {}, [&] { touch.tap(middle); }, true},
        {"a drag of 30 points", [] {}, [&] { touch.drag(middle, middle + Point(30, 0)); }, true},
        {"a drag of 31 points", [] {}, [&] { touch.drag(middle, middle + Point(31, 0)); }, false},
        {"moving out",
         [] {},
         [&] {
             // Moving up by 280 points leaves the button and lets it go at once. Coming back to
             // the middle for the end must not revive the press, or this would count as a tap.
             touch.began(0, middle);
             touch.moved(0, Point(568, 600));
             EXPECT_FALSE(world01->isPressed()) << "released on the way out";
             touch.ended(0, middle);
         },
         false},
        {"a dialog on the menu",
         [&] { layer->addChild(Dialog::create(), 50, 4242); },
         [&] { touch.tap(middle); },
         false},
        {"a dialog state", [&] { layer->mMenuState = MENU_DIALOG; }, [&] { touch.tap(middle); }, false},
        {"leaving", [&] { layer->mLeaving = true; }, [&] { touch.tap(middle); }, false},
    };
    // Everything a case may leave behind (a dialog, a menu state, the leaving flag, a scrolled
    // row, recorded sounds) is undone before prepare runs, so the order of the cases does not
    // matter.
    for (const Case& c : cases) {
        taps.tags.clear();
        AudioEngine::getInstance()->reset();
        layer->mMenuState = MENU_IDLE;
        layer->mLeaving = false;
        layer->removeChildByTag(4242);
        layer->mWorldScroller->setContentOffset(Point(0, 0));
        c.prepare();
        c.gesture();
        // Runs the menu for a moment between the gesture and the checks, so that a late callback
        // or a press that is still being undone would be caught.
        launcherAdvance(0.2f);
        // 0 is world01's tag. Comparing the whole vector also rejects a tap that is reported
        // twice.
        EXPECT_EQ(taps.tags, c.tapped ? std::vector<int>{0} : std::vector<int>{}) << c.what;
        EXPECT_EQ(soundsOf(kButtonSound), c.tapped ? 1u : 0u) << c.what;
        EXPECT_FALSE(world01->isPressed()) << c.what;
    }
    // Every button is let go after a drag, pressed or not.
    layer->mMenuState = MENU_IDLE;
    layer->mLeaving = false;
    layer->removeChildByTag(4242);
    touch.drag(middle, middle + Point(-200, 0));
    launcherAdvance(0.2f);
    // world02 was not touched, yet its picture must stand at 1.15, the scale of a button that is
    // not pressed, after the row was dragged by 200 points.
    EXPECT_FLOAT_EQ(button("world02")->getMaskedPicture()->getScale(), 1.15f);
}

TEST_F(MenuTest, InTheWideViewATapFindsTheButtonUnderTheFinger) {
    useFrame(2400, 1080);
    MainMenuLayer* layer = openMenu();
    ASSERT_NE(layer, nullptr);
    Taps taps;
    for (AnimatingButton* b : layer->worldButtons()) b->mDelegate = &taps;
    // The layout sits 143 points in; near world01's right edge.
    const float margin = (1422.f - 1136.f) / 2;
    // A 2400 x 1080 screen scaled to 640 points of height is about 1422 wide, 286 more than the
    // layout, so half of that lies left of it. Without this margin the hit test would be off by
    // 143 points.
    TouchInjector().tap(Point(margin + 568 + 140, 320));
    EXPECT_EQ(taps.tags, std::vector<int>{0});
    taps.tags.clear();
    // 140 points from the centre is still on the button and 160 is not, while the next centre is
    // 400 away. This touch therefore lies in the gap and must not be given to the nearest button.
    TouchInjector().tap(Point(margin + 568 + 160, 320));
    EXPECT_TRUE(taps.tags.empty()) << "between the buttons";
}

TEST_F(MenuTest, ATapOnAnUnlockedWorldOpensItsStageList) {
    MainMenuLayer* layer = openMenu();
    ASSERT_NE(layer, nullptr);
    // Set to true first, so that the false expected below can only come from the tap. An ordinary
    // world has to clear this flag, and the selection is written at once, before the new scene is
    // running.
    dm->setIsSpecialWorldSelected(true);
    TouchInjector().tap(Point(968, 320));  // world02
    EXPECT_EQ(dm->getSelectedWorldIndex(), 1);
    EXPECT_FALSE(dm->getIsSpecialWorldSelected());
    // No stage list after 0.45 s, but one after 0.55 s: the two steps bracket a fade of half a
    // second, during which the running scene is not yet the new one.
    launcherAdvance(0.45f);
    EXPECT_EQ(dynamic_cast<SelectStageScene*>(Director::getInstance()->getRunningScene()), nullptr);
    launcherAdvance(0.1f);
    EXPECT_NE(dynamic_cast<SelectStageScene*>(Director::getInstance()->getRunningScene()), nullptr);
}

// ---- the back key ----

TEST_F(MenuTest, BackKeyAsksForAReviewOnGooglesStoreUntilOneWasGiven) {
    MainMenuLayer* layer = openMenu();
    ASSERT_NE(layer, nullptr);
    // The review box needs both conditions, Google's store and no review given yet; each of the
    // other rows breaks one of them. The buttons are listed in the order in which they are added.
    struct Case {
        const char* store;
        bool goneReview;
        int box;
        std::vector<std::string> buttons;
    } cases[] = {
        {"googlemarket", false, MSGBOX_REVIEW_ON_EXIT, {"go_review", "exit", "cancel"}},
        {"googlemarket", true, MSGBOX_EXIT, {"ok", "cancel"}},
        {"onestore", false, MSGBOX_EXIT, {"ok", "cancel"}},
    };
    for (const Case& c : cases) {
        JavaSide::setAnswer("GameActivity.getStore", std::string(c.store));
        UserDefault::getInstance()->setBoolForKey("gone_review", c.goneReview);
        // Cleared in each round, so the counts below belong to this key press alone and show that
        // exactly one box was opened.
        JavaSide::clearCalls();
        TouchInjector::back();
        launcherFrame();
        auto boxes = JavaSide::calls("QVGameMsgBox.showMsgBox");
        ASSERT_EQ(boxes.size(), 1u) << c.store;
        EXPECT_EQ(boxes[0].args[0], dm->getLocalizedString("notice"));
        EXPECT_EQ(boxes[0].args[1],
                  dm->getLocalizedString(c.box == MSGBOX_EXIT ? "msg_exit" : "msg_review_on_exit"));
        // The box id travels to the Java side as decimal text, which is why it is compared as a
        // string.
        EXPECT_EQ(boxes[0].args[3], std::to_string(c.box)) << c.store << " " << c.goneReview;
        auto buttons = JavaSide::calls("QVGameMsgBox.addBtn");
        ASSERT_EQ(buttons.size(), c.buttons.size());
        for (std::size_t i = 0; i < buttons.size(); ++i)
            EXPECT_EQ(buttons[i].args[0], dm->getLocalizedString(c.buttons[i]));
    }
    JavaSide::clearCalls();
    layer->mLeaving = true;
    // Calls the handler directly, so the leaving flag is the only thing that can hold the box
    // back.
    layer->onBackBtnClicked();
    EXPECT_TRUE(JavaSide::calls("QVGameMsgBox.showMsgBox").empty()) << "nothing while leaving";
}

TEST_F(MenuTest, BackKeyClosesWhatIsOpen) {
    useRecordingMenu();
    MainMenuLayer* layer = openMenu();
    ASSERT_NE(layer, nullptr);
    // A popup that is not a dialog.
    Node* popup = Node::create();
    layer->addChild(popup, 100);
    layer->mPopup = popup;
    layer->mMenuState = MENU_DIALOG;
    layer->onBackBtnClicked();
    EXPECT_EQ(layer->mMenuState, MENU_IDLE);
    EXPECT_EQ(layer->mPopup.get(), nullptr);
    // The popup can still be read after its removal because the test's own pool keeps the first
    // reference until it is drained.
    EXPECT_EQ(popup->getParent(), nullptr) << "removed";

    // A dialog goes the same way.
    Dialog* dialog = Dialog::create();
    layer->addChild(dialog, 100);
    layer->mDialog = dialog;
    layer->mMenuState = MENU_DIALOG;
    layer->onBackBtnClicked();
    EXPECT_EQ(layer->mMenuState, MENU_IDLE);
    EXPECT_EQ(layer->mDialog.get(), nullptr);

    // Neither: the chat is asked, and as it closed nothing the state stays.
    layer->mMenuState = MENU_DIALOG;
    JavaSide::clearCalls();
    layer->onBackBtnClicked();
    // The back key may only return the menu to idle when something was really closed. Setting it
    // to idle here would let world buttons react under something that is still open.
    EXPECT_EQ(layer->mMenuState, MENU_DIALOG);
    EXPECT_TRUE(JavaSide::calls("QVGameMsgBox.showMsgBox").empty());

    // An open list closes.
    layer->mMenuState = MENU_CASH_LIST;
    layer->onBackBtnClicked();
    // The first press finds the list state without a panel and must not ask for a close. It also
    // has to leave the state as it is, because the second press depends on it once a panel is set.
    EXPECT_EQ(recordingMenu()->count("onCloseTableView()"), 0u) << "no list panel";
    layer->mListPanel = Node::create();
    layer->onBackBtnClicked();
    EXPECT_EQ(recordingMenu()->count("onCloseTableView()"), 1u);
}

// ---- the special-world node, the appearing sequence ----

TEST_F(MenuTest, TheSpecialWorldsNodeShowsFromTheEightyFourthStage) {
    // The sample's worlds have 28 stages each, so stage.w3.s27 is number 2 * 28 + 27 = 83,
    // stage.w3.s28 is 84 and stage.w4.s1 is 85. The pending case differs from the plain 84 only in
    // its flag, which must keep the node hidden at this point.
    struct Case {
        const char* what;
        bool specials;
        std::vector<std::string> cleared;
        bool unlockPending;
        bool visible;
    } cases[] = {
        {"no special worlds", false, {"stage.w4.s1"}, false, false},
        {"nothing cleared", true, {}, false, false},
        {"83 cleared", true, {"stage.w3.s27"}, false, false},
        {"84 cleared", true, {"stage.w3.s28"}, false, true},
        {"84 cleared, unlock pending", true, {"stage.w3.s28"}, true, false},
        {"85 cleared", true, {"stage.w4.s1"}, false, true},
    };
    const std::string plain = withoutSpecialWorlds(contentCatalogue());
    for (const Case& c : cases) {
        loadCatalogue(c.specials ? contentCatalogue() : plain);
        // Confirms that the catalogue really changed, as otherwise the row without special worlds
        // could pass for the wrong reason.
        ASSERT_EQ(dm->getSpecialWorldList().empty(), !c.specials);
        loadSave(saveText(c.cleared));
        dm->mWorldUnlockPending = c.unlockPending;
        // Seen before the menu has appeared, so the bounce has not begun.
        MainMenuScene* menuScene = MainMenuScene::create();
        ASSERT_NE(menuScene, nullptr);
        // The scene is not given to the Director here, so this reference keeps it alive for the
        // checks. For the same reason onEnter and onExit are called by hand, as a pair.
        Ref<MainMenuScene> keep(menuScene);
        menuScene->onEnter();
        Node* node = Utils::getChildByTagRecursive(menuScene, MAINMENU_TAG_SPECIAL_WORLDS);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->isVisible(), c.visible) << c.what;
        menuScene->onExit();
    }
}

TEST_F(MenuTest, AfterAWorldIsFinishedTheMenuScrollsToTheNextAndOffersItsUnlock) {
    loadSave(saveText({"stage.w3.s28"}));
    // Both indices count from 0: world index 2 and stage index 27 stand for the last stage of
    // world03, so the world to scroll to and to unlock is world04.
    dm->setSelectedWorldIndex(2);
    dm->setSelectedStageIndex(27);
    dm->mWorldUnlockPending = true;
    useRecordingMenu();
    JavaSide::clearCalls();
    MainMenuLayer* layer = openMenu();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(JavaSide::calls("QVGamePatcher.showEvents").size(), 1u);
    EXPECT_EQ(recordingMenu()->count("checkLocalpushReward()"), 1u);
    // Opening the menu uses up both flags, so a later visit does not scroll or offer the unlock
    // again.
    EXPECT_FALSE(dm->mWorldUnlockPending);
    EXPECT_FALSE(dm->mWorldChangePending);
    Node* specials = Utils::getChildByTagRecursive(layer, MAINMENU_TAG_SPECIAL_WORLDS);
    ASSERT_NE(specials, nullptr);
    EXPECT_TRUE(specials->isVisible());
    // The node is already visible but still small, so the growth is seen under way. The steps
    // below follow one timeline: the scroll is done after 0.3 s, full size is reached by 0.6 s,
    // and the dialog comes between 0.6 and 1.25 s.
    EXPECT_LT(specials->getScale(), 0.2f) << "it grows from 0";
    launcherAdvance(0.3f);
    EXPECT_FLOAT_EQ(layer->mWorldScroller->getContentOffset().x, 568.f - button("world04")->getPositionX());
    launcherAdvance(0.3f);
    EXPECT_FLOAT_EQ(specials->getScale(), 1.f);
    EXPECT_EQ(recordingMenu()->count("showWorldUnlockDialog()"), 0u);
    launcherAdvance(0.65f);
    EXPECT_EQ(recordingMenu()->count("showWorldUnlockDialog()"), 1u) << "1.2 s after the menu appeared";
    // Two more seconds show that the delayed call is not a repeating one.
    launcherAdvance(2.f);
    EXPECT_EQ(recordingMenu()->count("showWorldUnlockDialog()"), 1u) << "once";
}

TEST_F(MenuTest, AHellTargetOpensNothingAndAWorldChangeScrollsToTheNextStagesWorld) {
    // Unlocks world04 to world29, so that no ordinary world is left as the next target. The ASSERT
    // below makes sure that the target is now hell01 before the menu is opened.
    std::vector<std::string> unlocked;
    for (int i = 4; i <= 29; ++i) unlocked.push_back(Utils::stringFormat("world%02d", i));
    loadSave(saveText({"stage.w29.s28"}, unlocked));
    ASSERT_EQ(dm->getWorldID(dm->getWorldIndexToUnlock()), "hell01");
    dm->mWorldUnlockPending = true;
    useRecordingMenu();
    MainMenuLayer* layer = openMenu();
    ASSERT_NE(layer, nullptr);
    launcherAdvance(2.f);
    // The menu still scrolls to the hell world and uses up the flag; only the unlock dialog is
    // left out.
    EXPECT_FLOAT_EQ(layer->mWorldScroller->getContentOffset().x, 568.f - button("hell01")->getPositionX());
    EXPECT_EQ(recordingMenu()->count("showWorldUnlockDialog()"), 0u);
    EXPECT_FALSE(dm->mWorldUnlockPending);

    loadSave(saveText({"stage.w1.s28"}));
    // The second half uses the change flag instead of the unlock flag. After stage index 27 of
    // world index 0 the next stage belongs to world02, so the menu scrolls there and offers no
    // unlock.
    dm->setSelectedWorldIndex(0);
    dm->setSelectedStageIndex(27);
    dm->mWorldChangePending = true;
    layer = openMenu();
    ASSERT_NE(layer, nullptr);
    launcherAdvance(0.5f);
    EXPECT_FLOAT_EQ(layer->mWorldScroller->getContentOffset().x, 568.f - button("world02")->getPositionX());
    EXPECT_FALSE(dm->mWorldChangePending);
    EXPECT_EQ(recordingMenu()->count("showWorldUnlockDialog()"), 0u);
}

// ---- screen shapes, stores and languages ----

TEST_F(MenuTest, NarrowScreensMoveTheGroupsInwards) {
    // On a 1024 x 768 screen 640 points of height leave 1024 * 640 / 768 = 853.33 of the 1136
    // points of width visible. 282.67 are hidden, so each group moves in by 141.33. At 1920 x 1080
    // the width is about 1137.8, more than the layout, and the result must be 0 and not negative.
    struct Case {
        float w, h, moved;
    } cases[] = {{1024, 768, (1136.f - 1024.f * 640.f / 768.f) / 2}, {1920, 1080, 0}, {1136, 640, 0}};
    for (const Case& c : cases) {
        useFrame(c.w, c.h);
        MainMenuLayer* layer = openMenu();
        ASSERT_NE(layer, nullptr);
        EXPECT_NEAR(layer->getLeftNode()->getPositionX(), c.moved, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(layer->getRightNode()->getPositionX(), -c.moved, 1e-3) << c.w << "x" << c.h;
    }
    // The helper returns the whole hidden width, both sides together, so it is halved here to
    // match the move of one group.
    EXPECT_NEAR(MainMenuLayer::hiddenWidthFor(1024, 768) / 2, 141.33, 0.01);
}

TEST_F(MenuTest, TheStoreAndTheLanguageDecideWhatShows) {
    // Each row changes the store, the language or the clock. The last two rows are one second
    // apart and lie on either side of the event's end, so they fix the exact moment at which the
    // mark goes away.
    struct Case {
        const char* store;
        const char* language;
        const char* now;
        bool googleOnly, cafe, eventMark, koreanFrames;
    } cases[] = {
        {"googlemarket", "en", "20150101000000", true, false, false, false},
        {"onestore", "en", "20150101000000", false, false, false, false},
        {"googlemarket", "ko", "20150502105959", true, true, true, true},
        {"googlemarket", "ko", "20150502110000", true, true, false, true},
    };
    for (const Case& c : cases) {
        // All three answers have to be in place before openMenu, and the menu is opened anew for
        // each row so that it reads them again.
        JavaSide::setAnswer("GameActivity.getStore", std::string(c.store));
        JavaSide::setClock(c.now, "Asia/Seoul");
        NoloUtil::setCurrentLanguageCode(c.language);
        MainMenuLayer* layer = openMenu();
        ASSERT_NE(layer, nullptr);
        const std::string what = std::string(c.store) + " " + c.language + " " + c.now;
        EXPECT_EQ(layer->getLeftNode()->getChildByTag(MAINMENU_TAG_GOOGLE_ONLY)->isVisible(), c.googleOnly) << what;
        EXPECT_EQ(layer->getCafeBtn()->isVisible(), c.cafe) << what;
        EXPECT_TRUE(layer->getFreeBtn()->isVisible());
        EXPECT_TRUE(layer->getBtnCoupon()->isVisible());
        Node* mark = Utils::getChildByTagRecursive(layer, MAINMENU_TAG_EVENT_MARK);
        EXPECT_EQ(mark->isVisible(), c.eventMark) << what;
        EXPECT_EQ(mark->getZOrder(), 5);
        // A false here only says that the Korean picture is not shown; which other frame takes its
        // place is not checked.
        EXPECT_EQ(showsFrame(dynamic_cast<Sprite*>(layer->getFreeBtn()->getNormalImage()), "btn_freediamond.ko.png"),
                  c.koreanFrames)
            << what;
        EXPECT_EQ(showsFrame(dynamic_cast<Sprite*>(
                                 Utils::getChildByTagRecursive(layer, MAINMENU_TAG_DARK_WORLD_SPRITE)),
                             "darkworld_ko.png"),
                  c.koreanFrames)
            << what;
        auto* room = dynamic_cast<MenuItemImage*>(Utils::getChildByTagRecursive(layer, MAINMENU_TAG_ROOM_BUTTON));
        EXPECT_EQ(showsFrame(dynamic_cast<Sprite*>(room->getNormalImage()), "btn_agit.png"), c.koreanFrames) << what;
        // The equality is expected exactly when the cafe button is hidden, so that its place does
        // not stay empty. In Korean both buttons are visible and must not overlap.
        EXPECT_EQ(layer->getFreeBtn()->getPosition() == layer->getCafeBtn()->getPosition(), !c.cafe)
            << what << ": outside Korean the free button takes the cafe's place";
    }
    EXPECT_TRUE(MainMenuLayer::beforeEventEnd(""));
}

// ---- doors, chat and leaving ----

TEST_F(MenuTest, TheRoomCrossFadesAndTheEditorOpensAtOnceOnlyWhenIdle) {
    MainMenuLayer* layer = openMenu();
    ASSERT_NE(layer, nullptr);
    layer->mMenuState = MENU_DIALOG;
    layer->onBtnAgit(nullptr);
    layer->onEditMap(nullptr, 0);
    // Longer than the fade of half a second, so a transition started by either door would have
    // replaced the scene by now.
    launcherAdvance(0.6f);
    EXPECT_EQ(menu(), layer);
    EXPECT_NE(dynamic_cast<MainMenuScene*>(Director::getInstance()->getRunningScene()), nullptr);

    layer->mMenuState = MENU_IDLE;
    layer->onBtnAgit(nullptr);
    launcherAdvance(0.45f);
    EXPECT_EQ(dynamic_cast<MyRoomScene*>(Director::getInstance()->getRunningScene()), nullptr);
    launcherAdvance(0.1f);
    EXPECT_NE(dynamic_cast<MyRoomScene*>(Director::getInstance()->getRunningScene()), nullptr);

    // Both values are set to something else first, so the checks below prove that opening the
    // editor resets them.
    dm->setSelectedWorldIndex(5);
    dm->setIsSpecialWorldSelected(true);
    layer = openMenu();
    ASSERT_NE(layer, nullptr);
    layer->onEditMap(nullptr, 0);
    EXPECT_EQ(dm->getSelectedWorldIndex(), 0);
    EXPECT_FALSE(dm->getIsSpecialWorldSelected());
    // A single frame is enough for the editor because it replaces the scene without a fade, unlike
    // the room above.
    launcherFrame();
    EXPECT_NE(dynamic_cast<CreateMapScene*>(Director::getInstance()->getRunningScene()), nullptr);
}

TEST_F(MenuTest, TheChatButtonOpensTheNickNameDialogOrTheWindowOrSaysTheChatIsOff) {
    MainMenuLayer* layer = openMenu();
    ASSERT_NE(layer, nullptr);
    QVChatManager::ChatOn(false);
    JavaSide::clearCalls();
    layer->onBtnChat(nullptr);
    auto boxes = JavaSide::calls("QVGameMsgBox.showMsgBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].args[1], dm->getLocalizedString("str.chat.not.availalbe.message"));
    EXPECT_EQ(boxes[0].args[3], "0");
    // With the chat off only a message box appears. The state stays idle, so the menu can be used
    // at once afterwards.
    EXPECT_EQ(layer->mMenuState, MENU_IDLE);
    EXPECT_FALSE(chatUp());

    // A fresh user gets the nick-name dialog in the middle of the menu.
    QVChatManager::ChatOn(true);
    // An identifier of 0 makes the user count as new, which leads to the nick-name dialog and not
    // to the chat window.
    QVChatManager::GetUserInfo().identifier = 0;
    layer->onBtnChat(nullptr);
    // The button hands the manager the settings and the player's grade first.
    const QVChatManager::ChatSettings& settings = QVChatManager::GetChatSettings();
    EXPECT_EQ(settings.maxChannel, dm->getMaxChannel());
    EXPECT_EQ(settings.maxUser, dm->getMaxUser());
    EXPECT_EQ(settings.appName, "tumbleroo");
    EXPECT_EQ(settings.domain, "others");
    EXPECT_DOUBLE_EQ(settings.fadeTime, dm->messageFadeTime());
    EXPECT_EQ(QVChatManager::GetUserInfo().grade, dm->getUserGrade());
    EXPECT_EQ(QVChatManager::GetUserInfo().avatar, static_cast<unsigned>(dm->getUserSelectedCostume()));
    EXPECT_EQ(soundsOf(kButtonSound), 1u);
    // Holds a reference of its own, so the dialog can still be examined after the menu and the
    // manager have let go of it.
    Ref<DialogNickName> nick(QVChatManager::GetNickNameDialog());
    ASSERT_NE(nick.get(), nullptr);
    EXPECT_EQ(layer->getChildByTag(QVChatManager::GetNickNameDialogTag()), nick.get());
    EXPECT_EQ(nick->getPosition(), Point(568, 320));
    // Opening takes both the idle state and the layer's touches. Each way of closing has to give
    // both back, or the menu would stay on screen without reacting.
    EXPECT_EQ(layer->mMenuState, MENU_DIALOG);
    EXPECT_FALSE(layer->isTouchEnabled());
    // Its close gives the menu back.
    static_cast<DialogNickNameDelegate*>(layer)->onDialogClose(nick);
    EXPECT_EQ(QVChatManager::GetNickNameDialog(), nullptr);
    EXPECT_EQ(nick->getParent(), nullptr);
    EXPECT_EQ(layer->mMenuState, MENU_IDLE);
    EXPECT_TRUE(layer->isTouchEnabled());

    // In Korean; the back key closes the dialog through the chat.
    NoloUtil::setCurrentLanguageCode("ko");
    layer->onBtnChat(nullptr);
    EXPECT_EQ(QVChatManager::GetChatSettings().domain, "korea");
    // The language is set back as soon as the domain has been read, so the steps that follow run
    // in English again.
    NoloUtil::setCurrentLanguageCode("en");
    ASSERT_NE(QVChatManager::GetNickNameDialog(), nullptr);
    // The menu holds no dialog of its own for this one, so the back key reaches it through the
    // chat. This time the chat did close something, and the state returns to idle.
    layer->onBackBtnClicked();
    EXPECT_EQ(QVChatManager::GetNickNameDialog(), nullptr);
    EXPECT_EQ(layer->getChildByTag(QVChatManager::GetNickNameDialogTag()), nullptr);
    EXPECT_EQ(layer->mMenuState, MENU_IDLE);

    // Its OK with a name: saved, and the window comes 20 points below the top.
    layer->onBtnChat(nullptr);
    nick = QVChatManager::GetNickNameDialog();
    ASSERT_NE(nick.get(), nullptr);
    // Sets the name without typing. It has to come before the click, because the OK handler goes
    // on to the window only with a name.
    QVChatManager::UpdateUserName("Kim");
    JavaSide::clearCalls();
    static_cast<DialogNickNameDelegate*>(layer)->onDialogClicked(nick, 0);
    EXPECT_EQ(nick->getParent(), nullptr);
    EXPECT_FALSE(JavaSide::calls("QVGameProperty.setString").empty()) << "saved";
    Ref<ChatDialog> window(QVChatManager::GetChatDialog());
    ASSERT_NE(window.get(), nullptr);
    EXPECT_EQ(layer->getChildByTag(QVChatManager::GetChatDialogTag()), window.get());
    // The screen is 640 points high, so 20 below the top is y = 620, in the middle of the width.
    EXPECT_EQ(window->getPosition(), Point(568, 620));
    EXPECT_EQ(layer->mMenuState, MENU_DIALOG);
    EXPECT_FALSE(layer->isTouchEnabled());

    // The window's close hides it and gives the menu back.
    layer->onDialogClose(window);
    EXPECT_EQ(layer->mMenuState, MENU_IDLE);
    EXPECT_EQ(QVChatManager::GetChatDialog(), nullptr);
    EXPECT_EQ(window->getParent(), nullptr);
    EXPECT_TRUE(layer->isTouchEnabled());
    // The chat switch is static and outlives this menu, so it is turned off again for the tests
    // that follow.
    QVChatManager::ChatOn(false);
}

TEST_F(MenuTest, LeavingHidesTheChatAndAdsAtTheFadesStartThenGoesCleanly) {
    openMenu();
    ASSERT_NE(menu(), nullptr);
    // The layer is the ad manager's delegate while it is on screen. The manager lives longer than
    // the layer, so the link has to be cut on leaving.
    EXPECT_EQ(AdmobManager::sharedManager()->getDelegate(), static_cast<AdmobDelegate*>(menu()));
    MainMenuLayer* leaving = menu();
    ASSERT_NE(chatBarOf(leaving), nullptr);
    // Forgets the ad calls made while the menu opened, so the hideAd found below belongs to the
    // departure.
    ads.clear();
    MyRoomScene* room = MyRoomScene::create();
    Director::getInstance()->replaceScene(NoloTransition_CrossFade::create(0.5f, room));
    // One frame starts the fade of half a second but does not finish it, so the old menu is still
    // being drawn when the ticker, the banner and the delegate are checked.
    launcherFrame();
    EXPECT_EQ(chatBarOf(leaving), nullptr) << "the ticker goes as the fade starts";
    EXPECT_TRUE(ads.called("hideAd(banner)"));
    EXPECT_EQ(AdmobManager::sharedManager()->getDelegate(), nullptr);
    launcherAdvance(0.6f);
    launcherFrames(2);
    // The fade is over, but the layer must not be destroyed yet, since a reference is still held.
    // This makes the message found after the drain proof that the last reference was that one.
    EXPECT_FALSE(log.contains("~MainMenuLayer()"));
    pool.drain();  // the test's own pool holds the scene's first reference
    EXPECT_TRUE(log.contains(LogLevel::Debug, "MainMenuLayer", "~MainMenuLayer()"));
    EXPECT_TRUE(log.contains(LogLevel::Debug, "MainMenuScene", "~MainMenuScene"));
    // Both managers are shared and outlive the menu. A delegate left set would point to the
    // destroyed layer and be called with the next answer.
    EXPECT_EQ(FBManager::sharedManager()->getDelegate(), nullptr);
    EXPECT_EQ(PlayerAPIManager::sharedManager()->getDelegate(), nullptr);
}

TEST_F(MenuTest, TheSharedHelpers) {
    loadSave(saveText({}, {}, 1234));
    MainMenuLayer* layer = openMenu();
    ASSERT_NE(layer, nullptr);
    ChatScope chatSetUp(9999, 100, "others", 5);
    EXPECT_EQ(layer->getUserDiamondLabel()->getString(), "1234");
    // 1234 + 6 = 1240. The label is refreshed by the explicit call that follows, and its text is
    // checked only after that.
    dm->gainDiamond(6, false);
    layer->updateDiamondLabel();
    EXPECT_EQ(layer->getUserDiamondLabel()->getString(), "1240");

    layer->showLoading();
    Node* first = layer->getLoadingView();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPosition(), Point(568, 320));
    EXPECT_EQ(first->getAnchorPoint(), Point(0, 0));
    EXPECT_EQ(first->getZOrder(), 15);
    // The second call has to remove the first overlay before it shows its own. Otherwise one
    // hideLoading would leave an overlay behind that nothing refers to any more.
    layer->showLoading();
    EXPECT_EQ(first->getParent(), nullptr) << "one overlay at a time";
    layer->hideLoading();
    EXPECT_EQ(layer->getLoadingView(), nullptr);
    // Hiding with no overlay shown must do nothing, so callers need not keep track of whether one
    // is up.
    layer->hideLoading();

    // A small settings panel built by hand, not attached to the layer: CheckChatImg works on the
    // node it is given. The switch starts with the off picture, so the first call has a visible
    // change to make.
    Node* settings = Node::create();
    Menu* items = Menu::create();
    settings->addChild(items);
    MenuItemImage* chatSwitch = MenuItemImage::create();
    ASSERT_NE(chatSwitch, nullptr);
    chatSwitch->setNormalSpriteFrame(SpriteFrameCache::getInstance()->spriteFrameByName("btn_chattingoff.png"));
    // The tag 106 is how the switch is found, below the inner menu and not directly under the
    // panel.
    items->addChild(chatSwitch, 0, 106);
    // One call changes both the chat's own switch and the picture. Each direction is checked on
    // both, so they cannot drift apart unnoticed.
    layer->CheckChatImg(settings, true);
    EXPECT_TRUE(QVChatManager::IsChatOn());
    EXPECT_TRUE(showsFrame(dynamic_cast<Sprite*>(chatSwitch->getNormalImage()), "btn_chattingon.png"));
    layer->CheckChatImg(settings, false);
    EXPECT_FALSE(QVChatManager::IsChatOn());
    EXPECT_TRUE(showsFrame(dynamic_cast<Sprite*>(chatSwitch->getNormalImage()), "btn_chattingoff.png"));

    Node* gone = Node::create();
    layer->addChild(gone);
    layer->removeNode(gone);
    EXPECT_EQ(gone->getParent(), nullptr);
}
