/*
 * Lets the player pick a room slot for an object and reports the choice. The layout reader binds
 * the nodes and button handlers by name, and setAvailableLocations then filters the slot buttons
 * by tag. A press hands the button's tag to the delegate as the slot number. A press and the close
 * button both end in MyRoomLayer::removeLater, which keeps the menu alive until its own handler
 * has returned.
 */
#include "ItemPlaceMenu.h"

#include <algorithm>

#include "BlockLayer.h"
#include "DataManager.h"
#include "Dialog.h"
#include "MyRoomLayer.h"
#include "engine/scene/Director.h"

using namespace engine;

void ItemPlaceMenu::onEnter() {
    ColoredNode::onEnter();
    if (mBlockLayer) mBlockLayer->addChild(BlockLayer::create());
    updateMenuTouchPriority(this, kTouchPriority);
    const Size& frame = Director::getInstance()->getFrameSize();
    if (frame.height > 0 && frame.width / frame.height < kNarrowRatio && mCloseBtn) {
        // On a frame narrower than 1136:640, less than 1136 units of width are visible at a height
        // of 640, so the button moves left by half of what is missing. A 960x640 frame gives (1136
        // - 960) / 2 = 88.
        const float shift = (1136.f - frame.width * 640.f / frame.height) / 2;
        mCloseBtn->setPositionX(mCloseBtn->getPositionX() - shift);
    }
    if (mRemoveLabel) mRemoveLabel->setString(DataManager::sharedManager()->getLocalizedString("item_remove"));
}

void ItemPlaceMenu::onExit() {
    mBlockLayer = nullptr;
    mCloseBtn = nullptr;
    mRemoveBtn = nullptr;
    mRemoveLabel = nullptr;
    removeAllChildrenWithCleanup(true);
    stopAllActions();
    unscheduleAllSelectors();
    ColoredNode::onExit();
}

void ItemPlaceMenu::setAvailableLocations(std::vector<LOCATION> locations) {
    if (Node* menu = getChildByTag(kSlotMenuTag)) {
        // The filter relies on each slot button carrying its LOCATION value as its tag, the same
        // number onLocationClick passes on. An empty list hides every item except those tagged
        // 999.
        for (Node* item : menu->getChildren()) {
            if (item->getTag() == kAlwaysShownTag) continue;
            item->setVisible(std::find(locations.begin(), locations.end(), item->getTag()) != locations.end());
        }
    }
    if (mRemoveLabel) mRemoveLabel->setVisible(false);
    if (mRemoveBtn) mRemoveBtn->setVisible(false);
}

void ItemPlaceMenu::onLocationClick(Object* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (mDelegate && item) mDelegate->onLocationClick(item->getTag());
    MyRoomLayer::removeLater(this);
}

void ItemPlaceMenu::onClose(Object*) { MyRoomLayer::removeLater(this); }

void ItemPlaceMenu::onRemove(Object*) {}

void ItemPlaceMenu::updateMenuTouchPriority(Node* node, int priority) {
    Dialog::updateMenuTouchPriority(node, priority);
}

SelMenuHandler ItemPlaceMenu::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    LAYOUT_MENU_SELECTOR(this, "onLocationClick", ItemPlaceMenu::onLocationClick);
    LAYOUT_MENU_SELECTOR(this, "onClose", ItemPlaceMenu::onClose);
    LAYOUT_MENU_SELECTOR(this, "onRemove", ItemPlaceMenu::onRemove);
    return nullptr;
}

bool ItemPlaceMenu::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mBlockLayer", LayerColor, mBlockLayer);
    LAYOUT_MEMBER(this, "mCloseBtn", MenuItem, mCloseBtn);
    LAYOUT_MEMBER(this, "mRemoveBtn", MenuItem, mRemoveBtn);
    LAYOUT_MEMBER(this, "mRemoveLabel", LabelTTF, mRemoveLabel);
    return false;
}
