/*
 * Builds the scrolling grid of gift cells when the popup enters the scene and passes touches on a
 * cell to the room. onEnter reads the visitor list, places one cell per uid in a container, wraps
 * that in a scroll view and only then sets the touch priorities. A touched cell calls
 * onGiftCellClick, which forwards the uid to mDelegate. The touch priority is shared by all
 * instances and carries over from one opening to the next.
 */
#include "MyRoomGiftCollection.h"

#include <algorithm>

#include "DataManager.h"
#include "Dialog.h"
#include "GiftCell.h"
#include "MyRoomLayer.h"
#include "SoundManager.h"
#include "Utils.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"

using namespace engine;

namespace {

constexpr const char* kTag = "MyRoomGiftCollection";
constexpr int kPerRow = 4;
constexpr float kCellX = 223.f;
constexpr float kCellStepX = 230.f;
constexpr float kRowHeight = 260.f;
constexpr float kCellY = 130.f;
constexpr float kCellScale = 0.8f;
constexpr float kWidth = 1136.f;
const Size kViewSize(1136, 470);
const Point kViewAt(0, 85);
constexpr float kBounceWidth = 568.f;
const Point kBadgeAt(120, 140);
constexpr float kBadgeScale = 1.5f;
constexpr int kBadgeZOrder = 10;

}  // namespace

int MyRoomGiftCollection::sTouchPriority = GIFT_COLLECTION_PRIORITY_START;

MyRoomGiftCollection::~MyRoomGiftCollection() { log(LogLevel::Debug, kTag, "~MyRoomGiftCollection()"); }

void MyRoomGiftCollection::onEnter() {
    ColoredNode::onEnter();
    DataManager* dm = DataManager::sharedManager();
    Utils::changeAllLabelFontRecursive(this);

    const std::vector<std::string> uids = dm->getRoomVisitorList();
    const int n = static_cast<int>(uids.size());
    // Rounds up to whole rows: 9 gifts give (9 + 3) / 4 = 3. An empty list still counts as one
    // row, so the container never has zero height.
    const int rows = n == 0 ? 1 : (n + kPerRow - 1) / kPerRow;
    Array* checked = dm->getCheckedGiftList();

    Node* container = Node::create();
    container->setPosition(Point(0, 0));
    for (int i = 0; i < n; ++i) {
        const float x = kCellX + kCellStepX * (i % kPerRow);
        // Rows fill from the top while y grows upwards. With 3 rows, cell 0 sits at 780 - 130 =
        // 650, cell 4 at 390 and cell 8 at 130.
        const float y = kRowHeight * (rows - i / kPerRow) - kCellY;
        auto* cell = dynamic_cast<GiftCell*>(Utils::readNodeFromLayoutFile("ui/ui_myroom_gift_cell.ccbi", x, y));
        // The position comes from i, so a cell that fails to load leaves a gap and the others keep
        // their places.
        if (!cell) continue;
        cell->mDelegate = this;
        cell->setUid(uids[i]);
        cell->setScale(kCellScale);
        container->addChild(cell);
        // The badge marks a gift that is received but not yet in the checked list;
        // MyRoomGiftDetail::setUid is what reports a gift as checked.
        if (dm->didReceiveGift(uids[i]) && !Utils::arrayContainsString(checked, uids[i]))
            if (Sprite* badge = Sprite::createWithSpriteFrameName("agit_badge_new.png")) {
                badge->setPosition(kBadgeAt);
                badge->setScale(kBadgeScale);
                cell->addChild(badge, kBadgeZOrder, TAG_GIFT_NEW_BADGE);
            }
    }
    // Also decides the start offset below: 3 rows make 780, so the offset is 470 - 780 = -310,
    // while a single row gives 470 - 260 = 210.
    const float height = kRowHeight * rows;
    container->setContentSize(Size(kWidth, height));

    if (mScrollView) mScrollView->removeFromParentAndCleanup(true);
    mScrollView = NoloScrollView::create(kViewSize, container);
    if (mScrollView) {
        mScrollView->setDirection(NoloScrollView::kDirectionVertical);
        mScrollView->setDelegate(this);
        mScrollView->scrollFinishedListener = this;
        mScrollView->ignoreAnchorPointForPosition(false);
        mScrollView->setAnchorPoint(Point(0.5f, 0.5f));
        mScrollView->setPosition(kViewAt);
        // The first row at the top of the view.
        mScrollView->setContentOffset(Point(0, kViewSize.height - height), false);
        mScrollView->setHeadBounceWidth(kBounceWidth);
        mScrollView->setTailBounceWidth(kBounceWidth);
        addChild(mScrollView, kScrollViewZOrder);
    }

    // The first opening takes -510 and the ninth -590, where the value stays. Nothing raises it
    // again.
    sTouchPriority = std::max(sTouchPriority - kPriorityStep, kLowestPriority);
    // Must follow addChild of the scroll view, or the walk from this node would not reach the
    // menus inside the cells.
    updateMenuTouchPriority(this, sTouchPriority);
    if (mScrollView) mScrollView->setTouchPriority(sTouchPriority);
    if (dm->agitTutorialRunning) Utils::changeAllMenuItemToTouchBegin(this);
}

void MyRoomGiftCollection::onExit() {
    log(LogLevel::Debug, kTag, "MyRoomGiftCollection onexit");
    mScrollView = nullptr;
    mBlockLayer = nullptr;
    removeAllChildrenWithCleanup(true);
    ColoredNode::onExit();
}

SelMenuHandler MyRoomGiftCollection::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    LAYOUT_MENU_SELECTOR(this, "onClose", MyRoomGiftCollection::onClose);
    return nullptr;
}

bool MyRoomGiftCollection::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mBlockLayer", LayerColor, mBlockLayer);
    return false;
}

void MyRoomGiftCollection::updateMenuTouchPriority(Node* node, int priority) {
    Dialog::updateMenuTouchPriority(node, priority);
}

void MyRoomGiftCollection::onGiftCellClick(std::string uid) {
    if (!uid.empty() && mDelegate) mDelegate->onGiftCollectionClick(uid);
}

void MyRoomGiftCollection::setMenuItemsEnabled(bool enabled) {
    // Stored even without a scroll view, so isMenuItemsEnabled reports the last request.
    mMenuItemsEnabled = enabled;
    if (!mScrollView) return;
    mScrollView->setTouchEnabled(enabled);
    if (Node* container = mScrollView->getContainer())
        for (Node* child : container->getChildren())
            if (auto* cell = dynamic_cast<GiftCell*>(child)) cell->setClickEnabled(enabled);
}

void MyRoomGiftCollection::onClose(Object*) {
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    MyRoomLayer::closePopup(this);
}
