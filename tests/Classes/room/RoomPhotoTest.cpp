// The room's photos: the camera button, the take-photo menu and its capture
// frame, the capture rules on the room's touches, the photo files with their
// limit of twelve, the flash, the camera frame and the web log, and the
// photo cells of the visitor detail.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "AdmobManager.h"
#include "AgitShareDialog.h"
#include "DataManager.h"
#include "GameActivity.h"
#include "MyRoomLayer.h"
#include "PhotoCell.h"
#include "RoomCharacterNode.h"
#include "TakePhotoMenu.h"
#include "Utils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/LabelTTF.h"
#include "engine/textures/Image.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "RoomPhotoFixture.h"

using namespace engine;
using testsupport::JavaSide;

namespace {

// One "C" for each recorded effect whose path contains effect_camera, so "C" means exactly one
// camera sound and an empty string none.
std::string cameraEffects() {
    std::string out;
    for (const AudioCall& call : AudioEngine::getInstance()->calls("playEffect"))
        if (call.path.find("effect_camera") != std::string::npos) out += "C";
    return out;
}

}  // namespace

// ---- the camera button ----

TEST_F(RoomPhotoTest, WithNoFigureTheCameraSaysSoAndOpensNothing) {
    MyRoomLayer* layer = openWith(kNoVisitors);
    ASSERT_NE(layer, nullptr);
    // Drops the calls made while the room opened, so the counts below belong to the camera button.
    JavaSide::clearCalls();
    layer->onBtnCamera(nullptr);
    const auto boxes = JavaSide::calls("QVGameMsgBox.showMsgBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].args[0], dm->getLocalizedString("notice"));
    EXPECT_EQ(boxes[0].args[1], dm->getLocalizedString("msg_no_visitor"));
    EXPECT_EQ(boxes[0].args[3], std::string("0")) << "tag 0";
    const auto buttons = JavaSide::calls("QVGameMsgBox.addBtn");
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0].args[0], dm->getLocalizedString("ok"));
    // The message box is on the Java side, so the room itself must have no popup after it.
    EXPECT_EQ(layer->getCurrentPopup(), nullptr);
    EXPECT_EQ(tagged(ROOM_POPUP_TAKE_PHOTO), nullptr);
}

TEST_F(RoomPhotoTest, TheCameraOpensTheMenuWithOneMarkerOnEachVisitor) {
    MyRoomLayer* layer = openWith(kTwoVisitors);
    ASSERT_NE(layer, nullptr);
    // The banner is made available first, and the assertion proves it. Otherwise the later check
    // that no banner is shown would pass simply because there was none to show.
    JavaSide::setAdsOn(true);
    AdBridge::sharedManager()->Cache("banner");
    JavaSide::pump();
    ASSERT_TRUE(AdmobManager::sharedManager()->availableAd("banner"));
    // A second figure of bo, later among the room's children, takes bo's marker.
    auto* late = dynamic_cast<RoomCharacterNode*>(Utils::readNodeFromLayoutFile("visitor/bo.ccbi", 300, 200));
    ASSERT_NE(late, nullptr);
    late->setUid("bo");
    layer->getRootObject()->addChild(late, 5000);
    // Forgets the ad calls made so far, so the check after the button sees just what opening the
    // menu did.
    ads.clear();
    // The test asks for a change of this state, whichever state the room started in.
    const bool expanded = layer->isMenuExpanded();

    layer->onBtnCamera(nullptr);
    TakePhotoMenu* menu = photoMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getParent(), layer->getRootDialog());
    EXPECT_EQ(menu->getTag(), ROOM_POPUP_TAKE_PHOTO);
    EXPECT_EQ(menu->mDelegate, layer);
    // The middle of the 1136 x 640 room, so a position inside the menu is an offset from the
    // screen's middle.
    EXPECT_EQ(menu->getPosition(), Point(568, 320));
    EXPECT_NE(layer->isMenuExpanded(), expanded);
    EXPECT_FALSE(visible(ROOM_MENU_TOGGLE_TAG));
    EXPECT_TRUE(visible(ROOM_POPUP_CLOSE_TAG));
    EXPECT_FALSE(layer->getBackBtn()->isVisible());
    EXPECT_FALSE(ads.called("showAd(banner)"));
    EXPECT_TRUE(log.contains("id : bo"));
    EXPECT_TRUE(log.contains("id : bora"));
    EXPECT_FALSE(menu->getSelectBox()->isVisible());

    Node* markers = menu->getChildByTag(TakePhotoMenu::kMarkerMenuTag);
    ASSERT_NE(markers, nullptr);
    // Three figures but two uids: markers are kept per uid, not per figure.
    ASSERT_EQ(markers->getChildren().size(), 2u);
    // This is where the second bo was put, not the lamp, so the later figure has replaced the
    // earlier one's position.
    EXPECT_EQ(worldOf(marker("bo")), Point(300, 200));
    EXPECT_EQ(worldOf(marker("bora")), worldOf(figure("bora")));
}

