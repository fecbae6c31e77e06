// The room screen as the main menu opens it: its scene and loaders, entering
// (default room, sheets, music, narrow screens), the room check and its
// countdown, the tutorial visit, the back key, close, home, the chat button,
// the badges, the visit log and the loading overlay.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AgitShareDialog.h"
#include "AgitTutorial.h"
#include "DataManager.h"
#include "IntroScene.h"
#include "MainMenuLayer.h"
#include "MainMenuScene.h"
#include "MyRoomScene.h"
#include "MyRoomVisitorCollection.h"
#include "MyRoomVisitorDetail.h"
#include "NoloUtil.h"
#include "SoundManager.h"
#include "Utils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/scene/Director.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Alert.h"
#include "support/jvm/LauncherFrames.h"
#include "support/jvm/RoomDriver.h"

using namespace engine;
using testsupport::JavaSide;

namespace {

// The order counts: the scene test compares this list, entry by entry, with the last names in the
// loader library. A loader added to the room or moved has to be added or moved here as well.
const std::vector<std::string> kRoomLoaders = {
    "MyRoomScene",  "MyRoomShop", "MyRoomMessage", "MyRoomVisitorCollection", "MyRoomVisitorDetail",
    "MyRoomGiftCollection", "MyRoomGiftDetail", "RoomItemCell", "VisitorCell", "VisitorMessageCell",
    "GiftCell", "PhotoCell", "ItemPlaceMenu", "TakePhotoMenu", "RoomCharacter", "AgitShareDialog",
    "AgitTutorial",
};

// JSON fields without outer braces, ready to be set into a save's room. Items are keyed by place,
// and bo sits at place "9", where the lamp is; the tests therefore look for bo's node at
// ROOM_VISITOR_TAG_BASE + 9.
const char* const kPlaced = R"("room_status":{"item_location":{"1":"wall1","2":"floor1","3":"window1","4":"table1",)"
                            R"("5":"rug1","9":"lamp1"},"visitor_location":{"bo":{"location":"9","itemId":"lamp1"}},)"
                            R"("food":{}})";

}  // namespace

// Opens the real room on saves made from kPlaced and reads the outcome from the nodes, the log and
// the recorded Java, ad and audio calls. A test loads its save first and then opens the room,
// because entering is what decides on the check, the countdown and the badges. Tests that open
// several rooms in a loop reset the director after each round.
class MyRoomLayerTest : public testsupport::RoomTest {
protected:
    // A room past its tutorial, checked `ago` seconds before now ("" for no
    // check time), with bo sitting at the lamp.
    void loadCheckedRoom(const std::string& checkTime) {
        std::string room = kPlaced;
        // An empty string leaves the key out altogether and does not write an empty value, so the
        // "absent" case really has no check_time.
        if (!checkTime.empty()) room += R"(,"check_time":")" + checkTime + "\"";
        loadSave(savePastTutorial(room));
    }
    // Counts back from kNow. The usual 60 is far below the interval of 1800 seconds, so entering
    // runs no check and bo stays drawn.
    void loadCheckedAgo(int seconds) { loadCheckedRoom(timeFrom(kNow, -seconds)); }
    std::string timeLabel() { return room() && room()->getTimeLabel() ? room()->getTimeLabel()->getString() : "?"; }
    // One second of frames.
    void second() {
        // 0.5 is exact in binary, so the two steps add up to one second with no rounding that
        // could leave a one-second timer just short.
        frame(0.5f);
        frame(0.5f);
    }
    // A missing node counts as not visible, so EXPECT_FALSE(visible(...)) also passes when the
    // layout has no such tag.
    bool visible(int tag) {
        Node* node = tagged(tag);
        return node && node->isVisible();
    }
};

// ---- the scene and its loaders ----

TEST_F(MyRoomLayerTest, TheSceneRegistersTheSeventeenRoomNamesInOrderAndKeepsTheFirstLoaders) {
    NodeLoaderLibrary* library = NodeLoaderLibrary::getInstance();
    // Loaders from earlier tests in the same process may still be registered. Taking them out
    // makes this entry register all of them, which places them at the end of the library's list.
    for (const std::string& name : kRoomLoaders) library->unregisterNodeLoader(name);
    loadCheckedAgo(60);
    ASSERT_NE(openRoom(), nullptr);
    std::vector<std::string> names = library->registeredNames();
    // Has to be an ASSERT: with fewer names, the iterator arithmetic on the next line would reach
    // back before the start of the vector.
    ASSERT_GE(names.size(), kRoomLoaders.size());
    EXPECT_EQ(std::vector<std::string>(names.end() - kRoomLoaders.size(), names.end()), kRoomLoaders);
    NodeLoader* first = library->getNodeLoader("MyRoomScene");

    // Room, main menu, room again: the same loaders, every member bound again.
    MainMenuScene* menu = MainMenuScene::create();
    Director::getInstance()->replaceScene(menu);
    // Keeps the fixture's scene pointer in step with the scene that the director now runs.
    scene = menu;
    testsupport::launcherFrames(2);
    MyRoomLayer* again = openRoom();
    ASSERT_NE(again, nullptr);
    // The same address as before, so the second entry left the registered loader alone and did not
    // put a new one in its place.
    EXPECT_EQ(library->getNodeLoader("MyRoomScene"), first);
    EXPECT_NE(again->getRootObject(), nullptr);
    EXPECT_NE(again->getRootDialog(), nullptr);
    EXPECT_NE(again->getTimeLabel(), nullptr);
    EXPECT_NE(tagged(ROOM_VISITOR_TAG_BASE + 9), nullptr) << "the saved visitor is drawn again";
}

