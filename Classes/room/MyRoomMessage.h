#pragma once

#include <string>

#include "MyRoomMessageDelegate.h"
#include "NoloTableView.h"
#include "NoloTableViewDataSource.h"
#include "NoloTableViewDelegate.h"
#include "engine/base/Containers.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Node.h"

// One gift-box entry as read from the saved box: a member that is missing
// or of another kind reads as "" or 0; an entry without "missed" counts as
// missed.
struct RoomGiftEntryFields {
    std::string uid;
    std::string itemId;
    int type = 0;
    int amount = 0;
    bool missed = true;
};

// The gift box ("ui/ui_myroom_message.ccbi"): one row for every entry the
// visitors left, oldest first, then an empty row, and the receive-all button
// that hands the payout to the room. It shows the box as it was handed over
// and changes no saved data itself.
class MyRoomMessage : public engine::ColoredNode,
                      public engine::SelectorResolver,
                      public engine::MemberAssigner,
                      public NoloTableViewDataSource,
                      public NoloTableViewDelegate {
public:
    static constexpr int kReceiveLabelTag = 901;
    static constexpr int kRaisedNodeTag = 902;
    static constexpr int kReceiveItemTag = 903;
    static constexpr int kEmptyLabelTag = 904;
    static constexpr int kCellTag = 900;
    static constexpr int kTouchPriority = -500;

    static MyRoomMessage* create() { return engine::createAutoreleased<MyRoomMessage>(); }
    ~MyRoomMessage() override;

    void onEnter() override;
    void onExit() override;
    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    // The box list (not copied); builds the table.
    void setData(engine::Array* gifts);
    engine::Array* getData() const { return mData; }
    NoloTableView* getTable() const { return mTable; }
    static RoomGiftEntryFields readEntry(engine::Object* entry);

    void onClose(engine::Object* sender);
    void onReceive(engine::Object* sender);

    engine::Size cellSizeForTable(NoloTableView* table) override;
    engine::TableCell* tableCellAtIndex(NoloTableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(NoloTableView* table) override;
    void tableCellTouched(NoloTableView*, engine::TableCell*) override {}
    void scrollViewDidScroll(NoloScrollView*) override {}
    void scrollViewDidZoom(NoloScrollView*) override {}

    // Not owned; set by the room before the popup is added.
    MyRoomMessageDelegate* mDelegate = nullptr;

private:
    engine::Ref<engine::Array> mData;
    engine::Ref<NoloTableView> mTable;
    engine::Ref<engine::LayerColor> mBlockLayer;
};