TEST_F(RoomPhotoTest, ChoosingAMarkerHidesTheMarkersAndShowsTheFrameOnIt) {
    ASSERT_NE(openWith(kTwoVisitors), nullptr);
    room()->onBtnCamera(nullptr);
    TakePhotoMenu* menu = photoMenu();
    ASSERT_NE(menu, nullptr);
    // Read before the tap, because the frame is compared with this point after the markers are
    // hidden.
    const Point at = worldOf(marker("bora"));
    EXPECT_FALSE(menu->isTargetChosen());
    gl.tap(at);
    EXPECT_FALSE(menu->getChildByTag(TakePhotoMenu::kMarkerMenuTag)->isVisible());
    EXPECT_TRUE(menu->isTargetChosen());
    EXPECT_EQ(menu->getTargetUid(), "bora");
    EXPECT_TRUE(menu->getSelectBox()->isVisible());
    EXPECT_EQ(worldOf(menu->getSelectBox()), at);
    const Rect rect = menu->getCurrentCaptureRect();
    // The frame is 220 wide and high with its centre on the marker, so its lower left corner lies
    // 110 to the left and 110 below.
    EXPECT_EQ(rect, Rect(at.x - 110, at.y - 110, 220, 220));
}

TEST_F(RoomPhotoTest, TheFrameStaysWithinTheScreenItShowsOn) {
    // The limits are for the frame's centre, in the menu's space. At 16 : 9 the centre stops at
    // 568 - 448 = 120, which leaves the 110 wide half frame 10 units from the left edge. At 4 : 3
    // the room shows 1024 * 640 / 768 = 853.33 of its 1136 units, so each side loses 141.33 and
    // the limit becomes -448 + 141.33 = -306.67. The wider 2 : 1 view does not extend the range.
    struct Case {
        float width, height, minX;
    } cases[] = {
        {1920, 1080, -448},               // 16 : 9
        {1024, 768, -306.6667f},          // 4 : 3, a side margin of 141.33
        {1280, 640, -448},                // 2 : 1, a wide view
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // The screen size has to be set before the room opens, since the expected limits depend on
        // it.
        useFrame(c.width, c.height);
        ASSERT_NE(openWith(kTwoVisitors), nullptr);
        room()->onBtnCamera(nullptr);
        TakePhotoMenu* menu = photoMenu();
        ASSERT_NE(menu, nullptr);
        // Chosen by a direct call, so the case does not depend on where the marker falls on this
        // screen.
        menu->onSelectTarget(marker("bo"));
        menu->moveCapturePoint(Point(-5000, -5000));
        EXPECT_NEAR(menu->getSelectBox()->getPositionX(), c.minX, 0.01);
        // The vertical limits are not symmetric. Below, the centre stops at 320 - 200 = 120 and
        // the frame ends 10 units above the bottom edge. Above, it stops at 320 + 150 = 470 and
        // the frame ends at 580, 60 units below the top edge.
        EXPECT_EQ(menu->getSelectBox()->getPositionY(), -200);
        menu->moveCapturePoint(Point(10000, 10000));
        EXPECT_NEAR(menu->getSelectBox()->getPositionX(), -c.minX, 0.01);
        EXPECT_EQ(menu->getSelectBox()->getPositionY(), 150);
        // The argument is an offset, not a target. From the upper right limit (448, 150) of the 16
        // : 9 case it leads to (428, 120), which shows that the overshoot of the earlier moves was
        // not stored.
        menu->moveCapturePoint(Point(-20, -30));
        EXPECT_NEAR(menu->getSelectBox()->getPositionX(), -c.minX - 20, 0.01) << "inside, it only moves";
        EXPECT_EQ(menu->getSelectBox()->getPositionY(), 120);
        // Each case opens a room of its own, so the director is reset before the next screen size
        // is set.
        Director::getInstance()->reset();
    }
}

