/*
 * Shows one visitor in two steps: onEnter builds an empty scroll view, then setUid builds the
 * photo cells and hands them to that view as its container. setUid therefore has to come after the
 * detail is on the screen; earlier there is no view to take the container. It also records the
 * visitor and the shown photos as seen in DataManager, whose lists
 * MyRoomVisitorCollection::hasSomethingNew reads when it decides on a badge. onExit empties the
 * node, so an instance serves one showing.
 */
#include "MyRoomVisitorDetail.h"

#include <algorithm>
#include <vector>

#include "DataManager.h"
#include "Dialog.h"
#include "MyRoomLayer.h"
#include "PhotoCell.h"
#include "SoundManager.h"
#include "Utils.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/textures/SpriteFrameCache.h"

using namespace engine;

namespace {

constexpr const char* kTag = "MyRoomVisitorDetail";
const Size kViewSize(1136, 470);
const Point kViewAt(0, 85);
constexpr float kBounce = 568.f;
constexpr float kCellScale = 0.8f;
const Point kBadgeAt(124, 147);
constexpr float kBadgeScale = 1.5f;
// Three rows of 260: the container's height without the header.
constexpr float kListHeight = 780.f;
constexpr float kHeaderHeight = 300.f;
constexpr float kHeaderDrop = 50.f;

// Null when no node has the tag or the node is not a LabelTTF. The callers test for it, so a
// layout may leave a label out.
LabelTTF* label(Node* root, int tag) { return dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(root, tag)); }

}  // namespace

MyRoomVisitorDetail::~MyRoomVisitorDetail() { log(LogLevel::Debug, kTag, "~MyRoomVisitorDetail()"); }

void MyRoomVisitorDetail::onEnter() {
    ColoredNode::onEnter();
    Utils::changeAllLabelFontRecursive(this);
    if (LabelTTF* share = label(this, kShareTag))
        share->setString(DataManager::sharedManager()->getLocalizedString("msg_share_photo"));
    // Starts without a container; setUid supplies it.
    if (NoloScrollView* view = NoloScrollView::create(kViewSize, nullptr)) {
        view->setDirection(NoloScrollView::kDirectionVertical);
        view->ignoreAnchorPointForPosition(false);
        view->setAnchorPoint(Point(0.5f, 0.5f));
        view->setPosition(kViewAt);
        view->setHeadBounceHeight(kBounce);
        view->setTailBounceHeight(kBounce);
        view->setHeadBounceWidth(kBounce);
        view->setTailBounceWidth(kBounce);
        addChild(view, kScrollViewZOrder);
        mScrollView = view;
    }
    updateMenuTouchPriority(this, kTouchPriority);
    if (mScrollView) mScrollView->setTouchPriority(kTouchPriority);
}

void MyRoomVisitorDetail::onExit() {
    log(LogLevel::Debug, kTag, "MyRoomVisitorDetail onexit");
    mBlockLayer = nullptr;
    mScrollView = nullptr;
    removeAllChildrenWithCleanup(true);
    ColoredNode::onExit();
}

SelMenuHandler MyRoomVisitorDetail::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    LAYOUT_MENU_SELECTOR(this, "onClose", MyRoomVisitorDetail::onClose);
    return nullptr;
}

bool MyRoomVisitorDetail::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mBlockLayer", LayerColor, mBlockLayer);
    return false;
}

