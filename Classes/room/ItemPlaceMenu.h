#pragma once

#include <string>
#include <vector>

#include "ItemPlaceMenuDelegate.h"
#include "RoomData.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Node.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/MenuItem.h"

// The slot chooser ("ui/ui_myroom_item_place.ccbi"): one button per room
// slot over the room, of which only the slots the chosen object fits stay
// shown. A pressed slot goes to the delegate; the close button places
// nothing.
class ItemPlaceMenu : public engine::ColoredNode, public engine::SelectorResolver, public engine::MemberAssigner {
public:
    static constexpr int kSlotMenuTag = 1010;
    static constexpr int kAlwaysShownTag = 999;
    static constexpr int kTouchPriority = -900;
    static constexpr float kNarrowRatio = 1.775f;

    static ItemPlaceMenu* create() { return engine::createAutoreleased<ItemPlaceMenu>(); }

    void onEnter() override;
    void onExit() override;
    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    // Shows the slot buttons of these slots only.
    void setAvailableLocations(std::vector<LOCATION> locations);
    void onLocationClick(engine::Object* sender);
    void onClose(engine::Object* sender);
    void onRemove(engine::Object* sender);
    // Every menu below the node takes the priority, one touch at a time.
    static void updateMenuTouchPriority(engine::Node* node, int priority);

    // Not owned; set by the room.
    ItemPlaceMenuDelegate* mDelegate = nullptr;
    engine::Ref<engine::LayerColor> mBlockLayer;
    engine::Ref<engine::MenuItem> mCloseBtn;
    engine::Ref<engine::MenuItem> mRemoveBtn;
    engine::Ref<engine::LabelTTF> mRemoveLabel;
};
