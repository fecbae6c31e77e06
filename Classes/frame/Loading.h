#pragma once

#include <string>

#include "BackBtnHandler.h"
#include "BuilderLoader.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Layer.h"
#include "engine/text/LabelTTF.h"

// The waiting overlay of the network operations ("ui/ui_loading.ccbi"): a row
// of blocks that pop up one by one, a touch swallower above the screen's
// controls, and a back key that asks whether to quit the game. Screens add it
// on top of their nodes and remove it when the operation has ended.
class Loading : public engine::Layer,
                public BackBtnHandler,
                public engine::SelectorResolver,
                public engine::MemberAssigner {
public:
    static constexpr int kFirstTouchPriority = -301;
    static constexpr int kMaxBlocks = 14;
    static constexpr const char* kBlockSheet = "ccbResources/ui005.plist";

    // Bound by name.
    engine::Ref<engine::Node> mProgressRoot;
    engine::Ref<engine::LabelTTF> mDialogText;

    static Loading* create();

    void onEnter() override;
    void onExit() override;
    // It registers itself when shown, never through the touch switch.
    void registerWithTouchDispatcher() override {}
    bool touchBegan(engine::Touch* touch) override;
    // The block animation.
    void update(float dt) override;
    // The exit question.
    void onBackBtnClicked() override;

    engine::SelMenuHandler onResolveMenuSelector(engine::Object* target, const std::string& selectorName) override;
    bool onAssignMember(engine::Object* target, const std::string& memberName, engine::Node* node) override;

    int getLoadingTouchPriority() const { return mTouchPriority; }
    float getElapsed() const { return mElapsed; }

private:
    // One step lower at each showing of this object.
    int mTouchPriority = kFirstTouchPriority;
    float mElapsed = 0.f;
};

using LoadingBuilderLoader = BuilderLoader<Loading>;