TEST_F(MyRoomLayerTest, TheRoomLayoutBindsEveryMemberAndHandler) {
    loadCheckedAgo(60);
    // As after the cross-fade from the main menu: the scene loads its sheets.
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    MyRoomLayer* layer = openRoom();
    ASSERT_NE(layer, nullptr) << log.dump();
    EXPECT_NE(layer->getLeftNode(), nullptr);
    EXPECT_NE(layer->getRightNode(), nullptr);
    EXPECT_NE(layer->getRootDialog(), nullptr);
    EXPECT_NE(layer->getRootObject(), nullptr);
    EXPECT_NE(layer->getBackBtn(), nullptr);
    EXPECT_NE(layer->getTimeLabel(), nullptr);
    // Two nets for a layout fault: a warning or worse from the layout reader, and the words
    // "layout member" in a line from any source at any level.
    for (const LogLine& line : log.lines()) {
        EXPECT_FALSE(line.tag == "LayoutReader" && line.level >= LogLevel::Warn) << line;
        EXPECT_EQ(line.text.find("layout member"), std::string::npos) << line;
    }
    // EXPECT and not ASSERT, so one run names each tag that has no node.
    for (int tag : {100, 101, 107, 108, 109, 111, 112, 116, 117, 118, 119, 120, 121, 122})
        EXPECT_NE(tagged(tag), nullptr) << tag;
}

// ---- entering ----

TEST_F(MyRoomLayerTest, WithoutARoomOrWithAnEmptyOneTheDefaultRoomIsMadeAndUploaded) {
    // One save has no room at all, the other a room without content. Both must lead to the same
    // default room, with the places 1 to 5 filled.
    for (const char* save : {R"({"diamond":3})", R"({"diamond":3,"room":{}})"}) {
        logIn();
        loadSave(save);
        ASSERT_NE(openRoom(), nullptr) << save;
        Dictionary* placed = roomStatus("item_location");
        ASSERT_NE(placed, nullptr) << save;
        EXPECT_EQ(placed->allKeys(), (std::vector<std::string>{"1", "2", "3", "4", "5"})) << save;
        EXPECT_GE(uploads(), 1) << save;
        // Ends this round's room, so that the second save does not open on top of the first.
        Director::getInstance()->reset();
    }
}

TEST_F(MyRoomLayerTest, EnteringLoadsTheSheetsPlaysTheRoomMusicAndLogsTheVisit) {
    // The two balances come in by different ways: the gold as a field of the room, the diamonds as
    // the second argument. Using 77 and 12 shows up a mix-up in the log entry or the labels.
    loadSave(savePastTutorial(std::string(kPlaced) + R"(,"gold":77)", 12));
    dm->addClearedStage("stage.w1.s1");
    // Two stages are cleared so that the log entry has to choose: it must carry the later one, s2.
    dm->addClearedStage("stage.w1.s2");
    // Empties the frame cache, so the frames found after entering were loaded by entering.
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    ASSERT_NE(openRoom(), nullptr);
    for (const char* frameName : {"agit_wall1.png", "agit_friend_bo1.png", "agit_gift_bo.png", "day_sunny.png"})
        EXPECT_NE(SpriteFrameCache::getInstance()->spriteFrameByName(frameName), nullptr) << frameName;
    EXPECT_EQ(AudioEngine::getInstance()->getCurrentMusic(), SoundManager::getBGFileName(BG_AGIT));
    EXPECT_TRUE(AudioEngine::getInstance()->isMusicLooping());
    // The ticker, at (60, 640 - 135).
    ChatFloatingBar* bar = chatBarOf(room());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPosition(), Point(60, 505));
    const auto visits = webLogOf("agit_enter");
    ASSERT_EQ(visits.size(), 1u);
    // Only this part of the entry is compared, with the values as strings and in this order; what
    // stands around it is left open.
    EXPECT_NE(visits[0].find(R"([["gold","77"],["diamond","12"],["stage","stage.w1.s2"]])"), std::string::npos)
        << visits[0];
    EXPECT_EQ(dynamic_cast<LabelTTF*>(tagged(ROOM_GOLD_LABEL_TAG))->getString(), "77");
    EXPECT_EQ(dynamic_cast<LabelTTF*>(tagged(ROOM_DIAMOND_LABEL_TAG))->getString(), "12");
    EXPECT_EQ(tagged(ROOM_WEATHER_TAG)->getZOrder(), MyRoomLayer::kWeatherZOrder);
    EXPECT_FALSE(visible(ROOM_GIFT_SIGN_TAG)) << "an empty gift box";
    EXPECT_FALSE(visible(ROOM_GIFT_SIGN2_TAG));
    EXPECT_EQ(dynamic_cast<LabelTTF*>(tagged(ROOM_NEXT_VISIT_LABEL_TAG))->getString(),
              dm->getLocalizedString("next_visit"));
}