// ---- the capture rules ----

TEST_F(RoomPhotoTest, ATapInTheFrameTakesThePhotoAndALongerMoveOnlyDragsIt) {
    // The limit of ten applies to each axis, not to the distance. A move of (9, 9) is about 12.7
    // long and still takes the photo, while (10, 0) is already a drag.
    struct Case {
        Point move;
        bool photo;
    } cases[] = {
        {Point(9, 9), true}, {Point(-9, -9), true}, {Point(10, 0), false}, {Point(0, -10), false},
        {Point(40, 25), false},
    };
    ASSERT_NE(openWith(kTwoVisitors), nullptr);
    for (const Case& c : cases) {
        // Gives every case its own number in a failure message, such as 909 for (9, 9) and 4025
        // for (40, 25).
        SCOPED_TRACE(c.move.x * 100 + c.move.y);
        room()->onBtnCamera(nullptr);
        TakePhotoMenu* menu = photoMenu();
        ASSERT_NE(menu, nullptr);
        menu->onSelectTarget(marker("bora"));
        const Point frameAt = menu->getSelectBox()->getPosition();
        // Off the centre on purpose: a drag must shift the frame by the finger's move, not pull
        // its centre under the finger.
        const Point start = centreOf(menu->getCurrentCaptureRect()) + Point(5, -5);
        // The web log grows over the cases, so each compares with the count before its touch. The
        // audio calls are cleared instead.
        const std::size_t logged = webLogOf("agit_take_photo").size();
        AudioEngine::getInstance()->clearCalls();
        gl.began(0, start);
        // The drag counts as under way from the touch down, before any move. Whether it was a tap
        // is decided when the touch ends.
        EXPECT_TRUE(room()->isDragging());
        gl.moved(0, start + c.move);
        gl.ended(0, start + c.move);
        EXPECT_FALSE(room()->isDragging());
        if (c.photo) {
            EXPECT_EQ(room()->getCurrentPopup(), nullptr) << "the menu closed";
            EXPECT_EQ(webLogOf("agit_take_photo").size(), logged + 1);
            EXPECT_EQ(cameraEffects(), "C");
            EXPECT_TRUE(visible(ROOM_NEW_VISITOR_BADGE_TAG)) << "the new photo's badge";
        } else {
            EXPECT_EQ(room()->getCurrentPopup(), menu);
            // Compared with the position before the touch, so the first units of the move count
            // too and are not swallowed by the tap limit.
            EXPECT_EQ(menu->getSelectBox()->getPosition(), frameAt + c.move);
            EXPECT_EQ(webLogOf("agit_take_photo").size(), logged);
            EXPECT_EQ(cameraEffects(), "");
            // The drag left the menu open. It is closed here so that the next case opens a new one
            // through the camera button.
            room()->onBtnClose(nullptr);
        }
    }
}

TEST_F(RoomPhotoTest, TouchesOutsideTheFrameOrBeforeAChoiceDoNothing) {
    ASSERT_NE(openWith(kTwoVisitors), nullptr);
    room()->onBtnCamera(nullptr);
    TakePhotoMenu* menu = photoMenu();
    ASSERT_NE(menu, nullptr);
    // Not chosen yet: the hidden frame stands at the menu's middle.
    const Point middle = centreOf(menu->getCurrentCaptureRect());
    // The tap would take a photo and the drag of 60 would move the frame if the hidden frame
    // already reacted to touches.
    gl.tap(middle);
    gl.drag(middle, middle + Point(60, 0));
    EXPECT_EQ(room()->getCurrentPopup(), menu);
    EXPECT_EQ(menu->getSelectBox()->getPosition(), Point(0, 0));
    EXPECT_FALSE(room()->isDragging()) << "a touch that has ended drags nothing later";

    menu->onSelectTarget(marker("bora"));
    const Rect rect = menu->getCurrentCaptureRect();
    // Five units beyond the right edge. The drag below then ends 75 units inside the frame, so it
    // is the place where the touch begins that decides, not where it goes.
    const Point outside(rect.getMaxX() + 5, rect.getMidY());
    const Point frameAt = menu->getSelectBox()->getPosition();
    gl.tap(outside);
    gl.drag(outside, outside + Point(-80, 0));
    EXPECT_EQ(room()->getCurrentPopup(), menu);
    EXPECT_EQ(menu->getSelectBox()->getPosition(), frameAt);

    // A drag the system cancels leaves nothing under way.
    gl.began(0, centreOf(rect));
    gl.moved(0, centreOf(rect) + Point(30, 0));
    // The cancel replaces the end of the touch, so the drag state has to be cleared on this path
    // as well.
    gl.cancelled(0, centreOf(rect) + Point(30, 0));
    EXPECT_FALSE(room()->isDragging());
    // Covers the whole test: none of the touches above, before or after the choice, has taken a
    // photo.
    EXPECT_TRUE(webLogOf("agit_take_photo").empty());
}

