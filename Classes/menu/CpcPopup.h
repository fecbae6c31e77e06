#pragma once

#include <string>

#include "BuilderLoader.h"
#include "CpcAdInfo.h"
#include "CpcPopupDelegate.h"
#include "QVGameAppLaunch.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/MenuItem.h"

// The popup form of a cross-promotion entry, made only where a layout file
// names a "CpcPopup" node: a picture, a button that opens the other app's
// web page or store page, and a close button. Its menus take the touch
// priority of its class, so it lies above what was opened before it.
class CpcPopup : public engine::ColoredNode, public engine::SelectorResolver, public engine::MemberAssigner {
public:
    // The other app as the launcher is told of it.
    static QVGameAppLaunch::AppLaunchInfo launchInfoFor(const CpcAdInfo& info);
    // An address that may be opened as a web page: "http://" or "https://"
    // (any case). Entries are downloaded; anything else counts as none.
    static bool isWebAddress(const std::string& url);

    static CpcPopup* create();

    void onEnter() override;
    void onExit() override;

    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    void setUid(const std::string& uid) { mUid = uid; }
    const std::string& getUid() const { return mUid; }
    void setDelegate(CpcPopupDelegate* delegate) { mDelegate = delegate; }
    // Three picture files; a picture that cannot be made leaves its part as it is.
    void setImages(const std::string& background, const std::string& clickButton, const std::string& closeButton);
    void setBtnPosition(const engine::Point& clickPosition, const engine::Point& closePosition);

    void onClick(engine::Object* sender);
    void onClose(engine::Object* sender);

    engine::Sprite* getBgImage() const { return mBgImage; }
    engine::MenuItemImage* getClickBtn() const { return mClickBtn; }
    engine::MenuItemImage* getCloseBtn() const { return mCloseBtn; }
    engine::LayerColor* getBlockLayer() const { return mBlockLayer; }

private:
    engine::Ref<engine::Sprite> mBgImage;
    engine::Ref<engine::MenuItemImage> mClickBtn;
    engine::Ref<engine::MenuItemImage> mCloseBtn;
    engine::Ref<engine::LayerColor> mBlockLayer;
    std::string mUid;
    // Not owned.
    CpcPopupDelegate* mDelegate = nullptr;
};

using CpcPopupBuilderLoader = BuilderLoader<CpcPopup, engine::NodeLoader>;
