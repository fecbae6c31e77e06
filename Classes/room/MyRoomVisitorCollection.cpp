/*
 * Fills the collection popup when it enters the screen: one card per catalogue uid goes into a
 * container, the container into a vertical scroll view, and the menus then get the popup's touch
 * priority. A card's click comes back through onVisitorCellClick and is handed on to the delegate.
 * mTouchEnabled is kept apart from the scroll view, so a setting made before onEnter is applied at
 * its end. onExit removes the layout's own nodes along with the scroll view, so an instance serves
 * one showing.
 */
#include "MyRoomVisitorCollection.h"

#include <vector>

#include "DataManager.h"
#include "Dialog.h"
#include "MyRoomLayer.h"
#include "SoundManager.h"
#include "Utils.h"
#include "VisitorCell.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"

using namespace engine;

namespace {

constexpr const char* kTag = "MyRoomVisitorCollection";
const Size kViewSize(1136, 470);
const Point kViewAt(0, 85);
constexpr float kBounce = 568.f;
constexpr float kCardScale = 0.8f;
const Point kBadgeAt(120, 140);
// The badge is a child of a card scaled to 0.8, so 1.5 comes out as 1.2 times the frame's size on
// the popup.
constexpr float kBadgeScale = 1.5f;

}  // namespace

MyRoomVisitorCollection::~MyRoomVisitorCollection() { log(LogLevel::Debug, kTag, "~MyRoomVisitorCollection()"); }

// The photo test also runs for a visitor not found yet; an empty photo list then gives false.
bool MyRoomVisitorCollection::hasSomethingNew(const std::string& uid) {
    DataManager* dm = DataManager::sharedManager();
    if (dm->didFoundVisitor(uid) && !Utils::arrayContainsString(dm->getCheckedVisitorList(), uid)) return true;
    Array* checked = dm->getCheckedPhotoList();
    for (const std::string& photo : MyRoomLayer::getVisitorPhotoList(uid))
        if (!Utils::arrayContainsString(checked, photo)) return true;
    return false;
}

void MyRoomVisitorCollection::onEnter() {
    ColoredNode::onEnter();
    Utils::changeAllLabelFontRecursive(this);
    DataManager* dm = DataManager::sharedManager();
    const std::vector<std::string>& uids = dm->getRoomVisitorList();
    const int n = static_cast<int>(uids.size());
    // Rounded up: 9 visitors give (9 + 3) / 4 = 3 rows. An empty list still counts as one row,
    // which keeps the container 260 high.
    const int rows = n == 0 ? 1 : (n + kColumns - 1) / kColumns;

    Node* container = Node::create();
    container->setPosition(Point(0, 0));
    for (int i = 0; i < n; ++i) {
        // y grows upwards, so the first row gets the largest y: with 3 rows, card 0 lies at (223,
        // 650) and card 8 at (223, 130).
        auto* card = dynamic_cast<VisitorCell*>(Utils::readNodeFromLayoutFile(
            "ui/ui_myroom_visitor_cell.ccbi", 223 + 230 * (i % kColumns), kRowHeight * (rows - i / kColumns) - 130));
        // Positions come from i, so a card that fails to load leaves a gap and the others keep
        // their places.
        if (!card) continue;
        card->mDelegate = this;
        card->setUid(uids[i]);
        card->setScale(kCardScale);
        container->addChild(card);
        if (hasSomethingNew(uids[i])) {
            if (Sprite* badge = Sprite::createWithSpriteFrameName("agit_badge_new.png")) {
                badge->setPosition(kBadgeAt);
                badge->setScale(kBadgeScale);
                card->addChild(badge, kBadgeZOrder, VisitorCell::kBadgeTag);
            }
        }
    }
    // This height decides the start offset below: 3 rows give 780 and an offset of 470 - 780 =
    // -310, while a single row gives 260 and +210, which lifts it to the view's top.
    container->setContentSize(Size(1136, rows * kRowHeight));

    if (NoloScrollView* view = NoloScrollView::create(kViewSize, container)) {
        view->setDirection(NoloScrollView::kDirectionVertical);
        view->setDelegate(this);
        view->scrollFinishedListener = this;
        view->ignoreAnchorPointForPosition(false);
        view->setAnchorPoint(Point(0.5f, 0.5f));
        view->setPosition(kViewAt);
        // The first row at the top of the view: the lowest resting offset.
        view->setContentOffset(Point(0, kViewSize.height - container->getContentSize().height));
        view->setHeadBounceHeight(kBounce);
        view->setTailBounceHeight(kBounce);
        view->setHeadBounceWidth(kBounce);
        view->setTailBounceWidth(kBounce);
        addChild(view, kScrollViewZOrder);
        mScrollView = view;
    }

    // Runs after the cards are added, so that their menus are covered too.
    updateMenuTouchPriority(this, kTouchPriority);
    if (mScrollView) mScrollView->setTouchPriority(kTouchPriority);
    if (dm->agitTutorialRunning) Utils::changeAllMenuItemToTouchBegin(this);
    // Replays a setTouchEnabled(false) made before the scroll view and cards existed.
    if (!mTouchEnabled) setTouchEnabled(false);
}

void MyRoomVisitorCollection::onExit() {
    log(LogLevel::Debug, kTag, "MyRoomVisitorCollection onexit");
    mBlockLayer = nullptr;
    mScrollView = nullptr;
    removeAllChildrenWithCleanup(true);
    ColoredNode::onExit();
}

SelMenuHandler MyRoomVisitorCollection::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    LAYOUT_MENU_SELECTOR(this, "onClose", MyRoomVisitorCollection::onClose);
    return nullptr;
}

bool MyRoomVisitorCollection::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mBlockLayer", LayerColor, mBlockLayer);
    return false;
}

void MyRoomVisitorCollection::onVisitorCellClick(std::string uid) {
    if (uid.empty() || !mDelegate) return;
    mDelegate->onVisitorCollectionClick(uid);
}

// Without a scroll view, before onEnter or after onExit, the call just stores the flag.
void MyRoomVisitorCollection::setTouchEnabled(bool enabled) {
    mTouchEnabled = enabled;
    if (!mScrollView) return;
    mScrollView->setTouchEnabled(enabled);
    if (Node* container = mScrollView->getContainer())
        for (Node* child : container->getChildren())
            if (auto* card = dynamic_cast<VisitorCell*>(child)) card->setClickEnabled(enabled);
}

void MyRoomVisitorCollection::onClose(Object*) {
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    MyRoomLayer::closePopup(this);
}

void MyRoomVisitorCollection::updateMenuTouchPriority(Node* node, int priority) {
    Dialog::updateMenuTouchPriority(node, priority);
}
