#pragma once

#include <string>
#include <vector>

#include "Dialog.h"
#include "DialogDelegate.h"
#include "MyRoomShopDelegate.h"
#include "NoloTableView.h"
#include "NoloTableViewDataSource.h"
#include "NoloTableViewDelegate.h"
#include "QVGameMsgBox.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Node.h"

// The shop's tabs (menu 200 of its layout).
enum RoomShopTab {
    ROOM_SHOP_TAB_CATEGORY_1 = 201,
    ROOM_SHOP_TAB_CATEGORY_2 = 202,
    ROOM_SHOP_TAB_CATEGORY_3 = 203,
    ROOM_SHOP_TAB_FOOD = 204,
    ROOM_SHOP_TAB_GOLD = 205,
};

// The room shop ("ui/ui_myroom_shop.ccbi"): room objects in three
// categories, foods and gold packs, one RoomItemCell each. It changes no
// saved data itself: a tap it can afford goes to its delegate, a placed
// object is stored away through the room, short gold shows a notice and a
// stage-priced object offers to play the stage that gives it.
class MyRoomShop : public engine::ColoredNode,
                   public engine::SelectorResolver,
                   public engine::MemberAssigner,
                   public NoloTableViewDataSource,
                   public NoloTableViewDelegate,
                   public QVGameMsgBoxHandler,
                   public DialogDelegate {
public:
    static constexpr int kTabMenuTag = 200;
    static constexpr int kCellTag = 2003;
    static constexpr int kGoStageDialogTag = 2004;
    static constexpr int kTouchPriority = -500;
    static constexpr float kTabY = 280.f;
    static constexpr float kActiveTabY = 283.f;
    static constexpr float kNarrowRatio = 1.775f;

    static MyRoomShop* create() { return engine::createAutoreleased<MyRoomShop>(); }
    ~MyRoomShop() override;

    void onEnter() override;
    void onExit() override;
    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    void onClose(engine::Object* sender);
    void onBtnTab(engine::Object* sender);

    engine::Size cellSizeForTable(NoloTableView* table) override;
    engine::TableCell* tableCellAtIndex(NoloTableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(NoloTableView* table) override;
    void tableCellTouched(NoloTableView* table, engine::TableCell* cell) override;
    void scrollViewDidScroll(NoloScrollView*) override {}
    void scrollViewDidZoom(NoloScrollView*) override {}

    void onDialogClicked(engine::Node* dialog, int tag) override;
    void onDialogClose(engine::Node* dialog) override;
    void onQVGameMsgBoxResult(int tag, int button) override;
    static void updateMenuTouchPriority(engine::Node* node, int priority);

    void setDelegate(MyRoomShopDelegate* delegate) { mDelegate = delegate; }
    MyRoomShopDelegate* getDelegate() const { return mDelegate; }
    void setTutorialMode(bool tutorial) { mTutorialMode = tutorial; }
    bool isTutorialMode() const { return mTutorialMode; }
    int getCurrentTab() const { return mCurrentTab; }
    NoloTableView* getTable() const { return mTable; }
    Dialog* getOpenDialog() const { return mOpenDialog; }
    const std::string& getPendingStage() const { return mPendingStage; }
    engine::Node* getLeftNode() const { return mLeftNode; }
    engine::Node* getRightNode() const { return mRightNode; }

private:
    // The uids the current tab lists.
    const std::vector<std::string>& currentList();
    void onObjectTouched(const std::string& uid, int state);
    void showGoldNotice();
    void showGoStageDialog(const std::string& stageGet);
    // A notice dialog of the shop on the running layer, remembered so that
    // it goes when the shop goes.
    Dialog* openDialog(const std::string& message, int tag, bool closeHidden);
    void dropOpenDialog();

    int mCurrentTab = -1;
    engine::Ref<NoloTableView> mTable;
    std::vector<std::string> mCategory1;
    std::vector<std::string> mCategory2;
    std::vector<std::string> mCategory3;
    std::string mPendingStage;
    MyRoomShopDelegate* mDelegate = nullptr;
    bool mTutorialMode = false;
    engine::Ref<engine::LayerColor> mBlockLayer;
    engine::Ref<engine::Node> mLeftNode;
    engine::Ref<engine::Node> mRightNode;
    engine::Ref<Dialog> mOpenDialog;
};
