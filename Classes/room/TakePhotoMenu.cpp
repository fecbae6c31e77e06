/*
 * Turns visitor positions into touchable markers, then keeps a capture frame that is placed by the
 * chosen marker and moved by deltas. The side margin worked out on entering narrows the frame's
 * horizontal range. Taking the photo only passes the chosen uid and the frame's world rectangle to
 * the delegate.
 */
#include "TakePhotoMenu.h"

#include "DataManager.h"
#include "Dialog.h"
#include "Utils.h"
#include "engine/base/Containers.h"
#include "engine/scene/Director.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

using namespace engine;

void TakePhotoMenu::onEnter() {
    ColoredNode::onEnter();
    if (mSelectBox) mSelectBox->setVisible(false);
    const Size& frame = Director::getInstance()->getFrameSize();
    // On a 960 x 640 screen the ratio is 1.5, so the margin becomes (1136 - 960) / 2 = 88; wider
    // screens keep 0.
    if (frame.height > 0 && frame.width / frame.height < kNarrowRatio)
        mSideMargin = (1136.f - frame.width * 640.f / frame.height) / 2;
    if (DataManager::sharedManager()->agitTutorialRunning) Utils::changeAllMenuItemToTouchBegin(this);
}

void TakePhotoMenu::onExit() {
    removeAllChildrenWithCleanup(true);
    // With the reference cleared, later calls find no select box: the capture rectangle is empty
    // and moves do nothing.
    mBlockLayer = nullptr;
    mSelectBox = nullptr;
    stopAllActions();
    unscheduleAllSelectors();
    ColoredNode::onExit();
}

SelMenuHandler TakePhotoMenu::onResolveMenuSelector(Object*, const std::string&) { return nullptr; }

bool TakePhotoMenu::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mBlockLayer", LayerColor, mBlockLayer);
    LAYOUT_MEMBER(this, "mSelectBox", Sprite, mSelectBox);
    return false;
}

void TakePhotoMenu::setInitialPoints(std::map<std::string, Point> points) {
    Node* markers = getChildByTag(kMarkerMenuTag);
    if (!markers) return;
    SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName("camera_select.png");
    for (const auto& entry : points) {
        Sprite* normal = frame ? Sprite::createWithSpriteFrame(frame) : Sprite::create();
        Sprite* selected = frame ? Sprite::createWithSpriteFrame(frame) : Sprite::create();
        MenuItemSprite* marker =
            MenuItemSprite::create(normal, selected, this, selMenu(&TakePhotoMenu::onSelectTarget));
        if (!marker) continue;
        marker->setUserObject(String::create(entry.first));
        // The points share the menu's parent space, so the menu's own position is taken off: (500,
        // 300) with the menu at (568, 320) gives (-68, -20).
        marker->setPosition(entry.second - getPosition());
        markers->addChild(marker);
    }
}

void TakePhotoMenu::onSelectTarget(Object* sender) {
    if (Node* markers = getChildByTag(kMarkerMenuTag)) markers->setVisible(false);
    auto* marker = dynamic_cast<Node*>(sender);
    auto* uid = marker ? dynamic_cast<String*>(marker->getUserObject()) : nullptr;
    if (uid) {
        mTargetUid = uid->str();
        if (mSelectBox) mSelectBox->setVisible(true);
        // The marker's position is added to the frame's current one and then clamped, so near an
        // edge the frame may not be centred on the marker.
        moveCapturePoint(marker->getPosition());
    }
    // Every marker stands on a figure, so a choice is made either way.
    mTargetChosen = true;
}

Rect TakePhotoMenu::getCurrentCaptureRect() {
    if (!mSelectBox || !mSelectBox->getParent()) return Rect();
    const Point c = mSelectBox->getParent()->convertToWorldSpace(mSelectBox->getPosition());
    const Size& size = mSelectBox->getContentSize();
    // The converted position counts as the frame's centre; half the size is taken off to get the
    // lower left corner.
    return Rect(c.x - size.width / 2, c.y - size.height / 2, size.width, size.height);
}

void TakePhotoMenu::moveCapturePoint(Point delta) {
    if (!mSelectBox) return;
    Point p = mSelectBox->getPosition() + delta;
    // The margin tightens both sides equally: 88 leaves x between -360 and 360, and 0 leaves -448
    // to 448. The vertical limits do not depend on the screen.
    const float m = mSideMargin;
    if (p.x < m - kMaxX)
        p.x = m - kMaxX;
    else if (p.x > kMaxX - m)
        p.x = kMaxX - m;
    if (p.y < kMinY)
        p.y = kMinY;
    else if (p.y > kMaxY)
        p.y = kMaxY;
    mSelectBox->setPosition(p);
}

void TakePhotoMenu::takeScreenCapture() {
    // Before a marker is chosen the uid passed on is empty.
    if (mDelegate) mDelegate->onTakePhoto(mTargetUid, getCurrentCaptureRect());
}

void TakePhotoMenu::updateMenuTouchPriority(Node* node, int priority) { Dialog::updateMenuTouchPriority(node, priority); }