TEST_F(RoomPhotoTest, DuringTheTutorialTheFirstTouchTakesThePhotoWithoutABadgeRefresh) {
    // A save without any room state, which is how the room comes to run its tutorial. The
    // assertion below guards that, since the rules tested here differ from those of the other
    // tests.
    loadSave(R"({"diamond":0,"is_new_user":false})");
    MyRoomLayer* layer = openRoom();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(layer->isTutorialRunning());
    // The tutorial's own overlay would take the touch first.
    layer->removeChildByTag(ROOM_TUTORIAL_TAG, true);
    auto* figureNode = dynamic_cast<RoomCharacterNode*>(Utils::readNodeFromLayoutFile("visitor/bo.ccbi", 568, 320));
    ASSERT_NE(figureNode, nullptr);
    // The camera needs a figure with a uid to mark, so one is added by hand. It stands at (568,
    // 320), the centre that the web log must name below.
    figureNode->setUid("bo");
    layer->getRootObject()->addChild(figureNode);
    layer->onBtnCamera(nullptr);
    TakePhotoMenu* menu = photoMenu();
    ASSERT_NE(menu, nullptr);
    menu->onSelectTarget(marker("bo"));
    // The badge must be hidden beforehand, or the last check could not tell a missing refresh from
    // an old badge.
    ASSERT_FALSE(visible(ROOM_NEW_VISITOR_BADGE_TAG));

    AudioEngine::getInstance()->clearCalls();
    // Far outside the frame, which spans 458 to 678 across and 210 to 430 up. In the tutorial the
    // place of the touch does not matter, and the photo is taken on the touch down: the checks
    // below run before the touch ends.
    gl.began(0, Point(40, 40));
    EXPECT_EQ(layer->getCurrentPopup(), nullptr);
    EXPECT_FALSE(layer->isDragging());
    EXPECT_EQ(cameraEffects(), "C");
    EXPECT_TRUE(onDisk("bo_20140815143005.png"));
    const auto events = webLogOf("agit_take_photo");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("568.0,320.0"), std::string::npos) << events[0];
    // The end arrives when the menu is already closed and must not refresh the badge either.
    gl.ended(0, Point(40, 40));
    EXPECT_FALSE(visible(ROOM_NEW_VISITOR_BADGE_TAG)) << "no refresh after the tutorial's photo";
}

// ---- taking the photo ----

