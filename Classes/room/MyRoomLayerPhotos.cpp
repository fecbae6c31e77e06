// The room's photos: the camera button, the take-photo menu's capture rules
// on the room's touches, and taking the photo itself.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "DataManager.h"
#include "MyRoomLayer.h"
#include "QVGameMsgBox.h"
#include "QVGameUtils.h"
#include "QVGameWebLog.h"
#include "RoomCharacterNode.h"
#include "RoomTexts.h"
#include "SoundManager.h"
#include "TakePhotoMenu.h"
#include "Utils.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/nodes/LayerColor.h"
#include "engine/textures/SpriteFrameCache.h"

using namespace engine;

namespace {

constexpr const char* kTag = "MyRoomLayer";
constexpr std::size_t kPhotosPerVisitor = 12;
// Applied to x and y separately, and a difference of exactly 10 already counts as a drag.
constexpr float kTapDistance = 10.f;
constexpr int kEffectZOrder = 100;
constexpr float kFlashFade = 0.3f;
constexpr float kFrameDelay = 0.3f;
constexpr float kFrameFade = 1.f;
const Point kCameraFrameOffset(1, -25);

std::string localized(const char* key) { return DataManager::sharedManager()->getLocalizedString(key); }

}  // namespace

void MyRoomLayer::onBtnCamera(Object*) {
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    setFoodProgreeBarVisible(false);

    std::map<std::string, Point> visitors;
    if (mRootObject)
        for (Node* child : mRootObject->getChildren()) {
            // mRootObject also holds the objects and the food, so the cast picks out the visitor
            // figures.
            auto* figure = dynamic_cast<RoomCharacterNode*>(child);
            if (!figure) continue;
            log(LogLevel::Debug, kTag, "id : %s", figure->getUid().c_str());
            visitors[figure->getUid()] = figure->getPosition();
        }
    if (visitors.empty()) {
        QVGameMsgBox::sharedInstance()->show(nullptr, 0, localized("notice").c_str(), localized("msg_no_visitor").c_str(),
                                             localized("ok").c_str(), nullptr);
        return;
    }

    onBtnExpend(nullptr);
    auto* menu = dynamic_cast<TakePhotoMenu*>(
        Utils::readNodeFromLayoutFile("ui/ui_myroom_take_photo.ccbi", kDialogX, kDialogY));
    if (!menu) return;
    menu->mDelegate = this;
    // The figures' positions are in mRootObject's coordinates. The delegate and the points are set
    // before the menu is opened.
    menu->setInitialPoints(visitors);
    openPopup(menu, ROOM_POPUP_TAKE_PHOTO);
}

// ---- the capture rules ----

namespace {

// Gives null unless the popup has both the photo tag and the right type, which switches the touch
// rules off for other popups.
TakePhotoMenu* openTakePhotoMenu(Node* popup) {
    if (!popup || popup->getTag() != ROOM_POPUP_TAKE_PHOTO) return nullptr;
    return dynamic_cast<TakePhotoMenu*>(popup);
}

}  // namespace

// Returns whether the menu took the touch. Outside the tutorial, only a touch that begins inside
// the capture frame starts a drag.
bool MyRoomLayer::takePhotoTouchBegan(const Point& location) {
    TakePhotoMenu* menu = openTakePhotoMenu(mCurrentPopup);
    if (!menu) return false;
    if (mTutorialRunning) {
        // The tutorial's photo: any touch takes it where the frame stands.
        SoundManager::sharedManager()->playFX(FX_CAMERA);
        // With no drag recorded, the end of this touch does not take a second photo.
        mDragging = false;
        menu->takeScreenCapture();
        return true;
    }
    if (!menu->getCurrentCaptureRect().containsPoint(location)) return false;
    mDragging = true;
    // mTouchStart stays fixed so that the end of the touch can be judged as a tap, while
    // mLastTouch follows the finger.
    mTouchStart = location;
    mLastTouch = location;
    return true;
}

bool MyRoomLayer::takePhotoTouchMoved(const Point& location) {
    TakePhotoMenu* menu = openTakePhotoMenu(mCurrentPopup);
    if (!menu || mTutorialRunning || !mDragging || !menu->isTargetChosen()) return false;
    // Moves by the step since the last event: a touch going from (100, 100) to (104, 103) and then
    // (110, 105) shifts the frame by (4, 3) and then (6, 2).
    menu->moveCapturePoint(location - mLastTouch);
    mLastTouch = location;
    return true;
}

