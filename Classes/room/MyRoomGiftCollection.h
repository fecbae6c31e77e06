#pragma once

#include <string>

#include "GiftCellDelegate.h"
#include "MyRoomGiftCollectionDelegate.h"
#include "NoloScrollView.h"
#include "NoloScrollViewDelegate.h"
#include "NoloScrollViewScrollFinishedListener.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Node.h"

inline constexpr int GIFT_COLLECTION_PRIORITY_START = -500;

// The gift collection ("ui/ui_myroom_gift_collection.ccbi"): one GiftCell
// for every visitor of the catalogue, four to a row in a vertical list,
// rebuilt from the catalogue and the save data at each opening. A touched
// received gift goes to the room, which opens its detail.
class MyRoomGiftCollection : public engine::ColoredNode,
                             public engine::SelectorResolver,
                             public engine::MemberAssigner,
                             public NoloScrollViewDelegate,
                             public NoloScrollViewScrollFinishedListener,
                             public GiftCellDelegate {
public:
    // Each opening lies 10 below the one before, so a newer collection takes
    // touches first; it stops above the detail (-600) and everything laid
    // over that.
    static constexpr int kPriorityStep = 10;
    static constexpr int kLowestPriority = -590;
    static constexpr int kScrollViewZOrder = 3;

    static MyRoomGiftCollection* create() { return engine::createAutoreleased<MyRoomGiftCollection>(); }
    ~MyRoomGiftCollection() override;

    void onEnter() override;
    void onExit() override;
    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    void onGiftCellClick(std::string uid) override;
    void scrollViewDidScroll(NoloScrollView*) override {}
    void onScrollViewXScrollFinished(NoloScrollView*) override {}
    void onScrollViewYScrollFinished(NoloScrollView*) override {}

    void onClose(engine::Object* sender);
    // The scroll view's touches and every received cell's button.
    void setMenuItemsEnabled(bool enabled);
    bool isMenuItemsEnabled() const { return mMenuItemsEnabled; }
    static void updateMenuTouchPriority(engine::Node* node, int priority);

    // The priority the last opening took (the start value before any).
    static int getTouchPriority() { return sTouchPriority; }
    NoloScrollView* getScrollView() const { return mScrollView; }

    // Not owned; set by the room before the popup is added.
    MyRoomGiftCollectionDelegate* mDelegate = nullptr;

private:
    static int sTouchPriority;
    engine::Ref<NoloScrollView> mScrollView;
    engine::Ref<engine::LayerColor> mBlockLayer;
    bool mMenuItemsEnabled = true;
};
