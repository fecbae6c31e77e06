#pragma once

#include <string>

#include "BuilderLoader.h"
#include "DialogBase.h"
#include "ItemRewardDialogDelegate.h"
#include "engine/nodes/Sprite.h"

// The popup that hands over the room object a cleared stage rewards
// ("ItemRewardDialog" in "ui/ui_dialog_item_reward.ccbi"): the object's shop
// picture and name, a close button that goes on with the clear, and a button
// straight to the room.
class ItemRewardDialog : public DialogBase<ItemRewardDialog, ItemRewardDialogDelegate> {
public:
    // The room sheets the shop pictures come from: agit001 to agit009.
    static constexpr int kRoomSheetCount = 9;

    engine::Ref<engine::LabelTTF> mCommentLabel1;
    engine::Ref<engine::LabelTTF> mBtnTitleLabel;
    engine::Ref<engine::Sprite> mAgitIcon;

    static ItemRewardDialog* create();

    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;
    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    void setDelegate(ItemRewardDialogDelegate* delegate) { mDelegate = delegate; }
    // Fills the dialog for one room object of the catalogue.
    void setItemId(const std::string& itemUid);

    // "onClose": on with the clear. "onClick": to the room, ending the clear.
    void onClose(engine::Object* sender);
    void onClick(engine::Object* sender);
};

using ItemRewardDialogBuilderLoader = BuilderLoader<ItemRewardDialog, engine::NodeLoader>;
