#pragma once

#include <string>

#include "VisitorCellDelegate.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Node.h"

// One card of the visitor collection ("ui/ui_myroom_visitor_cell.ccbi"): a
// seen visitor with its name, picture and last visit; one that only came
// while the player was away as a silhouette with that date; one that never
// came as an empty card. Only a seen visitor's card can be touched.
class VisitorCell : public engine::Node, public engine::SelectorResolver, public engine::MemberAssigner {
public:
    static constexpr int kFrameTag = 600;
    static constexpr int kNameTag = 601;
    static constexpr int kDateTag = 602;
    static constexpr int kButtonTag = 603;
    static constexpr int kBadgeTag = 1234;
    static constexpr int kPictureZOrder = 2;
    static constexpr float kScrollTolerance = 30.f;

    static VisitorCell* create() { return engine::createAutoreleased<VisitorCell>(); }

    void onEnter() override;
    void onExit() override;
    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    virtual std::string getUid() { return mUid; }
    virtual void setUid(std::string uid);
    void setClickEnabled(bool enabled);
    void onClick(engine::Object* sender);

    bool isSeen() const { return mSeen; }
    // "YYYY-MM-DD" from an 8-digit date, else "".
    static std::string dateTextOf(const std::string& date);

    // Not owned; set by the collection.
    VisitorCellDelegate* mDelegate = nullptr;

private:
    std::string mUid;
    bool mSeen = false;
};