TEST_F(MyRoomLayerTest, NarrowScreensMoveBothColumnsInwards) {
    struct Case {
        float width, height, shift;
    };
    // The shift is half the width that the screen lacks at a height of 640. 1024x768 is scaled by
    // 768 / 640 = 1.2 and shows 1024 / 1.2 = 853.333 units, so (1136 - 853.333) / 2 = 141.333.
    // 1920x1080 shows about 1137.8 units, more than 1136, and the shift stays 0.
    for (const Case& c : {Case{1024, 768, 141.333f}, Case{1920, 1080, 0.f}, Case{1136, 640, 0.f}}) {
        // The frame size is set before the room opens, because the columns are placed on entering.
        useFrame(c.width, c.height);
        loadCheckedAgo(60);
        MyRoomLayer* layer = openRoom();
        ASSERT_NE(layer, nullptr);
        EXPECT_NEAR(layer->getLeftNode()->getPositionX(), c.shift, 0.01) << c.width << "x" << c.height;
        // The opposite sign: the left column moves right and the right column moves left, both
        // towards the middle.
        EXPECT_NEAR(layer->getRightNode()->getPositionX(), -c.shift, 0.01) << c.width << "x" << c.height;
        Director::getInstance()->reset();
    }
}

TEST_F(MyRoomLayerTest, ALayoutWithoutTheWeatherAndTheCountdownStillEntersAndSaysSo) {
    // Replaces the room's layout by one with just three members and no tagged nodes, so each
    // lookup by tag during entering comes back empty.
    stageFiles.write("ui/ui_myroom.ccbi", R"({"root": {"class": "MyRoomScene", "size": [1136, 640], "children": [
        {"class": "Node", "member": "mRootObject", "size": [1136, 640]},
        {"class": "Node", "member": "mRootDialog", "size": [1136, 640]},
        {"class": "LabelTTF", "member": "mTimeLabel", "text": "", "font": "Helvetica", "fontSize": 12}]}})");
    loadCheckedAgo(60);
    MyRoomLayer* layer = openRoom();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(log.contains("no node tagged 111")) << log.dump();
    EXPECT_TRUE(log.contains("no node tagged 122")) << log.dump();
    // The visit is logged all the same, so a missing node did not cut entering short.
    EXPECT_FALSE(webLogOf("agit_enter").empty()) << "the visit went on";
    // Closing has no popup to close here, but it still looks up tagged nodes and has to get by
    // without them.
    layer->onBtnClose(nullptr);
    EXPECT_TRUE(log.contains("no node tagged 100"));
}

// ---- the room check and the countdown ----

TEST_F(MyRoomLayerTest, TheRoomCheckRunsOnlyOnceTheIntervalHasPassed) {
    struct Case {
        const char* name;
        std::string checkTime;
        bool check;          // a check ran: check_time is now, uploaded
        bool visitorsDrawn;  // the saved visitors are shown
        std::vector<std::string> ticks;
    };
    // A check needs more than 1800 seconds, not just 1800. Without a check the countdown is 1800
    // less the time passed: 0 for exactly 1800, and 1800 + 600 = 2400, or 00:40:00, for a check
    // time 600 seconds ahead. After a check it starts at the full 00:30:00. A check time that is
    // absent or unreadable counts as due.
    const std::vector<Case> cases = {
        {"exactly the interval", timeFrom(kNow, -1800), false, true, {"00:00:00", "00:00:00"}},
        {"one second more", timeFrom(kNow, -1801), true, false, {"00:30:00", "00:29:59"}},
        {"clock set back", timeFrom(kNow, 600), false, true, {"00:40:00", "00:39:59"}},
        {"absent", "", true, false, {"00:30:00", "00:29:59"}},
        {"not a time", "abc", true, false, {"00:30:00", "00:29:59"}},
    };
    for (const Case& c : cases) {
        logIn();
        loadCheckedRoom(c.checkTime);
        ASSERT_NE(openRoom(), nullptr) << c.name;
        // A check writes the present time; without one the saved text must stay exactly as it was.
        EXPECT_EQ(roomText("check_time"), c.check ? kNow : c.checkTime) << c.name;
        // Of the five cases only "one second more" passes this condition, so the upload is
        // asserted for a check that followed a readable time.
        if (c.check && !c.checkTime.empty() && c.checkTime != "abc") {
            EXPECT_GE(uploads(), 1) << c.name;
        }
        // bo is in the save each time. After a check the node at place 9 is gone; without one it
        // is drawn from the save.
        EXPECT_EQ(tagged(ROOM_VISITOR_TAG_BASE + 9) != nullptr, c.visitorsDrawn) << c.name;
        EXPECT_EQ(timeLabel(), "00:00:00") << c.name << ": nothing before the first second";
        // The first second shows the full remaining time and only the second one takes a second
        // off, as in 00:30:00 and then 00:29:59.
        for (const std::string& tick : c.ticks) {
            second();
            EXPECT_EQ(timeLabel(), tick) << c.name;
        }
        Director::getInstance()->reset();
    }
}