bool MyRoomLayer::takePhotoTouchEnded(const Point& location) {
    TakePhotoMenu* menu = openTakePhotoMenu(mCurrentPopup);
    if (!menu) return false;
    // The flag is read before it is cleared, because the checks below still need to know whether
    // this touch began in the frame.
    const bool dragging = mDragging;
    // The touch that began in the frame is over, whatever it did: a later
    // touch from outside the frame must not drag it.
    mDragging = false;
    if (!dragging || !menu->isTargetChosen()) return false;
    // Only the two end points are compared. From (200, 300) to (206, 295) is a tap and takes the
    // photo, and so is a long drag that returns to its start.
    if (std::fabs(location.x - mTouchStart.x) < kTapDistance && std::fabs(location.y - mTouchStart.y) < kTapDistance) {
        SoundManager::sharedManager()->playFX(FX_CAMERA);
        // onTakePhoto closes the menu, so this reference keeps the object alive until
        // takeScreenCapture has returned.
        Ref<TakePhotoMenu> keep(menu);
        menu->takeScreenCapture();
        checkExistNewPhoto();
    }
    return true;
}

// ---- taking the photo ----

void MyRoomLayer::onTakePhoto(std::string visitorUid, Rect rect) {
    // The menu goes first: it must not be in the picture.
    onBtnClose(nullptr);

    const std::string now = QVGameUtils::sharedInstance()->getLocalTimeWithDelta(0);
    // The uid, an underscore and the time form the name that isPhotoOf checks below and
    // getVisitorPhotoList later has to find.
    const std::string name = Utils::stringFormat("%s_%s.png", visitorUid.c_str(), now.c_str());
    bool written = false;
    // Only a name the photo lists will find again is written, so that every
    // photo counts against the visitor's twelve.
    if (Utils::isSafeNamePart(visitorUid) && RoomTexts::isPhotoOf(name, visitorUid)) {
        Utils::captureScreen(rect, true, name);
        // Success is judged by whether the file exists after the capture.
        written = Utils::fileExists(Utils::getFilePathForFileName(name));
    }
    if (written) {
        // Pruned only once the new photo is safe: the oldest go from the end.
        DataManager* dm = DataManager::sharedManager();
        std::vector<std::string> photos = getVisitorPhotoList(visitorUid);
        // With 13 photos, one goes. The entry is popped before the name test, so the loop ends
        // even when the new photo sorts last, and that photo is not deleted.
        while (photos.size() > kPhotosPerVisitor) {
            const std::string oldest = photos.back();
            photos.pop_back();
            if (oldest == name) continue;
            Utils::deleteScreenshot(oldest);
            // The file and its entry in the checked list are dropped together.
            dm->removeFromCheckedPhotoList(oldest);
        }
    }

    const Point centre(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
    // The effects start after the capture, so they are not in the picture, and they run even if
    // the photo was not written. Each removes its own node at the end of its sequence.
    if (LayerColor* flash = LayerColor::create(Color4B(255, 255, 255, 255), 1136, 640)) {
        addChild(flash, kEffectZOrder);
        flash->runAction(Sequence::create(FadeOut::create(kFlashFade),
                                          CallFuncN::create(this, selCallFuncN(&MyRoomLayer::removeNode))));
    }
    // The sprite is used below without a null check, so the frame's presence is tested first.
    if (SpriteFrameCache::getInstance()->spriteFrameByName("camera_frame.png")) {
        Sprite* frame = Sprite::createWithSpriteFrameName("camera_frame.png");
        frame->setPosition(convertToNodeSpace(centre) + kCameraFrameOffset);
        addChild(frame, kEffectZOrder);
        frame->runAction(Sequence::create(DelayTime::create(kFrameDelay), FadeOut::create(kFrameFade),
                                          CallFuncN::create(this, selCallFuncN(&MyRoomLayer::removeNode))));
    }
    if (!written) {
        logText(LogLevel::Warn, kTag, "the photo was not written: " + name);
        return;
    }
    // A rect at (100, 50) of 300 × 200 gives "250.0,150.0". Only written photos reach this log.
    const std::string point = Utils::stringFormat("%.1f,%.1f", centre.x, centre.y);
    QVGameWebLog::sharedInstance()->log("agit_take_photo", "uid", visitorUid.c_str(), "point", point.c_str(), nullptr);
}

void MyRoomLayer::closePopup(Node* popup) {
    if (!popup) return;
    auto* room = dynamic_cast<MyRoomLayer*>(BaseLayer::getRunningLayer());
    // The running room's own popup is closed through onBtnClose, as a press on its close button
    // would be; any other popup is simply removed later.
    if (room && room->getCurrentPopup() == popup) {
        room->onBtnClose(nullptr);
        return;
    }
    MyRoomLayer::removeLater(popup);
}
