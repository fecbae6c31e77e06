#pragma once

#include <string>

#include "BuilderLoader.h"
#include "UnlockDialogDelegate.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/text/LabelTTF.h"

// The offer to unlock the next world ("ui/ui_dialog_unlock_world.ccbi"): open
// it with three friends' keys, buy it for diamonds, or ask friends for keys.
// The friends who sent keys show in the three photo holders. Every button
// answers the listener and then takes the dialog away.
class UnlockDialog : public engine::ColoredNode, public engine::SelectorResolver, public engine::MemberAssigner {
public:
    static constexpr const char* kLayoutFile = "ui/ui_dialog_unlock_world.ccbi";
    static constexpr float kBounceDuration = 0.5f;

    static UnlockDialog* create();
    ~UnlockDialog() override;
    bool init() override { return engine::ColoredNode::init(); }

    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    engine::SelControlHandler onResolveControlSelector(engine::Object* target,
                                                       const std::string& selectorName) override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    virtual const std::string& getSender1() const { return mSender1; }
    virtual void setSender1(const std::string& id) { mSender1 = id; }
    virtual const std::string& getSender2() const { return mSender2; }
    virtual void setSender2(const std::string& id) { mSender2 = id; }
    virtual const std::string& getSender3() const { return mSender3; }
    virtual void setSender3(const std::string& id) { mSender3 = id; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void setUnlockCost(int cost);
    // The ask button while locked, the open button once three keys came.
    void setLocked(bool locked);
    void setPhoto1(const std::string& facebookId);
    void setPhoto2(const std::string& facebookId);
    void setPhoto3(const std::string& facebookId);

    void onAskFriends(engine::Object* sender);
    void onPurchase(engine::Object* sender);
    void onOpen(engine::Object* sender);
    void onClose(engine::Object* sender);

    engine::Ref<engine::LabelTTF> mLabelTitle;
    engine::Ref<engine::LabelTTF> mLabelAsk;
    engine::Ref<engine::LabelTTF> mLabelOpen;
    engine::Ref<engine::LabelTTF> mLabelUnlock;
    engine::Ref<engine::LabelTTF> mLabelCost;
    engine::Ref<engine::Sprite> mPhoto1;
    engine::Ref<engine::Sprite> mPhoto2;
    engine::Ref<engine::Sprite> mPhoto3;
    engine::Ref<engine::Node> mNodeLock;
    engine::Ref<engine::Node> mNodeOpen;
    // Not owned.
    UnlockDialogDelegate* mDelegate = nullptr;

private:
    static void showPhoto(engine::Sprite* holder, const std::string& facebookId);
    void answer(void (UnlockDialogDelegate::*button)());

    std::string mSender1;
    std::string mSender2;
    std::string mSender3;
};

using UnlockDialogBuilderLoader = BuilderLoader<UnlockDialog, engine::NodeLoader>;