TEST_F(MyRoomLayerTest, WithoutATimeFromTheDeviceNoCheckRunsAndNothingIsWritten) {
    // 4000 seconds are well over the interval, so a check would be due if the time could be read.
    loadCheckedAgo(4000);
    const std::string before = roomText("check_time");
    // Set up right before the room opens, so that the failing call is the one made on entering and
    // not one from preparing the save.
    JavaSide::throwOnce("QVGameUtils.getLocalTimeWithDelta");
    ASSERT_NE(openRoom(), nullptr);
    EXPECT_EQ(roomText("check_time"), before);
    EXPECT_NE(tagged(ROOM_VISITOR_TAG_BASE + 9), nullptr) << "the saved visitors are shown";
    second();
    // Without a present time nothing can be subtracted, so the countdown begins with all 1800
    // seconds.
    EXPECT_EQ(timeLabel(), "00:30:00") << "the whole interval";
}

TEST_F(MyRoomLayerTest, TheCountdownStaysAtZero) {
    // 1800 - 1797 leaves 3 seconds. Six ticks go three past the first zero, where a countdown
    // without a floor would turn negative.
    loadCheckedAgo(1797);
    ASSERT_NE(openRoom(), nullptr);
    for (const char* tick : {"00:00:03", "00:00:02", "00:00:01", "00:00:00", "00:00:00", "00:00:00"}) {
        second();
        EXPECT_EQ(timeLabel(), tick);
    }
    EXPECT_EQ(room()->getRemainingSeconds(), 0);
}

// ---- the tutorial visit ----

TEST_F(MyRoomLayerTest, AFirstVisitIsATutorialOnTheDefaultRoomUntilTheOverlayEndsIt) {
    logIn();
    // This save has a room of its own, with 500 gold and a sofa at place 7, but nothing that marks
    // the tutorial as done. The tutorial must set all of it aside: gold 0, the places 1 to 5 only,
    // and no object at 7.
    loadSave(R"({"room":{"gold":500,"bought_room_items":["wall1","sofa1"],)"
             R"("room_status":{"item_location":{"7":"sofa1"},"visitor_location":{},"food":{}}}})");
    MyRoomLayer* layer = openRoom();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isTutorialRunning());
    EXPECT_TRUE(dm->agitTutorialRunning);
    EXPECT_EQ(dm->getUserGold(), 0) << "the default room";
    EXPECT_EQ(roomStatus("item_location")->allKeys(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(tagged(ROOM_OBJECT_TAG_BASE + 7), nullptr);
    EXPECT_EQ(roomText("check_time"), kNow);
    EXPECT_GE(uploads(), 1);
    Node* overlay = layer->getChildByTag(ROOM_TUTORIAL_TAG);
    ASSERT_NE(dynamic_cast<AgitTutorial*>(overlay), nullptr);
    EXPECT_EQ(overlay->getZOrder(), MyRoomLayer::kTutorialZOrder);
    // The overlay reaches the room through this delegate; unless it points at the layer, the end
    // of the tutorial would not arrive there.
    EXPECT_EQ(dynamic_cast<AgitTutorial*>(overlay)->mDelegate, layer);
    EXPECT_FALSE(visible(ROOM_COUNTDOWN_TAG));
    EXPECT_EQ(chatBarOf(layer), nullptr);
    // A tutorial visit is not logged as an entry, unlike the normal visits in the tests above.
    EXPECT_TRUE(webLogOf("agit_enter").empty());

    // While the tutorial runs the back key must neither change the scene nor start the way home.
    back();
    testsupport::launcherFrame();
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene) << "the back key does nothing";
    EXPECT_FALSE(layer->isLeaving());

    // What the overlay's last tap tells the room (the overlay's own tests
    // walk its phases there).
    layer->onTutorialEnd();
    testsupport::launcherFrame();
    EXPECT_FALSE(layer->isTutorialRunning());
    EXPECT_FALSE(dm->agitTutorialRunning);
    EXPECT_FALSE(dm->getShowTutorial());
    EXPECT_TRUE(visible(ROOM_COUNTDOWN_TAG));
    EXPECT_TRUE(layer->isMenuExpanded()) << "the side menu was toggled";
    // The check time was written as kNow on entering, so the countdown that now appears starts
    // from the full half hour.
    second();
    EXPECT_EQ(timeLabel(), "00:30:00");
    second();
    EXPECT_EQ(timeLabel(), "00:29:59");
    EXPECT_EQ(chatBarOf(layer), nullptr) << "no chat bar until the next visit";
}

