/*
 * Shows a promotion picture with two buttons and sends the player to a web page or a store page.
 * The creator supplies the uid, the delegate and the pictures; the layout supplies the nodes.
 * onEnter places the popup in the touch order, and a click looks the entry up by uid at that
 * moment. Both buttons end by telling the delegate, which is left to take the popup away, since
 * the popup does not remove itself.
 */
#include "CpcPopup.h"

#include <cctype>

#include "BlockLayer.h"
#include "DataManager.h"
#include "DialogBase.h"
#include "DialogDimmedLayer.h"
#include "DialogTouchPriority.h"
#include "QVGameUtils.h"
#include "QVGameWebLog.h"
#include "SoundManager.h"
#include "engine/base/Log.h"
#include "engine/ui/Menu.h"

using namespace engine;

namespace {

constexpr const char* kTag = "CpcPopup";

bool startsWithNoCase(const std::string& text, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= text.size()) return false;
        // Only the text is lowered, so the prefix must be given in lower case. The cast is needed
        // because tolower is undefined for negative char values, which bytes of non-ASCII text can
        // have.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// Every menu at any depth below the node.
void setMenuTouchPriority(Node* node, int priority) {
    for (Node* child : node->getChildren()) {
        if (auto* menu = dynamic_cast<Menu*>(child)) {
            menu->setTouchPriority(priority);
            menu->setTouchMode(TouchMode::OneByOne);
        }
        // Goes on below a menu as well, so menus nested in other menus are reached too.
        setMenuTouchPriority(child, priority);
    }
}

}  // namespace

QVGameAppLaunch::AppLaunchInfo CpcPopup::launchInfoFor(const CpcAdInfo& info) {
    QVGameAppLaunch::AppLaunchInfo record;
    record.market = "googlemarket";
    record.pkgName = info.android_pkgname;
    record.urlScheme = info.android_scheme;
    // The package name serves both as the package and as the app id.
    record.appId = info.android_pkgname;
    return record;
}

bool CpcPopup::isWebAddress(const std::string& url) {
    return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
}

CpcPopup* CpcPopup::create() { return createAutoreleased<CpcPopup>(); }

SelMenuHandler CpcPopup::onResolveMenuSelector(Object* target, const std::string& selectorName) {
    LAYOUT_MENU_SELECTOR(this, "onClick", CpcPopup::onClick);
    LAYOUT_MENU_SELECTOR(this, "onClose", CpcPopup::onClose);
    return nullptr;
}

bool CpcPopup::onAssignMember(Object* target, const std::string& memberName, Node* node) {
    LAYOUT_MEMBER(this, "mBgImage", Sprite, mBgImage);
    LAYOUT_MEMBER(this, "mClickBtn", MenuItemImage, mClickBtn);
    LAYOUT_MEMBER(this, "mCloseBtn", MenuItemImage, mCloseBtn);
    LAYOUT_MEMBER(this, "mBlockLayer", LayerColor, mBlockLayer);
    return false;
}

void CpcPopup::onEnter() {
    ColoredNode::onEnter();
    if (mBlockLayer) mBlockLayer->addChild(BlockLayer::create());
    // The popup's menus take this number and the dimmed layer the next one up, which keeps the two
    // apart in the touch order.
    const int priority = DialogTouchPriority::of<CpcPopup>().lower();
    setMenuTouchPriority(this, priority);
    if (Node* area = getChildByTag(TAG_DIALOG_DIM_AREA)) DialogDimmedLayer::addTo(area, priority + 1);
}

void CpcPopup::onExit() {
    // The popup is emptied here, so an instance that has left the screen has no content to show if
    // it is entered again.
    removeAllChildrenWithCleanup(true);
    log(LogLevel::Debug, kTag, "CpcPopup onexit");
    ColoredNode::onExit();
}

void CpcPopup::setImages(const std::string& background, const std::string& clickButton,
                         const std::string& closeButton) {
    if (Sprite* picture = Sprite::create(background)) {
        if (mBgImage) {
            // The existing sprite is repainted rather than replaced, so it keeps its place in the
            // layout. The rectangle must follow the texture, since the new picture may have
            // another size.
            mBgImage->setTexture(picture->getTexture());
            mBgImage->setTextureRect(picture->getTextureRect());
        }
    }
    if (mClickBtn) {
        // Only the normal image is exchanged; the item's other images stay those of the layout.
        if (Sprite* picture = Sprite::create(clickButton)) mClickBtn->setNormalImage(picture);
    }
    if (mCloseBtn) {
        if (Sprite* picture = Sprite::create(closeButton)) mCloseBtn->setNormalImage(picture);
    }
}

void CpcPopup::setBtnPosition(const Point& clickPosition, const Point& closePosition) {
    if (mClickBtn) mClickBtn->setPosition(clickPosition);
    if (mCloseBtn) mCloseBtn->setPosition(closePosition);
}

void CpcPopup::onClick(Object*) {
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    // A uid that names no entry has nothing to open: the popup only closes.
    if (CpcAdInfo* info = DataManager::sharedManager()->getCpcAdInfoByUid(mUid)) {
        QVGameAppLaunch::AppLaunchInfo record = launchInfoFor(*info);
        // A web address in the entry wins; with anything else, an empty one included, the store
        // page of the package is opened.
        if (isWebAddress(info->click_url)) {
            QVGameWebLog::sharedInstance()->log("cpc_popup_ok_click", "uid", mUid.c_str(), "action",
                                                "open_custom_url", nullptr);
            QVGameUtils::sharedInstance()->openWebPage(info->click_url.c_str());
        } else {
            QVGameWebLog::sharedInstance()->log("cpc_popup_ok_click", "uid", mUid.c_str(), "action",
                                                "open_store_url", nullptr);
            QVGameAppLaunch::sharedInstance()->installApp(record);
        }
    }
    // The delegate is called last because it may remove the popup; no member should be touched
    // after this line.
    if (mDelegate) mDelegate->onCpcPopupClose(this);
}

void CpcPopup::onClose(Object*) {
    SoundManager::sharedManager()->playFX(FX_BUTTON);
    if (mDelegate) mDelegate->onCpcPopupClose(this);
}
