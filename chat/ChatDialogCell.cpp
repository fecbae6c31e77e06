/*
 * Fills one chat row from a line's text and its sender's name, grade and avatar. SetItem finds the
 * avatar and text nodes by tag itself, because the chat window calls it before the row is on the
 * stage; onEnter later sets up fonts and menus. The nodes are kept as plain pointers, so onExit
 * clears them once the children are removed.
 */
#include "ChatDialogCell.h"

#include "DataManager.h"
#include "StringUtil.h"
#include "Utils.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Menu.h"

using namespace engine;

ChatDialogCell* ChatDialogCell::create() { return createAutoreleased<ChatDialogCell>(); }

bool ChatDialogCell::init() { return Node::init(); }

void ChatDialogCell::FindChildren() {
    if (!mAvatar) mAvatar = dynamic_cast<Sprite*>(Utils::getChildByTagRecursive(this, kAvatarTag));
    if (!mText) mText = dynamic_cast<LabelTTF*>(Utils::getChildByTagRecursive(this, kTextTag));
}

void ChatDialogCell::onEnter() {
    Node::onEnter();
    for (Node* child : getChildren())
        if (auto* menu = dynamic_cast<Menu*>(child)) menu->setIgnoreTouchWhileScrolling(true, kScrollTolerance);
    FindChildren();
    Utils::changeAllLabelFontRecursive(this);
    if (DataManager::sharedManager()->agitTutorialRunning) Utils::changeAllMenuItemToTouchBegin(this);
    if (mText) mText->setFontName(Utils::getFontName());
}

void ChatDialogCell::onExit() {
    removeAllChildrenWithCleanup(true);
    stopAllActions();
    unscheduleAllSelectors();
    mAvatar = nullptr;
    mText = nullptr;
    Node::onExit();
}

void ChatDialogCell::CacheTextureAtlas() {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ccbResources/uiChat.plist");
}

void ChatDialogCell::SetItem(const std::string& text, int grade, const std::string* name, unsigned avatar,
                             const Size& size) {
    FindChildren();
    if (!mAvatar || !mText) return;
    DataManager* dm = DataManager::sharedManager();
    std::string shown;
    std::string color;
    if (name) {
        shown = "[" + StringUtil::TrimString(*name, " \t\r\n") + "] " + text;
        color = dm->getUserMessageColor(grade);
        mAvatar->setVisible(true);
        // Lifts the avatar towards the top of a multi-line row: with a row of 72 and an avatar 50
        // high it rises by 72 - 50 - 5 = 17. The move is relative to the current position, so it
        // counts on a freshly loaded row.
        if (shown.find('\n') != std::string::npos)
            mAvatar->setPositionY(mAvatar->getPositionY() + size.height -
                                  mAvatar->getContentSize().height * mAvatar->getScaleY() - 5);
        if (avatar != 0) {
            if (CostumeSetInfo* costume = dm->getCostumeByUid(avatar)) {
                SpriteFrameCache* cache = SpriteFrameCache::getInstance();
                // A miss may just mean that the sheet is not loaded yet, so the lookup is repeated
                // after loading it. A second miss keeps the layout's picture.
                SpriteFrame* frame = cache->spriteFrameByName(costume->icon);
                if (!frame) {
                    CacheTextureAtlas();
                    frame = cache->spriteFrameByName(costume->icon);
                }
                if (frame) mAvatar->setDisplayFrame(frame);
            }
        }
    } else {
        shown = text;
        color = dm->getSystemMessageColor();
        mAvatar->setVisible(false);
    }
    mText->setColor(StringUtil::GetColorByString(color));
    mText->setString(shown);
}