// ---- back key, close and home ----

TEST_F(MyRoomLayerTest, TheBackKeyClosesTheShareDialogThenThePopupThenGoesHome) {
    loadCheckedAgo(60);
    MyRoomLayer* layer = openRoom();
    ASSERT_NE(layer, nullptr);
    // A plain node is enough for a popup, because the room is told its kind by the second
    // argument.
    Node* popup = Node::create();
    layer->openPopup(popup, ROOM_POPUP_VISITOR_COLLECTION);
    Node* share = Utils::readNodeFromLayoutFile("ui/ui_myroom_share.ccbi", 568, 320);
    ASSERT_NE(dynamic_cast<AgitShareDialog*>(share), nullptr);
    // The share dialog is put on the layer itself and not opened as a popup, so the room still
    // counts `popup` as the open one and has to notice the dialog separately.
    layer->addChild(share, MyRoomLayer::kShareDialogZOrder);
    // The test sets no tag, so the dialog brings it along. The check after the back key finds the
    // dialog by this tag.
    EXPECT_EQ(share->getTag(), AGIT_SHARE_DIALOG_TAG);

    // Each press may take away only the topmost thing: first the share dialog, then the chat
    // window, then the popup, and only the fourth press leaves the room.
    back();
    testsupport::launcherFrame();
    EXPECT_EQ(tagged(AGIT_SHARE_DIALOG_TAG), nullptr);
    EXPECT_EQ(layer->getCurrentPopup(), popup);
    // The chat window over the popup goes first.
    QVChatManager::ChatOn(true);
    // With a name set, the chat button brings up the window; without one it would ask for a nick
    // name first.
    QVChatManager::UpdateUserName("Kim");
    layer->onBtnChat(nullptr);
    ASSERT_NE(QVChatManager::GetChatDialog(), nullptr);
    testsupport::launcherAdvance(0.3f);  // its buttons answer after 0.2 s
    back();
    testsupport::launcherFrame();
    EXPECT_EQ(QVChatManager::GetChatDialog(), nullptr);
    EXPECT_EQ(layer->getChildByTag(QVChatManager::GetChatDialogTag()), nullptr);
    EXPECT_TRUE(layer->isTouchEnabled());
    EXPECT_EQ(layer->getCurrentPopup(), popup);
    QVChatManager::ChatOn(false);
    back();
    testsupport::launcherFrame();
    EXPECT_EQ(layer->getCurrentPopup(), nullptr);
    EXPECT_FALSE(layer->isLeaving());
    // Nothing is open any more, so this press is the one that goes home.
    back();
    testsupport::launcherFrame();
    EXPECT_TRUE(layer->isLeaving());
}

TEST_F(MyRoomLayerTest, CloseReturnsFromADetailToItsCollectionAndOtherwiseToTheRoomView) {
    loadCheckedAgo(60);
    MyRoomLayer* layer = openRoom();
    ASSERT_NE(layer, nullptr);
    auto* collection = MyRoomVisitorCollection::create();
    layer->openPopup(collection, ROOM_POPUP_VISITOR_COLLECTION);
    EXPECT_FALSE(visible(ROOM_MENU_TOGGLE_TAG));
    EXPECT_TRUE(visible(ROOM_POPUP_CLOSE_TAG));
    EXPECT_FALSE(layer->getBackBtn()->isVisible());
    // Switched off by hand, so that the check after the close shows the room switching it on
    // again.
    collection->setTouchEnabled(false);
    auto* detail = MyRoomVisitorDetail::create();
    // Opened over the collection, which stays beneath and is what the close has to return to.
    layer->openPopup(detail, ROOM_POPUP_VISITOR_DETAIL);

    // Forgets the ad calls made so far; hideAd counts below only if a close made it.
    ads.clear();
    layer->onBtnClose(nullptr);
    EXPECT_EQ(layer->getCurrentPopup(), collection);
    EXPECT_TRUE(collection->isTouchEnabled());
    EXPECT_EQ(detail->getParent(), nullptr);
    EXPECT_TRUE(visible(ROOM_POPUP_CLOSE_TAG));
    // A popup is still open, so the banner must not be hidden yet. That happens at the next close,
    // which returns to the room view.
    EXPECT_FALSE(ads.called("hideAd(banner)"));

    layer->onBtnClose(nullptr);
    EXPECT_EQ(layer->getCurrentPopup(), nullptr);
    EXPECT_TRUE(ads.called("hideAd(banner)"));
    EXPECT_TRUE(layer->getBackBtn()->isVisible());
    EXPECT_TRUE(visible(ROOM_MENU_TOGGLE_TAG));
    EXPECT_FALSE(visible(ROOM_POPUP_CLOSE_TAG));

    // A detail without its collection goes straight back to the room view.
    layer->openPopup(MyRoomVisitorDetail::create(), ROOM_POPUP_VISITOR_DETAIL);
    layer->onBtnClose(nullptr);
    EXPECT_EQ(layer->getCurrentPopup(), nullptr);
    EXPECT_TRUE(visible(ROOM_MENU_TOGGLE_TAG));

    // A popup taken away behind the room's back counts as closed.
    Node* gone = Node::create();
    layer->openPopup(gone, ROOM_POPUP_GIFT_BOX);
    // The room is not told of this removal. The next close still has to do its full work: hide the
    // banner, bring the back button back and hide the close button.
    gone->removeFromParentAndCleanup(true);
    ads.clear();
    layer->onBtnClose(nullptr);
    EXPECT_EQ(layer->getCurrentPopup(), nullptr);
    EXPECT_TRUE(ads.called("hideAd(banner)"));
    EXPECT_TRUE(layer->getBackBtn()->isVisible());
    EXPECT_FALSE(visible(ROOM_POPUP_CLOSE_TAG));
}

