#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Node.h"

// What a shop cell shows about its entry.
enum RoomItemCellState {
    ROOM_ITEM_NOT_OWNED = 0,
    ROOM_ITEM_OWNED = 1,
    ROOM_ITEM_PLACED = 2,
    ROOM_ITEM_PLACED_FIXED = 3,
};

// The type of a shop cell's entry.
enum RoomShopCellType {
    ROOM_SHOP_CELL_OBJECT = 0,
    ROOM_SHOP_CELL_GOLD = 1,
    ROOM_SHOP_CELL_FOOD = 2,
};

// One entry of the room shop ("ui/ui_myroom_item_cell.ccbi"): the name, the
// picture, the price or what the player has done with it, and for foods
// their stars.
class RoomItemCell : public engine::ColoredNode, public engine::SelectorResolver, public engine::MemberAssigner {
public:
    static constexpr int kNameTag = 500;
    static constexpr int kButtonTag = 501;
    static constexpr int kPriceTag = 502;
    static constexpr int kPictureTag = 503;
    static constexpr int kDurationTag = 504;
    static constexpr int kProbTag = 505;
    static constexpr float kPictureWidth = 154.f;
    static constexpr float kPictureHeight = 218.f;

    static RoomItemCell* create() { return engine::createAutoreleased<RoomItemCell>(); }

    void onEnter() override;
    void onExit() override;
    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    void setTypeAndUid(int type, std::string uid);
    virtual RoomItemCellState getState() { return mState; }
    const std::string& getUid() const { return mUid; }
    engine::Node* getFoodNode() const { return mFoodNode; }

    // The stage number a stage price names: the number after the special
    // world's "_", or the stage's order in the catalogue; 0 when none.
    static int stageNumberOf(const std::string& stageGet);

private:
    RoomItemCellState mState = ROOM_ITEM_NOT_OWNED;
    std::string mUid;
    engine::Ref<engine::Node> mFoodNode;
};
