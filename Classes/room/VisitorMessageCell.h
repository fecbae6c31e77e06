#pragma once

#include <string>

#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Node.h"

// One row of the gift box ("ui/ui_myroom_message_cell.ccbi"): the visitor,
// the room object it used, whether the player saw it, and what it left: its
// own gift, gold or diamonds. A visitor or object the catalogue lacks leaves
// the layout's pictures and an empty name.
class VisitorMessageCell : public engine::ColoredNode, public engine::SelectorResolver, public engine::MemberAssigner {
public:
    static constexpr int kObjectPictureTag = 800;
    static constexpr int kVisitorPictureTag = 801;
    static constexpr int kNameTag = 802;
    static constexpr int kFoundTag = 803;
    static constexpr int kGoldMarkTag = 804;
    static constexpr int kDiamondMarkTag = 805;
    static constexpr int kGiftPictureTag = 806;
    static constexpr int kAmountTag = 807;

    static VisitorMessageCell* create() { return engine::createAutoreleased<VisitorMessageCell>(); }

    void onEnter() override;
    void onExit() override;
    engine::SelMenuHandler onResolveMenuSelector(engine::Object*, const std::string&) override { return nullptr; }
    bool onAssignMember(engine::Object*, const std::string&, engine::Node*) override { return false; }

    virtual std::string getUid() { return mUid; }
    virtual void setUid(std::string uid);
    void setMissed(bool missed);
    void setGiftTypeAndAmount(int type, int amount, std::string itemId);

private:
    std::string mUid;
};