TEST_F(MyRoomLayerTest, HomeCrossFadesToTheMainMenuAndTheChatGoesWhenTheExitStarts) {
    loadCheckedAgo(60);
    MyRoomLayer* layer = openRoom();
    ASSERT_NE(layer, nullptr);
    QVChatManager::ChatOn(true);
    QVChatManager::UpdateUserName("Kim");
    layer->onBtnChat(nullptr);
    // The Ref keeps the window alive after the chat manager has let go of it, so that its parent
    // can still be read further down.
    Ref<ChatDialog> window(QVChatManager::GetChatDialog());
    ASSERT_NE(window.get(), nullptr);
    ASSERT_NE(chatBarOf(layer), nullptr);
    // The ad and audio records are emptied right before going home, so the banner call, the lobby
    // music and the button sound must all come from onBtnHome.
    ads.clear();
    AudioEngine::getInstance()->reset();
    layer->onBtnHome(nullptr);
    EXPECT_TRUE(layer->isLeaving());
    EXPECT_TRUE(ads.called("hideAd(banner)"));
    EXPECT_EQ(AudioEngine::getInstance()->getCurrentMusic(), SoundManager::getBGFileName(BG_LOBBY));
    EXPECT_TRUE(AudioEngine::getInstance()->isMusicLooping());
    // Other effects may be in the record too, so the button sound is looked for among all of them.
    bool button = false;
    for (const AudioCall& call : AudioEngine::getInstance()->calls("playEffect"))
        button = button || call.path == SoundManager::getFXFileName(FX_BUTTON);
    EXPECT_TRUE(button);
    testsupport::launcherFrame();
    EXPECT_EQ(chatBarOf(layer), nullptr) << "the ticker goes as the exit starts";
    EXPECT_EQ(QVChatManager::GetChatDialog(), nullptr);
    EXPECT_EQ(window->getParent(), nullptr);
    QVChatManager::ChatOn(false);
    testsupport::launcherAdvance(0.4f);
    // During the fade the running scene is the transition, which is no BaseScene, so the cast
    // gives null. After 0.4 seconds it still runs; 0.2 seconds later the main menu has taken over.
    EXPECT_EQ(dynamic_cast<BaseScene*>(Director::getInstance()->getRunningScene()), nullptr) << "still fading";
    testsupport::launcherAdvance(0.2f);
    auto* menu = dynamic_cast<BaseScene*>(Director::getInstance()->getRunningScene());
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(dynamic_cast<MainMenuLayer*>(menu->getBaseNode()), nullptr);
}

// ---- the chat button ----