// Meant for one call per instance: it moves the header out of the detail's direct children, where
// a second call would look for it.
void MyRoomVisitorDetail::setUid(const std::string& uid) {
    mUid = uid;
    DataManager* dm = DataManager::sharedManager();
    dm->setCheckedVisitor(uid);

    // The list runs newest first; the slots show the oldest first.
    const std::vector<std::string> newestFirst = MyRoomLayer::getVisitorPhotoList(uid);
    // A list of c, b, a fills slots 0 to 2 with a, b, c.
    const std::vector<std::string> photos(newestFirst.rbegin(), newestFirst.rend());
    Array* seen = dm->getCheckedPhotoList();
    // Collected before the loop marks photos as seen, so the badges show the state from before
    // this opening.
    std::vector<std::string> unseen;
    for (const std::string& name : photos)
        if (!Utils::arrayContainsString(seen, name)) unseen.push_back(name);

    Node* container = Node::create();
    container->setPosition(Point(0, 0));
    for (int i = 0; i < kSlots; ++i) {
        // Four to a row, going down: slot 0 is at (223, 620), slot 5 at (453, 360) and slot 11 at
        // (913, 100).
        auto* cell = dynamic_cast<PhotoCell*>(Utils::readNodeFromLayoutFile(
            "ui/ui_myroom_photo_cell.ccbi", 223 + 230 * (i % 4), 620 - 260 * (i / 4)));
        if (!cell) continue;
        cell->mDelegate = this;
        cell->setUid(uid);
        cell->setScale(kCellScale);
        // Slots beyond the photos still get a cell; without a file name it has no photo and its
        // button is switched off.
        const bool filled = i < static_cast<int>(photos.size());
        if (filled) cell->setFileName(photos[i]);
        container->addChild(cell);
        if (!filled) continue;
        const std::string& name = photos[i];
        if (std::find(unseen.begin(), unseen.end(), name) == unseen.end()) continue;
        if (Sprite* badge = Sprite::createWithSpriteFrameName("agit_badge_new.png")) {
            badge->setPosition(kBadgeAt);
            badge->setScale(kBadgeScale);
            cell->addChild(badge, kBadgeZOrder);
        }
        // Reached for an unseen photo whose cell was loaded, even when the badge frame is missing.
        dm->setCheckedPhoto(name);
    }
    container->setContentSize(Size(1136, kListHeight));
    if (Node* header = getChildByTag(kHeaderTag)) {
        // Holds the header during the move: removal drops the parent's reference, which may be the
        // last one. Passing false leaves the header's actions and schedules alone.
        Ref<Node> keep(header);
        header->removeFromParentAndCleanup(false);
        header->setPosition(Point(568, kListHeight - kHeaderDrop));
        container->addChild(header);
        // Room for the header above the first photo row: 780 + 300 = 1080, so the start offset
        // becomes 470 - 1080 = -610 instead of -310.
        container->setContentSize(Size(1136, kListHeight + kHeaderHeight));
    }
    if (mScrollView) {
        mScrollView->setContainer(container);
        // The top of the list at the top of the view: the lowest resting offset.
        mScrollView->setContentOffset(Point(0, kViewSize.height - container->getContentSize().height));
    }

    RoomVisitor* visitor = dm->getRoomVisitorByUid(uid);
    // For an unknown uid the picture and texts of the layout stay.
    if (visitor) {
        // Searched from the detail once the container is attached, so nodes that moved with the
        // header are found as well.
        auto* picture = dynamic_cast<Sprite*>(Utils::getChildByTagRecursive(this, kPictureTag));
        // The number follows the uid directly: uid "cat" with number "2" gives
        // "agit_friend_cat2.png".
        SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(
            Utils::stringFormat("agit_friend_%s%s.png", uid.c_str(), visitor->default_image_number.c_str()));
        if (picture && frame) picture->setDisplayFrame(frame);
        if (LabelTTF* name = label(this, kNameTag)) name->setString(visitor->name);
        if (LabelTTF* comment = label(this, kCommentTag)) comment->setString(visitor->comments_collection);
    }
    // The cells came after the detail's own menus took their priority.
    updateMenuTouchPriority(this, kTouchPriority);
    if (dm->agitTutorialRunning) Utils::changeAllMenuItemToTouchBegin(this);
    // Comes last, so that one save covers the visitor mark and the photo marks set above.
    dm->saveUserData(true);
}

void MyRoomVisitorDetail::onClose(Object*) {
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    MyRoomLayer::closePopup(this);
}

void MyRoomVisitorDetail::updateMenuTouchPriority(Node* node, int priority) {
    Dialog::updateMenuTouchPriority(node, priority);
}