TEST_F(RoomPhotoTest, APhotoIsNamedByVisitorAndTimeAndAVisitorKeepsItsTwelveNewest) {
    // Seconds 00 to 11 of one minute, so twelve[0] is the oldest photo and twelve[11] the newest.
    std::vector<std::string> twelve;
    for (int i = 0; i < 12; ++i) twelve.push_back(Utils::stringFormat("bora_201408011000%02d.png", i));
    std::string checked = "\"checked_photos\":[";
    for (const std::string& name : twelve) checked += "\"" + name + "\",";
    // A checked photo of bo goes into the list too, to show that tidying bora's photos leaves it
    // there.
    checked += "\"bo_20140815143005.png\"]";
    for (const std::string& name : twelve) putPhoto(name);
    // Near misses for bora's photos: a uid that is the start of "bora", a name without a time, and
    // a name with "bora" at its end. They must be neither counted nor deleted.
    for (const char* other : {"bo_20140815143005.png", "bora_present.png", "friend_bora.png"}) putPhoto(other);
    ASSERT_NE(openWith(kTwoVisitors, checked), nullptr);

    room()->onTakePhoto("bora", Rect(100, 80, 220, 200));
    EXPECT_TRUE(onDisk("bora_20140815143005.png"));
    Image image;
    ASSERT_TRUE(image.initWithFile(folder() + "/bora_20140815143005.png"));
    // The image has the size of the rectangle passed in, one pixel for each unit.
    EXPECT_EQ(image.getWidth(), 220);
    EXPECT_EQ(image.getHeight(), 200);
    std::vector<std::string> bora = MyRoomLayer::getVisitorPhotoList("bora");
    EXPECT_EQ(bora.size(), 12u);
    // The list runs from newest to oldest. The new photo is the thirteenth, so twelve[0] goes and
    // twelve[1] becomes the last.
    EXPECT_EQ(bora.front(), "bora_20140815143005.png");
    EXPECT_EQ(bora.back(), twelve[1]);
    EXPECT_FALSE(onDisk(twelve[0]));
    // The deleted photo's name leaves the saved list of checked photos together with its file,
    // while the names of kept photos stay.
    EXPECT_FALSE(Utils::arrayContainsString(dm->getCheckedPhotoList(), twelve[0]));
    EXPECT_TRUE(Utils::arrayContainsString(dm->getCheckedPhotoList(), twelve[1]));
    for (const char* other : {"bo_20140815143005.png", "bora_present.png", "friend_bora.png"})
        EXPECT_TRUE(onDisk(other)) << other;

    // bo's photos are not bora's, either way round.
    setNow(timeFrom(kNow, 60));
    // The clock was moved on a minute because the name holds the time to the second. At the old
    // time the name would be that of the bo photo already on disk, and the list would stay at one.
    room()->onTakePhoto("bo", Rect(100, 80, 220, 200));
    EXPECT_EQ(MyRoomLayer::getVisitorPhotoList("bo").size(), 2u);
    EXPECT_EQ(MyRoomLayer::getVisitorPhotoList("bora").size(), 12u);
    EXPECT_TRUE(Utils::arrayContainsString(dm->getCheckedPhotoList(), "bo_20140815143005.png"));
}

TEST_F(RoomPhotoTest, TheFlashAndTheCameraFrameComeAndGoAndTheWebLogHasTheCentre) {
    ASSERT_NE(openWith(kTwoVisitors), nullptr);
    room()->onTakePhoto("bora", Rect(458, 210, 220, 220));
    // Both effects are children of the room with z order 100, so they are told apart by their
    // type.
    LayerColor* flash = nullptr;
    Sprite* frame = nullptr;
    for (Node* child : room()->getChildren()) {
        if (child->getZOrder() != 100) continue;
        if (auto* layer = dynamic_cast<LayerColor*>(child)) flash = layer;
        if (auto* sprite = dynamic_cast<Sprite*>(child)) frame = sprite;
    }
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->getContentSize(), Size(1136, 640));
    EXPECT_EQ(flash->getColor(), Color3B(255, 255, 255));
    ASSERT_NE(frame, nullptr);
    // The photo's centre is (458 + 110, 210 + 110) = (568, 320). The camera frame stands one unit
    // to the right of it and 25 below.
    EXPECT_EQ(frame->getPosition(), Point(569, 295));
    // Holds both nodes after the room has removed them, so that their parent can still be read
    // further down.
    Ref<Node> keepFlash(flash);
    Ref<Node> keepFrame(frame);

    const auto events = webLogOf("agit_take_photo");
    ASSERT_EQ(events.size(), 1u);
    // The point is the centre of the photo's rectangle, written with one decimal, not its corner.
    EXPECT_NE(events[0].find(R"([["uid","bora"],["point","568.0,320.0"]])"), std::string::npos) << events[0];

    // The steps add up to 0.2, 0.4, 1.2 and 1.4 seconds, so each removal is checked shortly before
    // and shortly after its time.
    advance(0.2f);
    EXPECT_EQ(flash->getParent(), room());
    advance(0.2f);
    EXPECT_EQ(flash->getParent(), nullptr) << "gone after 0.3 s";
    EXPECT_EQ(frame->getParent(), room());
    advance(0.8f);
    EXPECT_EQ(frame->getParent(), room());
    advance(0.2f);
    EXPECT_EQ(frame->getParent(), nullptr) << "gone after 1.3 s";
}

