/*
 * Fills a visitor's card from the data manager and reports touches on it to the delegate. Setting
 * the uid picks one of three looks from whether the visitor was seen and how often it came, and
 * also decides whether the button may work. The labels, frame and button are found by tag, so the
 * layout's children must be in place before the uid is set.
 */
#include "VisitorCell.h"

#include <algorithm>
#include <cctype>

#include "DataManager.h"
#include "SoundManager.h"
#include "Utils.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

using namespace engine;

namespace {

const Point kPictureAt(0, 30);

void showFrame(Node* node, const char* name) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(name);
    if (sprite && frame) sprite->setDisplayFrame(frame);
}

}  // namespace

// Checks length and digits only, not the calendar: "20240131" gives "2024-01-31", but "20241399"
// would give "2024-13-99". The lambda takes unsigned char because isdigit is undefined for
// negative values.
std::string VisitorCell::dateTextOf(const std::string& date) {
    // Save data may come from the server's copy: only a whole date is shown.
    if (date.size() != 8 || !std::all_of(date.begin(), date.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::string();
    return Utils::stringFormat("%s-%s-%s", date.substr(0, 4).c_str(), date.substr(4, 2).c_str(),
                               date.substr(6, 2).c_str());
}

void VisitorCell::setUid(std::string uid) {
    mUid = std::move(uid);
    DataManager* dm = DataManager::sharedManager();
    RoomVisitor* visitor = dm->getRoomVisitorByUid(mUid);
    auto* name = dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(this, kNameTag));
    auto* date = dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(this, kDateTag));
    Node* frame = Utils::getChildByTagRecursive(this, kFrameTag);
    if (name && visitor) name->setString(visitor->name);

    mSeen = dm->didFoundVisitor(mUid);
    const std::string day = dateTextOf(dm->getDateOfLastVisit(mUid));
    if (mSeen) {
        if (date && !day.empty()) date->setString(day);
        showFrame(frame, "agit_pic_found.png");
        if (visitor) {
            // Uid and image number are joined without a separator: "12" and "3" give
            // "agit_friend_123.png". When the cache has no such frame, the card simply gets no
            // picture.
            const std::string picture = Utils::stringFormat("agit_friend_%s%s.png", mUid.c_str(),
                                                            visitor->default_image_number.c_str());
            if (SpriteFrameCache::getInstance()->spriteFrameByName(picture)) {
                Sprite* sprite = Sprite::createWithSpriteFrameName(picture);
                sprite->setPosition(kPictureAt);
                addChild(sprite, kPictureZOrder);
            }
        }
    } else if (dm->getVisitCount(mUid) < 1) {
        // Neither seen nor counted as a visit: both labels go and the frame keeps the layout's
        // picture.
        if (name) name->setVisible(false);
        if (date) date->setVisible(false);
    } else {
        // Visits were counted but none was seen, so the date is shown while the name stays secret.
        if (date && !day.empty()) date->setString(day);
        if (name) name->setVisible(false);
        showFrame(frame, "agit_pic_hidden.png");
    }
    // Must come after mSeen is set, since the button's state depends on it.
    setClickEnabled(true);
}

void VisitorCell::setClickEnabled(bool enabled) {
    if (auto* button = dynamic_cast<MenuItem*>(Utils::getChildByTagRecursive(this, kButtonTag)))
        button->setEnabled(enabled && mSeen);
}

void VisitorCell::onClick(Object*) {
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    // The badge goes before the delegate is told, so the listener already finds the card without
    // it.
    removeChildByTag(kBadgeTag, true);
    if (mDelegate) mDelegate->onVisitorCellClick(mUid);
}

void VisitorCell::onEnter() {
    Node::onEnter();
    // Only menus directly under the card get the scroll tolerance; deeper ones are not searched.
    for (Node* child : getChildren())
        if (auto* menu = dynamic_cast<Menu*>(child)) menu->setIgnoreTouchWhileScrolling(true, kScrollTolerance);
    Utils::changeAllLabelFontRecursive(this);
    if (DataManager::sharedManager()->agitTutorialRunning) Utils::changeAllMenuItemToTouchBegin(this);
}

void VisitorCell::onExit() {
    // The card is empty after leaving the scene, so later tag lookups for its button find nothing.
    removeAllChildrenWithCleanup(true);
    stopAllActions();
    unscheduleAllSelectors();
    Node::onExit();
}

SelMenuHandler VisitorCell::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    LAYOUT_MENU_SELECTOR(this, "onClick", VisitorCell::onClick);
    return nullptr;
}

bool VisitorCell::onAssignMember(Object*, const std::string&, Node*) { return false; }
