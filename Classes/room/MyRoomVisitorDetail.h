#pragma once

#include <string>

#include "NoloScrollView.h"
#include "PhotoCellDelegate.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Node.h"

// The visitor detail ("ui/ui_myroom_visitor_detail.ccbi"), over the
// collection: the visitor's picture, name and comment and twelve photo
// slots, oldest photo first. Opening it marks the visitor and the photos it
// shows as seen.
class MyRoomVisitorDetail : public engine::ColoredNode,
                            public engine::SelectorResolver,
                            public engine::MemberAssigner,
                            public PhotoCellDelegate {
public:
    static constexpr int kNameTag = 300;
    static constexpr int kCommentTag = 301;
    static constexpr int kPictureTag = 302;
    static constexpr int kHeaderTag = 303;
    static constexpr int kShareTag = 304;
    static constexpr int kTouchPriority = -600;
    static constexpr int kScrollViewZOrder = 3;
    static constexpr int kBadgeZOrder = 10;
    static constexpr int kSlots = 12;

    static MyRoomVisitorDetail* create() { return engine::createAutoreleased<MyRoomVisitorDetail>(); }
    ~MyRoomVisitorDetail() override;

    void onEnter() override;
    void onExit() override;
    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    // Fills the detail; the detail must be on the screen already.
    void setUid(const std::string& uid);
    const std::string& getUid() const { return mUid; }
    void onClose(engine::Object* sender);
    void onPhotoCellClick(std::string) override {}
    static void updateMenuTouchPriority(engine::Node* node, int priority);

    NoloScrollView* getScrollView() const { return mScrollView; }

private:
    std::string mUid;
    engine::Ref<NoloScrollView> mScrollView;
    engine::Ref<engine::LayerColor> mBlockLayer;
};