TEST_F(RoomPhotoTest, AFailedWriteKeepsEveryPhotoAndSendsNoEventButStillFlashes) {
    std::string checked = "\"checked_photos\":[";
    for (int i = 0; i < 12; ++i) checked += Utils::stringFormat("\"bora_201408011000%02d.png\",", i);
    // Turns the comma after the last name into the closing bracket, which keeps the JSON valid.
    checked.back() = ']';
    ASSERT_NE(openWith(kTwoVisitors, checked), nullptr);
    // A plain file where the picture folder would be made.
    std::ofstream(writable.path() + "Tumbleroo") << "x";
    room()->onTakePhoto("bora", Rect(458, 210, 220, 220));
    EXPECT_FALSE(onDisk("bora_20140815143005.png"));
    // With twelve photos already listed, a successful photo would have pushed out the oldest. The
    // count shows that no name is dropped when the new file could not be written.
    EXPECT_EQ(dm->getCheckedPhotoList()->count(), 12u);
    EXPECT_TRUE(webLogOf("agit_take_photo").empty());
    int effects = 0;
    for (Node* child : room()->getChildren())
        if (child->getZOrder() == 100 && (dynamic_cast<LayerColor*>(child) || dynamic_cast<Sprite*>(child))) ++effects;
    EXPECT_EQ(effects, 2) << "the flash and the camera frame";
}

// ---- photo cells ----

TEST_F(RoomPhotoTest, APhotoCellShowsItsPhotoAndTheDateItsNameHolds) {
    putPhoto("bora_20140815143005.png");
    // A uid may itself contain an underscore, so the date has to be read from the end of the name
    // and not from the first underscore.
    putPhoto("a_b_20140815143005.png");
    ASSERT_NE(openWith(kTwoVisitors), nullptr);
    struct Case {
        const char* name;
        bool photo;
        const char* date;
    } cases[] = {
        {"bora_20140815143005.png", true, "2014-08-15\t14:30:05"},
        {"a_b_20140815143005.png", true, "2014-08-15\t14:30:05"},
        {"bora_20140101000000.png", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* cell = dynamic_cast<PhotoCell*>(Utils::readNodeFromLayoutFile("ui/ui_myroom_photo_cell.ccbi", 300, 300));
        ASSERT_NE(cell, nullptr);
        // The uid stays "bora" even for the photo named a_b: the cell goes by the file name and
        // does not compare the two.
        cell->setUid("bora");
        cell->setFileName(c.name);
        room()->addChild(cell);
        EXPECT_EQ(cell->hasPhoto(), c.photo);
        // The photo is found by its z order among the cell's direct children, the date and the
        // button by tag at any depth.
        Sprite* photo = nullptr;
        for (Node* child : cell->getChildren())
            if (child->getZOrder() == PhotoCell::kPhotoZOrder) photo = dynamic_cast<Sprite*>(child);
        EXPECT_EQ(photo != nullptr, c.photo);
        if (photo) {
            // The photo has to stand exactly where the layout's placeholder is.
            EXPECT_EQ(photo->getPosition(), cell->getChildByTag(PhotoCell::kPhotoPlaceTag)->getPosition());
        }
        auto* date = dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(cell, PhotoCell::kDateTag));
        ASSERT_NE(date, nullptr);
        // The last case has a well formed name but no file. The date then stays hidden and empty
        // although the name holds one, and the button is disabled.
        EXPECT_EQ(date->isVisible(), c.photo);
        EXPECT_EQ(date->getString(), c.date);
        auto* button = dynamic_cast<MenuItem*>(Utils::getChildByTagRecursive(cell, PhotoCell::kButtonTag));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isEnabled(), c.photo);
    }
    // One defect each: no time, no uid, a letter among the digits, and another file type. All of
    // them give an empty text.
    for (const char* bad : {"bora.png", "20140815143005.png", "bora_2014081514300x.png", "bora_20140815143005.jpg"})
        EXPECT_EQ(PhotoCell::dateTextOf(bad), "") << bad;
    // No such file exists, so the text comes from the name alone.
    EXPECT_EQ(PhotoCell::dateTextOf("x_20140815143005.png"), "2014-08-15\t14:30:05");
}

