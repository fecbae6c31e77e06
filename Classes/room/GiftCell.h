#pragma once

#include <string>

#include "GiftCellDelegate.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Node.h"

enum GiftCellTag {
    TAG_GIFT_CELL_PICTURE = 700,
    TAG_GIFT_CELL_NAME = 701,
    TAG_GIFT_CELL_BUTTON = 702,
    TAG_GIFT_NEW_BADGE = 1234,
};

// One visitor's gift in the gift collection ("ui/ui_myroom_gift_cell.ccbi"):
// a received gift shows its picture and name and can be touched; one not yet
// received shows neither and takes no touch.
class GiftCell : public engine::ColoredNode, public engine::SelectorResolver, public engine::MemberAssigner {
public:
    static GiftCell* create() { return engine::createAutoreleased<GiftCell>(); }

    virtual std::string getUid() { return mUid; }
    virtual void setUid(std::string uid);

    void onEnter() override;
    void onExit() override;
    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    bool onAssignMember(engine::Object*, const std::string&, engine::Node*) override { return false; }

    // The button takes touches only when enabled is true and the gift is
    // received.
    void setClickEnabled(bool enabled);
    void onClick(engine::Object* sender);

    // Not owned; the collection.
    GiftCellDelegate* mDelegate = nullptr;

private:
    std::string mUid;
};
