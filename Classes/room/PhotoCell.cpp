/*
 * Turns a photo's file name into a picture, a date text and a button that opens the share dialog.
 * setFileName loads the picture and sets mHasPhoto; onEnter then reads that flag to switch the
 * button and the date label on or off. The file name therefore has to be set before the cell
 * enters the screen, as the visitor detail does, or the button stays off.
 */
#include "PhotoCell.h"

#include "AgitShareDialog.h"
#include "DataManager.h"
#include "MyRoomLayer.h"
#include "RoomTexts.h"
#include "SoundManager.h"
#include "Utils.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

using namespace engine;

// Reads from the end of the name: "bob_20240131093005.png" has 22 characters, so the digits start
// at 22 - 4 - 14 = 4, the character before them is "_", and the result is "2024-01-31", a tab,
// "09:30:05".
std::string PhotoCell::dateTextOf(const std::string& name) {
    const std::string suffix = ".png";
    const std::size_t digits = 14;
    // "_" + 14 digits + ".png" at the end: a uid may hold "_" itself.
    if (name.size() < digits + suffix.size() + 1) return std::string();
    if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return std::string();
    const std::size_t at = name.size() - suffix.size() - digits;
    // The length test above guarantees at >= 1, so at - 1 stays inside the name.
    if (name[at - 1] != '_') return std::string();
    const std::string s = name.substr(at, digits);
    if (!RoomTexts::isTime(s)) return std::string();
    return Utils::stringFormat("%s-%s-%s\t%s:%s:%s", s.substr(0, 4).c_str(), s.substr(4, 2).c_str(),
                               s.substr(6, 2).c_str(), s.substr(8, 2).c_str(), s.substr(10, 2).c_str(),
                               s.substr(12, 2).c_str());
}

// Meant for one call per cell, since a further call would add a second sprite over the first. When
// the file is missing or cannot be loaded the name is kept but mHasPhoto stays false.
void PhotoCell::setFileName(std::string name) {
    mFileName = std::move(name);
    const std::string path = Utils::getFilePathForFileName(mFileName);
    if (path.empty() || !Utils::fileExists(path)) return;
    Sprite* photo = Sprite::create(path);
    if (!photo) return;
    if (Node* place = Utils::getChildByTagRecursive(this, kPhotoPlaceTag)) photo->setPosition(place->getPosition());
    addChild(photo, kPhotoZOrder);
    mHasPhoto = true;
    if (auto* label = dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(this, kDateTag))) {
        const std::string date = dateTextOf(mFileName);
        // A name without a valid time leaves the label's text as it was.
        if (!date.empty()) label->setString(date);
        label->setVisible(true);
    }
}

void PhotoCell::onEnter() {
    ColoredNode::onEnter();
    for (Node* child : getChildren())
        if (auto* menu = dynamic_cast<Menu*>(child)) menu->setIgnoreTouchWhileScrolling(true, kScrollTolerance);
    Utils::changeAllLabelFontRecursive(this);
    if (DataManager::sharedManager()->agitTutorialRunning) Utils::changeAllMenuItemToTouchBegin(this);
    // An empty slot keeps its frame on the screen but cannot be clicked and shows no date.
    setClickEnabled(mHasPhoto);
    if (Node* label = Utils::getChildByTagRecursive(this, kDateTag)) label->setVisible(mHasPhoto);
}

void PhotoCell::onExit() {
    removeAllChildrenWithCleanup(true);
    stopAllActions();
    unscheduleAllSelectors();
    ColoredNode::onExit();
}

SelMenuHandler PhotoCell::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    LAYOUT_MENU_SELECTOR(this, "onClick", PhotoCell::onClick);
    return nullptr;
}

bool PhotoCell::onAssignMember(Object*, const std::string&, Node*) { return false; }

void PhotoCell::setClickEnabled(bool enabled) {
    if (auto* button = dynamic_cast<MenuItem*>(Utils::getChildByTagRecursive(this, kButtonTag)))
        button->setEnabled(enabled);
}

void PhotoCell::onClick(Object*) {
    if (!mHasPhoto || mFileName.empty()) return;
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    auto* dialog = dynamic_cast<AgitShareDialog*>(
        Utils::readNodeFromLayoutFile("ui/ui_myroom_share.ccbi", MyRoomLayer::kDialogX, MyRoomLayer::kDialogY));
    // The dialog is filled in before it joins the room, and is not shown when the running layer is
    // no MyRoomLayer.
    if (!dialog) return;
    dialog->setUid(mUid);
    dialog->setDialogType(SHARE_PHOTO);
    dialog->setFilePath(mFileName);
    // No delegate: sharing a photo earns nothing.
    if (auto* room = dynamic_cast<MyRoomLayer*>(BaseLayer::getRunningLayer()))
        room->addChild(dialog, MyRoomLayer::kShareDialogZOrder);
}