TEST_F(RoomPhotoTest, APhotoCellOffersItsPhotoForSharingOverTheRoom) {
    putPhoto("bora_20140815143005.png");
    ASSERT_NE(openWith(kTwoVisitors), nullptr);
    auto* cell = dynamic_cast<PhotoCell*>(Utils::readNodeFromLayoutFile("ui/ui_myroom_photo_cell.ccbi", 300, 300));
    ASSERT_NE(cell, nullptr);
    cell->setUid("bora");
    room()->addChild(cell);
    // The click is called directly and so reaches the cell whatever the button's state. The cell
    // has no file name yet and has to ignore it.
    cell->onClick(nullptr);
    EXPECT_EQ(tagged(AGIT_SHARE_DIALOG_TAG), nullptr) << "no photo, nothing to share";

    // Setting the name on a cell that is already in the room is enough for the next click to find
    // the photo.
    cell->setFileName("bora_20140815143005.png");
    cell->onClick(nullptr);
    auto* share = dynamic_cast<AgitShareDialog*>(tagged(AGIT_SHARE_DIALOG_TAG));
    ASSERT_NE(share, nullptr);
    // The dialog hangs on the room, not on the cell that opened it, and is placed in the middle of
    // the screen.
    EXPECT_EQ(share->getParent(), room());
    EXPECT_EQ(share->getZOrder(), MyRoomLayer::kShareDialogZOrder);
    EXPECT_EQ(share->getPosition(), Point(568, 320));
    EXPECT_EQ(share->getUid(), "bora");
    EXPECT_EQ(share->getDialogType(), SHARE_PHOTO);
    // The bare file name, without the picture folder.
    EXPECT_EQ(share->getFilePath(), "bora_20140815143005.png");
    EXPECT_EQ(share->delegate, nullptr);
}

// ---- layouts ----

TEST_F(RoomPhotoTest, ThePhotoAndCollectionLayoutsLoadWithWhatTheirClassesFind) {
    ASSERT_NE(openWith(kNoVisitors), nullptr);
    auto* menu = dynamic_cast<TakePhotoMenu*>(Utils::readNodeFromLayoutFile("ui/ui_myroom_take_photo.ccbi", 568, 320));
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->getSelectBox(), nullptr);
    EXPECT_EQ(menu->getSelectBox()->getContentSize(), Size(220, 220));
    // The frame rests at the menu's own origin until a visitor is chosen.
    EXPECT_EQ(menu->getSelectBox()->getPosition(), Point(0, 0));
    EXPECT_NE(dynamic_cast<Menu*>(menu->getChildByTag(TakePhotoMenu::kMarkerMenuTag)), nullptr);
    EXPECT_NE(dynamic_cast<LayerColor*>(menu->getChildren().front()), nullptr) << "mBlockLayer";

    // The tags are those that must exist somewhere below each layout's root. The collection lists
    // none, so for it the test checks that it loads and that the reader logs no error or warning.
    struct Case {
        const char* file;
        std::vector<int> tags;
    } cases[] = {
        {"ui/ui_myroom_photo_cell.ccbi", {801, 802, 803}},
        {"ui/ui_myroom_visitor_cell.ccbi", {600, 601, 602, 603}},
        {"ui/ui_myroom_visitor_detail.ccbi", {300, 301, 302, 303, 304}},
        {"ui/ui_myroom_visitor_collection.ccbi", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Cleared for each file, so that a message about one layout does not fail the next.
        log.clear();
        Node* node = Utils::readNodeFromLayoutFile(c.file, 568, 250);
        ASSERT_NE(node, nullptr);
        for (int tag : c.tags) EXPECT_NE(Utils::getChildByTagRecursive(node, tag), nullptr) << tag;
        EXPECT_FALSE(log.contains(LogLevel::Error, "LayoutReader", "")) << log.dump();
        EXPECT_FALSE(log.contains(LogLevel::Warn, "LayoutReader", "")) << log.dump();
    }
}