TEST_F(MyRoomLayerTest, TheChatButtonSaysWhenTheChatIsOffAndOtherwiseAsksForTheWindow) {
    loadCheckedAgo(60);
    MyRoomLayer* layer = openRoom();
    ASSERT_NE(layer, nullptr);
    JavaSide::clearCalls();
    // The chat switch is static and shared by the tests, so it is set here and not taken as found.
    // Being off must lead to one message box and leave the room's touches on.
    QVChatManager::ChatOn(false);
    layer->onBtnChat(nullptr);
    auto boxes = JavaSide::calls("QVGameMsgBox.showMsgBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].args[0], dm->getLocalizedString("notice"));
    EXPECT_EQ(boxes[0].args[1], dm->getLocalizedString("str.chat.not.availalbe.message"));
    // Recorded arguments are read by position and as text: the title at 0, the message at 1 and
    // the tag at 3, hence "0" as a string.
    EXPECT_EQ(boxes[0].args[3], std::string("0")) << "tag 0";
    auto buttons = JavaSide::calls("QVGameMsgBox.addBtn");
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0].args[0], dm->getLocalizedString("ok"));
    EXPECT_FALSE(chatUp());
    EXPECT_TRUE(layer->isTouchEnabled());

    QVChatManager::ChatOn(true);
    // "ko" must give the domain "korea" and any other language "others", here tried with "en". The
    // dialog is closed within each round, so the second language starts from a room that takes
    // touches again.
    for (const char* language : {"ko", "en"}) {
        NoloUtil::setCurrentLanguageCode(language);
        QVChatManager::GetUserInfo().identifier = 0;
        layer->onBtnChat(nullptr);
        EXPECT_EQ(QVChatManager::GetChatSettings().domain, std::string(language) == "ko" ? "korea" : "others");
        EXPECT_EQ(QVChatManager::GetChatSettings().appName, "tumbleroo");
        EXPECT_EQ(QVChatManager::GetUserInfo().grade, dm->getUserGrade());
        // Without a nick name the dialog comes up in the middle of the room.
        Ref<DialogNickName> nick(QVChatManager::GetNickNameDialog());
        ASSERT_NE(nick.get(), nullptr) << language;
        EXPECT_EQ(layer->getChildByTag(QVChatManager::GetNickNameDialogTag()), nick.get());
        // The middle of the 1136 x 640 room: 568 and 320.
        EXPECT_EQ(nick->getPosition(), Point(568, 320));
        // The room takes no touch while the dialog is up, and its close has to undo this.
        EXPECT_FALSE(layer->isTouchEnabled());
        // Its own close gives the room back.
        nick->OnClose(nullptr);
        EXPECT_EQ(QVChatManager::GetNickNameDialog(), nullptr);
        EXPECT_EQ(nick->getParent(), nullptr);
        EXPECT_TRUE(layer->isTouchEnabled());
    }
    // The language is static too, so it is set explicitly for the steps that follow.
    NoloUtil::setCurrentLanguageCode("en");

    // Its OK with a name: saved, and the window comes up for the room.
    layer->onBtnChat(nullptr);
    Ref<DialogNickName> nick(QVChatManager::GetNickNameDialog());
    ASSERT_NE(nick.get(), nullptr);
    // Sets the name directly in place of typing it. The next line empties the Java record, so that
    // the saving seen below comes from the OK and not from this call.
    QVChatManager::UpdateUserName("Kim");
    JavaSide::clearCalls();
    // Index 0 is the dialog's OK button. With a name present it closes the dialog and goes on to
    // the chat window.
    layer->onDialogClicked(nick, 0);
    EXPECT_EQ(nick->getParent(), nullptr);
    EXPECT_EQ(QVChatManager::GetNickNameDialog(), nullptr);
    EXPECT_FALSE(JavaSide::calls("QVGameProperty.setString").empty()) << "saved";
    Ref<ChatDialog> window(QVChatManager::GetChatDialog());
    ASSERT_NE(window.get(), nullptr);
    EXPECT_EQ(layer->getChildByTag(QVChatManager::GetChatDialogTag()), window.get());
    // The cast picks the layer's ChatDialogDelegate part. With several bases its address can
    // differ from the layer's own, so the host is compared as that type.
    EXPECT_EQ(window->GetHost(), static_cast<ChatDialogDelegate*>(layer));
    // Centred across the room, with its position 20 below the upper edge at 640.
    EXPECT_EQ(window->getPosition(), Point(568, 620));
    EXPECT_FALSE(layer->isTouchEnabled());

    // The window's close (its buttons answer after 0.2 s) hides it and gives the room back.
    testsupport::launcherAdvance(0.3f);
    window->OnBtnClose(nullptr);
    EXPECT_EQ(QVChatManager::GetChatDialog(), nullptr);
    EXPECT_EQ(window->getParent(), nullptr);
    EXPECT_TRUE(layer->isTouchEnabled());
    QVChatManager::ChatOn(false);
}

// ---- badges ----

