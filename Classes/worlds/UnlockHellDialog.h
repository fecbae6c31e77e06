#pragma once

#include <string>

#include "BuilderLoader.h"
#include "UnlockHellDialogDelegate.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Node.h"
#include "engine/text/LabelTTF.h"

// The gate of a hell world ("ui/ui_dialog_enter_hell.ccbi" for the first,
// "ui/ui_dialog_enter_hell02.ccbi" for the others): a warning, how many
// players passed it, the world's board and the price. The buttons only
// answer the listener, which takes the gate away.
class UnlockHellDialog : public engine::ColoredNode, public engine::SelectorResolver, public engine::MemberAssigner {
public:
    static constexpr int TAG_HELL_COST_LABEL = 50002;

    static UnlockHellDialog* create();
    bool init() override { return engine::ColoredNode::init(); }

    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    engine::SelControlHandler onResolveControlSelector(engine::Object* target,
                                                       const std::string& selectorName) override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    void onEnter() override;

    // "challenger" and the count with its thousands grouped by ",".
    void setChallanger(int count);
    static std::string groupedCount(int count);

    void onView(engine::Object* sender);
    void onUnlock(engine::Object* sender);
    void onClose(engine::Object* sender);

    engine::Ref<engine::LabelTTF> mTitleLabel;
    engine::Ref<engine::LabelTTF> mMsgLabel1;
    engine::Ref<engine::LabelTTF> mMsgLabel2;
    engine::Ref<engine::LabelTTF> mChallangerLabel;
    engine::Ref<engine::LabelTTF> mLastwordLabel;
    engine::Ref<engine::LabelTTF> mUnlcokLabel;
    engine::Ref<engine::LabelTTF> mViewLabel;
    // Whether the gate may be paid now.
    bool mUnlockable = true;
    // Not owned.
    UnlockHellDialogDelegate* mDelegate = nullptr;
};

using UnlockHellDialogBuilderLoader = BuilderLoader<UnlockHellDialog, engine::NodeLoader>;
