#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Node.h"

enum GiftDetailTag {
    TAG_GIFT_DETAIL_REWARD_PICTURE = 400,
    TAG_GIFT_DETAIL_VISITOR_PICTURE = 401,
    TAG_GIFT_DETAIL_GIFT_NAME = 402,
    TAG_GIFT_DETAIL_VISITOR_NAME = 403,
    TAG_GIFT_DETAIL_COMMENT = 404,
    TAG_GIFT_DETAIL_SHARE_TEXT = 405,
};

inline constexpr int GIFT_DETAIL_TOUCH_PRIORITY = -600;

// One received gift ("ui/ui_myroom_gift_detail.ccbi"): the gift, the visitor
// who brought it and its comment. Showing it marks the gift as seen; its
// share button offers the gift for sharing.
class MyRoomGiftDetail : public engine::ColoredNode, public engine::SelectorResolver, public engine::MemberAssigner {
public:
    static MyRoomGiftDetail* create() { return engine::createAutoreleased<MyRoomGiftDetail>(); }
    ~MyRoomGiftDetail() override;

    void onEnter() override;
    void onExit() override;
    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    // Called once, right after the layout file is read.
    void setUid(std::string uid);
    const std::string& getUid() const { return mUid; }
    static void updateMenuTouchPriority(engine::Node* node, int priority);

    void onGiftClick(engine::Object* sender);
    void onClose(engine::Object* sender);

private:
    std::string mUid;
    engine::Ref<engine::LayerColor> mBlockLayer;
};