TEST_F(MyRoomLayerTest, TheBadgesShowNewVisitorsPhotosAndGifts) {
    const std::string pictures = Utils::getPictureFolder();
    // With an empty folder the paths built below would begin with "/" and the test pictures would
    // go to the root of the file system.
    ASSERT_FALSE(pictures.empty());
    std::filesystem::create_directories(pictures);
    struct Case {
        const char* name;
        std::string history;  // visit_history
        std::string lists;    // the room's check lists
        std::vector<std::string> photos;
        bool visitorBadge;
        bool giftBadge;
    };
    const std::string seenBo = R"("visit_history":{"bo":{"visit_count":1,"observed":true}})";
    // The visitor badge needs a seen visitor who is not checked, or a timed photo that is not
    // checked; bora's photo is enough although bora is not in the history. Names without a time,
    // such as "bo_x.png", do not count. The gift badge needs a received gift that is missing from
    // the checked ones.
    const std::vector<Case> cases = {
        {"nobody seen", R"("visit_history":{})", "", {}, false, false},
        {"bo seen, unchecked", seenBo, "", {}, true, false},
        {"bo seen and checked", seenBo, R"("checked_visitors":["bo"])", {}, false, false},
        {"an unchecked photo of bora", seenBo, R"("checked_visitors":["bo"])", {"bora_20140815143005.png"}, true,
         false},
        {"a photo of bo's look-alike name only", seenBo, R"("checked_visitors":["bo"],"checked_photos":[])",
         {"bora_present.png", "bo_x.png"}, false, false},
        {"bo's photo, checked", seenBo, R"("checked_visitors":["bo"],"checked_photos":["bo_20140815143005.png"])",
         {"bo_20140815143005.png"}, false, false},
        {"an unchecked gift", R"("visit_history":{})", R"("received_gifts":["bo"],"checked_gifts":[])", {}, false,
         true},
        {"a checked gift", R"("visit_history":{})", R"("received_gifts":["bo"],"checked_gifts":["bo"])", {}, false,
         false},
    };
    for (const Case& c : cases) {
        // Removes the pictures that any case may have left, so each round sees only its own. A
        // case with a new file name needs a line here too.
        Utils::deleteScreenshot("bora_20140815143005.png");
        Utils::deleteScreenshot("bora_present.png");
        Utils::deleteScreenshot("bo_x.png");
        Utils::deleteScreenshot("bo_20140815143005.png");
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before the room looks at the folder.
        for (const std::string& photo : c.photos) std::ofstream(pictures + "/" + photo) << "png";
        std::string room = std::string(kPlaced) + R"(,"check_time":")" + timeFrom(kNow, -60) + "\"";
        if (!c.lists.empty()) room += "," + c.lists;
        std::string save = savePastTutorial(room);
        // Relies on savePastTutorial writing exactly this text. If it were not found, find would
        // return npos and replace would throw std::out_of_range.
        save.replace(save.find(R"("visit_history":{})"), std::string(R"("visit_history":{})").size(), c.history);
        loadSave(save);
        ASSERT_NE(openRoom(), nullptr) << c.name;
        EXPECT_EQ(visible(ROOM_NEW_VISITOR_BADGE_TAG), c.visitorBadge) << c.name;
        EXPECT_EQ(visible(ROOM_NEW_GIFT_BADGE_TAG), c.giftBadge) << c.name;
        Director::getInstance()->reset();
    }
}

TEST_F(MyRoomLayerTest, AVisitorsPhotosAreOnlyItsOwnTimedPictures) {
    const std::string pictures = Utils::getPictureFolder();
    std::filesystem::create_directories(pictures);
    // The names are near misses for "bo": "bora" begins with the same letters, "present" is no
    // time, "2014081514300" has 13 digits where the others have 14, and one file is a .jpg.
    for (const char* name : {"bora_20140815143005.png", "bo_20140815143005.png", "bo_20140816000000.png",
                             "bo_present.png", "bo_2014081514300.png", "bo_20140815143005.jpg"})
        std::ofstream(pictures + "/" + name) << "png";
    // The newest comes first: the picture of 16 August before that of 15 August, although it was
    // not written first.
    EXPECT_EQ(MyRoomLayer::getVisitorPhotoList("bo"),
              (std::vector<std::string>{"bo_20140816000000.png", "bo_20140815143005.png"}));
    EXPECT_EQ(MyRoomLayer::getVisitorPhotoList("bora"), (std::vector<std::string>{"bora_20140815143005.png"}));
    // An id that holds a path gives an empty list, even though "bo" itself has pictures.
    EXPECT_TRUE(MyRoomLayer::getVisitorPhotoList("../bo").empty());
}

// ---- the loading overlay ----

TEST_F(MyRoomLayerTest, TheLoadingOverlayIsShownOnceAndGoes) {
    loadCheckedAgo(60);
    MyRoomLayer* layer = openRoom();
    ASSERT_NE(layer, nullptr);
    layer->showLoading();
    // The second call must not add another overlay or replace the one on show.
    layer->showLoading();
    Node* loading = layer->getLoading();
    ASSERT_NE(loading, nullptr);
    int shown = 0;
    for (Node* child : layer->getChildren()) shown += child == loading;
    EXPECT_EQ(shown, 1);
    // The count above finds only the node that getLoading returns. This one goes by the z-order
    // and the anchor point, so an overlay the layer had lost track of would show up as a second.
    std::size_t overlays = 0;
    for (Node* child : layer->getChildren())
        overlays += child->getZOrder() == MyRoomLayer::kLoadingZOrder && child->getAnchorPoint() == Point(0, 0);
    EXPECT_EQ(overlays, 1u);
    EXPECT_EQ(loading->getPosition(), Point(568, 320));
    // A single hide is enough after two shows: the calls are not counted against each other.
    layer->hideLoading();
    EXPECT_EQ(layer->getLoading(), nullptr);
    EXPECT_EQ(loading->getParent(), nullptr);
}
