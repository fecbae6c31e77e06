#pragma once

#include <string>

#include "MyRoomVisitorCollectionDelegate.h"
#include "NoloScrollView.h"
#include "NoloScrollViewDelegate.h"
#include "NoloScrollViewScrollFinishedListener.h"
#include "VisitorCellDelegate.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Node.h"

// The visitor collection ("ui/ui_myroom_visitor_collection.ccbi"): a card for
// every visitor of the catalogue, four to a row in a vertical scroll view,
// a badge on the cards with something unseen. A seen visitor's card goes to
// the room, which lays the visitor's detail over the collection.
class MyRoomVisitorCollection : public engine::ColoredNode,
                                public engine::SelectorResolver,
                                public engine::MemberAssigner,
                                public NoloScrollViewDelegate,
                                public NoloScrollViewScrollFinishedListener,
                                public VisitorCellDelegate {
public:
    static constexpr int kTouchPriority = -500;
    static constexpr int kScrollViewZOrder = 3;
    static constexpr int kBadgeZOrder = 10;
    static constexpr int kColumns = 4;
    static constexpr float kRowHeight = 260.f;

    static MyRoomVisitorCollection* create() { return engine::createAutoreleased<MyRoomVisitorCollection>(); }
    ~MyRoomVisitorCollection() override;

    void onEnter() override;
    void onExit() override;
    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    void onVisitorCellClick(std::string uid) override;
    // The scroll view's touches and every card's button.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return mTouchEnabled; }
    void onClose(engine::Object* sender);
    static void updateMenuTouchPriority(engine::Node* node, int priority);

    void scrollViewDidScroll(NoloScrollView*) override {}
    void onScrollViewXScrollFinished(NoloScrollView*) override {}
    void onScrollViewYScrollFinished(NoloScrollView*) override {}

    NoloScrollView* getScrollView() const { return mScrollView; }

    // Whether a visitor has something unseen: seen but its detail never
    // opened, or a photo not shown yet.
    static bool hasSomethingNew(const std::string& uid);

    // Not owned; set by the room before the popup is added.
    MyRoomVisitorCollectionDelegate* mDelegate = nullptr;

private:
    engine::Ref<NoloScrollView> mScrollView;
    engine::Ref<engine::LayerColor> mBlockLayer;
    bool mTouchEnabled = true;
};
